// The audio-thread mixer: what reaches the speaker, and that level changes never jump.
#include "engine/src/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace eng {
namespace {

constexpr int kRate = 44100;
constexpr int kRampFrames = 221;  // 5 ms

ClipPtr clipOf(std::vector<float> samples, int rate = kRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = "t";
    c->sampleRate = rate;
    c->samples = std::move(samples);
    return c;
}

ClipPtr constant(float level, int n, int rate = kRate) {
    return clipOf(std::vector<float>(n, level), rate);
}

class MixerTest : public ::testing::Test {
protected:
    // Renders n frames and returns the left channel, checking right matches.
    std::vector<float> render(int n) {
        std::vector<float> stereo(2 * n);
        mixer.render(stereo.data(), n);
        std::vector<float> left(n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
            left[i] = stereo[2 * i];
        }
        return left;
    }
    void play(VoiceId id, ClipPtr c, float volume, bool loop = false) {
        mixer.apply({MixCommand::Kind::Play, id, std::move(c), volume, loop});
    }
    static float maxStep(const std::vector<float>& s) {
        float m = 0;
        for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
        return m;
    }
    Mixer mixer{kRate};
};

TEST_F(MixerTest, OneShotPlaysScaledThenFreesItsSlot) {
    play(1, clipOf({0.1f, 0.2f, 0.3f, -0.4f}), 0.5f);
    const auto out = render(6);
    const float want[] = {0.05f, 0.1f, 0.15f, -0.2f, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-6f) << i;
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(mixer.retired().size(), 1u);  // handed back for the main thread to free
}

TEST_F(MixerTest, LoopWrapsToItsStart) {
    play(1, clipOf({0.1f, 0.2f, 0.3f}), 1, true);
    const auto out = render(kRampFrames + 9);
    // Past the fade-in, the loop repeats exactly.
    for (int i = kRampFrames; i < kRampFrames + 9; ++i) {
        EXPECT_NEAR(out[i], 0.1f * (1 + i % 3), 1e-6f) << i;
    }
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(MixerTest, LoopFadesInBecauseItMayStartMidWave) {
    play(1, constant(0.5f, 1000), 1, true);
    const auto out = render(kRampFrames + 10);
    EXPECT_LT(std::abs(out[0]), 0.01f);
    EXPECT_NEAR(out[kRampFrames + 5], 0.5f, 1e-5f);
}

TEST_F(MixerTest, StopAndVolumeChangesRampInsteadOfJumping) {
    play(1, constant(0.6f, kRate), 1);
    play(2, constant(0.1f, kRate), 1);
    render(10);
    mixer.apply({MixCommand::Kind::SetVolume, 2, nullptr, 0.0f});
    mixer.apply({MixCommand::Kind::Stop, 1});
    const auto out = render(3 * kRampFrames);
    EXPECT_LT(maxStep(out), 0.7f / kRampFrames * 1.5f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 1);  // voice 2 is silent but still playing
}

TEST_F(MixerTest, StopAllSilencesEverything) {
    play(1, constant(0.3f, kRate), 1);
    play(2, constant(0.3f, kRate), 1, true);
    render(kRampFrames);
    mixer.apply({MixCommand::Kind::StopAll});
    render(2 * kRampFrames);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, PauseFadesOutHoldsThePlaceAndFadesBackIn) {
    std::vector<float> ramp(kRate);
    for (int i = 0; i < kRate; ++i) ramp[i] = float(i) / kRate;  // position shows as level
    play(1, clipOf(ramp), 1);
    render(1000);
    mixer.apply({MixCommand::Kind::Pause, kNoVoice, nullptr, 1, true});
    const auto fading = render(2 * kRampFrames);
    EXPECT_LT(maxStep(fading), 0.03f / kRampFrames * 1.5f + 1.0f / kRate);
    EXPECT_EQ(fading.back(), 0.0f);
    EXPECT_EQ(render(5000).back(), 0.0f);
    mixer.apply({MixCommand::Kind::Pause, kNoVoice, nullptr, 1, false});
    const auto back = render(2 * kRampFrames);
    // It goes on from where the fade-out left it (one ramp on), not 5000 frames later.
    EXPECT_NEAR(back.back(), float(1000 + 3 * kRampFrames) / kRate, 3.0f / kRate);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

// An effect stopped as the pause begins is gone after it, even at full volume, where its
// fade and the pause's end on the same frame.
TEST_F(MixerTest, AVoiceStoppedIntoAPauseNeverComesBack) {
    for (float volume : {1.0f, 0.4f}) {
        SCOPED_TRACE(volume);
        play(1, constant(0.5f, kRate), volume);
        play(2, constant(0.2f, kRate), 1, true);
        render(kRampFrames + 10);
        mixer.apply({MixCommand::Kind::Stop, 1});
        mixer.apply({MixCommand::Kind::Pause, kNoVoice, nullptr, 1, true});
        render(3 * kRampFrames);
        EXPECT_EQ(mixer.activeVoices(), 1);
        mixer.apply({MixCommand::Kind::Pause, kNoVoice, nullptr, 1, false});
        const auto back = render(2 * kRampFrames);
        EXPECT_NEAR(back.back(), 0.2f, 1e-5f) << "the loop alone";
        mixer.apply({MixCommand::Kind::StopAll});
        render(2 * kRampFrames);
    }
}

TEST_F(MixerTest, ClipAtAnotherRateKeepsItsDuration) {
    play(1, constant(0.25f, 100, 22050), 1);
    const auto out = render(250);
    EXPECT_NEAR(out[197], 0.25f, 1e-6f);
    EXPECT_EQ(out[201], 0.0f);
}

TEST_F(MixerTest, LoudSumsAreSoftClippedNotWrapped) {
    play(1, constant(0.5f, 100), 1);
    play(2, constant(0.5f, 100), 1);
    EXPECT_NEAR(render(1)[0], 0.94f, 0.01f);  // bent, not 1.0
    for (VoiceId id = 3; id <= 8; ++id) play(id, constant(0.9f, 100), 1);
    const float loud = render(1)[0];
    EXPECT_GT(loud, 0.99f);
    EXPECT_LE(loud, 1.0f);
}

TEST_F(MixerTest, MasterVolumeScalesTheMix) {
    mixer.apply({MixCommand::Kind::Master, kNoVoice, nullptr, 0.5f});
    play(1, constant(0.4f, kRate), 1);
    const auto out = render(2 * kRampFrames);
    EXPECT_NEAR(out.back(), 0.2f, 1e-5f);
}

TEST_F(MixerTest, MoreVoicesThanSlotsReplaceTheOldest) {
    for (VoiceId id = 1; id <= Mixer::kSlots + 5; ++id) play(id, constant(0.01f, kRate), 1);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kSlots);
    EXPECT_EQ(mixer.retired().size(), 5u);
    mixer.apply({MixCommand::Kind::Stop, Mixer::kSlots + 5});  // the newest is still there
    render(2 * kRampFrames);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kSlots - 1);
}

// What a deferred clip's recipe makes is cut or padded to its declared length, so the voice
// ends when the game's bookkeeping says it does.
TEST_F(MixerTest, ADeferredClipPlaysExactlyItsDeclaredLength) {
    for (std::size_t made : {2u, 4u, 7u}) {
        SCOPED_TRACE(made);
        auto c = std::make_shared<AudioClip>();
        c->deferredFrames = 4;
        c->render = [made] { return std::vector<float>(made, 0.5f); };
        play(1, c, 1.0f);
        const auto out = render(6);
        const float want[] = {0.5f, 0.5f, made > 2 ? 0.5f : 0, made > 3 ? 0.5f : 0, 0, 0};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-6f) << i;
        EXPECT_EQ(c->pcm().size(), 4u);
        EXPECT_EQ(mixer.activeVoices(), 0);
    }
}

}  // namespace
}  // namespace eng
