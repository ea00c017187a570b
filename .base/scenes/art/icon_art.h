// The game's icon: the window's, the desktop menu's and the package's, one picture at
// any size.
#pragma once

#include "engine/image.h"

namespace mf::art {

// The sizes the desktop's icon theme gets (square pixels).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Two "2" balls falling onto the "4" they make, on a warm rounded tile. Painted for
// `size` itself rather than scaled, so small sizes stay crisp (they drop the numbers,
// which would only blur).
eng::Image paintGameIcon(int size);

}  // namespace mf::art
