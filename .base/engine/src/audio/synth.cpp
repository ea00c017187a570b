// Sound building blocks. The whole music track is rendered at start-up, so the
// per-sample loops are kept cheap (see also the inline part of synth.h).
#include "engine/synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace eng::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::uint32_t mixSeed(std::uint32_t s) {
    // Spreads neighbouring seeds apart and never yields the xorshift's dead state 0.
    s ^= s >> 16;
    s *= 0x7feb352dU;
    s ^= s >> 15;
    s *= 0x846ca68bU;
    s ^= s >> 16;
    return s ? s : 0x9e3779b9U;
}

}  // namespace

std::size_t sampleCount(double seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<std::size_t>(std::ceil(seconds * rate));
}

double midiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// ---- Oscillators -----------------------------------------------------------

Oscillator::Oscillator(Wave wave, double phase, int rate)
    : wave_(wave), phase_(detail::frac(phase)), invRate_(rate > 0 ? 1.0 / rate : 0) {}

float waveAt(Wave wave, double phase) {
    return detail::shape(wave, detail::frac(phase));
}

namespace {

// One loop per wave, so the switch is not paid per sample.
template <Wave W>
double addWave(float* out, std::size_t n, double phase, double dt, float gain) {
    for (std::size_t i = 0; i < n; ++i) {
        double v = detail::shape(W, phase);
        if constexpr (W == Wave::Saw) v -= detail::polyBlep(phase, dt);
        if constexpr (W == Wave::Square) {
            v += detail::polyBlep(phase, dt) - detail::polyBlep(detail::frac(phase + 0.5), dt);
        }
        out[i] += gain * static_cast<float>(v);
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
    return phase;
}

}  // namespace

void Oscillator::addTo(Buffer& out, double hz, float gain) {
    const double dt = std::abs(hz) * invRate_;
    if (!(dt > 0 && dt < 1)) {  // still or above the sample rate: fall back
        for (float& s : out) s += gain * next(hz);
        return;
    }
    switch (wave_) {
        case Wave::Sine:
            phase_ = addWave<Wave::Sine>(out.data(), out.size(), phase_, dt, gain);
            return;
        case Wave::Triangle:
            phase_ = addWave<Wave::Triangle>(out.data(), out.size(), phase_, dt, gain);
            return;
        case Wave::Square:
            phase_ = addWave<Wave::Square>(out.data(), out.size(), phase_, dt, gain);
            return;
        case Wave::Saw:
            phase_ = addWave<Wave::Saw>(out.data(), out.size(), phase_, dt, gain);
            return;
    }
}

Noise::Noise(std::uint32_t seed) : state_(mixSeed(seed)) {}

// ---- Envelopes -------------------------------------------------------------

float Adsr::at(double t, double gate) const {
    const double a = std::max(attack, kMinRamp);
    const double d = std::max(decay, 0.0);
    const double r = std::max(release, kMinRamp);
    const double s = std::clamp(static_cast<double>(sustain), 0.0, 1.0);
    auto held = [&](double u) {
        if (u < a) return u / a;
        if (u < a + d) return 1 - (1 - s) * (u - a) / d;
        return s;
    };
    if (!(t > 0)) return 0;
    gate = std::max(gate, 0.0);
    if (t < gate) return static_cast<float>(held(t));
    const double level = held(gate) * (1 - (t - gate) / r);
    return static_cast<float>(std::max(level, 0.0));
}

double Adsr::length(double gate) const {
    return std::max(gate, 0.0) + std::max(release, kMinRamp);
}

float Decay::at(double t, double length) const {
    if (!(t > 0) || t >= length) return 0;
    const double a = std::max(attack, kMinRamp);
    const double rise = t < a ? t / a : 1.0;
    const double fall = t < a ? 1.0 : std::exp(-(t - a) / std::max(tau, kMinRamp));
    const double tail = std::min(1.0, (length - t) / std::max(fadeOut, kMinRamp));
    return static_cast<float>(rise * fall * tail);
}

void applyAdsr(Buffer& buf, const Adsr& env, double gate, int rate) {
    // One extra sample lands exactly on the envelope's end, which is 0.
    buf.resize(sampleCount(env.length(gate), rate) + 1, 0.0f);
    // Adsr::at per sample, but walked segment by segment: each piece is linear,
    // so a running level and a per-sample step replace the branches and divisions.
    const double a = std::max(env.attack, kMinRamp);
    const double d = std::max(env.decay, 0.0);
    const double sus = std::clamp(static_cast<double>(env.sustain), 0.0, 1.0);
    gate = std::max(gate, 0.0);
    const double releaseFrom = env.at(gate, gate + 1);  // level where the gate closes
    const double r = std::max(env.release, kMinRamp);
    struct Piece {
        double start, length, from, to;
        double until;  // where the piece is cut off, by the gate or its own end
    };
    const Piece pieces[] = {
        {0, a, 0, 1, std::min(a, gate)},
        {a, d, 1, sus, std::min(a + d, gate)},
        {a + d, 0, sus, sus, gate},
        {gate, r, releaseFrom, 0, gate + r},
    };
    std::size_t i = 0;
    for (const Piece& p : pieces) {
        const std::size_t end = std::min(
            buf.size(), static_cast<std::size_t>(std::max(0.0, std::ceil(p.until * rate))));
        if (i >= end) continue;
        const double slope = p.length > 0 ? (p.to - p.from) / (p.length * rate) : 0;
        double level = p.from + slope * (static_cast<double>(i) - p.start * rate);
        for (; i < end; ++i, level += slope) buf[i] = static_cast<float>(buf[i] * level);
    }
    for (; i < buf.size(); ++i) buf[i] = 0;
}

void applyDecay(Buffer& buf, const Decay& env, int rate) {
    if (buf.empty() || rate <= 0) return;
    // The exponential is stepped by multiplication; it equals Decay::at up to rounding.
    const double length = static_cast<double>(buf.size() - 1) / rate;
    const double a = std::max(env.attack, kMinRamp);
    const double fo = std::max(env.fadeOut, kMinRamp);
    const double step = std::exp(-1.0 / (std::max(env.tau, kMinRamp) * rate));
    double fall = 1;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double g;
        if (t < a) {
            g = t / a;
        } else {
            g = fall;
            fall *= step;
        }
        g *= std::clamp((length - t) / fo, 0.0, 1.0);
        buf[i] = static_cast<float>(buf[i] * g);
    }
}

void fadeEdges(Buffer& buf, double fadeIn, double fadeOut, int rate) {
    const std::size_t n = buf.size();
    if (n == 0) return;
    const std::size_t in = std::min(n, std::max<std::size_t>(1, sampleCount(fadeIn, rate)));
    const std::size_t out = std::min(n, std::max<std::size_t>(1, sampleCount(fadeOut, rate)));
    for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) buf[n - 1 - i] *= static_cast<float>(i) / out;
}

void trimTail(Buffer& buf, float threshold, double fadeOut, int rate) {
    const float limit = threshold * peak(buf);
    std::size_t end = buf.size();
    while (end > 0 && std::abs(buf[end - 1]) <= limit) --end;
    if (end == buf.size()) return;
    buf.resize(std::min(buf.size(), end + 1));  // keep one sample to land on 0
    fadeEdges(buf, 0, fadeOut, rate);
}

// ---- Tones -----------------------------------------------------------------

Buffer tone(Wave wave, double hzStart, double hzEnd, double seconds, int rate) {
    Buffer out(sampleCount(seconds, rate));
    Oscillator osc(wave, 0, rate);
    const bool glide = hzStart > 0 && hzEnd > 0 && hzStart != hzEnd && out.size() > 1;
    if (!glide) {
        osc.addTo(out, hzStart);
        return out;
    }
    const double ratio = glide ? std::pow(hzEnd / hzStart, 1.0 / (out.size() - 1)) : 1.0;
    double hz = hzStart;
    for (float& s : out) {
        s = osc.next(hz);
        hz *= ratio;
    }
    return out;
}

Buffer noise(std::uint32_t seed, double seconds, int rate) {
    Buffer out(sampleCount(seconds, rate));
    Noise n(seed);
    for (float& s : out) s = n.next();
    return out;
}

Buffer fmBell(double hz, double seconds, const FmBell& params, int rate) {
    Buffer out(sampleCount(seconds, rate) + 1);
    const double carrierStep = hz / rate;
    const double modStep = hz * params.ratio / rate;
    const double indexStep = std::exp(-1.0 / (std::max(params.indexTau, kMinRamp) * rate));
    double carrier = 0, mod = 0, index = params.index;
    for (float& s : out) {
        // Index in radians, converted to cycles for the phase.
        s = detail::sineCycles(carrier + index / kTwoPi * detail::sineCycles(mod));
        carrier += carrierStep;
        mod += modStep;
        index *= indexStep;
    }
    applyDecay(out, params.env, rate);
    return out;
}

// ---- Filters ---------------------------------------------------------------

OnePoleLowPass::OnePoleLowPass(double cutoffHz, int rate)
    : a_(static_cast<float>(1 - std::exp(-kTwoPi * std::max(cutoffHz, 0.0) / rate))) {}

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(static_cast<float>(b0 / a0)),
      b1_(static_cast<float>(b1 / a0)),
      b2_(static_cast<float>(b2 / a0)),
      a1_(static_cast<float>(a1 / a0)),
      a2_(static_cast<float>(a2 / a0)) {}

namespace {

struct Coeffs {
    double cosW, alpha;
};

Coeffs coeffs(double hz, double q, int rate) {
    // Kept below Nyquist, where the formulas break down.
    const double w = kTwoPi * std::clamp(hz, 1.0, 0.49 * rate) / rate;
    return {std::cos(w), std::sin(w) / (2 * std::max(q, 0.01))};
}

}  // namespace

Biquad Biquad::lowPass(double cutoffHz, double q, int rate) {
    const auto [c, al] = coeffs(cutoffHz, q, rate);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::highPass(double cutoffHz, double q, int rate) {
    const auto [c, al] = coeffs(cutoffHz, q, rate);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::bandPass(double centreHz, double q, int rate) {
    const auto [c, al] = coeffs(centreHz, q, rate);
    return Biquad(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

void lowPass(Buffer& buf, double cutoffHz, int rate) {
    OnePoleLowPass f(cutoffHz, rate);
    for (float& s : buf) s = f.process(s);
}

void filter(Buffer& buf, Biquad f) {
    for (float& s : buf) s = f.process(s);
}

void echo(Buffer& buf, double delaySeconds, float feedback, float wet, bool wrap, int rate) {
    const std::size_t d = sampleCount(delaySeconds, rate);
    if (d == 0 || buf.empty()) return;
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    // Repeats until they are 60 dB down; past that they are inaudible.
    const std::size_t repeats =
        feedback > 0 ? static_cast<std::size_t>(std::ceil(std::log(1e-3) / std::log(feedback))) : 1;
    // `line` is the echo alone, fed back into itself; it reads only the dry
    // signal, so buf is left untouched until the echo is added at the end.
    Buffer line;
    if (!wrap) {
        const std::size_t dryLength = buf.size();
        buf.resize(dryLength + d * repeats, 0.0f);
        line.assign(buf.size(), 0.0f);
        for (std::size_t i = d; i < buf.size(); ++i) line[i] = buf[i - d] + feedback * line[i - d];
    } else {
        // Around a loop the echo is periodic. A first run over the loop's last
        // d x repeats samples settles what the start inherits (anything older
        // is below -60 dB), then the real run covers the whole loop.
        const std::size_t n = buf.size();
        const std::size_t lag = d % n;
        const std::size_t warm = std::min(n, d * repeats);
        line.assign(n, 0.0f);
        for (std::size_t from : {n - warm, std::size_t{0}}) {
            std::size_t j = (from + n - lag) % n;  // i - d around the loop
            for (std::size_t i = from; i < n; ++i) {
                line[i] = buf[j] + feedback * line[j];
                if (++j == n) j = 0;
            }
        }
    }
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += wet * line[i];
}

// ---- Mixing ----------------------------------------------------------------

namespace {

// Unrolled by four so that -O2, which vectorises only straight-line code,
// still uses SIMD; mixing is most of the music's render time.
void addScaled(float* dst, const float* src, std::size_t n, float gain) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const float a = dst[i] + gain * src[i];
        const float b = dst[i + 1] + gain * src[i + 1];
        const float c = dst[i + 2] + gain * src[i + 2];
        const float d = dst[i + 3] + gain * src[i + 3];
        dst[i] = a;
        dst[i + 1] = b;
        dst[i + 2] = c;
        dst[i + 3] = d;
    }
    for (; i < n; ++i) dst[i] += gain * src[i];
}

}  // namespace

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain, bool wrap) {
    if (wrap) {
        const std::size_t n = dst.size();
        if (n == 0) return;
        // Copied in runs up to the loop's end, then on from its start.
        std::size_t at = offset % n;
        for (std::size_t done = 0; done < src.size();) {
            const std::size_t run = std::min(src.size() - done, n - at);
            addScaled(dst.data() + at, src.data() + done, run, gain);
            done += run;
            at = 0;
        }
        return;
    }
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    addScaled(dst.data() + offset, src.data(), src.size(), gain);
}

Buffer concat(const Buffer& a, const Buffer& b) {
    Buffer out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void scale(Buffer& buf, float gain) {
    for (float& s : buf) s *= gain;
}

float peak(const Buffer& buf) {
    float p = 0;
    for (float s : buf) p = std::max(p, std::abs(s));
    return p;
}

float rms(const Buffer& buf) {
    if (buf.empty()) return 0;
    double sum = 0;
    for (float s : buf) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / buf.size()));
}

void normalise(Buffer& buf, float targetPeak) {
    const float p = peak(buf);
    if (p > 0) scale(buf, targetPeak / p);
}

float softClip(float x) {
    constexpr float kKnee = 0.75f;
    const float ax = std::abs(x);
    if (ax <= kKnee) return x;
    const float y = kKnee + (1 - kKnee) * std::tanh((ax - kKnee) / (1 - kKnee));
    return std::copysign(y, x);
}

void softClip(Buffer& buf) {
    for (float& s : buf) s = softClip(s);
}

// ---- Sequencer -------------------------------------------------------------

Sequencer::Sequencer(double bpm, double loopBeats, int rate)
    : bpm_(bpm > 0 ? bpm : 120), rate_(rate), loopSamples_(0) {
    if (loopBeats > 0) loopSamples_ = std::max<std::size_t>(1, sampleAt(loopBeats));
}

// The loop buffer is made on first use, so take() need not allocate a new one.
void Sequencer::ensureLoop() {
    if (loopSamples_ > 0 && out_.empty()) out_.assign(loopSamples_, 0.0f);
}

std::size_t Sequencer::sampleAt(double beat) const {
    return static_cast<std::size_t>(std::llround(std::max(beat, 0.0) * secondsPerBeat() * rate_));
}

void Sequencer::add(const std::vector<Note>& notes, const Instrument& instrument, float gain) {
    for (const Note& n : notes) {
        const Buffer b = instrument(midiToHz(n.midi), n.beats * secondsPerBeat(), n.velocity);
        ensureLoop();
        mixInto(out_, b, sampleAt(n.beat), gain, loopSamples_ > 0);
    }
}

void Sequencer::addCached(const std::vector<Note>& notes, const Instrument& instrument,
                          float gain) {
    std::map<std::pair<double, double>, Buffer> rendered;
    for (const Note& n : notes) {
        const double hz = midiToHz(n.midi);
        const double hold = n.beats * secondsPerBeat();
        auto [it, fresh] = rendered.try_emplace({hz, hold});
        if (fresh) it->second = instrument(hz, hold, 1.0f);
        ensureLoop();
        mixInto(out_, it->second, sampleAt(n.beat), gain * n.velocity, loopSamples_ > 0);
    }
}

void Sequencer::addHit(double beat, const Buffer& hit, float gain) {
    ensureLoop();
    mixInto(out_, hit, sampleAt(beat), gain, loopSamples_ > 0);
}

Buffer Sequencer::take() {
    ensureLoop();  // an empty loop is still a loop of silence
    return std::exchange(out_, {});
}

}  // namespace eng::synth
