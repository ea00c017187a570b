// Voice bookkeeping: the same game-time semantics for both backends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

ClipPtr makeClip(const std::string& name, double seconds, int rate = 44100) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(seconds * rate), 0.1f);
    return c;
}

// Runs every case on the silent backend and on SDL (the dummy driver under
// ctest), because isPlaying must not depend on which one is in use.
class AudioDeviceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { device = makeAudioDevice(GetParam()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) device->advance(kFrame);
    }
    std::unique_ptr<AudioDevice> device;
};

TEST_P(AudioDeviceTest, OneShotEndsWhenItsLengthHasElapsedInFrames) {
    // 60 frames of 1/60 s do not sum to exactly 1.0; the clip must still end on frame 60.
    const VoiceId v = device->play(makeClip("one", 1.0), 1, false);
    ASSERT_NE(v, kNoVoice);
    EXPECT_TRUE(device->isPlaying(v));
    frames(59);
    EXPECT_TRUE(device->isPlaying(v));
    frames(1);
    EXPECT_FALSE(device->isPlaying(v));
}

TEST_P(AudioDeviceTest, LoopPlaysUntilStoppedAndStopLeavesOthers) {
    const VoiceId loop = device->play(makeClip("bgm", 0.5), 1, true);
    const VoiceId shot = device->play(makeClip("long", 20.0), 1, false);
    frames(600);
    EXPECT_TRUE(device->isPlaying(loop));
    device->stop(loop);
    EXPECT_FALSE(device->isPlaying(loop));
    EXPECT_TRUE(device->isPlaying(shot));
    // A stopped id stays dead and a second stop or volume change is harmless.
    device->stop(loop);
    device->setVolume(loop, 0.5f);
    EXPECT_FALSE(device->isPlaying(loop));
}

TEST_P(AudioDeviceTest, ZeroAndNegativeTimeEndNothing) {
    const VoiceId v = device->play(makeClip("a", 0.1), 1, false);
    device->advance(0);
    device->advance(-5);
    EXPECT_TRUE(device->isPlaying(v));
}

TEST_P(AudioDeviceTest, StopAllEndsEveryVoice) {
    const VoiceId a = device->play(makeClip("a", 1), 1, true);
    const VoiceId b = device->play(makeClip("b", 1), 1, false);
    device->stopAll();
    EXPECT_FALSE(device->isPlaying(a));
    EXPECT_FALSE(device->isPlaying(b));
}

TEST_P(AudioDeviceTest, IdsAreFreshEvenForTheSameClip) {
    const ClipPtr c = makeClip("c", 1);
    const VoiceId a = device->play(c, 1, false);
    device->stop(a);
    const VoiceId b = device->play(c, 1, false);
    EXPECT_NE(a, b);
    EXPECT_FALSE(device->isPlaying(a));  // the old handle must not see the new voice
    EXPECT_TRUE(device->isPlaying(b));
}

TEST_P(AudioDeviceTest, PlayLogKeepsOrderAndClearsOnTake) {
    const ClipPtr button = makeClip("button", 0.05);
    device->play(button, 1, false);
    device->play(makeClip("win", 1), 0.3f, false);
    device->play(button, 1, false);
    device->play(nullptr, 1, false);                                     // not a play
    const VoiceId empty = device->play(makeClip("empty", 0), 1, false);  // a play, heard as nothing
    EXPECT_FALSE(device->isPlaying(empty));
    EXPECT_EQ(device->takePlayed(), (std::vector<std::string>{"button", "win", "button", "empty"}));
    EXPECT_TRUE(device->takePlayed().empty());
}

// A window session never takes the log: it keeps a bounded tail, the latest plays last.
TEST_P(AudioDeviceTest, PlayLogNobodyTakesStaysBoundedAndKeepsTheLatest) {
    const ClipPtr a = makeClip("a", 0), b = makeClip("b", 0);
    const size_t plays = 5 * AudioDevice::kPlayedKept + 3;
    for (size_t i = 0; i + 1 < plays; ++i) device->play(a, 1, false);
    device->play(b, 1, false);
    const std::vector<std::string> log = device->takePlayed();
    EXPECT_GE(log.size(), AudioDevice::kPlayedKept);
    EXPECT_LE(log.size(), 2 * AudioDevice::kPlayedKept);
    EXPECT_EQ(log.back(), "b");
}

TEST_P(AudioDeviceTest, NullClipGivesNoVoice) {
    EXPECT_EQ(device->play(nullptr, 1, true), kNoVoice);
    EXPECT_FALSE(device->isPlaying(kNoVoice));
}

TEST_P(AudioDeviceTest, TooManyVoicesEvictTheOldestOneShotNotALoop) {
    const VoiceId music = device->play(makeClip("bgm", 1), 1, true);
    std::vector<VoiceId> pops;
    for (int i = 0; i < AudioDevice::kMaxVoices; ++i) {
        pops.push_back(device->play(makeClip("pop", 1), 1, false));
    }
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_FALSE(device->isPlaying(pops.front()));
    for (std::size_t i = 1; i < pops.size(); ++i) EXPECT_TRUE(device->isPlaying(pops[i])) << i;
}

TEST_P(AudioDeviceTest, MasterVolumeIsClamped) {
    device->setMasterVolume(3);
    EXPECT_EQ(device->masterVolume(), 1.0f);
    device->setMasterVolume(-1);
    EXPECT_EQ(device->masterVolume(), 0.0f);
    device->setMasterVolume(0.25f);
    EXPECT_EQ(device->masterVolume(), 0.25f);
}

// A pause (a full-screen ad, the background) ends the effects playing, so none resumes
// mid-phrase; the music's loop holds; an effect started during the pause waits for the end.
TEST_P(AudioDeviceTest, PauseEndsEffectsHoldsLoopsAndDelaysWhatStartsDuringIt) {
    const VoiceId shot = device->play(makeClip("one", 1.0), 1, false);
    const VoiceId music = device->play(makeClip("music", 2.0), 1, true);
    frames(30);
    device->setPaused(true);
    EXPECT_TRUE(device->paused());
    EXPECT_FALSE(device->isPlaying(shot));
    EXPECT_TRUE(device->isPlaying(music));
    const VoiceId late = device->play(makeClip("late", 0.5), 1, false);
    frames(600);
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_TRUE(device->isPlaying(late)) << "a paused one-shot does not age";
    device->setPaused(false);
    frames(29);
    EXPECT_TRUE(device->isPlaying(late));
    frames(1);
    EXPECT_FALSE(device->isPlaying(late));
    EXPECT_TRUE(device->isPlaying(music));
}

// A clip made when first heard lasts its declared length on both backends; only a backend
// that is heard makes its samples, once.
TEST_P(AudioDeviceTest, ADeferredClipIsMadeOnlyWhereItIsHeard) {
    auto c = std::make_shared<AudioClip>();
    c->name = "later";
    c->deferredFrames = 44100 / 2;
    int made = 0;
    c->render = [&made] {
        ++made;
        return std::vector<float>(44100 / 2, 0.1f);
    };
    const VoiceId v = device->play(c, 1, false);
    frames(29);
    EXPECT_TRUE(device->isPlaying(v));
    frames(1);
    EXPECT_FALSE(device->isPlaying(v));
    device->play(c, 1, true);
    const bool heard = std::string(device->backendName()) == "sdl" && device->isOpen();
    EXPECT_EQ(made, heard ? 1 : 0);
    EXPECT_EQ(c->frames(), 44100u / 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioDeviceTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Headless" : "Sdl"; });

TEST(MakeAudioDevice, HeadlessIsSilentBackendAndOpen) {
    auto d = makeAudioDevice(true);
    EXPECT_STREQ(d->backendName(), "headless");
    EXPECT_TRUE(d->isOpen());
}

}  // namespace
}  // namespace eng
