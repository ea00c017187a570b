/*
 * Paints the pictures of the game's screens in code and builds the UI objects that show them. The
 * picture functions go through cached(), which registers a paint function with the shared art
 * cache under a name and returns the sprite, so the name has to carry every parameter that changes
 * the pixels. The builders make an object from a Place, add an image, text or button to it, and
 * hand back the component or object for further changes. Painting uses sprite pixels with y down,
 * while a Place uses canvas units with y up.
 */
#include "scenes/art/screens_art.h"

#include <cmath>
#include <vector>

#include "engine/canvas.h"
#include "engine/painter.h"
#include "engine/path.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"

namespace mf::screens_art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Rect;
using eng::Vec2;

constexpr float kPi = 3.14159265f;
constexpr float kDensity = 2;  // sprite pixels per canvas unit for small pictures

// Darkens for k below 1 and leaves alpha alone: a channel of 0.5 at k = 0.72 becomes 0.36.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel the fraction k of the way to white: 0.5 at k = 0.22 becomes 0.61. With k from
// 0 to 1, a channel that starts within range stays there.
Color tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// The word becomes part of cache names, so two tones must not share one: the second would get the
// picture painted for the first.
const char* toneName(Tone t) {
    switch (t) {
        case Tone::green: return "green";
        case Tone::orange: return "orange";
        case Tone::blue: return "blue";
        case Tone::red: return "red";
        case Tone::gray: return "gray";
        case Tone::purple: return "purple";
    }
    return "green";
}

// Paints once per name and keeps it in the shared cache.
eng::SpritePtr cached(const std::string& name, int w, int h,
                      const std::function<void(Painter&)>& fn, float density = kDensity) {
    // define() drops the sprite already cached under a name, so it runs only for a new one. From
    // then on the first call's size, density and fn hold, and later calls with the same name have
    // theirs ignored.
    if (!art::defined(name))
        art::define(name, [name, w, h, fn, density] { return art::paint(name, w, h, fn, density); });
    // Asked for on every call, because the cache may have dropped a sprite nobody else held. It
    // then runs the registered lambda again, perhaps long after this call, which is why that
    // lambda captures by value.
    return art::get(name);
}

// A glossy raised shape: drop shadow, darker lip below, gradient body, top highlight.
void glossy(Painter& p, const Path& body, const Rect& box, Color base, float lip) {
    // Painted back to front: shadow, lip, body. The lip is the body moved down by lip pixels, so
    // the picture needs room below: the button's body ends at 210 and its lip at 222 of 240.
    p.drawShadow(body.transformed(eng::Affine2D::translation({0, lip})), Color{0, 0, 0, 0.28f},
                 {0, lip * 0.6f}, lip * 1.6f);
    p.fillPath(body.transformed(eng::Affine2D::translation({0, lip})), shade(base, 0.72f));
    // Both gradient points have x = 0, so the colour changes with height only. box has to be the
    // bounds of body, or the light and dark ends miss its edges.
    p.fillPath(body, Paint::linear({0, box.y}, {0, box.bottom()}, tint(base, 0.22f),
                                   shade(base, 0.93f)));
}

void highlight(Painter& p, const Rect& box, float radius) {
    // A strip in the upper part of the box, from 7% to 49% of its height and 8% in from each side.
    Rect h{box.x + box.w * 0.08f, box.y + box.h * 0.07f, box.w * 0.84f, box.h * 0.42f};
    // The radius is capped at half the strip's height. For the button's 196-pixel box the strip is
    // 82.32 high, so the requested 80 becomes 41.16 and the ends are round.
    p.fillRoundedRect(h, std::min(radius, h.h * 0.5f),
                      Paint::linear({0, h.y}, {0, h.bottom()}, Color{1, 1, 1, 0.45f},
                                    Color{1, 1, 1, 0.04f}));
}

void starPath(Path& path, Vec2 c, float outer, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is straight up with y down, so the first tip points
        // upwards. Five points make ten vertices 36 degrees apart, even ones at the outer radius
        // and odd ones at the inner.
        float a = -kPi / 2 + float(i) * kPi / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    path.addPolygon(pts);
}

// Every measure is a fraction of r, so the coin keeps its look at radius 48 in coin() and at 30 in
// the orange badge.
void paintCoin(Painter& p, Vec2 c, float r) {
    Path disc;
    disc.addCircle(c, r);
    p.drawShadow(disc, Color{0, 0, 0, 0.25f}, {0, r * 0.08f}, r * 0.2f);
    p.fillCircle(c, r, Paint::linear({0, c.y - r}, {0, c.y + r}, Color::bytes(255, 214, 64),
                                     Color::bytes(226, 140, 20)));
    // Dark above and light below, the reverse of the rim, which makes the inner disc look sunk.
    // The gradient spans the full coin, so this disc shows only its middle, from 11% to 89%.
    p.fillCircle(c, r * 0.78f, Paint::linear({0, c.y - r}, {0, c.y + r},
                                             Color::bytes(255, 190, 40), Color::bytes(255, 228, 110)));
    Path s;
    starPath(s, c, r * 0.5f, r * 0.22f);
    p.fillPath(s, Color::bytes(255, 246, 190));
    p.strokeCircle(c, r * 0.78f, r * 0.06f, Color::bytes(214, 128, 16, 200));
}

TextLook labelLook(float size) {
    TextLook l;
    l.size = size;
    l.color = Color{1, 1, 1, 1};
    l.outline = 2.5f;
    l.outlineColor = Color{0, 0, 0, 0.28f};
    return l;
}

// sizePx counts sprite pixels, unlike TextLook's canvas units: 50 in a picture of density 2 reads
// as 25 units at the sprite's natural size.
eng::TextStyle paintedText(float sizePx, Color fill, float outline, Color outlineColor) {
    eng::TextStyle st;
    st.sizePx = sizePx;
    st.fill = fill;
    st.align = eng::kAlignCenter;
    st.outlineWidth = outline;
    st.outlineColor = outlineColor;
    return st;
}

}  // namespace

Color toneColor(Tone t) {
    switch (t) {
        case Tone::green: return Color::bytes(88, 196, 84);
        case Tone::orange: return Color::bytes(255, 160, 44);
        case Tone::blue: return Color::bytes(72, 156, 234);
        case Tone::red: return Color::bytes(240, 90, 96);
        case Tone::gray: return Color::bytes(170, 164, 160);
        case Tone::purple: return Color::bytes(160, 104, 230);
    }
    return Color{1, 1, 1, 1};
}

// The language is looked up at the moment of the call and a copy is returned, so a text already
// built keeps its wording if the language changes later. Both arguments must be non-null, as
// either may be turned into a std::string.
std::string tr(const char* english, const char* chinese) {
    return miniManage::IsEnglish() ? english : chinese;
}

// --- pictures ------------------------------------------------------------------------------

eng::SpritePtr button(Tone t) {
    return cached(std::string("screens/button_") + toneName(t), 240, 240, [t](Painter& p) {
        Rect r{8, 14, 224, 196};
        Path body;
        // 98 is half the height of 196, so the left and right ends are full half circles.
        body.addRoundedRect(r, 98);
        glossy(p, body, r, toneColor(t), 12);
        highlight(p, r, 80);
        p.strokeRoundedRect(r, 98, 3, Color{1, 1, 1, 0.35f});
    });
}

eng::SpritePtr panel() {
    return cached("screens/panel", 320, 320, [](Painter& p) {
        Rect outer{16, 12, 288, 288};
        Path o;
        o.addRoundedRect(outer, 72);
        p.drawShadow(o, Color{0.2f, 0.1f, 0, 0.35f}, {0, 10}, 22);
        p.fillPath(o, Paint::linear({0, outer.y}, {0, outer.bottom()}, Color::bytes(255, 196, 92),
                                    Color::bytes(236, 128, 52)));
        // The 16-pixel inset leaves that much of the orange shape showing as a frame, 8 canvas
        // units at density 2.
        Rect inner = outer.inset(16);
        p.fillRoundedRect(inner, 58, Paint::linear({0, inner.y}, {0, inner.bottom()}, kCream,
                                                   Color::bytes(255, 236, 208)));
        p.strokeRoundedRect(inner, 58, 3, Color::bytes(214, 120, 50, 120));
    });
}

eng::SpritePtr well() {
    return cached("screens/well", 160, 160, [](Painter& p) {
        Rect r{8, 8, 144, 144};
        p.fillRoundedRect(r, 44, Color::bytes(246, 222, 190));
        // Begins 6 pixels lower but ends at the same bottom, so the darker fill stays visible
        // along the top edge like an inner shadow.
        p.fillRoundedRect({r.x, r.y + 6, r.w, r.h - 6}, 44, Color::bytes(252, 236, 214));
        p.strokeRoundedRect(r, 44, 3, Color::bytes(224, 184, 140, 160));
    });
}

eng::SpritePtr ribbon(Tone t) {
    return cached(std::string("screens/ribbon_") + toneName(t), 1120, 260, [t](Painter& p) {
        Color base = toneColor(t);
        // Folded tails behind the band.
        for (int side : {-1, 1}) {
            float x0 = side < 0 ? 20.0f : 1100.0f;
            // The tails end at 200 and 920, under the band that spans 120 to 1000. Painting the
            // band afterwards hides those straight ends.
            float x1 = side < 0 ? 200.0f : 920.0f;
            // The middle point moves 60 pixels towards the band and cuts the notch: 20 + 60 = 80
            // on the left, 1100 - 60 = 1040 on the right.
            std::vector<Vec2> tail{{x1, 70}, {x0, 70}, {x0 + side * -60.0f, 135}, {x0, 200},
                                   {x1, 200}};
            p.fillPolygon(tail, shade(base, 0.7f));
        }
        Rect band{120, 30, 880, 170};
        Path b;
        b.addRoundedRect(band, 40);
        glossy(p, b, band, base, 14);
        highlight(p, band, 30);
        p.strokeRoundedRect(band, 40, 4, Color{1, 1, 1, 0.4f});
    });
}

eng::SpritePtr roundButton(Tone t) {
    return cached(std::string("screens/round_") + toneName(t), 200, 200, [t](Painter& p) {
        Path c;
        c.addCircle({100, 92}, 84);
        // The box is the circle's bounds, 100 - 84 = 16 and 92 - 84 = 8, with sides of 2 * 84 =
        // 168.
        glossy(p, c, {16, 8, 168, 168}, toneColor(t), 10);
        p.fillEllipse({100, 54}, {58, 30}, Paint::linear({0, 24}, {0, 84}, Color{1, 1, 1, 0.5f},
                                                         Color{1, 1, 1, 0.03f}));
        p.strokeCircle({100, 92}, 84, 4, Color{1, 1, 1, 0.55f});
    });
}

// Branches that only fill shape get their shadow and white fill from the two shared lines at the
// end; branches that return have painted everything themselves. A name with no branch arrives
// there with an empty shape, and the result is cached under that name all the same.
eng::SpritePtr icon(const std::string& name) {
    return cached("screens/icon_" + name, 128, 128, [name](Painter& p) {
        const Color w{1, 1, 1, 1};
        Path shape;
        if (name == "pause") {
            shape.addRoundedRect({34, 26, 22, 76}, 9).addRoundedRect({72, 26, 22, 76}, 9);
        } else if (name == "close") {
            // The two directions give the two strokes of the cross: (34, 34) to (94, 94), and (34,
            // 94) to (94, 34).
            for (Vec2 d : {Vec2{1, 1}, Vec2{1, -1}}) {
                Vec2 a{64 - 30 * d.x, 64 - 30 * d.y}, b{64 + 30 * d.x, 64 + 30 * d.y};
                p.strokeLine({a.x, a.y + 4}, {b.x, b.y + 4}, 20, Color{0, 0, 0, 0.18f});
                p.strokeLine(a, b, 20, w);
            }
            return;
        } else if (name == "video") {
            shape.addRoundedRect({14, 34, 72, 60}, 14);
            shape.addPolygon({{90, 52}, {116, 38}, {116, 90}, {90, 76}});
            Path hole;
            hole.addPolygon({{40, 50}, {64, 64}, {40, 78}});
            p.drawShadow(shape, Color{0, 0, 0, 0.2f}, {0, 4}, 4);
            p.fillPath(shape, w);
            // The triangle is painted over the white body, not cut out of it, so it stays purple
            // on a button of whatever tone.
            p.fillPath(hole, Color::bytes(120, 80, 200));
            return;
        } else if (name == "home") {
            shape.addPolygon({{64, 18}, {114, 62}, {100, 62}, {100, 108}, {28, 108}, {28, 62},
                              {14, 62}});
            // The door lies inside the house outline, so the even-odd rule leaves it unpainted and
            // the button shows through. The shadow uses the same rule, or it would darken the
            // doorway.
            shape.addRoundedRect({52, 72, 24, 36}, 6);
            p.drawShadow(shape, Color{0, 0, 0, 0.2f}, {0, 4}, 4, eng::FillRule::EvenOdd);
            p.fillPath(shape, w, eng::FillRule::EvenOdd);
            return;
        } else if (name == "replay") {
            Path arc;
            arc.arc({64, 66}, 34, -kPi * 0.35f, kPi * 1.35f);
            p.strokePath(arc.transformed(eng::Affine2D::translation({0, 4})), 16,
                         Color{0, 0, 0, 0.18f});
            p.strokePath(arc, 16, w);
            // The same angle the arc begins at, so the arrow head sits on that end: -63 degrees on
            // radius 34 gives a tip near (79.4, 35.7). Change both together.
            float a = -kPi * 0.35f;
            Vec2 tip{64 + 34 * std::cos(a), 66 + 34 * std::sin(a)};
            p.fillPolygon({{tip.x - 22, tip.y - 14}, {tip.x + 20, tip.y - 8}, {tip.x - 2, tip.y + 26}},
                          w);
            return;
        } else if (name == "next") {
            shape.addPolygon({{22, 50}, {70, 50}, {70, 26}, {110, 64}, {70, 102}, {70, 78}, {22, 78}});
        } else if (name == "share") {
            const Vec2 a{36, 64}, b{92, 32}, c{92, 96};
            p.strokeLine(a, b, 10, w);
            p.strokeLine(a, c, 10, w);
            // Only the discs go into shape. The links are already painted, so the shared fill at
            // the end covers the places where they meet.
            for (Vec2 q : {a, b, c}) shape.addCircle(q, 17);
        } else if (name == "store") {
            shape.addRoundedRect({24, 46, 80, 66}, 12);
            Path handle;
            handle.arc({64, 48}, 22, kPi, 2 * kPi);
            // Painted before the bag, whose top is at 46, so the handle's ends at 48 disappear
            // behind it.
            p.strokePath(handle, 9, w);
        } else if (name == "play") {
            shape.addPolygon({{42, 28}, {104, 64}, {42, 100}});
        } else if (name == "check") {
            // This icon is an open stroke that the shared fill cannot draw, so its shadow is the
            // same line painted first, 4 pixels lower.
            p.strokePolyline({{28, 66}, {54, 92}, {102, 38}}, 18, Color{0, 0, 0, 0.18f});
            p.strokePolyline({{28, 62}, {54, 88}, {102, 34}}, 18, w);
            return;
        }
        p.drawShadow(shape, Color{0, 0, 0, 0.2f}, {0, 4}, 4);
        p.fillPath(shape, w);
    });
}

eng::SpritePtr coin() {
    return cached("screens/coin", 112, 112, [](Painter& p) { paintCoin(p, {56, 54}, 48); });
}

eng::SpritePtr star(bool lit) {
    return cached(lit ? "screens/star_lit" : "screens/star_dark", 160, 160, [lit](Painter& p) {
        Path s;
        starPath(s, {80, 84}, 72, 34);
        p.drawShadow(s, Color{0, 0, 0, 0.25f}, {0, 5}, 8);
        if (lit) {
            // The gradient covers the whole outer circle, 84 - 72 = 12 to 84 + 72 = 156. The lower
            // tips end near 142, so the darkest orange is not quite reached.
            p.fillPath(s, Paint::linear({0, 12}, {0, 156}, Color::bytes(255, 232, 90),
                                        Color::bytes(255, 150, 20)));
            p.strokePath(s, 6, Color::bytes(230, 120, 20));
        } else {
            p.fillPath(s, Color::bytes(214, 200, 186));
            p.strokePath(s, 6, Color::bytes(180, 164, 150));
        }
    });
}

eng::SpritePtr rays() {
    return cached(
        "screens/rays", 512, 512,
        [](Painter& p) {
            const Vec2 c{256, 256};
            for (int i = 0; i < 16; ++i) {
                // Rays start every 22.5 degrees and are 11.25 wide, so the gaps are as wide as the
                // rays.
                float a0 = float(i) * kPi / 8, a1 = a0 + kPi / 16;
                // The corners lie at 260 so that each wedge's straight outer edge, about 258.7
                // from the centre at its nearest, falls beyond 256. The colour has faded to
                // nothing there and no edge shows.
                p.fillPolygon({c, {c.x + 260 * std::cos(a0), c.y + 260 * std::sin(a0)},
                               {c.x + 260 * std::cos(a1), c.y + 260 * std::sin(a1)}},
                              Paint::radial(c, 256, Color{1, 0.95f, 0.7f, 0.55f},
                                            Color{1, 0.95f, 0.7f, 0}));
            }
            p.fillCircle(c, 150, Paint::radial(c, 150, Color{1, 1, 0.9f, 0.7f}, Color{1, 1, 0.9f, 0}));
        },
        1);
}

// --- HUD -------------------------------------------------------------------------------------

eng::SpritePtr toolColorBall() {
    return cached("screens/tool_color", 240, 240, [](Painter& p) {
        Path c;
        c.addCircle({120, 112}, 104);
        glossy(p, c, {16, 8, 208, 208}, Color::bytes(255, 250, 242), 10);
        const Color cols[] = {Color::bytes(255, 84, 84),  Color::bytes(255, 170, 40),
                              Color::bytes(255, 226, 60), Color::bytes(96, 210, 90),
                              Color::bytes(66, 160, 255), Color::bytes(170, 100, 240)};
        const Vec2 o{120, 112};
        // The bound, the six entries of cols and the 60-degree step of kPi / 3 belong together;
        // another colour means changing all three.
        for (int i = 0; i < 6; ++i) {
            std::vector<Vec2> wedge{o};
            // Thirteen points in steps of 5 degrees follow the rim. Including k = 12 puts the last
            // point at the angle where the next wedge begins, leaving no gap between colours.
            for (int k = 0; k <= 12; ++k) {
                float a = (float(i) + float(k) / 12) * kPi / 3;
                wedge.push_back({o.x + 70 * std::cos(a), o.y + 70 * std::sin(a)});
            }
            p.fillPolygon(wedge, cols[i]);
        }
        // A translucent layer over the wedges: white near the upper left focus, almost clear in
        // the middle, darker at the rim. It rounds the flat wheel into a ball while the colours
        // stay visible.
        p.fillCircle(o, 70, Paint::radialFocal(o, 70, {o.x - 24, o.y - 28},
                                               {{0, Color{1, 1, 1, 0.75f}},
                                                {0.45f, Color{1, 1, 1, 0.08f}},
                                                {1, Color{0, 0, 0, 0.2f}}}));
        p.strokeCircle(o, 70, 4, Color{1, 1, 1, 0.9f});
    });
}

eng::SpritePtr toolBomb() {
    return cached("screens/tool_bomb", 240, 240, [](Painter& p) {
        Path c;
        c.addCircle({120, 112}, 104);
        glossy(p, c, {16, 8, 208, 208}, Color::bytes(255, 250, 242), 10);
        const Vec2 o{114, 124};
        // Painted from back to front: the neck covers the lower end of the fuse, and the ball then
        // covers much of the neck, so the joints stay hidden.
        p.strokeLine({140, 76}, {162, 52}, 10, Color::bytes(140, 100, 70));
        Path star;
        starPath(star, {168, 44}, 20, 8, 6);
        p.fillPath(star, Color::bytes(255, 196, 40));
        p.fillCircle({168, 44}, 7, Color::bytes(255, 250, 200));
        p.fillRoundedRect({128, 70, 30, 26}, 6, Color::bytes(90, 90, 110));
        p.fillCircle(o, 58, Paint::radialFocal(o, 58, {o.x - 20, o.y - 22},
                                               {{0, Color::bytes(130, 130, 150)},
                                                {0.5f, Color::bytes(52, 52, 66)},
                                                {1, Color::bytes(24, 24, 32)}}));
        p.fillEllipse({o.x - 20, o.y - 26}, {16, 9}, Color{1, 1, 1, 0.55f});
    });
}

eng::SpritePtr badgeStock() {
    return cached("screens/badge_stock", 96, 96, [](Painter& p) {
        Path c;
        c.addCircle({48, 46}, 38);
        p.drawShadow(c, Color{0, 0, 0, 0.3f}, {0, 3}, 5);
        p.fillCircle({48, 46}, 40, Color{1, 1, 1, 1});
        // Radius 33 on the white disc of 40 leaves a 7-pixel white ring. The gradient runs over
        // this inner disc exactly, 46 - 33 = 13 to 46 + 33 = 79.
        p.fillCircle({48, 46}, 33, Paint::linear({0, 13}, {0, 79}, Color::bytes(255, 110, 100),
                                                 Color::bytes(220, 50, 60)));
    });
}

// The tone picks the content as well as the colour: orange gets the coin and number, every other
// tone the camera.
eng::SpritePtr badgePill(Tone t) {
    return cached(std::string("screens/badge_") + toneName(t), 240, 104, [t](Painter& p) {
        Rect r{6, 6, 228, 88};
        Path b;
        b.addRoundedRect(r, 44);
        p.drawShadow(b, Color{0, 0, 0, 0.3f}, {0, 4}, 6);
        p.fillPath(b, Color{1, 1, 1, 1});
        Rect in = r.inset(6);
        p.fillRoundedRect(in, 38, Paint::linear({0, in.y}, {0, in.bottom()},
                                                tint(toneColor(t), 0.15f), shade(toneColor(t), 0.85f)));
        if (t == Tone::orange) {
            paintCoin(p, {52, 50}, 30);
            // The number is part of the cached pixels. Showing a different amount takes another
            // picture with a name of its own.
            p.drawText("500", {148, 50},
                       paintedText(50, Color{1, 1, 1, 1}, 4, Color::bytes(170, 90, 10)));
        } else {
            // A small film camera: watch a video.
            Path cam;
            cam.addRoundedRect({66, 26, 70, 48}, 10);
            cam.addPolygon({{140, 42}, {170, 28}, {170, 72}, {140, 58}});
            p.fillPath(cam, Color{1, 1, 1, 1});
            p.fillPolygon({{92, 38}, {114, 50}, {92, 62}}, shade(toneColor(t), 0.9f));
        }
    });
}

eng::SpritePtr barTrack() {
    return cached("screens/bar_track", 160, 72, [](Painter& p) {
        Rect r{4, 4, 152, 64};
        p.fillRoundedRect(r, 32, Color::bytes(120, 70, 40, 150));
        // Both fills are translucent and this one lies on top of the first, so the groove comes
        // out darker than the 5-pixel rim around it.
        p.fillRoundedRect(r.inset(5), 27, Color::bytes(60, 30, 20, 120));
    });
}

eng::SpritePtr barFill() {
    return cached("screens/bar_fill", 840, 44, [](Painter& p) {
        Rect r{0, 0, 840, 44};
        p.fillRoundedRect(r, 22, Paint::linear({0, 0}, {840, 0}, Color::bytes(120, 220, 90),
                                               Color::bytes(255, 214, 60)));
        p.fillRoundedRect({10, 5, 820, 14}, 7, Color{1, 1, 1, 0.45f});
    });
}

eng::SpritePtr levelBadge(bool next) {
    return cached(next ? "screens/level_next" : "screens/level_now", 160, 160, [next](Painter& p) {
        Path s;
        s.addCircle({80, 78}, 64);
        p.drawShadow(s, Color{0, 0, 0, 0.3f}, {0, 5}, 8);
        p.fillCircle({80, 78}, 66, Color{1, 1, 1, 1});
        Color a = next ? Color::bytes(150, 170, 200) : Color::bytes(255, 186, 60);
        Color b = next ? Color::bytes(100, 120, 160) : Color::bytes(246, 120, 40);
        p.fillCircle({80, 78}, 56, Paint::linear({0, 22}, {0, 134}, a, b));
        p.fillEllipse({80, 50}, {38, 18}, Color{1, 1, 1, 0.35f});
    });
}

eng::SpritePtr scorePlate() {
    return cached("screens/score_plate", 160, 160, [](Painter& p) {
        Rect r{8, 8, 144, 144};
        Path b;
        b.addRoundedRect(r, 50);
        p.drawShadow(b, Color{0.3f, 0.15f, 0, 0.22f}, {0, 5}, 10);
        // An alpha of 235 makes the plate about 92% opaque, so a little of what lies behind it
        // shows through.
        p.fillPath(b, Color::bytes(255, 252, 244, 235));
        p.strokeRoundedRect(r.inset(3), 47, 4, Color::bytes(255, 190, 110, 200));
    });
}

// --- level-up --------------------------------------------------------------------------------

eng::SpritePtr levelUpPlate(bool reward, bool english) {
    // Both flags change the painted title, so both go into the name; the four combinations are
    // four separate pictures.
    std::string name = std::string("screens/levelup_plate_") + (reward ? "reward_" : "levelup_") +
                       (english ? "en" : "zh");
    return cached(name, 1120, 260, [reward, english](Painter& p) {
        // Asking for the ribbon here re-enters the cache while it is painting the plate. That
        // works because adding an entry to a std::map leaves references to the others valid, and
        // band keeps the ribbon alive until it has been copied.
        eng::SpritePtr band = ribbon(reward ? Tone::purple : Tone::orange);
        // The plate and the ribbon are both 1120 x 260, so the ribbon goes in at the origin
        // without scaling. Resizing one means resizing the other.
        p.drawImage(band->image, Vec2{0, 0});
        const char* title = reward ? (english ? "LEVEL REWARD" : "升级奖励")
                                   : (english ? "LEVEL UP!" : "升级啦!");
        p.drawText(title, {560, 112},
                   paintedText(english ? 92 : 100, Color{1, 1, 1, 1}, 7,
                               reward ? Color::bytes(96, 50, 150) : Color::bytes(176, 90, 20)));
    });
}

eng::SpritePtr levelUpPanel() {
    // Being constexpr, d can be read inside the lambda without a capture; a plain float would have
    // to join w and h there.
    constexpr float d = 1.5f;
    const int w = int(kLevelUpPanelSize.x * d), h = int(kLevelUpPanelSize.y * d);
    return cached(
        "screens/levelup_panel", w, h,
        [w, h](Painter& p) {
            const float fw = float(w), fh = float(h);
            // The window's centre is given in canvas units from the panel's middle with y up,
            // hence the scaling by d and the minus sign: a y of 40 lands 60 pixels above the
            // middle.
            const Vec2 c{fw / 2 + kLevelUpWindowCenter.x * d, fh / 2 - kLevelUpWindowCenter.y * d};
            const float hole = kLevelUpWindowRadius * d;
            Rect outer{24, 18, fw - 48, fh - 48};
            Path o;
            o.addRoundedRect(outer, 90);
            // With the even-odd rule this circle inside the rectangle becomes a real hole, through
            // which whatever lies behind the panel can be seen.
            o.addCircle(c, hole);
            p.drawShadow(o, Color{0.2f, 0.1f, 0, 0.35f}, {0, 12}, 26, eng::FillRule::EvenOdd);
            p.fillPath(o,
                       Paint::linear({0, outer.y}, {0, outer.bottom()}, Color::bytes(255, 196, 92),
                                     Color::bytes(236, 128, 52)),
                       eng::FillRule::EvenOdd);
            Rect inner = outer.inset(20);
            Path in;
            in.addRoundedRect(inner, 72);
            // The cream layer's hole is 22 pixels wider in radius. The gold stroke, 22 wide and
            // centred on hole + 11, fills exactly the ring left between the two holes.
            in.addCircle(c, hole + 22);
            p.fillPath(in,
                       Paint::linear({0, inner.y}, {0, inner.bottom()}, kCream,
                                     Color::bytes(255, 236, 208)),
                       eng::FillRule::EvenOdd);
            // A gold frame around the window.
            p.strokeCircle(c, hole + 11, 22, Paint::linear({0, c.y - hole}, {0, c.y + hole},
                                                           Color::bytes(255, 226, 110),
                                                           Color::bytes(230, 150, 40)));
            // Runs from hole - 0.5 to hole + 2.5, so it straddles the cut edge and gives the
            // window a crisp dark rim.
            p.strokeCircle(c, hole + 1, 3, Color::bytes(200, 120, 30));
        },
        d);
}

eng::SpritePtr levelUpBadge() {
    return cached(
        "screens/levelup_badge", 450, 450,
        [](Painter& p) {
            const Vec2 c{225, 225};
            Path burst;
            // The notches at 168 stay outside the white disc of 158, so at least 10 pixels of gold
            // surround it all the way round.
            starPath(burst, c, 210, 168, 14);
            p.drawShadow(burst, Color{0, 0, 0, 0.2f}, {0, 6}, 10);
            p.fillPath(burst, Paint::linear({0, 15}, {0, 435}, Color::bytes(255, 210, 80),
                                            Color::bytes(250, 140, 40)));
            p.fillCircle(c, 158, Color{1, 1, 1, 1});
            p.fillCircle(c, 146, Paint::radialFocal(c, 146, {c.x - 40, c.y - 50},
                                                    {{0, Color::bytes(120, 200, 255)},
                                                     {1, Color::bytes(52, 116, 220)}}));
            p.fillEllipse({c.x, c.y - 88}, {92, 36}, Color{1, 1, 1, 0.3f});
        },
        1.5f);
}

eng::SpritePtr rewardBackdrop() {
    return cached(
        "screens/reward_backdrop", 256, 256,
        [](Painter& p) {
            const Vec2 c{128, 128};
            // The last colour stop falls on the circle's edge, and the corners of the square
            // picture stay unpainted.
            p.fillCircle(c, 128, Paint::radial(c, 128, {{0, Color::bytes(255, 255, 240)},
                                                        {0.7f, Color::bytes(255, 236, 170)},
                                                        {1, Color::bytes(255, 200, 110)}}));
        },
        1);
}

eng::SpritePtr whitePixel() {
    return cached("screens/white", 4, 4, [](Painter& p) { p.clear(Color{1, 1, 1, 1}); }, 1);
}

// --- UI building -----------------------------------------------------------------------------

eng::GameObject* node(const std::string& name, eng::GameObject* parent, const Place& p) {
    eng::GameObject* o = eng::GameObject::create(name, parent);
    auto* rt = o->add<eng::RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the object's own size and does not grow with
    // the parent.
    rt->anchorMin = rt->anchorMax = p.anchor;
    rt->pivot = p.pivot;
    rt->sizeDelta = p.size;
    o->setLocalPosition({p.pos.x, p.pos.y, 0});
    return o;
}

eng::GameObject* fill(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = eng::GameObject::create(name, parent);
    o->add<eng::RectTransform>()->stretch();
    return o;
}

eng::UiImage* image(const std::string& name, eng::GameObject* parent, const Place& p,
                    eng::SpritePtr sprite, bool raycast) {
    auto* img = node(name, parent, p)->add<eng::UiImage>();
    // The image now shares ownership of the sprite. While it does, the cache counts the sprite as
    // in use and does not drop it to stay within its budget.
    img->sprite = std::move(sprite);
    img->raycastTarget = raycast;
    return img;
}

eng::UiImage* sliced(const std::string& name, eng::GameObject* parent, const Place& p,
                     eng::SpritePtr sprite, float border) {
    // Sliced images are raycast targets from the start; a purely decorative one needs
    // raycastTarget cleared on the returned image.
    eng::UiImage* img = image(name, parent, p, std::move(sprite), true);
    img->type = eng::UiImage::Type::Sliced;
    img->border = eng::SliceBorder(border);
    return img;
}

eng::UiText* text(const std::string& name, eng::GameObject* parent, const Place& p,
                  const std::string& s, const TextLook& look) {
    auto* t = node(name, parent, p)->add<eng::UiText>();
    t->text = s;
    t->fontSize = look.size;
    t->color = look.color;
    t->alignment = look.align;
    t->horizontalOverflow = eng::UiText::HorizontalOverflow::Overflow;
    // Keeps a label from taking the touch meant for the button image beneath it.
    t->raycastTarget = false;
    // A width of zero or less leaves the component's own outline settings untouched.
    if (look.outline > 0) {
        t->outline = true;
        t->outlineWidth = look.outline;
        t->outlineColor = look.outlineColor;
    }
    if (look.shadow) {
        t->shadow = true;
        t->shadowColor = Color{0, 0, 0, 0.25f};
        // Negative y is downwards here, the opposite of the shadow offsets used when painting
        // sprites.
        t->shadowOffset = {0, -3};
    }
    return t;
}

eng::UiImage* dimmer(eng::GameObject* canvasRoot) {
    auto* img = fill("dim", canvasRoot)->add<eng::UiImage>();
    img->color = kDim;
    // Lets the dimmer catch touches that would otherwise reach the screen it covers.
    img->raycastTarget = true;
    return img;
}

eng::Button* labelButton(const std::string& name, eng::GameObject* parent, const Place& p,
                         Tone tone, const std::string& label, const std::string& iconName,
                         const std::string& handler, std::function<void()> onClick) {
    Place at = p;
    at.size.y = 120;  // the sprite's natural height; scale the object for smaller buttons
    eng::UiImage* bg = image(name, parent, at, button(tone), true);
    bg->type = eng::UiImage::Type::Sliced;
    bg->border = eng::SliceBorder(110, 120, 110, 120);
    eng::GameObject* o = bg->gameObject();
    // The scale shrinks the width too: a Place of 300 x 60 is laid out as 300 x 120 and scaled by
    // 0.5, so it shows as 150 x 60. Give the width as it would be on a button 120 high.
    o->setLocalScale({p.size.y / 120, p.size.y / 120, 1});
    auto* b = o->add<eng::Button>();
    b->handler = handler;
    b->onClick = std::move(onClick);
    const float w = at.size.x;
    float textX = 0;
    if (!iconName.empty()) {
        // Raised by 4 to centre it on the button's face: that runs from pixel 14 to 210, so its
        // middle, 112, is 8 pixels or 4 units above the middle of the sprite.
        image("icon", o, {{0, 0.5f}, {64, 4}, {64, 64}}, icon(iconName));
        textX = 26;
    }
    // With an icon the label moves 26 to the right to make room; without one textX is 0 and it
    // stays centred.
    text("label", o, {{0.5f, 0.5f}, {textX, 6}, {w - 40, 80}}, label, labelLook(42));
    return b;
}

eng::Button* iconButton(const std::string& name, eng::GameObject* parent, const Place& p,
                        Tone tone, const std::string& iconName, const std::string& handler,
                        std::function<void()> onClick) {
    eng::UiImage* bg = image(name, parent, p, roundButton(tone), true);
    eng::GameObject* o = bg->gameObject();
    auto* b = o->add<eng::Button>();
    b->handler = handler;
    b->onClick = std::move(onClick);
    // The disc's centre is at 92 of 200 pixels, 8 above the middle, which gives the factor 0.04. A
    // button of 100 raises its icon by 4 and makes it 56 wide.
    image("icon", o, {{0.5f, 0.5f}, {0, p.size.y * 0.04f}, p.size * 0.56f}, icon(iconName));
    return b;
}

eng::GameObject* canvasRoot(const std::string& name, int sortingOrder) {
    // Made without a parent, so it can serve as the root that dimmer and the other builders attach
    // a screen's parts to.
    eng::GameObject* o = eng::GameObject::create(name);
    o->add<eng::Canvas>()->sortingOrder = sortingOrder;
    o->add<eng::RectTransform>()->stretch();
    return o;
}

}  // namespace mf::screens_art
