// Voice bookkeeping shared by every backend: game-time lifetimes and the play log.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio.h"

namespace eng {

namespace {

// Two frames of 1/60 s do not add up to exactly 2/60 in binary; without this a
// clip could outlive its length by one frame depending on rounding.
constexpr double kTimeSlack = 1e-9;

float clampVolume(float v) {
    if (!(v > 0)) return 0;  // also catches NaN
    return std::min(v, 1.0f);
}

}  // namespace

VoiceId AudioDevice::play(ClipPtr clip, float volume, bool loop) {
    if (!clip) return kNoVoice;
    // Nobody may ever ask for the play log (a window session): keep only its tail.
    if (played_.size() >= 2 * kPlayedKept)
        played_.erase(played_.begin(), played_.end() - (kPlayedKept - 1));
    played_.push_back(clip->name);
    const VoiceId id = nextId_++;
    const double length = clip->lengthSeconds();
    if (length <= 0) return id;  // nothing to hear, not even as a loop

    if (static_cast<int>(voices_.size()) >= kMaxVoices) evictOldest();
    voices_.push_back({id, length, 0, loop});
    onPlay(id, clip, clampVolume(volume), loop);
    return id;
}

void AudioDevice::evictOldest() {
    auto victim =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (victim == voices_.end()) victim = voices_.begin();
    const VoiceId id = victim->id;
    voices_.erase(victim);
    onStop(id);
}

void AudioDevice::stop(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    onStop(id);
}

void AudioDevice::setVolume(VoiceId id, float volume) {
    if (!isPlaying(id)) return;
    onSetVolume(id, clampVolume(volume));
}

bool AudioDevice::isPlaying(VoiceId id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioDevice::stopAll() {
    voices_.clear();
    onStopAll();
}

void AudioDevice::setMasterVolume(float volume) {
    master_ = clampVolume(volume);
    onMasterVolume(master_);
}

void AudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    // An effect held over the pause would come back mid-phrase (a fanfare's chord after the
    // ad): effects end here, with the usual short fade; loops hold their place.
    if (paused) {
        std::vector<VoiceId> effects;
        for (const Voice& v : voices_) {
            if (!v.loop) effects.push_back(v.id);
        }
        for (VoiceId id : effects) stop(id);
    }
    paused_ = paused;
    onPause(paused);
}

void AudioDevice::advance(double seconds) {
    if (seconds > 0 && !paused_) {
        for (Voice& v : voices_) v.elapsed += seconds;
        std::erase_if(voices_,
                      [](const Voice& v) { return !v.loop && v.elapsed + kTimeSlack >= v.length; });
    }
    onAdvance();
}

std::vector<std::string> AudioDevice::takePlayed() {
    return std::exchange(played_, {});
}

}  // namespace eng
