// The voice mixer that runs on the audio thread. It owns no locks: the SDL
// device hands it commands in batches and calls render from its callback.
#pragma once

#include <array>
#include <vector>

#include "engine/audio.h"

namespace eng {

struct MixCommand {
    enum class Kind { Play, Stop, SetVolume, StopAll, Master, Pause };  // Pause: loop = paused
    Kind kind = Kind::Stop;
    VoiceId id = kNoVoice;
    ClipPtr clip;
    float volume = 1;
    bool loop = false;
};

class Mixer {
public:
    // Above AudioDevice::kMaxVoices so voices still fading out after a stop
    // never take the place of new ones.
    static constexpr int kSlots = 48;

    explicit Mixer(int deviceRate);

    void apply(MixCommand&& cmd);
    // Fills `frames` interleaved stereo frames.
    void render(float* stereo, int frames);
    int activeVoices() const;

    // Clips the mixer has let go of. Handing them back lets the last reference
    // drop on the main thread, so the audio thread never frees memory.
    std::vector<ClipPtr>& retired() { return retired_; }

private:
    struct Slot {
        VoiceId id = kNoVoice;
        ClipPtr clip;
        double pos = 0;   // in clip samples
        double step = 1;  // clip samples per output frame
        float gain = 0;
        float target = 0;
        bool loop = false;
        bool stopping = false;
    };
    Slot* find(VoiceId id);
    Slot& freeSlot();
    void release(Slot& s);
    float next(Slot& s);

    int rate_;
    float ramp_;  // largest gain change per frame
    float master_ = 1;
    float masterTarget_ = 1;
    bool paused_ = false;
    float pauseGain_ = 1;  // ramps to 0 before the voices are held
    std::array<Slot, kSlots> slots_;
    std::vector<ClipPtr> retired_;
};

}  // namespace eng
