// The faces of the number balls: one picture per layer under each of the three skins,
// painted on first use and drawn on a shaded sphere that rolls; the label is a picture of
// its own, laid upright over the sphere so the number always reads the right way up.
#pragma once

#include <string>

#include "engine/image.h"
#include "engine/math.h"

namespace mf::art {

inline constexpr int kSkinCount = 3;

// Skin 0 glossy candy, skin 1 planets, skin 2 marbles. Layers 0..30.
eng::SpritePtr ballFace(int skin, int layer);
// The number of a layer as laid over its face under `skin`: as wide as the face, the
// label's middle on the ball's middle.
eng::SpritePtr ballLabel(int skin, int layer);
// The sprite cache name of that face ("ball/face/<skin>/<layer>").
std::string ballFaceName(int skin, int layer);
// The crown worn by the second face of the "2048" balls under the first skin.
eng::SpritePtr ballCrown();
// The bright body colour of a layer under the candy skin (trails, effects, UI).
eng::Color candyColor(int layer);

}  // namespace mf::art
