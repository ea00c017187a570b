// Mixes up to kSlots voices; gain changes and stops ramp over a few
// milliseconds, because a jump in level is heard as a click.
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/synth.h"

namespace eng {

namespace {
constexpr double kRampSeconds = 0.005;
}

Mixer::Mixer(int deviceRate)
    : rate_(deviceRate > 0 ? deviceRate : 44100),
      ramp_(static_cast<float>(1.0 / (kRampSeconds * rate_))) {
    retired_.reserve(kSlots * 2);
}

Mixer::Slot* Mixer::find(VoiceId id) {
    for (Slot& s : slots_) {
        if (s.clip && s.id == id) return &s;
    }
    return nullptr;
}

Mixer::Slot& Mixer::freeSlot() {
    Slot* oldest = nullptr;
    for (Slot& s : slots_) {
        if (!s.clip) return s;
        // Ids grow with time, so the smallest id is the oldest voice.
        if (!oldest || s.id < oldest->id) oldest = &s;
    }
    release(*oldest);
    return *oldest;
}

void Mixer::release(Slot& s) {
    if (s.clip) retired_.push_back(std::move(s.clip));
    s = Slot{};
}

void Mixer::apply(MixCommand&& cmd) {
    switch (cmd.kind) {
        case MixCommand::Kind::Play: {
            if (!cmd.clip || cmd.clip->pcm().empty()) {
                if (cmd.clip) retired_.push_back(std::move(cmd.clip));
                return;
            }
            Slot& s = freeSlot();
            s.id = cmd.id;
            s.step = static_cast<double>(cmd.clip->sampleRate) / rate_;
            s.clip = std::move(cmd.clip);
            s.pos = 0;
            // A one-shot carries its own attack; ramping in would blunt it. A loop
            // may begin mid-wave (its start holds the wrapped tail of its end), so
            // it fades in over the ramp instead of clicking.
            s.target = cmd.volume;
            s.gain = cmd.loop ? 0.0f : cmd.volume;
            s.loop = cmd.loop;
            s.stopping = false;
            return;
        }
        case MixCommand::Kind::Stop:
            if (Slot* s = find(cmd.id)) {
                s->target = 0;
                s->stopping = true;
            }
            return;
        case MixCommand::Kind::SetVolume:
            if (Slot* s = find(cmd.id); s && !s->stopping) s->target = cmd.volume;
            return;
        case MixCommand::Kind::StopAll:
            for (Slot& s : slots_) {
                s.target = 0;
                s.stopping = true;
            }
            return;
        case MixCommand::Kind::Master:
            masterTarget_ = cmd.volume;
            return;
        case MixCommand::Kind::Pause:
            paused_ = cmd.loop;
            return;
    }
}

float Mixer::next(Slot& s) {
    const std::vector<float>& smp = s.clip->pcm();
    const std::size_t n = smp.size();
    const std::size_t i = static_cast<std::size_t>(s.pos);
    const float t = static_cast<float>(s.pos - static_cast<double>(i));
    // Past the last sample a loop continues with its first, a one-shot with silence.
    const float b = i + 1 < n ? smp[i + 1] : (s.loop ? smp[0] : 0.0f);
    const float v = smp[i] + (b - smp[i]) * t;

    if (s.gain < s.target) {
        s.gain = std::min(s.target, s.gain + ramp_);
    } else if (s.gain > s.target) {
        s.gain = std::max(s.target, s.gain - ramp_);
    }
    const float out = v * s.gain;

    s.pos += s.step;
    if (s.pos >= static_cast<double>(n)) {
        if (s.loop) {
            s.pos -= static_cast<double>(n) * std::floor(s.pos / static_cast<double>(n));
        } else {
            release(s);
            return out;
        }
    }
    if (s.stopping && s.gain <= 0) release(s);
    return out;
}

void Mixer::render(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f) {
        if (paused_) {
            pauseGain_ = std::max(0.0f, pauseGain_ - ramp_);
        } else {
            pauseGain_ = std::min(1.0f, pauseGain_ + ramp_);
        }
        if (paused_ && pauseGain_ <= 0) {  // faded out: hold every voice where it is
            // ...but one that was stopping is over: it must not come back after the pause.
            for (Slot& s : slots_) {
                if (s.clip && s.stopping) release(s);
            }
            stereo[2 * f] = stereo[2 * f + 1] = 0;
            continue;
        }
        float sum = 0;
        for (Slot& s : slots_) {
            if (s.clip) sum += next(s);
        }
        if (master_ < masterTarget_) {
            master_ = std::min(masterTarget_, master_ + ramp_);
        } else if (master_ > masterTarget_) {
            master_ = std::max(masterTarget_, master_ - ramp_);
        }
        const float v = synth::softClip(sum * master_ * pauseGain_);
        stereo[2 * f] = v;
        stereo[2 * f + 1] = v;
    }
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const Slot& s) { return s.clip != nullptr; }));
}

}  // namespace eng
