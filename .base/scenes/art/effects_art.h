// Pictures of the board effects: particle textures and the combo tips with their tails.
#pragma once

#include "engine/image.h"

namespace mf::art {

// Particle textures, drawn white so an effect's start colour tints them.
eng::SpritePtr sparkParticle();  // a soft round glow
eng::SpritePtr starParticle();   // a five-pointed star
eng::SpritePtr ringParticle();   // a thin ring (shock wave)
eng::SpritePtr confettiParticle();

inline constexpr int kComboTipLevels = 5;
// The combo tip of `level` (0..4), in Chinese or English.
eng::SpritePtr comboTip(int level, bool english);
// The tail streak under the tip of `level`.
eng::SpritePtr comboTail(int level);

}  // namespace mf::art
