// The silent backend: only the shared bookkeeping, for tests, CI and machines
// without sound.
#pragma once

#include "engine/audio.h"

namespace eng {

class HeadlessAudioDevice final : public AudioDevice {
public:
    int open() override {
        open_ = true;
        return 0;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    const char* backendName() const override { return "headless"; }

private:
    bool open_ = false;
};

}  // namespace eng
