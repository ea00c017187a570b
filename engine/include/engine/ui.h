// UI on canvases measured in screen pixels: rects, images, texts, buttons, pointer areas.
#pragma once

#include <memory>

#include "engine/input.h"

namespace eng {

class GfxDevice;

class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    // Routes one pointer event to buttons and pointer areas (topmost first).
    void dispatch(const PointerEvent& e);
    void draw(GfxDevice& gfx);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
