/*
 * Paints the icon straight into an image of the requested size, with tile and ball positions as
 * fractions of it, and borrows the menu's ball painter and colours so both show the same balls.
 */
#include "scenes/art/icon_art.h"

#include <algorithm>

#include "engine/painter.h"
#include "scenes/art/menu_art.h"

namespace mf::art {

using eng::Color;
using eng::Paint;

eng::Image paintGameIcon(int size) {
    size = std::clamp(size, 1, 1024);
    const float s = float(size);
    eng::Image img(size, size);
    eng::Painter p(img);
    // The tile: the menu's warm sky, a little deeper so it stands out on a light desktop.
    const eng::Rect tile{s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f};
    p.fillRoundedRect(tile, s * 0.2f,
                      Paint::linear({0, tile.y}, {0, tile.y + tile.h}, Color::bytes(255, 214, 160),
                                    Color::bytes(255, 160, 92)));
    p.strokeRoundedRect(tile, s * 0.2f, std::max(1.0f, s * 0.02f), Color{1, 1, 1, 0.55f});
    // Of the listed icon sizes, 16, 24 and 32 go without numbers; at 48 the small balls have a
    // radius of 7.2 pixels.
    const bool numbers = size >= 48;
    const Color two = pictureBallColor(0), four = pictureBallColor(5);
    paintBall(p, {s * 0.31f, s * 0.29f}, s * 0.15f, two, numbers ? "2" : "");
    paintBall(p, {s * 0.69f, s * 0.29f}, s * 0.15f, two, numbers ? "2" : "");
    paintBall(p, {s * 0.5f, s * 0.66f}, s * 0.25f, four, numbers ? "4" : "");
    return img;
}

}  // namespace mf::art
