// Sound building blocks: no clicks at the edges, exact levels, determinism.
#include "engine/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace eng::synth {
namespace {

// Upward zero crossings per second: the pitch of a steady periodic signal.
double pitchOf(const Buffer& b, int rate = kSampleRate) {
    // A crossing needs a negative sample followed by one at or above zero, so a cycle cut off by
    // the buffer's edge can go uncounted. Over one second that is an error of about 1 Hz, the
    // tolerance the steady pitch check allows.
    int crossings = 0;
    for (std::size_t i = 1; i < b.size(); ++i) crossings += b[i - 1] < 0 && b[i] >= 0;
    return crossings * static_cast<double>(rate) / b.size();
}

TEST(Oscillator, EveryWaveHasItsPitchAndStaysInRange) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(w));
        Buffer b(kSampleRate);
        // The buffer starts as zeros, so what addTo adds is the bare wave and can be compared with
        // next() below.
        Oscillator(w, 0.1).addTo(b, 441);
        EXPECT_NEAR(pitchOf(b), 441, 1);
        // Band-limiting rounds the edges a little, but must not ring far past full scale.
        EXPECT_LT(peak(b), 1.1f);
        // Per-sample next() and block addTo() are the same oscillator.
        Oscillator one(w, 0.1);
        for (std::size_t i = 0; i < 500; ++i) ASSERT_NEAR(one.next(441), b[i], 1e-5f) << i;
    }
}

TEST(Oscillator, ShapesAtKeyPhases) {
    struct Case {
        Wave wave;
        double phase;
        float value;
    };
    const Case cases[] = {
        {Wave::Sine, 0.25, 1},    {Wave::Sine, 0.75, -1},    {Wave::Sine, 1.5, 0},
        {Wave::Triangle, 0, 0},   {Wave::Triangle, 0.25, 1}, {Wave::Triangle, 0.75, -1},
        {Wave::Square, 0.1, 1},   {Wave::Square, 0.6, -1},   {Wave::Saw, 0.5, 0},
        {Wave::Saw, -0.25, 0.5f},  // negative phases wrap like positive ones
    };
    for (const Case& c : cases) {
        // Phase is counted in cycles and only its fraction matters: 1.5 reads as 0.5, where the
        // sine crosses zero, and -0.25 reads as 0.75, where the saw is at 2 * 0.75 - 1 = 0.5.
        EXPECT_NEAR(waveAt(c.wave, c.phase), c.value, 1e-5f)
            << static_cast<int>(c.wave) << " at " << c.phase;
    }
}

TEST(Oscillator, GlideReachesItsEndPitch) {
    const Buffer b = tone(Wave::Sine, 200, 800, 1.0);
    // A tenth of a second from each end. The pitch follows 200 * 4^t, so the head averages about
    // 200 * 4^0.05 = 214 Hz and the tail about 746 Hz.
    const Buffer head(b.begin(), b.begin() + 4410), tail(b.end() - 4410, b.end());
    EXPECT_NEAR(pitchOf(head), 215, 20);  // exponential: slow at first
    EXPECT_NEAR(pitchOf(tail), 770, 40);
}

TEST(Noise, SameSeedSameSamplesOtherSeedOthers) {
    const Buffer a = noise(42, 0.1), b = noise(42, 0.1), c = noise(43, 0.1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double sum = 0;
    for (float s : a) {
        ASSERT_GE(s, -1.0f);
        ASSERT_LT(s, 1.0f);
        sum += s;
    }
    EXPECT_NEAR(sum / a.size(), 0, 0.03);
    // Values spread evenly over -1 to 1 have a mean square of 1/3, so the rms is about 0.577.
    EXPECT_NEAR(rms(a), 1 / std::sqrt(3.0), 0.02);  // uniform white noise
    EXPECT_GT(peak(noise(0, 0.01)), 0.5f);          // seed 0 is not a dead generator
}

// Every generator and envelope must begin and end on silence, or it clicks.
TEST(Envelopes, SoundsStartAndEndAtZero) {
    struct Case {
        std::string name;
        Buffer sound;
    };
    auto adsr = [](Adsr env, double gate) {
        // The input is all ones, so the result is the envelope itself. The extra sample sits at
        // the envelope's full length, where the release has reached zero.
        Buffer b(sampleCount(env.length(gate)) + 1, 1.0f);
        applyAdsr(b, env, gate);
        return b;
    };
    auto decayed = [](Decay env) {
        // A square wave is at full scale almost everywhere, so an edge the envelope left open
        // would show.
        Buffer b = tone(Wave::Square, 300, 300, 0.2);
        applyDecay(b, env);
        return b;
    };
    auto faded = [] {
        Buffer b(1000, 0.8f);
        fadeEdges(b, 0.002, 0.003);
        return b;
    };
    const Case cases[] = {
        {"adsr typical", adsr({0.01, 0.1, 0.7f, 0.2}, 0.5)},
        {"adsr zero ramps", adsr({0, 0, 1, 0}, 0.1)},
        {"adsr gate inside attack", adsr({0.5, 0.1, 0.5f, 0.1}, 0.05)},
        {"adsr zero gate", adsr({0.01, 0.1, 0.7f, 0.2}, 0)},
        {"decay", decayed({0.002, 0.05, 0.01})},
        {"decay zero ramps", decayed({0, 10, 0})},
        {"fm bell", fmBell(880, 0.5)},
        {"fade edges", faded()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With more than two samples, the first and last are separate points with sound between
        // them.
        ASSERT_GT(c.sound.size(), 2u);
        EXPECT_EQ(c.sound.front(), 0.0f);
        EXPECT_EQ(c.sound.back(), 0.0f);
        EXPECT_LE(peak(c.sound), 1.0f);
    }
}

TEST(Envelopes, AdsrBufferFollowsTheClosedForm) {
    // applyAdsr walks the segments incrementally; it must agree with Adsr::at.
    const Adsr envs[] = {{0.01, 0.1, 0.7f, 0.2}, {0.3, 0.4, 0.75f, 0.7}, {0.2, 0, 0.5f, 0.05}};
    for (const Adsr& env : envs) {
        // These gates end the note in different segments: 0.05 falls inside the attack of the
        // second and third envelopes, 0.25 still inside the 0.3 s attack of the second, and 1.0
        // reaches sustain in all three.
        for (double gate : {0.0, 0.05, 0.25, 1.0}) {
            Buffer b(sampleCount(env.length(gate)) + 1, 1.0f);
            applyAdsr(b, env, gate);
            for (std::size_t i = 0; i < b.size(); i += 7) {
                ASSERT_NEAR(b[i], env.at(static_cast<double>(i) / kSampleRate, gate), 1e-4f)
                    << "attack " << env.attack << " gate " << gate << " sample " << i;
            }
        }
    }
}

TEST(Envelopes, AdsrHoldsSustainAndReleasesFromWhereItWas) {
    const Adsr env{0.1, 0.1, 0.5f, 0.2};
    EXPECT_FLOAT_EQ(env.at(0.1, 1), 1.0f);
    EXPECT_FLOAT_EQ(env.at(0.5, 1), 0.5f);
    // 0.1 s into a 0.2 s release from the sustain level 0.5 leaves half of it, 0.25.
    EXPECT_FLOAT_EQ(env.at(1.1, 1), 0.25f);
    // Half of the 0.1 s attack gives 0.5, and the release starts from there rather than from the
    // peak or the sustain level. By 0.15, half of the release is over and 0.25 is left.
    EXPECT_FLOAT_EQ(env.at(0.05, 0.05), 0.5f);  // cut short in the attack
    EXPECT_NEAR(env.at(0.15, 0.05), 0.25f, 1e-6f);
    EXPECT_DOUBLE_EQ(env.length(1), 1.2);
}

TEST(Envelopes, DecayBufferFollowsTheClosedForm) {
    const Decay env{0.01, 0.08, 0.02};
    Buffer b(sampleCount(0.3) + 1, 1.0f);
    applyDecay(b, env);
    // The time of the last sample, not the sample count over the rate, so that the closed form
    // ends its fade exactly on the final sample as applyDecay does.
    const double length = static_cast<double>(b.size() - 1) / kSampleRate;
    for (std::size_t i = 0; i < b.size(); i += 11) {
        ASSERT_NEAR(b[i], env.at(static_cast<double>(i) / kSampleRate, length), 1e-4f) << i;
    }
}

TEST(Levels, NormaliseHitsThePeakOfEitherSign) {
    Buffer a = {0.1f, -0.4f, 0.2f};
    // The largest magnitude is the negative 0.4, so the gain is 0.8 / 0.4 = 2 and the sign is
    // kept.
    normalise(a, 0.8f);
    EXPECT_FLOAT_EQ(peak(a), 0.8f);
    EXPECT_FLOAT_EQ(a[1], -0.8f);
    Buffer silent(100, 0.0f);
    normalise(silent, 1);  // no division by zero
    EXPECT_EQ(silent, Buffer(100, 0.0f));
    EXPECT_FLOAT_EQ(rms({0.5f, -0.5f}), 0.5f);
    // An empty buffer has no mean to take, so its level is defined as 0 instead of 0 / 0.
    EXPECT_EQ(rms({}), 0.0f);
}

TEST(Levels, SoftClipIsIdentityBelowTheKneeAndSmoothAbove) {
    EXPECT_EQ(softClip(0.5f), 0.5f);
    EXPECT_EQ(softClip(-0.75f), -0.75f);
    float last = 0;
    for (float x = 0; x < 4; x += 0.01f) {
        const float y = softClip(x);
        ASSERT_GE(y, last);  // monotonic, so no new wiggles
        ASSERT_LE(y, 1.0f);
        // Inputs are 0.01 apart and the curve must not be steeper than the identity; the extra
        // 0.0001 absorbs float rounding.
        ASSERT_LT(y - last, 0.0101f);  // no jump at the knee
        EXPECT_EQ(softClip(-x), -y);
        last = y;
    }
}

TEST(Filters, LowAndHighPassSplitTheSpectrum) {
    const Buffer low = tone(Wave::Sine, 100, 100, 0.5), high = tone(Wave::Sine, 8000, 8000, 0.5);
    auto through = [](Buffer b, Biquad f) {
        filter(b, f);
        // The first 4000 samples, about 90 ms, hold the filter's start-up response and would
        // distort the level.
        return rms(Buffer(b.begin() + 4000, b.end()));  // past the settling
    };
    // Every tone here is a full-scale sine, so this one rms serves as the reference for all of
    // them.
    const float r = rms(low);
    EXPECT_NEAR(through(low, Biquad::lowPass(1000)), r, 0.02f * r);
    EXPECT_LT(through(high, Biquad::lowPass(1000)), 0.03f * r);
    EXPECT_NEAR(through(high, Biquad::highPass(1000)), r, 0.02f * r);
    EXPECT_LT(through(low, Biquad::highPass(1000)), 0.03f * r);
    EXPECT_NEAR(through(tone(Wave::Sine, 1000, 1000, 0.5), Biquad::bandPass(1000, 2)), r,
                0.03f * r);
    EXPECT_LT(through(high, Biquad::bandPass(1000, 2)), 0.1f * r);

    Buffer one = high;
    lowPass(one, 500);
    // 8000 Hz is four octaves above 500 Hz, so even a slope that only halves the level per octave
    // leaves about 1/16 of it, below the limit of 0.1.
    EXPECT_LT(rms(one), 0.1f * r);
}

TEST(Mixing, MixIntoGrowsOrWrapsAroundTheLoop) {
    Buffer grow = {1, 1};
    // Starting at index 1 with gain 0.5, the first sample overlaps the existing 1 to make 1.5 and
    // the other two extend the buffer from 2 to 4 samples.
    mixInto(grow, {1, 1, 1}, 1, 0.5f);
    EXPECT_EQ(grow, (Buffer{1, 1.5f, 0.5f, 0.5f}));

    Buffer loop(4, 0.0f);
    mixInto(loop, {1, 2, 3, 4, 5, 6}, 6, 1, true);  // starts at 6 mod 4, wraps twice
    // Start index 6 becomes 2, so sources 1 and 2 land on indices 2 and 3, 3 and 4 on 0 and 1,
    // then 5 and 6 on 2 and 3 again. The length stays 4.
    EXPECT_EQ(loop, (Buffer{3 + 0, 4, 1 + 5, 2 + 6}));
}

TEST(Echo, RepeatsAtTheDelayAndWrapsAroundALoop) {
    Buffer shot(100, 0.0f);
    shot[0] = 1;
    // The delay is given in seconds, here exactly 10 samples. Each repeat is half the one before
    // it.
    echo(shot, 10.0 / kSampleRate, 0.5f, 0.5f, false);
    EXPECT_FLOAT_EQ(shot[10], 0.5f);
    EXPECT_FLOAT_EQ(shot[20], 0.25f);
    EXPECT_GT(shot.size(), 100u);  // grown so the tail is not cut off

    Buffer loop(1000, 0.0f);
    loop[995] = 1;
    // 995 + 10 is 1005, which wraps to 5, and the next repeat at 1015 wraps to 15. A loop must
    // keep its length, so nothing is appended.
    echo(loop, 10.0 / kSampleRate, 0.5f, 0.5f, true);
    ASSERT_EQ(loop.size(), 1000u);
    EXPECT_FLOAT_EQ(loop[5], 0.5f);  // the echo of the end lands at the start
    EXPECT_FLOAT_EQ(loop[15], 0.25f);
}

TEST(Mixing, TrimTailCutsTheSilentEndAndLandsOnZero) {
    Buffer b = tone(Wave::Sine, 440, 440, 0.1);
    // Two thirds of the buffer are now silence, which must go without taking the tone with it. A
    // cut can land in mid-wave, hence the check that the last sample is zero.
    b.resize(b.size() * 3, 0.0f);
    trimTail(b, 0.001f, 0.005);
    EXPECT_LT(b.size(), sampleCount(0.1) + 2);
    EXPECT_EQ(b.back(), 0.0f);
}

TEST(Sequencer, LoopIsExactAndTailsWrapToTheStart) {
    // 112 bpm: a beat is exactly 23625 samples.
    Sequencer seq(112, 4);
    EXPECT_EQ(seq.sampleAt(1), 23625u);
    // Ignores the pitch and hold time it is given and returns 30000 ones, far longer than the half
    // beat the note asks for, so the sound has to run past the loop's end.
    auto ring = [](double, double, float) { return Buffer(30000, 1.0f); };
    seq.add({{60, 3.5, 0.5, 1}}, ring, 0.5f);
    const Buffer loop = seq.take();
    ASSERT_EQ(loop.size(), 4u * 23625);
    // Beat 3.5 is 82687.5 samples, not a whole number, so the start is asked of the sequencer
    // rather than written out; the wrapped part is then 30000 minus what fits before the end.
    const std::size_t start = seq.sampleAt(3.5);
    EXPECT_EQ(loop[start - 1], 0.0f);
    EXPECT_EQ(loop[start], 0.5f);
    EXPECT_EQ(loop[0], 0.5f);  // the part past the end
    EXPECT_EQ(loop[30000 - (loop.size() - start) - 1], 0.5f);
    EXPECT_EQ(loop[30000 - (loop.size() - start)], 0.0f);
}

TEST(Sequencer, NotesGetPitchHoldAndVelocity) {
    Sequencer seq(120);  // one-shot: grows to the last tail
    std::vector<std::string> seen;
    auto probe = [&seen](double hz, double seconds, float velocity) {
        // The pitch is rounded to whole Hz so that tiny errors in the frequency cannot change the
        // text compared below.
        seen.push_back(std::to_string(std::lround(hz)) + "/" + std::to_string(seconds) + "/" +
                       std::to_string(velocity));
        return Buffer(10, 1.0f);
    };
    seq.add({{69, 0, 1, 1}, {81, 2, 0.5, 0.5f}}, probe);
    // At 120 bpm a beat is 0.5 s, so holds of 1 and 0.5 beats arrive as 0.5 and 0.25 s. Note 81 is
    // an octave above 69, hence 880.
    EXPECT_EQ(seen, (std::vector<std::string>{"440/0.500000/1.000000", "880/0.250000/0.500000"}));
    // Without a loop length the buffer ends with the last sound: beat 2 is sample 44100, plus the
    // 10 samples returned by the probe.
    EXPECT_EQ(seq.take().size(), seq.sampleAt(2) + 10);
}

TEST(Sequencer, CachedRendersOncePerPitchAndScalesByVelocity) {
    int renders = 0;
    // Leaves velocity out of the sound, because addCached must apply it when it reuses one
    // rendering for notes of different loudness.
    auto inst = [&renders](double hz, double, float) {
        ++renders;
        return tone(Wave::Sine, hz, hz, 0.01);
    };
    const std::vector<Note> notes = {{60, 0, 1, 1}, {60, 1, 1, 0.5f}, {64, 2, 1, 1}, {60, 3, 1, 1}};
    Sequencer cached(120, 4), plain(120, 4);
    cached.addCached(notes, inst);
    // Four notes but two pitches. The second note 60 has half the velocity and must still reuse
    // the first rendering; all holds are equal, so this says nothing about notes held for
    // different times.
    EXPECT_EQ(renders, 2);
    // The reference renders each note afresh and scales it by velocity itself, which is what the
    // cached path must add up to.
    plain.add(notes, [](double hz, double, float v) {
        Buffer b = tone(Wave::Sine, hz, hz, 0.01);
        scale(b, v);
        return b;
    });
    const Buffer a = cached.take(), b = plain.take();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST(Pitch, MidiNumbersAreEqualTempered) {
    EXPECT_DOUBLE_EQ(midiToHz(69), 440);
    EXPECT_DOUBLE_EQ(midiToHz(81), 880);
    // Each semitone is a factor of 2^(1/12), so nine below 440 gives 440 * 2^(-9/12), about
    // 261.626.
    EXPECT_NEAR(midiToHz(60), 261.626, 1e-3);
}

}  // namespace
}  // namespace eng::synth
