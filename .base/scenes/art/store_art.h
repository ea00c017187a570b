// Pictures of the skin store, painted on first use into the sprite cache (art.h):
//
//   "store/stage"            the carousel's display window, a world sprite (kStageSize)
//   "store/ball_shadow"      the soft floor shadow under a sample ball (world sprite)
//   "store/card"             a list item's card (kCardSize)
//   "store/card_chosen"      the glowing rim of the chosen item (kChosenSize)
//   "store/check"            the green tick badge on the chosen item
//   "store/lock_shade"       the dim disc over a locked skin's picture
//   "store/lock"             the padlock on it
//   "store/skin/<id>"        sample balls of skin 0, 1 and 2 (kSkinPictureSize)
//   "store/ribbon"           the title ribbon (kRibbonSize)
//   "store/chevron"          a small arrow pointing right, for the swipe hint
//   "store/icon/back", "store/icon/video"   white glyphs for round and long buttons
//
// UI pictures are painted at twice their canvas size, so they stay sharp on large phones.
#pragma once

#include <string>

#include "engine/math.h"

namespace mf::art {

// Canvas units of the 750 × 1334 design.
inline constexpr eng::Vec2 kStageSize{700, 330};
inline constexpr eng::Vec2 kCardSize{206, 262};
inline constexpr eng::Vec2 kChosenSize{234, 290};
inline constexpr eng::Vec2 kSkinPictureSize{176, 176};
inline constexpr eng::Vec2 kRibbonSize{500, 118};

// "store/skin/<skin>".
std::string skinPictureName(int skin);

}  // namespace mf::art
