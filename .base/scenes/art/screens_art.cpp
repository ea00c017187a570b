/*
 * Draws the pictures for the match HUD, the level-up screens and the shared widgets, then builds a
 * few widgets from them. The icon glyphs are registered by name before main runs; the other
 * pictures are registered by the function that returns them, on its first call. Either way the
 * painted result stays in the shared sprite cache and later calls get it from there. Painters work
 * in sprite pixels with y growing downwards, while the widget builders at the end work in canvas
 * units with y growing upwards.
 */
#include "scenes/art/screens_art.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/painter.h"
#include "engine/path.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"

namespace mf::screens_art {

namespace {

using eng::Color;
using eng::kPi;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Rect;
using eng::Vec2;

// Coordinates inside the painters are already multiplied by this, so the 1040 by 220 ribbon
// measures 520 by 110 canvas units. The soft rays and the reward backdrop pass 1 instead.
constexpr float kDensity = 2;  // as the kit: sprite pixels per canvas unit

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// The result becomes part of the ribbon's cache key, so two styles with the same name would share
// one picture. A style added to the enum needs its own case, or it falls through to "orange".
const char* styleName(ui::Style s) {
    switch (s) {
        case ui::Style::Orange:
            return "orange";
        case ui::Style::Green:
            return "green";
        case ui::Style::Blue:
            return "blue";
        case ui::Style::Red:
            return "red";
        case ui::Style::Purple:
            return "purple";
        case ui::Style::Cream:
            return "cream";
    }
    return "orange";
}

// Painted once per name and kept in the shared cache.
eng::SpritePtr cached(const std::string& name, int w, int h, std::function<void(Painter&)> fn,
                      float density = kDensity) {
    // The first definition of a name wins: later calls with the same name ignore their size,
    // density and painter. So the name must spell out whatever changes the picture, as "lit" and
    // "dark" do for the star. The painter is stored and may run after the caller has returned, so
    // its lambda must capture by value.
    if (!art::defined(name))
        art::define(name,
                    [name, w, h, fn, density] { return art::paint(name, w, h, fn, density); });
    return art::get(name);
}

// The kit's glyph look: white with a soft warm shadow.
void glyph(Painter& p, const Path& path, eng::FillRule rule = eng::FillRule::NonZero) {
    // The same rule goes to shadow and fill, so a hole cut by even-odd stays open in both.
    p.drawShadow(path, Color{0.2f, 0.1f, 0, 0.35f}, {0, 3}, 4, rule);
    p.fillPath(path, ui::color::white, rule);
}

void strokeGlyph(Painter& p, const Path& path, float width) {
    // The shadow is the same stroke moved 3 down, because shading the filled shape of an open line
    // would darken the area it bends around.
    p.strokePath(path.transformed(eng::Affine2D::translation({0, 3})), width,
                 Color{0.2f, 0.1f, 0, 0.25f});
    p.strokePath(path, width, ui::color::white);
}

// Walks 2 * points corners, alternating outer and inner radius. The start angle of -90 degrees
// puts the first tip straight up, as y grows downwards; five points give steps of 36 degrees. With
// many points and close radii the same path makes a scalloped burst.
Path starPath(Vec2 c, float outer, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + float(i) * kPi / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    Path path;
    path.addPolygon(pts);
    return path;
}

// A raised disc like the kit's round buttons: darker base below, gradient face, gloss.
void raisedDisc(Painter& p, Vec2 c, float r, Color face) {
    Path base;
    // The base sits 8 lower than the face, so the disc needs r + 8 below its centre plus room for
    // the shadow: centre 112 and r 100 reach y 220 of a 240 picture.
    base.addCircle({c.x, c.y + 8}, r);
    p.drawShadow(base, Color{0.2f, 0.1f, 0, 0.3f}, {0, 4}, 10);
    p.fillPath(base, shade(face, 0.72f));
    p.fillCircle(c, r, Paint::linear({0, c.y - r}, {0, c.y + r}, tint(face, 0.3f), face));
    // The gloss spans 0.5 - 0.36 to 0.5 + 0.36 of r above the centre, which is where its
    // gradient's ends of 0.14 and 0.86 come from; change them together.
    p.fillEllipse({c.x, c.y - r * 0.5f}, {r * 0.72f, r * 0.36f},
                  Paint::linear({0, c.y - r * 0.86f}, {0, c.y - r * 0.14f}, Color{1, 1, 1, 0.55f},
                                Color{1, 1, 1, 0.05f}));
}

eng::TextStyle paintedWords(float sizePx, Color outline) {
    eng::TextStyle st;
    st.sizePx = sizePx;
    st.fill = ui::color::white;
    st.align = eng::kAlignCenter;
    // The floor of 3 takes over below 36 pixels; at 42 the outline is 3.5.
    st.outlineWidth = std::max(3.0f, sizePx / 12);
    st.outlineColor = outline;
    st.shadowColor = Color{0.2f, 0.1f, 0, 0.35f};
    st.shadowOffset = {0, sizePx / 14};
    st.shadowBlur = 2;
    return st;
}

void paintRibbon(Painter& p, float w, float h, Color base) {
    // Folded tails behind the band, then the band with the kit's raised look.
    const float tailW = w * 0.16f, bandX = w * 0.1f;
    for (int side : {-1, 1}) {
        float outer = side < 0 ? 6.0f : w - 6;
        float inner = side < 0 ? bandX + tailW : w - bandX - tailW;
        // Multiplying by side turns the notch inwards on both ends: at w 1040 the left one is at 6
        // + 66.6 = 72.6 and the right one at 1034 - 66.6 = 967.4.
        float notch = outer - float(side) * tailW * 0.4f;
        p.fillPolygon({{inner, h * 0.3f},
                       {outer, h * 0.3f},
                       {notch, h * 0.6f},
                       {outer, h * 0.9f},
                       {inner, h * 0.9f}},
                      shade(base, 0.68f));
    }
    // At h 220 the band covers y 17.6 to 171.6 and its darker base ends 12 lower, while the tails
    // run from 66 to 198. The tails therefore show below the band and must be painted before it.
    Rect band{bandX, h * 0.08f, w - 2 * bandX, h * 0.7f};
    Path b;
    b.addRoundedRect(band, 28);
    Path under;
    under.addRoundedRect({band.x, band.y + 12, band.w, band.h}, 28);
    p.drawShadow(under, Color{0.2f, 0.1f, 0, 0.3f}, {0, 4}, 10);
    p.fillPath(under, shade(base, 0.7f));
    p.fillPath(b, Paint::linear({0, band.y}, {0, band.bottom()}, tint(base, 0.28f), base));
    p.fillRoundedRect({band.x + 24, band.y + 6, band.w - 48, band.h * 0.4f}, 18,
                      Paint::linear({0, band.y}, {0, band.y + band.h * 0.45f}, Color{1, 1, 1, 0.5f},
                                    Color{1, 1, 1, 0.05f}));
}

void paintCoin(Painter& p, Vec2 c, float r) {
    Path disc;
    disc.addCircle(c, r);
    p.drawShadow(disc, Color{0.4f, 0.2f, 0, 0.35f}, {0, 3}, 5);
    p.fillCircle(c, r, Color::bytes(214, 130, 10));
    // The face is 5 percent smaller and raised by the same amount, so it touches the dark disc's
    // top and leaves a rim of 0.1 r at the bottom, 2.6 pixels for r 26.
    p.fillCircle({c.x, c.y - r * 0.05f}, r * 0.95f,
                 Paint::radialFocal({c.x, c.y}, r, {c.x - r * 0.3f, c.y - r * 0.35f},
                                    {{0, Color::bytes(255, 246, 170)},
                                     {0.55f, Color::bytes(255, 204, 40)},
                                     {1, Color::bytes(240, 160, 20)}}));
    p.strokeCircle(c, r * 0.72f, r * 0.1f, Color::bytes(226, 146, 16));
    p.fillPath(starPath(c, r * 0.48f, r * 0.22f), Color::bytes(232, 150, 18));
}

// The badge shape shared by the price and the video badges: a white-rimmed pill.
void badgePill(Painter& p, Color face) {
    // Both radii are half their pill's height, 76 / 2 and (76 - 12) / 2, which keeps the white rim
    // 6 wide all round.
    Rect r{6, 6, 180, 76};
    Path b;
    b.addRoundedRect(r, 38);
    p.drawShadow(b, Color{0.2f, 0.1f, 0, 0.35f}, {0, 4}, 6);
    p.fillPath(b, ui::color::white);
    Rect in = r.inset(6);
    p.fillRoundedRect(in, 32, Paint::linear({0, in.y}, {0, in.bottom()}, tint(face, 0.25f), face));
}

}  // namespace

// The language is read at each call, so words fetched earlier keep the language they were fetched
// in.
std::string tr(const char* english, const char* chinese) {
    return miniManage::IsEnglish() ? english : chinese;
}

namespace {

// Each name needs a branch in paintIcon; one without a branch would be registered but come out as
// an empty picture.
constexpr const char* kIconNames[] = {"pause", "video", "home", "replay", "next", "share"};

eng::SpritePtr paintIcon(const std::string& name) {
    return art::paint(
        "screens/icon/" + name, 96, 96,
        [name](Painter& p) {
            if (name == "pause") {
                Path bars;
                bars.addRoundedRect({26, 20, 16, 56}, 7).addRoundedRect({54, 20, 16, 56}, 7);
                glyph(p, bars);
            } else if (name == "video") {
                Path cam;
                cam.addRoundedRect({10, 26, 54, 44}, 10);
                cam.addPolygon({{66, 40}, {88, 28}, {88, 68}, {66, 56}});
                glyph(p, cam);
                // The play mark is painted in purple rather than cut out, so it looks like a hole
                // only on a purple face.
                p.fillPolygon({{30, 37}, {47, 48}, {30, 59}}, ui::color::purple);
            } else if (name == "home") {
                Path house;
                house.addPolygon(
                    {{48, 12}, {88, 46}, {76, 46}, {76, 82}, {20, 82}, {20, 46}, {8, 46}});
                house.addRoundedRect({39, 56, 18, 26}, 4);
                // Even-odd turns the door inside the house into a real hole, so whatever lies
                // behind the icon shows through.
                glyph(p, house, eng::FillRule::EvenOdd);
            } else if (name == "replay") {
                const float from = -kPi * 0.3f;
                Path arc;
                arc.arc({48, 50}, 26, from, kPi * 1.3f);
                strokeGlyph(p, arc, 12);
                // The arrowhead is placed from the arc's start angle: -54 degrees at radius 26
                // gives about (63.3, 29). Moving the arc's centre or radius means changing them
                // here too.
                Vec2 tip{48 + 26 * std::cos(from), 50 + 26 * std::sin(from)};
                Path head;
                head.addPolygon(
                    {{tip.x - 16, tip.y - 12}, {tip.x + 16, tip.y - 6}, {tip.x, tip.y + 20}});
                glyph(p, head);
            } else if (name == "next") {
                Path arrow;
                arrow.addPolygon(
                    {{14, 38}, {50, 38}, {50, 18}, {84, 48}, {50, 78}, {50, 58}, {14, 58}});
                glyph(p, arrow);
            } else if (name == "share") {
                // The links are stroked first so the dots cover their ends. The dots share one
                // path and so get one shadow pass.
                const Vec2 a{28, 48}, b{68, 24}, c{68, 72};
                Path lines;
                lines.moveTo(b).lineTo(a).lineTo(c);
                strokeGlyph(p, lines, 8);
                Path dots;
                for (Vec2 q : {a, b, c}) dots.addCircle(q, 13);
                glyph(p, dots);
            }
        },
        kDensity);
}

// The glyphs are known by name from start-up, so kit helpers that take a sprite name
// (icon buttons) find them; each is painted when first shown.
struct IconArt {
    IconArt() {
        for (const char* icon : kIconNames) {
            // The lambda needs its own copy of the name, as it runs after the loop has ended.
            std::string n = icon;
            art::define("screens/icon/" + n, [n] { return paintIcon(n); });
        }
    }
};
// Constructed before main for its side effect alone. Only the names are registered then; the kit's
// colours are read later, when a glyph is painted, so they need not be ready at this point.
const IconArt kIconArt;

}  // namespace

// Unlike the other pictures this one is not defined on demand, so the name must be one of
// kIconNames, without the "screens/icon/" prefix.
eng::SpritePtr icon(const std::string& name) {
    return art::get("screens/icon/" + name);
}

eng::SpritePtr ribbon(ui::Style style) {
    return cached(std::string("screens/ribbon/") + styleName(style), 1040, 220,
                  [style](Painter& p) { paintRibbon(p, 1040, 220, ui::styleColor(style)); });
}

eng::SpritePtr star(bool lit) {
    return cached(lit ? "screens/star/lit" : "screens/star/dark", 160, 160, [lit](Painter& p) {
        // The centre lies 4 below the middle because a star reaches less far down than up: the tip
        // is at y 14, the lower points at about 141.
        Path s = starPath({80, 84}, 70, 33);
        p.drawShadow(s, Color{0.4f, 0.2f, 0, 0.35f}, {0, 5}, 8);
        if (lit) {
            p.fillPath(s, Paint::linear({0, 14}, {0, 154}, Color::bytes(255, 236, 120),
                                        Color::bytes(255, 170, 20)));
            p.strokePath(s, 6, Color::bytes(214, 120, 10));
            p.fillEllipse({66, 58}, {16, 9}, Color{1, 1, 1, 0.55f});
        } else {
            p.fillPath(s, ui::color::sand);
            p.strokePath(s, 6, shade(ui::color::sand, 0.82f));
        }
    });
}

eng::SpritePtr rays() {
    return cached(
        "screens/rays", 512, 512,
        [](Painter& p) {
            const Vec2 c{256, 256};
            Paint glow =
                Paint::radial(c, 256, Color{1, 0.93f, 0.6f, 0.7f}, Color{1, 0.93f, 0.6f, 0});
            // Each ray is half as wide as the spacing, so 14 rays alternate with 14 equal gaps of
            // about 12.9 degrees. The triangles reach 300, past the 256 where the glow fades to
            // nothing, so their straight outer edges never show.
            for (int i = 0; i < 14; ++i) {
                float a0 = float(i) * 2 * kPi / 14, a1 = a0 + kPi / 14;
                p.fillPolygon({c,
                               {c.x + 300 * std::cos(a0), c.y + 300 * std::sin(a0)},
                               {c.x + 300 * std::cos(a1), c.y + 300 * std::sin(a1)}},
                              glow);
            }
            p.fillCircle(c, 170,
                         Paint::radial(c, 170, Color{1, 1, 0.92f, 0.8f}, Color{1, 1, 0.92f, 0}));
        },
        1);
}

eng::SpritePtr dial() {
    return cached("screens/dial", 240, 240, [](Painter& p) {
        const Vec2 c{120, 116};
        Path ring;
        ring.addCircle(c, 104);
        p.drawShadow(ring, Color{0.3f, 0.12f, 0, 0.3f}, {0, 6}, 10);
        p.fillCircle(c, 104,
                     Paint::linear({0, 12}, {0, 220}, Color::bytes(255, 150, 120),
                                   Color::bytes(232, 72, 72)));
        p.fillCircle(c, 84, ui::color::cream);
        p.strokeCircle(c, 84, 4, Color::bytes(250, 206, 186));
        p.fillEllipse({c.x, c.y - 70}, {58, 20}, Color{1, 1, 1, 0.35f});
    });
}

// --- match HUD ------------------------------------------------------------------------

eng::SpritePtr toolColorBall() {
    return cached("screens/tool/color", 240, 240, [](Painter& p) {
        raisedDisc(p, {120, 112}, 100, ui::color::cream);
        const Vec2 o{120, 108};
        const Color cols[] = {Color::bytes(255, 84, 84),  Color::bytes(255, 166, 40),
                              Color::bytes(255, 222, 60), Color::bytes(96, 206, 90),
                              Color::bytes(66, 160, 255), Color::bytes(168, 100, 240)};
        // Six wedges of 60 degrees, the first starting at the top. Each arc is 12 chords of 5
        // degrees, close enough to a circle that the white ring drawn last hides the difference.
        // The loop runs to 12 inclusive, so neighbouring wedges share an edge.
        for (int i = 0; i < 6; ++i) {
            std::vector<Vec2> wedge{o};
            for (int k = 0; k <= 12; ++k) {
                float a = (float(i) + float(k) / 12) * kPi / 3 - kPi / 2;
                wedge.push_back({o.x + 66 * std::cos(a), o.y + 66 * std::sin(a)});
            }
            p.fillPolygon(wedge, cols[i]);
        }
        p.fillCircle(o, 66,
                     Paint::radialFocal(o, 66, {o.x - 22, o.y - 26},
                                        {{0, Color{1, 1, 1, 0.8f}},
                                         {0.45f, Color{1, 1, 1, 0.1f}},
                                         {1, Color{0.2f, 0.1f, 0, 0.25f}}}));
        p.strokeCircle(o, 66, 5, ui::color::white);
    });
}

eng::SpritePtr toolBomb() {
    return cached("screens/tool/bomb", 240, 240, [](Painter& p) {
        raisedDisc(p, {120, 112}, 100, ui::color::cream);
        const Vec2 o{112, 122};
        Path fuse;
        fuse.moveTo({140, 74}).quadTo({150, 48}, {168, 50});
        p.strokePath(fuse, 8, Color::bytes(150, 104, 70));
        p.fillPath(starPath({170, 48}, 20, 8, 7), ui::color::gold);
        p.fillCircle({170, 48}, 7, Color::bytes(255, 250, 210));
        // The cap is drawn turned around its own centre, and the restore keeps that turn off the
        // body. The body comes after it on purpose: the cap's centre is about 48 from the body's,
        // inside the radius of 56, so its inner part must be covered.
        p.save();
        p.translate({136, 80});
        p.rotate(kPi / 4);
        p.fillRoundedRect({-15, -12, 30, 24}, 5, Color::bytes(92, 92, 112));
        p.restore();
        p.fillCircle(o, 56,
                     Paint::radialFocal(o, 58, {o.x - 20, o.y - 22},
                                        {{0, Color::bytes(136, 136, 160)},
                                         {0.5f, Color::bytes(56, 56, 72)},
                                         {1, Color::bytes(26, 26, 34)}}));
        p.fillEllipse({o.x - 20, o.y - 26}, {16, 9}, Color{1, 1, 1, 0.5f});
    });
}

eng::SpritePtr badgeStock() {
    return cached("screens/badge/stock", 96, 96, [](Painter& p) {
        Path c;
        c.addCircle({48, 46}, 40);
        p.drawShadow(c, Color{0.2f, 0.1f, 0, 0.35f}, {0, 3}, 5);
        p.fillPath(c, ui::color::white);
        p.fillCircle({48, 46}, 33,
                     Paint::linear({0, 13}, {0, 79}, tint(ui::color::red, 0.25f), ui::color::red));
    });
}

eng::SpritePtr badgeGold() {
    return cached("screens/badge/gold", 192, 88, [](Painter& p) {
        badgePill(p, ui::color::orange);
        paintCoin(p, {44, 43}, 26);
        // The amount is part of the cached picture and not of its name, so it does not follow a
        // price held elsewhere.
        p.drawText("500", {122, 43}, paintedWords(42, Color::bytes(170, 84, 10)));
    });
}

eng::SpritePtr badgeVideo() {
    return cached("screens/badge/video", 192, 88, [](Painter& p) {
        badgePill(p, ui::color::purple);
        Path cam;
        cam.addRoundedRect({58, 24, 52, 40}, 9);
        cam.addPolygon({{112, 37}, {136, 26}, {136, 62}, {112, 51}});
        glyph(p, cam);
        p.fillPolygon({{78, 34}, {94, 44}, {78, 54}}, ui::color::purple);
    });
}

eng::SpritePtr barFill() {
    return cached("screens/bar/fill", 600, 40, [](Painter& p) {
        Rect r{0, 0, 600, 40};
        // The gradient runs along the bar's length, so a point's colour tells how far along it
        // lies.
        p.fillRoundedRect(r, 20,
                          Paint::linear({0, 0}, {600, 0}, Color::bytes(120, 214, 80),
                                        Color::bytes(255, 206, 50)));
        p.fillRoundedRect({12, 5, 576, 12}, 6, Color{1, 1, 1, 0.45f});
    });
}

eng::SpritePtr levelBadge(bool next) {
    return cached(next ? "screens/level/next" : "screens/level/now", 128, 128, [next](Painter& p) {
        Path s;
        s.addCircle({64, 62}, 54);
        p.drawShadow(s, Color{0.2f, 0.1f, 0, 0.35f}, {0, 4}, 6);
        p.fillPath(s, ui::color::white);
        Color face = next ? Color::bytes(150, 168, 200) : ui::color::orange;
        p.fillCircle({64, 62}, 46, Paint::linear({0, 16}, {0, 108}, tint(face, 0.3f), face));
        p.fillEllipse({64, 38}, {30, 13}, Color{1, 1, 1, 0.4f});
    });
}

eng::SpritePtr scorePlate() {
    return cached("screens/score_plate", 144, 144, [](Painter& p) {
        // The corner curves end 52 pixels from the left edge and 50 from the top. scoreWell
        // stretches this plate by slices, so the slice border has to take in the curves or they
        // would be distorted.
        Rect r{8, 6, 128, 128};
        Path b;
        b.addRoundedRect(r, 44);
        p.drawShadow(b, Color{0.35f, 0.18f, 0.05f, 0.3f}, {0, 5}, 10);
        p.fillPath(b, Paint::linear({0, r.y}, {0, r.bottom()}, Color::bytes(255, 253, 246, 240),
                                    Color::bytes(255, 247, 232, 240)));
        p.strokeRoundedRect(r.inset(6), 38, 3, ui::color::sand);
    });
}

// --- level-up -------------------------------------------------------------------------

eng::SpritePtr levelUpPlate(bool reward, bool english) {
    // Words and colour are both painted in, so the name carries both choices and there are four
    // pictures in all.
    std::string name = std::string("screens/levelup/plate_") + (reward ? "reward_" : "levelup_") +
                       (english ? "en" : "zh");
    return cached(name, 1040, 220, [reward, english](Painter& p) {
        Color base = reward ? ui::color::purple : ui::color::orange;
        paintRibbon(p, 1040, 220, base);
        const char* words =
            reward ? (english ? "LEVEL REWARD" : "升级奖励") : (english ? "LEVEL UP!" : "升级啦!");
        p.drawText(words, {520, 90}, paintedWords(english ? 80 : 88, shade(base, 0.55f)));
    });
}

eng::SpritePtr levelUpPanel() {
    const int w = int(kLevelUpPanelSize.x * kDensity), h = int(kLevelUpPanelSize.y * kDensity);
    return cached("screens/levelup/panel", w, h, [w, h](Painter& p) {
        const float fw = float(w), fh = float(h), d = kDensity;
        // The window's centre is given in canvas units from the panel's middle with y upwards, so
        // y is subtracted here: a centre y of 30 lands 60 pixels above the middle.
        const Vec2 c{fw / 2 + kLevelUpWindowCenter.x * d, fh / 2 - kLevelUpWindowCenter.y * d};
        const float hole = kLevelUpWindowRadius * d;
        // Leaves 40 pixels above the panel and 56 below, the extra 16 matching the shadow's
        // downward offset.
        Rect r{48, 40, fw - 96, fh - 96};
        // The window is cut out of the panel (even-odd), so the world shows through it.
        Path shape;
        shape.addRoundedRect(r, 104).addCircle(c, hole);
        p.drawShadow(shape, Color{0.35f, 0.18f, 0.05f, 0.35f}, {0, 16}, 36, eng::FillRule::EvenOdd);
        p.fillPath(
            shape,
            Paint::linear({0, r.y}, {0, r.bottom()}, Color::bytes(255, 253, 246), ui::color::cream),
            eng::FillRule::EvenOdd);
        p.strokeRoundedRect(r.inset(20), 84, 8, ui::color::sand);
        // A gold frame around the window.
        p.strokeCircle(c, hole + 14, 28,
                       Paint::linear({0, c.y - hole}, {0, c.y + hole}, Color::bytes(255, 228, 120),
                                     Color::bytes(232, 150, 30)));
        p.strokeCircle(c, hole + 1, 4, Color::bytes(204, 120, 20));
        p.strokeCircle(c, hole + 27, 4, Color::bytes(204, 120, 20, 160));
    });
}

eng::SpritePtr levelUpBadge() {
    return cached("screens/levelup/badge", 320, 320, [](Painter& p) {
        const Vec2 c{160, 160};
        // Sixteen points make 32 corners; the outer radius of 156 leaves 4 pixels to the picture's
        // edge.
        Path burst = starPath(c, 156, 128, 16);
        p.drawShadow(burst, Color{0.35f, 0.18f, 0.05f, 0.3f}, {0, 6}, 10);
        p.fillPath(burst, Paint::linear({0, 4}, {0, 316}, Color::bytes(255, 214, 90),
                                        Color::bytes(250, 140, 40)));
        p.fillCircle(c, 118, ui::color::white);
        p.fillCircle(c, 106,
                     Paint::radialFocal(
                         c, 110, {c.x - 34, c.y - 40},
                         {{0, Color::bytes(130, 204, 255)}, {1, Color::bytes(48, 118, 224)}}));
        p.fillEllipse({c.x, c.y - 64}, {66, 26}, Color{1, 1, 1, 0.3f});
    });
}

eng::SpritePtr rewardBackdrop() {
    return cached(
        "screens/levelup/backdrop", 256, 256,
        [](Painter& p) {
            const Vec2 c{128, 128};
            p.fillCircle(c, 128,
                         Paint::radial(c, 128,
                                       {{0, Color::bytes(255, 255, 244)},
                                        {0.65f, Color::bytes(255, 240, 190)},
                                        {1, Color::bytes(255, 206, 120)}}));
        },
        1);
}

// --- widgets ----------------------------------------------------------------------------

ScreenLayout screenLayout() {
    // Reads the current screen size, so a layout kept across a resize is stale. The width must not
    // be zero, as the ratio divides by it.
    const eng::Engine& e = eng::engine();
    const Vec2 px{float(e.screenWidth()), float(e.screenHeight())};
    ScreenLayout l;
    const float scale = eng::Canvas::scaleFor(px, {750, 1334}, 0.5f);
    l.canvasSize = {px.x / scale, px.y / scale};
    l.ratio = px.y / px.x;
    // Screens this tall show the banner under the match (the HUD counts a banner page).
    l.bannerRoom = l.ratio >= 1.8f ? 110 : 0;
    return l;
}

eng::Button* iconLabelButton(eng::Object* parent, const std::string& name,
                             const std::string& handler, ui::Style style, const std::string& label,
                             const std::string& iconSprite, ui::Anchor a, Vec2 pos, Vec2 size,
                             float fontSize) {
    eng::Button* b = ui::button(parent, name, handler, style, label, a, pos, size, fontSize);
    eng::Object* o = b->object();
    const float glyphSize = size.y * 0.56f;
    // The x is meant for the glyph's centre, 34 plus half its size, which is why the pivot is set
    // to the middle below. A button 100 high gets a glyph of 56, centred at 62.
    ui::image(o, "icon", art::get(iconSprite), ui::kLeft, {34 + glyphSize / 2, 4},
              {glyphSize, glyphSize})
        ->object()
        ->get<eng::UiRect>()
        ->pivot = {0.5f, 0.5f};
    // The label moves right by half the glyph, so glyph and words sit centred together.
    if (eng::Object* l = o->find("label")) {
        eng::Vec3 p = l->localPosition();
        // The width shrinks by twice the shift, so a label with a centred pivot keeps its right
        // edge and gives up space only on the glyph's side. With a glyph of 56 it moves 36 and
        // loses 72. This builds on the label's current position, so it must run once per button.
        l->setLocalPosition({p.x + glyphSize * 0.5f + 8, p.y, p.z});
        if (auto* rt = l->get<eng::UiRect>())
            rt->rectSize = {rt->rectSize.x - glyphSize - 16, rt->rectSize.y};
    }
    return b;
}

eng::UiImage* titleRibbon(eng::Object* panel, ui::Style style, const std::string& title) {
    eng::UiImage* r = ui::image(panel, "title", ribbon(style), ui::kTop, {0, 54}, {480, 102});
    // The ribbon's band lies above the picture's middle because of the tails, so the words are
    // raised by 10. The negative sizes are margins taken off the stretched parent: 480 - 150
    // leaves 330 for the title.
    eng::UiText* t = ui::text(r->object(), "text", title, 50, ui::color::white, ui::kStretch,
                              {0, 10}, {-150, -40});
    ui::styleLabel(t);
    return r;
}

// Both out pointers are written without a check, so neither may be null. The texts start empty and
// the caller fills them through these pointers.
eng::Object* scoreWell(eng::Object* parent, Vec2 pos, eng::UiText** best, eng::UiText** score) {
    eng::UiImage* well = ui::image(parent, "scores", scorePlate(), ui::kCenter, pos, {440, 112});
    // Slicing lets the square plate fill 440 by 112 without bending its corners. The sand tint is
    // set on this image, so the cached sprite stays as it is for other users.
    well->type = eng::UiImage::Type::Sliced;
    well->border = eng::SliceBorder(kScorePlateBorder);
    well->color = ui::color::sand;
    eng::Object* w = well->object();
    *best = ui::text(w, "maxScore", "", 30, kLabelBlue, ui::kCenter, {0, 24}, {400, 44});
    *score = ui::text(w, "nowScore", "", 30, kScoreBlue, ui::kCenter, {0, -22}, {400, 44});
    for (eng::UiText* t : {*best, *score}) {
        // Long numbers shrink from 30 down to 16 to stay within their 400 by 44 row.
        t->bestFit = true;
        t->maxSize = 30;
        t->minSize = 16;
    }
    return w;
}

}  // namespace mf::screens_art
