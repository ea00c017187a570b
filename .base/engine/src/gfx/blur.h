// Three box-blur passes each way approximate a Gaussian at a cost independent of radius.
#pragma once

#include <vector>

#include "engine/painter.h"

namespace eng::gfx {

// Blurs 1 or 4 interleaved float channels of w x h in place; sigma in pixels.
void gaussianBlur(std::vector<float>& data, int w, int h, int channels, float sigma, BlurEdge edge);

// How far (pixels) a blur of this sigma spreads a shape.
int blurReach(float sigma);

}  // namespace eng::gfx
