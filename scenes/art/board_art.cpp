/*
 * Draws the fixed parts of the board, the aiming dots and the special balls as sprites. Each
 * public function passes a name, a pixel size and a drawing function to cached, which registers
 * them once and returns the shared sprite. Drawing coordinates are pixels with y running down.
 * Later shapes cover earlier ones, so the order of calls inside a drawing function matters.
 */
#include "scenes/art/board_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "data/level_table.h"
#include "engine/painter.h"
#include "scenes/art/art.h"
#include "scenes/art/ball_faces.h"

namespace mf::art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Rect;
using eng::Vec2;

// Sets the size in the world as well: the 620 by 1000 trough back measures 6.2 by 10 units.
constexpr float kPpu = 100;  // pixels per world unit

// Paints lazily through the shared cache: defined on first ask, painted once.
eng::SpritePtr cached(const std::string& name, int w, int h,
                      const std::function<void(Painter&)>& fn, Vec2 pivot = {0.5f, 0.5f}) {
    // Only the first call for a name registers its size, pivot and drawing; later ones get that
    // same picture. Whatever changes the picture must therefore be part of the name, as the colour
    // index is below.
    if (!defined(name)) {
        define(name, [name, w, h, fn, pivot] {
            eng::Image img(w, h);
            {
                // The inner scope ends the painter before the image it draws on is moved into the
                // sprite.
                Painter p(img);
                fn(p);
            }
            auto s = eng::Sprite::make(name, std::move(img), kPpu);
            s->pivot = pivot;
            return eng::SpritePtr(s);
        });
    }
    return get(name);
}

// The colour ball's rainbow: `n` equal wedges around `c`, wedge k in colourOf(k).
void rainbowWedges(Painter& p, Vec2 c, float radius, int n,
                   const std::function<Color(int)>& colourOf) {
    // With n = 6, half is 3 and each wedge spans a third of a half turn, so the sixth ends at the
    // full circle. An odd n would overshoot: 7 also gives half 3, and the seventh wedge would
    // cover the first.
    const float half = float(n / 2);  // n is even: n/2 wedges to a half turn
    for (int k = 0; k < n; ++k) {
        const float a0 = float(k) * eng::kPi / half, a1 = a0 + eng::kPi / half;
        eng::Path wedge;
        wedge.moveTo(c);
        wedge.arc(c, radius, a0, a1);
        wedge.close();
        p.fillPath(wedge, colourOf(k));
    }
}

const Color kWoodDark = Color::bytes(196, 112, 48);
const Color kCreamy = Color::bytes(255, 244, 222);

}  // namespace

eng::SpritePtr troughBack() {
    return cached("board/trough_back", 620, 1000, [](Painter& p) {
        Rect r{10, 10, 600, 980};
        p.fillRoundedRect(r, eng::CornerRadii(0, 0, 36, 36),
                          Paint::linear({0, 0}, {0, 1000}, Color::bytes(255, 250, 240, 120),
                                        Color::bytes(255, 226, 190, 190)));
        // Faint level marks on the glass.
        for (int k = 1; k < 9; ++k) {
            // Eight marks divide the 980 px of glass into ninths, from y = 118.9 to y = 881.1. The
            // left and right strokes mirror each other about x = 310.
            float y = 10 + 980.0f * float(k) / 9.0f;
            p.strokeLine({40, y}, {70, y}, 3, Color::bytes(220, 170, 120, 90));
            p.strokeLine({550, y}, {580, y}, 3, Color::bytes(220, 170, 120, 90));
        }
        p.fillRoundedRect({30, 30, 40, 900}, 20, Color{1, 1, 1, 0.18f});
    });
}

eng::SpritePtr troughTopRail() {
    return cached("board/top_rail", 700, 60, [](Painter& p) {
        eng::Path rail;
        // The rail ends at y = 46 in a picture 60 px high, which leaves room below for the shadow,
        // offset by 4 and blurred by 8.
        rail.addRoundedRect({6, 10, 688, 36}, 18);
        p.drawShadow(rail, Color{0.3f, 0.15f, 0, 0.35f}, {0, 4}, 8);
        p.fillPath(rail, Paint::linear({0, 10}, {0, 46}, Color::bytes(255, 204, 120), kWoodDark));
        p.fillRoundedRect({24, 16, 652, 8}, 4, Color{1, 1, 1, 0.45f});
        for (float x : {40.0f, 660.0f}) p.fillCircle({x, 28}, 9, Color::bytes(255, 236, 180));
    });
}

eng::SpritePtr troughOpenLips() {
    return cached("board/open_lips", 700, 80, [](Painter& p) {
        for (int side = 0; side < 2; ++side) {
            // The lips cover x = 6 to 130 and 570 to 694, leaving a 440 px opening. Their outer
            // ends match those of the closed top rail, which is also drawn 700 px wide.
            float x0 = side == 0 ? 6.0f : 570.0f;
            eng::Path lip;
            lip.addRoundedRect({x0, 20, 124, 30}, 15);
            p.drawShadow(lip, Color{0.3f, 0.15f, 0, 0.35f}, {0, 4}, 8);
            p.fillPath(lip,
                       Paint::linear({0, 20}, {0, 50}, Color::bytes(255, 204, 120), kWoodDark));
        }
        // Arrows inviting the balls in.
        for (float x : {300.0f, 400.0f}) {
            // y runs down, so the third point, at 54, makes each arrow point downwards.
            p.fillPolygon({{x - 22, 24}, {x + 22, 24}, {x, 54}}, Color::bytes(255, 160, 60, 200));
        }
    });
}

eng::SpritePtr troughWall() {
    return cached("board/wall", 40, 1040, [](Painter& p) {
        eng::Path w;
        w.addRoundedRect({4, 4, 32, 1032}, 16);
        p.drawShadow(w, Color{0.3f, 0.15f, 0, 0.4f}, {3, 4}, 8);
        // The gradient runs across the wall's width, not along it, which makes the long bar look
        // round.
        p.fillPath(w, Paint::linear({4, 0}, {36, 0}, Color::bytes(255, 214, 140), kWoodDark));
        p.fillRoundedRect({10, 14, 8, 1012}, 4, Color{1, 1, 1, 0.45f});
    });
}

eng::SpritePtr doorPlate() {
    // Pivot at the hinge: the left end, in the middle of the plate's thickness.
    return cached("board/door_plate", 310, 44,
                  [](Painter& p) {
                      eng::Path plate;
                      // The left edge at x = 4 is the 4 in the pivot's 4 / 310, and the middle at
                      // y = 22 is half the picture's height. Moving the plate means changing the
                      // pivot too, or the hinge leaves its end.
                      plate.addRoundedRect({4, 6, 302, 32}, 14);
                      p.drawShadow(plate, Color{0.3f, 0.15f, 0, 0.4f}, {0, 4}, 6);
                      p.fillPath(plate, Paint::linear({0, 6}, {0, 38}, Color::bytes(255, 214, 140),
                                                      kWoodDark));
                      p.fillRoundedRect({14, 10, 282, 6}, 3, Color{1, 1, 1, 0.5f});
                      p.fillCircle({20, 22}, 9, kCreamy);
                      p.strokeCircle({20, 22}, 9, 3, kWoodDark);
                  },
                  {4.0f / 310.0f, 0.5f});
}

eng::SpritePtr doorLock() {
    return cached("board/door_lock", 90, 100, [](Painter& p) {
        // Drawn before the body, which hides its lower part: the ellipse reaches down to y = 64
        // and the body starts at 40, so only the upper arch shows as a shackle.
        p.strokeEllipse({45, 38}, {22, 26}, 10, Color::bytes(150, 150, 165));
        eng::Path body;
        body.addRoundedRect({12, 40, 66, 54}, 12);
        p.drawShadow(body, Color{0, 0, 0, 0.35f}, {0, 3}, 6);
        p.fillPath(body, Paint::linear({0, 40}, {0, 94}, Color::bytes(255, 214, 80),
                                       Color::bytes(214, 140, 20)));
        p.fillCircle({45, 62}, 8, Color::bytes(120, 70, 20));
        // The slot starts at y = 64, inside the circle that ends at 70, so the two join into one
        // keyhole.
        p.fillRect({42, 64, 6, 16}, Color::bytes(120, 70, 20));
    });
}

eng::SpritePtr topWall() {
    return cached("board/top_wall", 660, 50, [](Painter& p) {
        eng::Path w;
        w.addRoundedRect({4, 6, 652, 38}, 18);
        p.drawShadow(w, Color{0.3f, 0.15f, 0, 0.4f}, {0, 4}, 8);
        p.fillPath(w, Paint::linear({0, 6}, {0, 44}, Color::bytes(255, 214, 140), kWoodDark));
        for (int k = 0; k < 12; ++k) {
            // The twelfth tooth spans x = 612 to 632, still inside the wall's right edge at 656.
            float x = 40 + 52.0f * float(k);
            p.fillPolygon({{x, 18}, {x + 20, 18}, {x + 10, 34}}, Color{1, 1, 1, 0.45f});
        }
    });
}

eng::SpritePtr deadLine() {
    return cached("board/dead_line", 600, 30, [](Painter& p) {
        p.fillRoundedRect({0, 9, 600, 12}, 6, Color::bytes(255, 70, 70, 70));
        for (int k = 0; k < 15; ++k) {
            // Dashes are 24 px long with gaps of 16. The first starts at 8 and the last ends at
            // 592, so half a gap is left at both ends and copies laid side by side keep an even
            // rhythm.
            float x = 8 + 40.0f * float(k);
            p.fillRoundedRect({x, 10, 24, 10}, 5, Color::bytes(240, 50, 60));
        }
    });
}

eng::SpritePtr grayLine() {
    return cached("board/gray_line", 640, 60, [](Painter& p) {
        // Both stops share one grey and differ in alpha alone, so the band fades in downwards
        // without changing hue.
        p.fillRect({0, 0, 640, 60}, Paint::linear({0, 0}, {0, 60}, Color{0.45f, 0.45f, 0.5f, 0},
                                                  Color{0.45f, 0.45f, 0.5f, 0.55f}));
        p.fillRoundedRect({0, 44, 640, 12}, 6, Color::bytes(120, 120, 130, 230));
        p.fillRoundedRect({0, 46, 640, 4}, 2, Color{1, 1, 1, 0.6f});
    });
}

eng::SpritePtr mergeLight(int colorIndex) {
    // Clamped before it enters the name, so an index of 10 or more shares picture 9.
    colorIndex = std::clamp(colorIndex, 0, 9);
    Color c = candyColor(colorIndex);  // layers 0..10 are their own colour index
    return cached("board/merge_light/" + std::to_string(colorIndex), 320, 500, [c](Painter& p) {
        // A glow filling the trough, drawn small and stretched over it by the template.
        p.fillRoundedRect(
            {10, 10, 300, 480}, 40,
            Paint::radial(
                {160, 250}, 300,
                {{0, c.withAlpha(0.05f)}, {0.7f, c.withAlpha(0.22f)}, {1, c.withAlpha(0.5f)}}));
        // The coloured stroke follows the same outline with width 4 over this one's 10, leaving
        // about 3 px of white on either side.
        p.strokeRoundedRect({14, 14, 292, 472}, 36, 10, Color{1, 1, 1, 0.55f});
        p.strokeRoundedRect({14, 14, 292, 472}, 36, 4, c.withAlpha(0.9f));
    });
}

eng::SpritePtr aimDot(int colorIndex) {
    colorIndex = std::clamp(colorIndex, 0, 10);
    Color c = candyColor(colorIndex);
    return cached("board/aim_dot/" + std::to_string(colorIndex), 24, 24, [c](Painter& p) {
        p.fillCircle({12, 12}, 11, c.withAlpha(0.35f));
        p.fillCircle({12, 12}, 7, c);
        p.fillCircle({10, 10}, 3, Color{1, 1, 1, 0.8f});
    });
}

eng::SpritePtr aimDotColorBall() {
    return cached("board/aim_dot/color_ball", 24, 24, [](Painter& p) {
        p.fillCircle({12, 12}, 11, Color{1, 1, 1, 0.45f});
        // Six wedges take every second layer, 1, 3, 5 and so on to 11, so neighbours differ
        // clearly even in a dot this small.
        rainbowWedges(p, {12, 12}, 7.5f, 6, [](int k) { return candyColor(1 + 2 * k); });
        p.fillCircle({10, 10}, 3, Color{1, 1, 1, 0.8f});
    });
}

eng::SpritePtr aimDotBomb() {
    return cached("board/aim_dot/bomb", 24, 24, [](Painter& p) {
        p.fillCircle({12, 12}, 11, Color::bytes(255, 120, 40, 90));
        p.fillCircle({12, 12}, 7, Color::bytes(52, 48, 60));
        p.fillCircle({12, 12}, 3.5f, Color::bytes(255, 140, 40));
    });
}

eng::SpritePtr colorBall() {
    return cached("board/color_ball", 128, 128, [](Painter& p) {
        Vec2 c{64, 64};
        // Ten wedges for layers 1 to 10; layer 0 is left out.
        rainbowWedges(p, c, 62, 10, [](int k) { return candyColor(k + 1); });
        // A translucent layer over the wedges, white near the upper left and black at the rim,
        // shades the flat disc into a ball while the colours stay visible.
        p.fillCircle(c, 62,
                     Paint::radialFocal(c, 62, {46, 40},
                                        {{0, Color{1, 1, 1, 0.75f}},
                                         {0.45f, Color{1, 1, 1, 0.1f}},
                                         {1, Color{0, 0, 0, 0.25f}}}));
        // The stroke covers radii 59.5 to 62.5, so it hides the wedges' edge at 62 and stays
        // within the picture's half width of 64.
        p.strokeCircle(c, 61, 3, Color{1, 1, 1, 0.9f});
        eng::TextStyle st;
        st.sizePx = 56;
        st.align = eng::kAlignCenter;
        st.outlineWidth = 4;
        st.outlineColor = Color{0.35f, 0.1f, 0.4f, 0.8f};
        p.drawText("+1", {64, 66}, st);
    });
}

eng::SpritePtr bombBall() {
    return cached("board/bomb", 128, 128, [](Painter& p) {
        // Off centre on purpose of space: the body spans x = 6 to 114 and y = 16 to 124, which
        // frees the upper right for the neck, fuse and spark.
        Vec2 c{60, 70};
        eng::Path body;
        body.addCircle(c, 54);
        p.drawShadow(body, Color{0, 0, 0, 0.35f}, {0, 3}, 6);
        p.fillPath(body, Paint::radialFocal(c, 54, {44, 52},
                                            {{0, Color::bytes(120, 120, 140)},
                                             {0.5f, Color::bytes(52, 52, 66)},
                                             {1, Color::bytes(20, 20, 28)}}));
        p.fillRoundedRect({74, 14, 26, 22}, 5, Color::bytes(90, 90, 104));
        eng::Path fuse;
        fuse.moveTo({90, 16});
        fuse.quadTo({104, 2}, {116, 10});
        p.strokePath(fuse, 5, Color::bytes(190, 140, 80));
        // The spark sits at the fuse's end near (116, 10); its right edge at x = 127 just fits the
        // 128 px picture.
        p.fillCircle({118, 10}, 9, Color::bytes(255, 200, 60, 220));
        p.fillCircle({118, 10}, 4, Color{1, 1, 1, 1});
        p.fillEllipse({42, 50}, {14, 9}, Color{1, 1, 1, 0.35f});
    });
}

}  // namespace mf::art
