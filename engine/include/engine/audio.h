// Sound output: clips, voices and the two backends (SDL and silent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A whole sound held in memory. Clips are made once and then shared read-only,
// also with the audio thread, which is why they travel as shared_ptr<const>.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // A long clip may instead be made when first heard: it is deferredFrames long and
    // `render` makes its samples the first time pcm() is asked for. The silent device never
    // asks, so a headless run holds no samples of it.
    std::size_t deferredFrames = 0;
    std::function<std::vector<float>()> render;

    // Samples long: deferredFrames for a deferred clip, whether made yet or not.
    std::size_t frames() const { return render ? deferredFrames : samples.size(); }
    float lengthSeconds() const;
    // The samples; a deferred clip makes them on the first call (cut or padded with silence
    // to deferredFrames, so what is heard lasts as long as the bookkeeping says). Make that
    // first call on the main thread, before the clip goes to the audio thread.
    const std::vector<float>& pcm() const { return render ? made() : samples; }

private:
    const std::vector<float>& made() const;
    mutable std::vector<float> made_;
    mutable bool madeYet_ = false;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Handle of one playing sound. Ids are never reused, so a stale id is harmless.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// The sound output. Every call is made from the main thread.
//
// Whether a voice is playing is decided by game time (advance), not by the sound
// card, so both backends answer isPlaying identically and replays are
// deterministic. The backends only differ in whether anything is heard.
class AudioDevice {
public:
    // More voices than this at once evicts the oldest non-looping one; a merge
    // chain can start many short sounds in a few frames.
    static constexpr int kMaxVoices = 32;

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the output; 0 on success, negative when the backend is unavailable.
    virtual int open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual const char* backendName() const = 0;  // "sdl" or "headless"

    // Starts `clip` from its beginning. Volume is clamped to 0..1. A null clip
    // plays nothing and returns kNoVoice; an empty clip is logged and ends at once.
    VoiceId play(ClipPtr clip, float volume, bool loop);
    void stop(VoiceId id);
    void setVolume(VoiceId id, float volume);
    bool isPlaying(VoiceId id) const;
    void stopAll();
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Silences the output until resumed: the engine pauses while the app is in the
    // background or a full-screen ad covers the game. Pausing ends every one-shot playing
    // (none resumes mid-phrase); loops hold their place and go on from it. A one-shot
    // started while paused waits, whole, for the resume.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Moves game time on; a non-looping voice ends once its clip's length has
    // elapsed. The engine calls this once per frame.
    void advance(double seconds);

    // Names of the clips played since the last call, in order (at most the latest
    // 2 × kPlayedKept); clears the list.
    static constexpr size_t kPlayedKept = 4096;
    std::vector<std::string> takePlayed();

protected:
    AudioDevice() = default;

    // Backend hooks, called after the bookkeeping has changed.
    virtual void onPlay(VoiceId /*id*/, const ClipPtr& /*clip*/, float /*volume*/, bool /*loop*/) {}
    virtual void onStop(VoiceId /*id*/) {}
    virtual void onSetVolume(VoiceId /*id*/, float /*volume*/) {}
    virtual void onStopAll() {}
    virtual void onMasterVolume(float /*volume*/) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onAdvance() {}

private:
    struct Voice {
        VoiceId id = kNoVoice;
        double length = 0;  // seconds
        double elapsed = 0;
        bool loop = false;
    };
    void evictOldest();

    std::vector<Voice> voices_;  // in start order
    std::vector<std::string> played_;
    VoiceId nextId_ = 1;
    float master_ = 1;
    bool paused_ = false;
};

// Opens the SDL backend, or the silent one when `headless` is set or no sound
// output can be opened (no sound card under CI); never fails.
std::unique_ptr<AudioDevice> makeAudioDevice(bool headless);

// Writes the clip as 16-bit PCM mono WAV, for checking generated sounds by ear.
bool writeWav(const AudioClip& clip, const std::string& path);

}  // namespace eng
