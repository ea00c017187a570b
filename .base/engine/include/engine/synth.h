// Building blocks for making the game's sounds in code: oscillators, envelopes,
// filters, a note sequencer and mixing. Everything is deterministic: noise is
// seeded, and the same calls give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng::synth {

inline constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

std::size_t sampleCount(double seconds, int rate = kSampleRate);
double midiToHz(double midi);  // 69 is A4 = 440 Hz

// ---- Oscillators -----------------------------------------------------------

enum class Wave { Sine, Triangle, Square, Saw };

// One cycle of `wave` at `phase` cycles (only the fractional part counts), -1..1.
float waveAt(Wave wave, double phase);

// Keeps its phase between samples so frequency can glide without jumps.
// Saw and square are band-limited (PolyBLEP), unlike waveAt's plain shapes.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0, int rate = kSampleRate);
    float next(double hz);
    // Adds `gain` x the wave at a steady `hz` over the whole buffer; much
    // faster than calling next per sample.
    void addTo(Buffer& out, double hz, float gain = 1);

private:
    Wave wave_;
    double phase_;
    double invRate_;
};

// White noise, -1..1, from a seeded xorshift.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float next();

private:
    std::uint32_t state_;
};

// ---- Envelopes -------------------------------------------------------------

// Ramps shorter than this would click, so shorter settings are raised to it.
inline constexpr double kMinRamp = 0.001;

// Attack, decay, sustain level, release. The gate is how long the note is held;
// the envelope is 0 at t = 0 and from gate + release on.
struct Adsr {
    double attack = 0.01;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.2;

    float at(double t, double gate) const;
    double length(double gate) const;
};

// A linear attack, then exponential decay with time constant `tau`; the last
// `fadeOut` seconds before `length` bring it exactly to 0.
struct Decay {
    double attack = 0.002;
    double tau = 0.2;
    double fadeOut = 0.01;

    float at(double t, double length) const;
};

// Shapes `buf` and sizes it to the envelope's length plus one sample that lands
// on 0; any samples it adds are silent, so render at least that many first.
void applyAdsr(Buffer& buf, const Adsr& env, double gate, int rate = kSampleRate);
// Shapes the whole buffer, reaching 0 on its last sample.
void applyDecay(Buffer& buf, const Decay& env, int rate = kSampleRate);
// Linear fades at both ends so a sound never starts or stops on a jump.
void fadeEdges(Buffer& buf, double fadeIn, double fadeOut, int rate = kSampleRate);
// Cuts the end once it stays below `threshold` (relative to the peak), fading
// the last `fadeOut` seconds kept; a clip that ends sooner frees its voice sooner.
void trimTail(Buffer& buf, float threshold, double fadeOut, int rate = kSampleRate);

// ---- Tones -----------------------------------------------------------------

// `seconds` of `wave`, gliding exponentially from `hzStart` to `hzEnd`.
Buffer tone(Wave wave, double hzStart, double hzEnd, double seconds, int rate = kSampleRate);
Buffer noise(std::uint32_t seed, double seconds, int rate = kSampleRate);

// Two-operator FM: a sine modulator at `ratio` x the pitch whose depth falls
// faster than the loudness, the classic struck-metal timbre. Ends at 0.
struct FmBell {
    double ratio = 3.5;
    double index = 2.5;      // modulation depth at the strike
    double indexTau = 0.25;  // seconds
    Decay env{0.002, 0.6, 0.02};
};
Buffer fmBell(double hz, double seconds, const FmBell& params = {}, int rate = kSampleRate);

// ---- Filters ---------------------------------------------------------------

class OnePoleLowPass {
public:
    OnePoleLowPass(double cutoffHz, int rate = kSampleRate);
    float process(float x);

private:
    float a_;
    float y_ = 0;
};

// RBJ cookbook biquad, transposed direct form II.
class Biquad {
public:
    static Biquad lowPass(double cutoffHz, double q = 0.7071, int rate = kSampleRate);
    static Biquad highPass(double cutoffHz, double q = 0.7071, int rate = kSampleRate);
    static Biquad bandPass(double centreHz, double q = 1.0, int rate = kSampleRate);
    float process(float x);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_, b1_, b2_, a1_, a2_;
    float z1_ = 0, z2_ = 0;
};

void lowPass(Buffer& buf, double cutoffHz, int rate = kSampleRate);  // one-pole
void filter(Buffer& buf, Biquad f);

// Feedback echo. With `wrap` the echoes of the end continue at the start, for loops.
void echo(Buffer& buf, double delaySeconds, float feedback, float wet, bool wrap,
          int rate = kSampleRate);

// ---- Mixing ----------------------------------------------------------------

// Adds `src` x `gain` into `dst` from sample `offset`. Past the end `dst` grows,
// or with `wrap` the overflow continues at the start (dst is then a loop).
void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1, bool wrap = false);
Buffer concat(const Buffer& a, const Buffer& b);
void scale(Buffer& buf, float gain);
float peak(const Buffer& buf);
float rms(const Buffer& buf);
// Scales so the loudest sample is `targetPeak`; silence stays silence.
void normalise(Buffer& buf, float targetPeak);

// Identity below 0.75, then a smooth bend that never reaches 1, so loud sums
// round off instead of cracking.
float softClip(float x);
void softClip(Buffer& buf);

// ---- Sequencer -------------------------------------------------------------

// A note by MIDI number, placed and held in beats.
struct Note {
    double midi = 60;
    double beat = 0;
    double beats = 1;
    float velocity = 1;
};

// Renders one note: pitch, how long it is held (seconds) and velocity. The
// result may ring on past the hold time.
using Instrument = std::function<Buffer(double hz, double seconds, float velocity)>;

// Places notes and ready-made hits on a beat grid. With a loop length the
// result is exactly that long and tails run over into the start, so the loop
// point is seamless; without one it is as long as the last tail.
class Sequencer {
public:
    explicit Sequencer(double bpm, double loopBeats = 0, int rate = kSampleRate);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    std::size_t sampleAt(double beat) const;

    void add(const std::vector<Note>& notes, const Instrument& instrument, float gain = 1);
    // Like add, for instruments whose timbre does not change with velocity: each
    // distinct (pitch, hold) is rendered once and mixed in at gain x velocity.
    // A loop repeats a few notes many times, so this saves most of the work.
    void addCached(const std::vector<Note>& notes, const Instrument& instrument, float gain = 1);
    void addHit(double beat, const Buffer& hit, float gain = 1);
    // Hands over what was placed so far and starts again empty.
    Buffer take();

private:
    void ensureLoop();

    double bpm_;
    int rate_;
    std::size_t loopSamples_;  // 0 for a one-shot
    Buffer out_;
};

// ---- Inline definitions ----------------------------------------------------
// The per-sample paths live here so that an oscillator, a filter and an
// envelope in one loop are compiled together; out of line, the calls serialise
// them and the music takes several times longer to render.

namespace detail {

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPi = 3.141592653589793;

// Fractional part without std::floor, which is a libm call on baseline x86-64.
inline double frac(double x) {
    const double f = x - static_cast<double>(static_cast<long long>(x));
    return f < 0 ? f + 1 : f;
}

// Sine of `phase` cycles by a 9th-order odd polynomial on a quarter wave: the
// error (< 4e-6) is far below hearing, it is cheaper than std::sin and it
// gives the same samples on every platform.
inline float sineCycles(double phase) {
    double p = frac(phase);
    if (p >= 0.5) p -= 1.0;
    double x = kTwoPi * p;  // -pi..pi
    if (x > kHalfPi) x = kPi - x;
    if (x < -kHalfPi) x = -kPi - x;
    const double x2 = x * x;
    return static_cast<float>(
        x * (1 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 / 362880)))));
}

// PolyBLEP: rounds off the jump of a saw or square over one sample, which keeps
// the upper harmonics from folding back as inharmonic whistles.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

inline float shape(Wave wave, double p) {
    switch (wave) {
        case Wave::Sine:
            return sineCycles(p);
        case Wave::Triangle:
            if (p < 0.25) return static_cast<float>(4 * p);
            if (p < 0.75) return static_cast<float>(2 - 4 * p);
            return static_cast<float>(4 * p - 4);
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2 * p - 1);
    }
    return 0;
}

}  // namespace detail

inline float Oscillator::next(double hz) {
    const double dt = (hz < 0 ? -hz : hz) * invRate_;
    const double p = phase_;  // kept in 0..1 below
    double v = detail::shape(wave_, p);
    if (dt > 0 && wave_ == Wave::Saw) {
        v -= detail::polyBlep(p, dt);
    } else if (dt > 0 && wave_ == Wave::Square) {
        v += detail::polyBlep(p, dt) - detail::polyBlep(detail::frac(p + 0.5), dt);
    }
    // A subtraction rather than frac keeps the per-sample dependency chain short.
    phase_ = p + dt;
    if (phase_ >= 1) phase_ = dt < 1 ? phase_ - 1 : detail::frac(phase_);
    return static_cast<float>(v);
}

inline float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>((state_ >> 8) * (2.0 / 16777216.0) - 1.0);
}

inline float OnePoleLowPass::process(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

inline float Biquad::process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

}  // namespace eng::synth
