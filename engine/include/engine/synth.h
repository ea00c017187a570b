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
    explicit Oscillator(Wave wave, double phase = 0, int rate = kSampleRate)
        : wave_(wave), phase_(phase), invRate_(rate > 0 ? 1.0 / rate : 0) {}
    float next(double hz);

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

void applyAdsr(Buffer& buf, const Adsr& env, double gate, int rate = kSampleRate);
void applyDecay(Buffer& buf, const Decay& env, int rate = kSampleRate);
// Linear fades at both ends so a sound never starts or stops on a jump.
void fadeEdges(Buffer& buf, double fadeIn, double fadeOut, int rate = kSampleRate);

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
void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1,
             bool wrap = false);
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
    Buffer take();

private:
    double bpm_;
    int rate_;
    bool loop_;
    Buffer out_;
};

}  // namespace eng::synth
