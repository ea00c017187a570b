// Pictures of the dragon mode's nine pieces: cute round dragons that grow up layer by
// layer, from a peeking egg to the crowned golden dragon of the last layer. Each is drawn
// on a disc, so it reads as a round piece and turns with the body as it rolls.
#pragma once

#include <string>

#include "engine/image.h"
#include "engine/math.h"

namespace mf::art {

inline constexpr int kDragonLayers = 9;  // layers 0..8
// Sprite side in pixels; the disc spans kDragonDiscShare of it.
inline constexpr int kDragonPx = 256;
inline constexpr float kDragonDiscShare = 0.94f;

// The picture of dragon layer `layer` (clamped to 0..8), painted on first use and kept
// in the sprite cache as dragonName(layer).
eng::SpritePtr dragonPicture(int layer);
std::string dragonName(int layer);  // "dragon/<layer>"
// The main body colour of a layer, for UI that names the layer by its dragon.
eng::Color dragonBodyColor(int layer);

}  // namespace mf::art
