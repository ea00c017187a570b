// The SDL backend on the dummy driver (set by ctest), and the silent fallback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/log.h"

namespace eng {
namespace {

ClipPtr tone(const char* name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    for (int i = 0; i < static_cast<int>(seconds * c->sampleRate); ++i) {
        c->samples.push_back(0.2f * static_cast<float>(std::sin(i * 0.06)));
    }
    return c;
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndMixesWithoutCrashing) {
    auto device = makeAudioDevice(false);
    ASSERT_STREQ(device->backendName(), "sdl") << SDL_GetError();
    EXPECT_TRUE(device->isOpen());

    const VoiceId music = device->play(tone("bgm", 0.3), 0.8f, true);
    for (int i = 0; i < 20; ++i) device->play(tone("pop", 0.05), 1, false);
    device->setVolume(music, 0.2f);
    device->setMasterVolume(0.5f);
    // Lets the callback thread pick up the commands and mix some buffers.
    SDL_Delay(60);
    for (int i = 0; i < 10; ++i) device->advance(1.0 / 60);
    device->stop(music);
    device->stopAll();
    SDL_Delay(20);
    device->advance(1.0 / 60);
    EXPECT_EQ(device->takePlayed().size(), 21u);

    device->close();
    EXPECT_FALSE(device->isOpen());
    // Bookkeeping goes on after close; nothing reaches the closed output.
    const VoiceId late = device->play(tone("late", 0.1), 1, false);
    EXPECT_TRUE(device->isPlaying(late));
    device->close();  // twice is harmless
}

TEST(SdlAudioDevice, ReopensAfterClose) {
    auto device = makeAudioDevice(false);
    ASSERT_STREQ(device->backendName(), "sdl");
    device->close();
    EXPECT_EQ(device->open(), 0);
    device->play(tone("again", 0.05), 1, false);
    SDL_Delay(20);
}

TEST(SdlAudioDevice, FallsBackToSilentWithOneLogLineWhenNoOutputOpens) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<AudioDevice> device;
    std::vector<std::string> lines;
    {
        LogCapture log;
        device = makeAudioDevice(false);
        lines = log.lines();
    }
    if (old) {
        SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_STREQ(device->backendName(), "headless");
    EXPECT_TRUE(device->isOpen());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio"), std::string::npos);
    // The fallback still keeps the play log the automation driver reads.
    device->play(tone("button", 0.05), 1, false);
    EXPECT_EQ(device->takePlayed(), std::vector<std::string>{"button"});
}

}  // namespace
}  // namespace eng
