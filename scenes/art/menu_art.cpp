/*
 * Paints the pictures around the match and registers a painter for each under a sprite name. The
 * constructor of one static object at the end of the unnamed namespace hands the name and function
 * pairs to define(), and the painter passes the same name on with its size and a drawing lambda,
 * so the two spellings have to agree. Balls in the logo and the menu cluster go through paintBall
 * and pictureBallColor, which code elsewhere can call too. The loading bar, the switches and the
 * cluster are painted at twice their layout size and pass that density along.
 */
#include "scenes/art/menu_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/path.h"
#include "scenes/art/art.h"
#include "scenes/art/ui_kit.h"

namespace mf::art {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Rect;
using eng::Vec2;

namespace {

// Scales the colour channels towards black and keeps alpha, so a translucent colour stays as
// translucent; k = 1 changes nothing.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Moves each channel the fraction k of its remaining way to 1, so nothing overshoots while k stays
// within 0..1: a channel of 0.6 with k = 0.45 becomes 0.6 + 0.4 × 0.45 = 0.78.
Color tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// --- background -------------------------------------------------------------------------
// A warm peach-to-cream sky with soft light circles: calm behind a busy board.
eng::SpritePtr paintBackground() {
    const int w = 540, h = 960;
    return paint("bg/warm", w, h, [](Painter& p) {
        p.fillRect({0, 0, float(w), float(h)}, Paint::linear({0, 0}, {0, float(h)},
                                                             {{0, Color::bytes(255, 206, 164)},
                                                              {0.45f, Color::bytes(255, 228, 196)},
                                                              {1, Color::bytes(255, 242, 222)}}));
        struct Bubble {
            float x, y, r, a;
        };
        const Bubble bubbles[] = {
            {70, 120, 90, 0.16f},  {470, 210, 130, 0.12f}, {420, 640, 70, 0.14f},
            {90, 560, 120, 0.10f}, {300, 860, 150, 0.10f}, {260, 330, 40, 0.18f},
            {500, 860, 50, 0.14f}, {30, 840, 60, 0.12f},   {180, 40, 30, 0.2f}};
        // Both gradient ends are white and only alpha falls to 0 at the radius, so a bubble melts
        // into the sky without a rim or a grey fringe.
        for (const Bubble& b : bubbles)
            p.fillCircle({b.x, b.y}, b.r,
                         Paint::radial({b.x, b.y}, b.r, Color{1, 1, 1, b.a}, Color{1, 1, 1, 0}));
        // Tiny sparkles.
        const Vec2 sparkles[] = {{120, 260}, {400, 90},  {480, 420},
                                 {60, 700},  {350, 540}, {220, 760}};
        for (Vec2 s : sparkles) {
            p.fillCircle(s, 3.5f, Color{1, 1, 1, 0.7f});
            p.fillCircle(s, 9, Paint::radial(s, 9, Color{1, 1, 1, 0.3f}, Color{1, 1, 1, 0}));
        }
    });
}

// --- title logo ---------------------------------------------------------------------------
constexpr int kLogoW = 640, kLogoH = 300;

eng::SpritePtr paintLogo(bool english) {
    return paint(english ? "logo/en" : "logo/zh", kLogoW, kLogoH, [english](Painter& p) {
        // Four balls in a gentle arc, growing like a merge chain.
        const char* labels[] = {"2", "4", "8", "16"};
        const float radii[] = {34, 40, 46, 52};
        // Neighbouring centres lie 24 px further apart in x than their two radii together, e.g.
        // 268 - 170 = 98 against 34 + 40 = 74. A changed radius needs the later centres moved to
        // keep the gaps even.
        const float xs[] = {170, 268, 378, 500};
        const float ys[] = {92, 74, 70, 80};
        for (int i = 0; i < 4; ++i)
            paintBall(p, {xs[i], ys[i]}, radii[i], pictureBallColor(i), labels[i]);
        eng::TextStyle st;
        st.sizePx = english ? 94 : 112;
        st.align = eng::kAlignCenter;
        st.fill = Paint::linear({0, 170}, {0, 280}, Color::bytes(255, 196, 60),
                                Color::bytes(255, 120, 40));
        st.outlineWidth = 12;
        st.outlineColor = Color::bytes(255, 255, 255);
        st.shadowColor = Color{0.45f, 0.2f, 0.05f, 0.45f};
        st.shadowOffset = {0, 8};
        st.shadowBlur = 6;
        p.drawText(english ? "MERGE FALL" : "球球合成", {kLogoW / 2.0f, 218}, st);
    });
}

// --- the menu's ball cluster -----------------------------------------------------------
eng::SpritePtr paintMenuBalls() {
    const float d = 2;  // density: a plain image at a fixed size
    const int w = int(620 * d), h = int(250 * d);
    return paint(
        "menu/balls", w, h,
        [d](Painter& p) {
            // From here on coordinates are in the 620 × 250 layout; the scale turns them into
            // pixels, so a ball at x = 500 lands on pixel 1000.
            p.scale({d, d});
            // A soft shadow on the ground under the pile.
            p.fillEllipse({310, 226}, {270, 18},
                          Paint::radial({310, 226}, 270, Color{0.5f, 0.25f, 0.05f, 0.22f},
                                        Color{0.5f, 0.25f, 0.05f, 0}));
            struct B {
                float x, y, r;
                int color;
                const char* label;
            };
            // The colour index is the label's power of two less one, as in the logo: "32" is 2 to
            // the 5th and takes colour 4. Later entries paint over earlier ones, so the upper row
            // comes last.
            const B balls[] = {{112, 176, 50, 4, "32"},  {208, 188, 38, 1, "4"},
                               {300, 160, 66, 6, "128"}, {410, 186, 40, 2, "8"},
                               {500, 168, 56, 5, "64"},  {252, 104, 34, 0, "2"},
                               {370, 96, 44, 3, "16"},   {460, 92, 30, 0, "2"}};
            for (const B& b : balls)
                paintBall(p, {b.x, b.y}, b.r, pictureBallColor(b.color), b.label);
        },
        d);
}

// --- loading screen ---------------------------------------------------------------------
eng::SpritePtr paintLoadFill() {
    const float d = 2;
    const int w = int(kLoadBarSize.x * d), h = int(kLoadBarSize.y * d);
    return paint(
        "load/fill", w, h,
        [w, h](Painter& p) {
            Rect r{0, 0, float(w), float(h)};
            p.fillRoundedRect(r, h / 2.0f,
                              Paint::linear({0, 0}, {0, float(h)}, Color::bytes(140, 226, 96),
                                            Color::bytes(70, 176, 60)));
            // The gloss has a corner radius of half its own height (0.19 of 0.38), which makes it
            // a pill like the bar itself.
            p.fillRoundedRect({12, 6, w - 24.0f, h * 0.38f}, h * 0.19f, Color{1, 1, 1, 0.45f});
            // Candy stripes.
            p.save();
            p.setClip(r);
            // A stripe leans right by the bar's height, so starting at -h puts the first one's top
            // corner at x = 0 and leaves no bare wedge on the left. With a step of 56 and a width
            // of 24, gaps of 32 remain.
            for (float x = -float(h); x < float(w); x += 56)
                p.fillPolygon(
                    {{x, float(h)}, {x + 24, float(h)}, {x + 24 + float(h), 0}, {x + float(h), 0}},
                    Color{1, 1, 1, 0.14f});
            p.restore();
        },
        d);
}

eng::SpritePtr words(const std::string& name, const std::string& s, float size, Color fill,
                     Color outline, int h, int minW = 0) {
    return ui::wordPicture(name, s, size, fill, outline, h, minW);
}

// --- settings switches ------------------------------------------------------------------
eng::SpritePtr paintSwitch(bool on, bool english) {
    const float d = 2;
    const int w = int(kSwitchSize.x * d), h = int(kSwitchSize.y * d);
    return paint(
        switchSpriteName(on, english), w, h,
        [=](Painter& p) {
            // The track leaves 6 px above and 10 below, the extra room being for the shadow that
            // falls downwards. For the 336 × 144 picture r is 324 × 128, and rad is 64.
            Rect r{6, 6, w - 12.0f, h - 16.0f};
            float rad = r.h / 2;
            Color c = on ? Color::bytes(92, 200, 84) : Color::bytes(190, 180, 170);
            Path body;
            body.addRoundedRect(r, rad);
            p.drawShadow(body, Color{0.3f, 0.15f, 0, 0.3f}, {0, 4}, 6);
            p.fillPath(body, Paint::linear({0, r.y}, {0, r.bottom()}, shade(c, 0.82f), c));
            p.strokePath(body, 3, shade(c, 0.7f));
            // The knob sits on the side the switch points to.
            float knobR = rad - 8;
            // The knob's centre shares the centre of the track's round end, so an even 8 px of
            // track shows around it: x is 330 - 64 = 266 when on and 6 + 64 = 70 when off.
            Vec2 knob{on ? r.right() - rad : r.x + rad, r.y + rad};
            Path k;
            k.addCircle(knob, knobR);
            p.drawShadow(k, Color{0, 0, 0, 0.3f}, {0, 3}, 5);
            p.fillCircle(knob, knobR,
                         Paint::linear({0, knob.y - knobR}, {0, knob.y + knobR}, Color{1, 1, 1, 1},
                                       Color::bytes(236, 230, 222)));
            // The word on the free side, large enough to stay 12 px tall on a 360 × 640
            // screen (its capitals 0.72 of the size, Chinese 0.9).
            eng::TextStyle st;
            // Traced for the 750-unit canvas: capitals of 70 × 0.72 = 50.4 px are 25.2 units at
            // density 2, and 25.2 × 360 / 750 gives about 12.1 screen pixels. A smaller size would
            // drop below the limit.
            st.sizePx = english ? 70 : 60;
            st.align = eng::kAlignCenter;
            st.fill = Color{1, 1, 1, 1};
            st.outlineWidth = 3;
            st.outlineColor = shade(c, 0.6f);
            const char* word = english ? (on ? "ON" : "OFF") : (on ? "开" : "关");
            // Centres the word in the track less one knob's end, then moves it 8 px towards the
            // knob and away from the rounded end: x is 112 when on and 224 when off.
            float wx = on ? r.x + (r.w - 2 * rad) / 2 + 8 : r.right() - (r.w - 2 * rad) / 2 - 8;
            p.drawText(word, {wx, r.y + rad}, st);
        },
        d);
}

// Constructing this registers the painters; it draws nothing itself.
struct MenuArt {
    MenuArt() {
        define("bg/warm", paintBackground);
        define("logo/zh", [] { return paintLogo(false); });
        define("logo/en", [] { return paintLogo(true); });
        define("menu/balls", paintMenuBalls);
        define("load/fill", paintLoadFill);
        // The painters run after this constructor has returned, so the lambdas below copy the
        // colours; capturing them by reference would leave them dangling.
        const Color ink = ui::color::ink;
        const Color white{1, 1, 1, 1};
        define("load/word_zh",
               [=] { return words("load/word_zh", "加载中...", 40, ink, white, 64); });
        define("load/word_en",
               [=] { return words("load/word_en", "Loading...", 40, ink, white, 64); });
        // Registers the four switch states. The name comes from switchSpriteName here and inside
        // paintSwitch, so the two can't drift apart.
        for (bool on : {true, false})
            for (bool en : {false, true})
                define(switchSpriteName(on, en), [on, en] { return paintSwitch(on, en); });
    }
};
// Exists for its constructor alone; without this object none of the names above would be
// registered.
const MenuArt kMenuArt;

}  // namespace

eng::Color pictureBallColor(int i) {
    static const Color kColors[] = {Color::bytes(255, 92, 92),   Color::bytes(255, 160, 48),
                                    Color::bytes(250, 206, 40),  Color::bytes(110, 204, 70),
                                    Color::bytes(48, 190, 200),  Color::bytes(70, 140, 240),
                                    Color::bytes(150, 100, 236), Color::bytes(236, 96, 190),
                                    Color::bytes(255, 120, 80),  Color::bytes(90, 200, 150)};
    // Out-of-range positions take the nearest end: -1 gives the first colour, 12 the last. The
    // bound 9 has to follow the table's length.
    return kColors[std::clamp(i, 0, 9)];
}

// Everything is sized from r, so a ball looks alike at any scale. The shadow reaches below and
// beyond the disc, so callers need to leave some margin around it.
void paintBall(Painter& p, Vec2 c, float r, Color color, const std::string& label) {
    Path disc;
    disc.addCircle(c, r);
    p.drawShadow(disc, Color{0.4f, 0.2f, 0.05f, 0.35f}, {0, r * 0.12f}, r * 0.25f);
    p.fillCircle(
        c, r,
        Paint::radialFocal(c, r * 1.05f, {c.x - r * 0.35f, c.y - r * 0.4f},
                           {{0, tint(color, 0.45f)}, {0.55f, color}, {1, shade(color, 0.72f)}}));
    p.fillEllipse({c.x - r * 0.3f, c.y - r * 0.52f}, {r * 0.38f, r * 0.2f}, Color{1, 1, 1, 0.45f});
    eng::TextStyle st;
    // Longer labels get smaller type to stay inside the disc: "128" on a radius of 66 is drawn at
    // 66 × 0.66, about 43.6 px. The length is counted in bytes, which equals characters only for
    // plain digits and ASCII.
    st.sizePx = r * (label.size() <= 1 ? 1.05f : label.size() == 2 ? 0.85f : 0.66f);
    st.align = eng::kAlignCenter;
    st.fill = Color{1, 1, 1, 1};
    // Below a radius of about 28.6 the outline stops shrinking at 2 px, so small labels keep their
    // edge against the ball.
    st.outlineWidth = std::max(2.0f, r * 0.07f);
    st.outlineColor = shade(color, 0.55f);
    p.drawText(label, {c.x, c.y + r * 0.04f}, st);
}

// The std::string around the first literal makes the + signs join text; off and English gives
// "set/switch_off_en".
std::string switchSpriteName(bool on, bool english) {
    return std::string("set/switch_") + (on ? "on" : "off") + (english ? "_en" : "_zh");
}

}  // namespace mf::art
