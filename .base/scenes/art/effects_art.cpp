/*
 * Draws the small effect sprites: white particles, the praise words for combos and the streaks
 * that trail below them. Each function hands a name, a size and a drawing lambda to cached, which
 * registers the painter on the first request and fetches the sprite by name. The combo functions
 * clamp their level first and share one table of words and colours, so a tip and its tail match.
 */
#include "scenes/art/effects_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/painter.h"
#include "scenes/art/art.h"

namespace mf::art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Vec2;

eng::SpritePtr cached(const std::string& name, int w, int h,
                      const std::function<void(Painter&)>& fn) {
    // Once a name is defined, the size and lambda of later calls are ignored, so the name has to
    // include whatever the picture depends on, such as level and language. The painter keeps
    // copies because it may run after the caller's arguments are gone.
    if (!defined(name)) define(name, [name, w, h, fn] { return paint(name, w, h, fn); });
    return get(name);
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int k = 0; k < points * 2; ++k) {
        // Starts straight up and alternates outer and inner corners. With 5 points that is 10
        // corners, 36 degrees apart.
        float a = -eng::kPi / 2 + float(k) * eng::kPi / float(points);
        float r = k % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

struct TipLook {
    const char* zh;
    const char* en;
    // top ends the text gradient and tints both burst and tail; bottom is the outline colour.
    Color top, bottom;
};
const std::array<TipLook, kComboTipLevels> kTips{{
    {"棒!", "Good!", Color::bytes(140, 230, 90), Color::bytes(40, 160, 60)},
    {"很棒!", "Great!", Color::bytes(110, 210, 255), Color::bytes(30, 120, 230)},
    {"优秀!", "Excellent!", Color::bytes(230, 150, 255), Color::bytes(150, 60, 220)},
    {"惊人!", "Amazing!", Color::bytes(255, 200, 90), Color::bytes(250, 110, 30)},
    {"不可思议!", "Unbelievable!", Color::bytes(255, 120, 140), Color::bytes(220, 30, 70)},
}};

}  // namespace

eng::SpritePtr sparkParticle() {
    return cached("fx/spark", 64, 64, [](Painter& p) {
        p.fillCircle(
            {32, 32}, 31,
            Paint::radial(
                {32, 32}, 31,
                {{0, Color{1, 1, 1, 1}}, {0.35f, Color{1, 1, 1, 0.8f}}, {1, Color{1, 1, 1, 0}}}));
    });
}

eng::SpritePtr starParticle() {
    return cached("fx/star", 64, 64, [](Painter& p) {
        // The centre is at y = 34 because a five-pointed star reaches further up than down: it
        // spans about 4 to 58 on the 64 pixel canvas.
        p.fillPolygon(starPoints({32, 34}, 30, 13), Color{1, 1, 1, 1});
        p.fillCircle({32, 34}, 8, Color{1, 1, 1, 1});
    });
}

eng::SpritePtr ringParticle() {
    return cached("fx/ring", 128, 128, [](Painter& p) {
        p.strokeCircle({64, 64}, 56, 10, Color{1, 1, 1, 0.9f});
        p.strokeCircle({64, 64}, 56, 20, Color{1, 1, 1, 0.25f});
    });
}

eng::SpritePtr confettiParticle() {
    return cached("fx/confetti", 32, 20, [](Painter& p) {
        p.fillRoundedRect({2, 2, 28, 16}, 4, Color{1, 1, 1, 1});
        p.fillRect({2, 8, 28, 4}, Color{0.85f, 0.85f, 0.85f, 1});
    });
}

eng::SpritePtr comboTip(int level, bool english) {
    level = std::clamp(level, 0, kComboTipLevels - 1);
    const TipLook& look = kTips[size_t(level)];
    std::string words = english ? look.en : look.zh;
    std::string name =
        std::string("fx/combo_tip/") + (english ? "en/" : "zh/") + std::to_string(level);
    float size = english ? 72.0f : 88.0f;
    // The 70 extra pixels leave room for outline and shadow. Text 100 wide would give 170 and is
    // raised to 240; text 300 wide gives 370.
    int w = std::max(240, int(eng::measureText(words, size).x) + 70);
    int h = 150;
    // Capturing by value copies the table entry behind the reference look, along with words and
    // the sizes.
    return cached(name, w, h, [=](Painter& p) {
        Vec2 c{float(w) * 0.5f, float(h) * 0.5f};
        // A burst behind the words.
        p.fillPolygon(starPoints(c, float(h) * 0.52f, float(h) * 0.36f, 12),
                      look.top.withAlpha(0.35f));
        eng::TextStyle st;
        st.sizePx = size;
        st.align = eng::kAlignCenter;
        st.fill = Paint::linear({0, c.y - size * 0.5f}, {0, c.y + size * 0.5f}, Color{1, 1, 1, 1},
                                look.top);
        st.outlineWidth = 8;
        st.outlineColor = look.bottom;
        st.shadowColor = Color{0.2f, 0.08f, 0, 0.5f};
        st.shadowOffset = {0, 6};
        st.shadowBlur = 8;
        p.drawText(words, c, st);
    });
}

eng::SpritePtr comboTail(int level) {
    level = std::clamp(level, 0, kComboTipLevels - 1);
    Color c = kTips[size_t(level)].top;
    int streaks = 3 + level;
    return cached("fx/combo_tail/" + std::to_string(level), 220, 260, [=](Painter& p) {
        // Speed lines that trail below the rising tip, fading downwards.
        for (int k = 0; k < streaks; ++k) {
            float t = streaks == 1 ? 0.5f : float(k) / float(streaks - 1);
            float x = 30 + 160 * t;
            // The middle streak is 200 long and 14 wide, the outer ones 140 and 8. On level 0 the
            // three streaks stand at x = 30, 110 and 190.
            float len = 200 - 60 * std::fabs(t - 0.5f) * 2;
            float wdt = 14 - 6 * std::fabs(t - 0.5f) * 2;
            // The gradient ends at each streak's own length, so short and long ones both fade out
            // fully at their tips.
            p.fillRoundedRect(
                {x - wdt * 0.5f, 10, wdt, len}, wdt * 0.5f,
                Paint::linear({0, 10}, {0, 10 + len}, c.withAlpha(0.95f), c.withAlpha(0)));
        }
    });
}

}  // namespace mf::art
