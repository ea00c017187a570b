// Clip length and the WAV writer used to check generated sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/audio.h"

namespace eng {
namespace {

// Builds small clips by hand and checks two things: the length a clip reports and the bytes
// writeWav puts on disk. The fixture reads the written file back whole and decodes little-endian
// fields at fixed offsets, so header and samples are checked without a second WAV reader. Cases
// share one path in the temp directory, which TearDown deletes after each.
TEST(AudioClip, LengthIsSamplesOverRate) {
    AudioClip c;
    c.sampleRate = 22050;
    c.samples.resize(11025);
    EXPECT_FLOAT_EQ(c.lengthSeconds(), 0.5f);
    c.sampleRate = 0;  // a broken clip must not divide by zero
    EXPECT_EQ(c.lengthSeconds(), 0.0f);
}

class WavTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    std::vector<unsigned char> readBack() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
        // The first three bytes fit in int after promotion, but the top byte is made unsigned
        // before its shift so a set high bit cannot overflow int.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
               static_cast<std::uint32_t>(b[at + 3]) << 24;
    }
    static std::int16_t s16(const std::vector<unsigned char>& b, std::size_t at) {
        return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
    }
    std::string path = ::testing::TempDir() + "mf_wav_test.wav";
};

TEST_F(WavTest, WritesPcm16MonoWithClampedSamples) {
    AudioClip c;
    c.sampleRate = 22050;
    c.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    ASSERT_TRUE(writeWav(c, path));
    const auto b = readBack();
    ASSERT_EQ(b.size(), 44u + 2 * c.samples.size());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(b, 24), 22050u);      // frame rate
    EXPECT_EQ(u32(b, 28), 22050u * 2);  // byte rate
    EXPECT_EQ(u32(b, 40), 2 * c.samples.size());
    // Full scale is 32767 on both sides: 0.5 gives 16383.5, rounded to 16384, while 2 and -3 clamp
    // and NaN becomes silence.
    const std::int16_t want[] = {0, 32767, -32767, 16384, 32767, -32767, 0};
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(s16(b, 44 + 2 * i), want[i]) << i;
}

TEST_F(WavTest, ReportsFailure) {
    AudioClip c;
    c.samples = {0.0f};
    EXPECT_FALSE(writeWav(c, "/nonexistent-dir/x.wav"));
    // Here the path is writable, so the zero rate alone must cause the failure.
    c.sampleRate = 0;
    EXPECT_FALSE(writeWav(c, path));
}

}  // namespace
}  // namespace eng
