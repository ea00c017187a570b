// Small pictures the world renderers make for themselves rather than load.
#pragma once

#include "engine/image.h"

namespace eng::render_detail {

// A white dot whose alpha falls off smoothly to nothing at its edge: the default
// particle, and the sphere's highlight.
SpritePtr softDotSprite();

}  // namespace eng::render_detail
