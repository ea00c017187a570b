// Pictures of the screens around the match: the warm background, the title logo, the
// menu's ball cluster, the loading bar, and the settings switches.
// All are painted on first use through the sprite cache (scenes/art/art.h):
//
//   "bg/warm"                         the background behind menu and board
//   "logo/zh", "logo/en"              title logo (density 1: shown at its own size)
//   "menu/balls"                      the cluster of number balls under the title
//   "load/fill"                       the loading bar's fill (kLoadBarSize)
//   "load/word_zh", "load/word_en"    "加载中..." / "Loading..."
//   "set/switch_on_zh" ... "set/switch_off_en"   the switches (kSwitchSize)
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/painter.h"

namespace mf::art {

inline constexpr eng::Vec2 kLoadBarSize{552, 40};  // canvas units
inline constexpr eng::Vec2 kSwitchSize{168, 72};

// A glossy number ball as the game draws them, for pictures that show balls.
void paintBall(eng::Painter& p, eng::Vec2 center, float radius, eng::Color color,
               const std::string& label);
// The bright ball colours of the pictures, by position 0..9.
eng::Color pictureBallColor(int i);

// "set/switch_on_zh" and friends.
std::string switchSpriteName(bool on, bool english);

}  // namespace mf::art
