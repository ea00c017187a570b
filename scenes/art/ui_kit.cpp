/*
 * Paints the kit's pictures in code and builds UI elements that show them. During static
 * initialisation KitArt registers a paint function under each sprite name; the widget builders
 * later ask art::get for the same names. Elements are built in layers: node creates an object and
 * place sets its rect, image and text add a component to it, sliced adds a border to an image, and
 * the panels and buttons stand on those. The slice borders and the lift of button content come
 * from the same constants the painters use, so a change to a picture's geometry has to keep both
 * in step. Once built, a fitted column keeps itself inside the canvas through fitBox, which runs
 * at start and again before drawing.
 */
#include "scenes/art/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/painter.h"
#include "engine/path.h"
#include "engine/ui_appear.h"
#include "scenes/art/art.h"

namespace mf::ui {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Rect;
using eng::Vec2;

namespace {

constexpr float kDensity = 2;  // UI pictures: pixels per canvas unit

// Scales the colour channels and keeps alpha. Nothing is clamped, so k is meant to lie between 0
// and 1, where smaller is darker.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Moves each channel the fraction k of its way to white and keeps alpha: 0.5 with k = 0.28 gives
// 0.5 + 0.5 * 0.28 = 0.64. A k of 0 returns the colour as it was, 1 gives white.
Color tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// These words end up inside sprite names, both when a picture is registered and when a widget
// looks it up. The return after the switch is reached only by a value outside the enum.
const char* styleName(Style s) {
    switch (s) {
        case Style::Orange:
            return "orange";
        case Style::Green:
            return "green";
        case Style::Blue:
            return "blue";
        case Style::Red:
            return "red";
        case Style::Purple:
            return "purple";
        case Style::Cream:
            return "cream";
    }
    return "orange";
}

// The styles KitArt registers pictures for. A new Style needs an entry here as well as a case in
// styleName and in styleColor; without the entry no button or round picture is defined under its
// name.
constexpr Style kStyles[] = {Style::Orange, Style::Green,  Style::Blue,
                             Style::Red,    Style::Purple, Style::Cream};

// --- buttons ------------------------------------------------------------------------
// A face on a darker base that shows below it, a gloss on the upper half and a shadow:
// the chunky, pressable look of casual games.
constexpr int kButtonW = 176, kButtonH = 144, kButtonMargin = 10, kButtonDepth = 10;
// In sprite pixels, like the sizes above. sliceBorder adds this radius to the margin so that the
// whole corner stays inside the unstretched border.
constexpr float kButtonRadius = 36;

// Paints from back to front: shadow, base, face, gloss, rim. facePath and face must describe the
// same shape, because the base and the gloss are derived from the rectangle while the fill and the
// rim use the path. With round set they become ellipses and radius is not used.
void paintRaised(Painter& p, const Path& facePath, const Rect& face, float radius, Color c,
                 bool round) {
    // The base is the face moved down by kButtonDepth at the same size, so a strip of that height
    // stays visible under it. The shadow is cast from the base, the lowest part, and not from the
    // face.
    Rect base{face.x, face.y + kButtonDepth, face.w, face.h};
    Path basePath;
    if (round)
        basePath.addEllipse(base.center(), {base.w / 2, base.h / 2});
    else
        basePath.addRoundedRect(base, radius);
    p.drawShadow(basePath, Color{0.2f, 0.1f, 0, 0.30f}, {0, 4}, 10);
    p.fillPath(basePath, shade(c, 0.70f));
    p.fillPath(facePath, Paint::linear({0, face.y}, {0, face.bottom()}, tint(c, 0.28f), c));
    // Gloss: a soft white band across the top of the face.
    Rect gloss{face.x + face.w * 0.08f, face.y + 5, face.w * 0.84f, face.h * 0.42f};
    // The corner radius is capped at half the gloss height. On the 156 × 114 button face the gloss
    // is 47.88 high, so the cap of 23.94 wins over 36 * 0.8 = 28.8 and the band gets fully rounded
    // ends.
    Path glossPath;
    if (round)
        glossPath.addEllipse(gloss.center(), {gloss.w / 2, gloss.h / 2});
    else
        glossPath.addRoundedRect(gloss, std::min(radius * 0.8f, gloss.h / 2));
    p.fillPath(glossPath, Paint::linear({0, gloss.y}, {0, gloss.bottom()}, Color{1, 1, 1, 0.55f},
                                        Color{1, 1, 1, 0.05f}));
    // The rim goes on last, so neither the face gradient nor the gloss covers it.
    p.strokePath(facePath, 3, shade(c, 0.78f).withAlpha(0.6f));
}

eng::SpritePtr paintButton(Style s) {
    return art::paint(
        buttonSpriteName(s), kButtonW, kButtonH,
        [s](Painter& p) {
            float m = kButtonMargin;
            // The face gives up kButtonDepth at the bottom as well as the margins. It spans y from
            // 10 to 124, the base reaches 134, and the last 10 pixels of the 144 are left for the
            // shadow.
            Rect face{m, m, kButtonW - 2 * m, kButtonH - 2 * m - kButtonDepth};
            Path path;
            path.addRoundedRect(face, kButtonRadius);
            paintRaised(p, path, face, kButtonRadius, styleColor(s), false);
        },
        kDensity);
}

// Width and height of the round picture in sprite pixels. iconButton divides by it to turn a
// distance in this picture into a share of the button's diameter.
constexpr int kRoundSize = 152;

eng::SpritePtr paintRound(Style s) {
    return art::paint(
        roundSpriteName(s), kRoundSize, kRoundSize,
        [s](Painter& p) {
            float m = kButtonMargin;
            // The depth comes off the diameter so that face and base both fit: 152 - 20 - 10 =
            // 122. The face then reaches y = 132 and the base 142.
            float d = kRoundSize - 2 * m - kButtonDepth;
            // The width has no base strip to make room for, so half the depth is added on the left
            // to centre the disc: it spans 15 to 137 around the middle at 76.
            Rect face{m + kButtonDepth / 2.0f, m, d, d};
            Path path;
            path.addEllipse(face.center(), {d / 2, d / 2});
            paintRaised(p, path, face, d / 2, styleColor(s), true);
        },
        kDensity);
}

// --- panels and bars ------------------------------------------------------------------
constexpr int kPanelSize = 200, kPanelMargin = 24;
constexpr float kPanelRadius = 52;

eng::SpritePtr paintPanel() {
    return art::paint(
        "ui/panel", kPanelSize, kPanelSize,
        [](Painter& p) {
            float m = kPanelMargin;
            // The panel sits 4 pixels above the middle, from y = 20 to 172, which leaves 28 pixels
            // below it for a shadow that falls downwards and 20 above.
            Rect r{m, m - 4, kPanelSize - 2 * m, kPanelSize - 2 * m};
            Path path;
            path.addRoundedRect(r, kPanelRadius);
            p.drawShadow(path, Color{0.35f, 0.18f, 0.05f, 0.35f}, {0, 8}, 18);
            p.fillPath(path, Paint::linear({0, r.y}, {0, r.bottom()}, Color::bytes(255, 253, 246),
                                           color::cream));
            Rect inner = r.inset(10);
            // The radius shrinks by the same 10 pixels as the inset, so the inner line stays
            // parallel to the panel's edge around the corners.
            p.strokeRoundedRect(inner, kPanelRadius - 10, 4, color::sand);
        },
        kDensity);
}

eng::SpritePtr paintPill() {
    return art::paint(
        "ui/pill", 120, 80,
        [](Painter& p) {
            Rect r{4, 4, 112, 72};
            // A radius of half the 72-pixel height turns both ends into half circles.
            p.fillRoundedRect(r, 36, Color{0.33f, 0.18f, 0.08f, 0.55f});
            // The inset is half the line width and the radius drops by the same 1.5, so the line
            // lies within the fill and follows its edge.
            p.strokeRoundedRect(r.inset(1.5f), 34.5f, 3, Color{1, 1, 1, 0.35f});
        },
        kDensity);
}

eng::SpritePtr paintTrack() {
    return art::paint(
        "ui/track", 120, 56,
        [](Painter& p) {
            Rect r{2, 2, 116, 52};
            p.fillRoundedRect(r, 26, Color{0.40f, 0.22f, 0.10f, 0.35f});
            p.fillRoundedRect({6, 6, 108, 20}, 10, Color{0, 0, 0, 0.12f});  // inner shade on top
            p.strokeRoundedRect(r.inset(1), 25, 2, Color{1, 1, 1, 0.5f});
        },
        kDensity);
}

// --- icons ------------------------------------------------------------------------------
constexpr int kIcon = 96;

// White glyphs with a soft shadow, so they read on every button colour.
void glyph(Painter& p, const Path& path, Color fill = color::white) {
    // The shadow is drawn first and from the same path, so the glyph covers all but its offset,
    // blurred edge.
    p.drawShadow(path, Color{0.2f, 0.1f, 0, 0.35f}, {0, 3}, 4);
    p.fillPath(path, fill);
}

// Builds the outline from 32 points, four for each of the 8 teeth, 11.25 degrees apart. In each
// group the first two lie on radius 38 and the next two on 29, giving a tooth top, a slope, a
// valley and a slope up to the next tooth. Point 0 is at (86, 48).
Path gearPath() {
    Path path;
    Vec2 c{48, 48};
    const int teeth = 8;
    std::vector<Vec2> pts;
    for (int i = 0; i < teeth * 4; ++i) {
        float a = (float(i) / (teeth * 4)) * 2 * eng::kPi;
        float r = (i % 4 == 0 || i % 4 == 1) ? 38.0f : 29.0f;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    path.addPolygon(pts);
    // The hole, wound the other way so non-zero filling leaves it open.
    Path hole;
    hole.addCircle(c, 12);
    // The matrix maps x to 96 - x. That reverses the direction of the circle, while its centre at
    // x = 48 stays in place.
    path.addPath(hole.transformed({-1, 0, 0, 1, 96, 0}));
    return path;
}

// Paints the icon by comparing the name without its "ui/icon/" prefix. A name that matches no
// branch draws nothing, so a new icon needs a branch here and an entry in KitArt's list.
eng::SpritePtr paintIcon(const std::string& name) {
    return art::paint(
        "ui/icon/" + name, kIcon, kIcon,
        [name](Painter& p) {
            if (name == "gear") {
                glyph(p, gearPath());
            } else if (name == "sound") {
                Path s;
                s.addPolygon({{16, 38}, {32, 38}, {52, 20}, {52, 76}, {32, 58}, {16, 58}});
                glyph(p, s);
                // Angle 0 points right, so -0.9 to 0.9 radians opens each wave about 52 degrees up
                // and down from the speaker's axis.
                p.strokePath(Path().arc({54, 48}, 16, -0.9f, 0.9f), 6, color::white);
                p.strokePath(Path().arc({54, 48}, 28, -0.9f, 0.9f), 6, color::white);
            } else if (name == "sound_off") {
                Path s;
                s.addPolygon({{16, 38}, {32, 38}, {52, 20}, {52, 76}, {32, 58}, {16, 58}});
                glyph(p, s);
                // A cross where the waves were: the speaker is silent.
                p.strokePath(Path().moveTo({60, 36}).lineTo({82, 60}), 7, color::white);
                p.strokePath(Path().moveTo({82, 36}).lineTo({60, 60}), 7, color::white);
            } else if (name == "vibrate") {
                Path phone;
                phone.addRoundedRect({34, 16, 28, 64}, 7);
                glyph(p, phone);
                p.fillRoundedRect({39, 24, 18, 44}, 3, color::blue);
                // One zigzag serves both sides: sx mirrors it about x = 48. On the left it runs
                // between 26 and 20, on the right between 70 and 76, clear of the phone body from
                // 34 to 62.
                for (float sx : {-1.0f, 1.0f}) {
                    float x0 = 48 + sx * 22;
                    p.strokePolyline(
                        {{x0, 30}, {x0 + sx * 6, 38}, {x0, 46}, {x0 + sx * 6, 54}, {x0, 62}}, 5,
                        color::white);
                }
            } else if (name == "store") {
                Path bag;
                bag.addRoundedRect({20, 36, 56, 44}, 9);
                glyph(p, bag);
                // With y growing downwards, the half turn from pi to 2 pi is the upper one: the
                // handle. Its ends at y = 38 lie just inside the bag, whose top is at 36, so no
                // gap shows.
                p.strokePath(Path().arc({48, 38}, 14, eng::kPi, 2 * eng::kPi), 6, color::white);
                p.fillCircle({38, 50}, 4, Color::bytes(255, 160, 60));
                p.fillCircle({58, 50}, 4, Color::bytes(255, 160, 60));
            } else if (name == "play") {
                Path tri;
                tri.addPolygon({{34, 22}, {76, 48}, {34, 74}});
                glyph(p, tri);
            } else if (name == "plus") {
                // Both bars go into one path, so they share one shadow and neither bar casts one
                // on the other where they cross.
                Path plus;
                plus.addRoundedRect({40, 16, 16, 64}, 8);
                plus.addRoundedRect({16, 40, 64, 16}, 8);
                glyph(p, plus);
            } else if (name == "close") {
                // The cross is an upright plus built around the origin; moving the origin to the
                // picture's middle and turning by 45 degrees makes it an X. The save and restore
                // keep the transform from reaching later drawing.
                p.save();
                p.translate({48, 48});
                p.rotate(eng::kPi / 4);
                Path x;
                x.addRoundedRect({-8, -30, 16, 60}, 8);
                x.addRoundedRect({-30, -8, 60, 16}, 8);
                glyph(p, x);
                p.restore();
            } else if (name == "star") {
                std::vector<Vec2> pts;
                for (int i = 0; i < 10; ++i) {
                    // Starts at the top, since y grows downwards, and steps 36 degrees. Even
                    // points lie on the outer radius and odd ones on the inner, so ten points give
                    // five tips; the first is at (48, 10).
                    float a = -eng::kPi / 2 + float(i) * eng::kPi / 5;
                    float r = i % 2 ? 18.0f : 40.0f;
                    pts.push_back({48 + r * std::cos(a), 50 + r * std::sin(a)});
                }
                Path star;
                star.addPolygon(pts);
                p.drawShadow(star, Color{0.4f, 0.2f, 0, 0.4f}, {0, 3}, 4);
                p.fillPath(star, Paint::linear({0, 10}, {0, 90}, Color::bytes(255, 236, 120),
                                               Color::bytes(255, 176, 20)));
                p.strokePath(star, 3, Color::bytes(214, 120, 10));
            } else if (name == "dragon") {
                // A dragon ball: an amber sphere with red stars.
                Path ball;
                ball.addCircle({48, 48}, 38);
                p.drawShadow(ball, Color{0.3f, 0.1f, 0, 0.4f}, {0, 3}, 5);
                // The gradient's focus lies up and to the left of the centre, which puts the
                // brightest spot there and makes the flat circle look like a ball. The white
                // ellipse painted last strengthens the same light.
                p.fillCircle({48, 48}, 38,
                             Paint::radialFocal({48, 48}, 40, {36, 34},
                                                {{0, Color::bytes(255, 240, 170)},
                                                 {0.6f, Color::bytes(255, 160, 30)},
                                                 {1, Color::bytes(220, 100, 10)}}));
                for (Vec2 c : {Vec2{38, 44}, Vec2{58, 44}, Vec2{48, 60}}) {
                    std::vector<Vec2> pts;
                    for (int i = 0; i < 10; ++i) {
                        float a = -eng::kPi / 2 + float(i) * eng::kPi / 5;
                        float r = i % 2 ? 3.5f : 8.0f;
                        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
                    }
                    p.fillPolygon(pts, Color::bytes(230, 40, 30));
                }
                p.fillEllipse({36, 30}, {10, 6}, Color{1, 1, 1, 0.6f});
            }
        },
        kDensity);
}

eng::SpritePtr paintCoin() {
    return art::paint(
        "ui/coin", 96, 96,
        [](Painter& p) {
            Vec2 c{48, 48};
            Path disc;
            disc.addCircle(c, 42);
            p.drawShadow(disc, Color{0.4f, 0.2f, 0, 0.35f}, {0, 3}, 5);
            // A darker disc lies under a face that is 2 pixels smaller in radius and 2 pixels
            // higher. At the top both edges meet at y = 6; at the bottom the disc reaches 90 and
            // the face 86, so a 4-pixel edge shows there and gives the coin thickness.
            p.fillCircle(c, 42, Color::bytes(214, 130, 10));
            p.fillCircle({48, 46}, 40,
                         Paint::radialFocal({48, 46}, 44, {36, 32},
                                            {{0, Color::bytes(255, 246, 170)},
                                             {0.55f, Color::bytes(255, 204, 40)},
                                             {1, Color::bytes(240, 160, 20)}}));
            p.strokeCircle({48, 46}, 30, 4, Color::bytes(226, 146, 16));
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                float a = -eng::kPi / 2 + float(i) * eng::kPi / 5;
                float r = i % 2 ? 9.0f : 20.0f;
                pts.push_back({48 + r * std::cos(a), 47 + r * std::sin(a)});
            }
            p.fillPolygon(pts, Color::bytes(232, 150, 18));
            p.fillEllipse({34, 28}, {11, 6}, Color{1, 1, 1, 0.55f});
        },
        kDensity);
}

// White, so a tint gives any colour: toasts, badges, plain rounded boxes.
eng::SpritePtr paintRoundRect() {
    return art::paint(
        "ui/roundrect", 96, 96,
        [](Painter& p) {
            // Fills the picture to its edges with no margin, so an element's visible box is as
            // large as its rect. The slice border of 34 covers the corner radius of 32 with 2
            // pixels to spare.
            p.fillRoundedRect({0, 0, 96, 96}, 32, color::white);
        },
        kDensity);
}

eng::SpritePtr paintWhite() {
    return art::paint("ui/white", 4, 4, [](Painter& p) { p.clear(color::white); });
}

// Every kit picture is known from start-up; each is painted when first shown.
struct KitArt {
    KitArt() {
        for (Style s : kStyles) {
            // The style is captured by value because the function is called after the loop
            // variable is gone.
            art::define(buttonSpriteName(s), [s] { return paintButton(s); });
            art::define(roundSpriteName(s), [s] { return paintRound(s); });
        }
        art::define("ui/panel", paintPanel);
        art::define("ui/pill", paintPill);
        art::define("ui/track", paintTrack);
        art::define("ui/coin", paintCoin);
        art::define("ui/white", paintWhite);
        art::define("ui/roundrect", paintRoundRect);
        for (const char* icon : {"gear", "sound", "sound_off", "vibrate", "store", "play", "plus",
                                 "close", "star", "dragon"}) {
            // The string is built here and copied into the lambda, so the later call owns the name
            // it paints.
            std::string n = icon;
            art::define("ui/icon/" + n, [n] { return paintIcon(n); });
        }
    }
};
// Building this object does the registration, during static initialisation. The order relative to
// static objects of other source files is not fixed, so art::define has to work that early. The
// tables and palette colours read here are constexpr and therefore ready.
const KitArt kKitArt;

eng::UiRect* place(eng::Object* obj, Anchor a, Vec2 pos, Vec2 size) {
    auto* rt = obj->get<eng::UiRect>();
    // An object that already has a rect keeps it and gets new values, so calling this on an
    // existing element moves it and does not add a second rect.
    if (!rt) rt = obj->add<eng::UiRect>();
    rt->anchorMin = a.min;
    rt->anchorMax = a.max;
    rt->pivot = a.pivot;
    rt->rectSize = size;
    obj->setLocalPosition({pos.x, pos.y, 0});
    return rt;
}

}  // namespace

eng::Color styleColor(Style s) {
    switch (s) {
        case Style::Orange:
            return color::orange;
        case Style::Green:
            return color::green;
        case Style::Blue:
            return color::blue;
        case Style::Red:
            return color::red;
        case Style::Purple:
            return color::purple;
        case Style::Cream:
            // Cream buttons use the sand colour, which is darker than the cream that panels are
            // filled with, so a cream button still stands out on a panel.
            return color::sand;
    }
    return color::orange;
}

// Registration, painting and lookup all build the name here. sliceBorder recognises buttons by the
// same "ui/button/" prefix, so the two must change together.
std::string buttonSpriteName(Style s) {
    return std::string("ui/button/") + styleName(s);
}
std::string roundSpriteName(Style s) {
    return std::string("ui/round/") + styleName(s);
}

// Gives the border in sprite pixels. It has to enclose the rounded corners, so that stretching
// affects only the straight parts between them. A name not listed here gets a default-constructed
// border.
eng::SliceBorder sliceBorder(const std::string& sprite) {
    if (sprite.rfind("ui/button/", 0) == 0) {
        // The sides are 10 + 36 + 4 = 50. The edge that includes kButtonDepth is 56, since the
        // base strip lies below the face's corner, and the opposite one is 46. Together they leave
        // 76 × 42 of the 176 × 144 picture to stretch.
        float side = kButtonMargin + kButtonRadius + 4;
        return {side, kButtonMargin + kButtonDepth + kButtonRadius, side,
                kButtonMargin + kButtonRadius};
    }
    // 24 + 52 + 4 = 80 on each side, which leaves 40 of the 200 pixels to stretch.
    if (sprite == "ui/panel") return eng::SliceBorder(kPanelMargin + kPanelRadius + 4);
    if (sprite == "ui/pill") return eng::SliceBorder(44);
    // Two borders of 27 leave a 2-pixel middle row in the 56-pixel height.
    if (sprite == "ui/track") return eng::SliceBorder(27);
    if (sprite == "ui/roundrect") return eng::SliceBorder(34);
    return {};
}

eng::Object* canvas(const std::string& name, int drawOrder, eng::Object* parent) {
    eng::Object* obj = eng::Object::create(name, parent);
    auto* c = obj->add<eng::Canvas>();
    c->drawOrder = drawOrder;
    obj->add<eng::UiRect>()->stretch();
    return obj;
}

eng::Object* node(eng::Object* parent, const std::string& name, Anchor a, Vec2 pos, Vec2 size) {
    eng::Object* obj = eng::Object::create(name, parent);
    place(obj, a, pos, size);
    return obj;
}

eng::UiImage* image(eng::Object* parent, const std::string& name, eng::SpritePtr sprite, Anchor a,
                    Vec2 pos, Vec2 size) {
    auto* img = node(parent, name, a, pos, size)->add<eng::UiImage>();
    img->sprite = std::move(sprite);
    img->takesPointer = false;  // pictures do not catch presses unless asked to
    return img;
}

// Picture and border are both looked up from the one sprite name, so they cannot get out of step.
// Assigning another sprite to the returned image later leaves the old border in place.
eng::UiImage* sliced(eng::Object* parent, const std::string& name, const std::string& sprite,
                     Anchor a, Vec2 pos, Vec2 size) {
    eng::UiImage* img = image(parent, name, art::get(sprite), a, pos, size);
    img->type = eng::UiImage::Type::Sliced;
    img->border = sliceBorder(sprite);
    return img;
}

eng::UiText* text(eng::Object* parent, const std::string& name, const std::string& s,
                  float fontSize, Color c, Anchor a, Vec2 pos, Vec2 size, eng::TextAnchor align) {
    auto* t = node(parent, name, a, pos, size)->add<eng::UiText>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = align;
    // A label usually lies over a button's face; letting presses through leaves them to the face
    // underneath.
    t->takesPointer = false;
    return t;
}

// Takes the font size the text has at the moment of the call as the upper limit for shrinking, so
// set fontSize first. A size of 44 may shrink to 22; a size of 20 stops at the floor of 12, not at
// 10. With a fontSize of at least 12 the minimum does not exceed the maximum.
void styleLabel(eng::UiText* t) {
    t->color = color::white;
    t->outline = true;
    t->outlineColor = color::labelOutline;
    t->outlineWidth = 2;
    t->shadow = true;
    t->shadowColor = Color{0.2f, 0.1f, 0, 0.35f};
    // UI space has y growing upwards, so -3 drops the shadow below the text. The painter's shadow
    // offsets use positive y for the same direction.
    t->shadowOffset = {0, -3};
    t->bestFit = true;
    t->maxSize = t->fontSize;
    t->minSize = std::max(12.0f, t->fontSize * 0.5f);
}

// Works out scale and shift afresh on each call, so the column follows changes of window size or
// safe area. Without a rect, a canvas or a positive design size it leaves the element alone.
void fitBox::fit() {
    auto* rt = object()->get<eng::UiRect>();
    eng::Canvas* c = rt ? rt->canvas() : nullptr;
    if (!c || designSize.x <= 0 || designSize.y <= 0) return;
    // The room the safe area leaves (a notch, rounded corners, the system's bars), the
    // column centred in it.
    const eng::Engine::SafeArea& safe = eng::engine().safeArea();
    // Safe-area insets are divided by the canvas scale to get canvas units. A scale of zero or
    // less counts as 1, which avoids dividing by zero.
    const float k = c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
    const float left = float(safe.left) / k, right = float(safe.right) / k;
    const float top = float(safe.top) / k, bottom = float(safe.bottom) / k;
    Vec2 room = c->size() - Vec2{left + right, top + bottom};
    // The tighter direction decides, and the 1 stops any enlarging. On a 750 × 1334 canvas with
    // insets of 60 at the top and 40 at the bottom, a 700 × 1300 design has 750 × 1234 of room, so
    // s is 1234 / 1300, about 0.95.
    float s = std::min({1.0f, room.x / designSize.x, room.y / designSize.y});
    // The setter is skipped while the scale is right. This component owns the element's scale: a
    // value set from elsewhere is replaced at the next call.
    if (object()->localScale() != eng::Vec3{s, s, 1}) object()->setLocalScale({s, s, 1});
    // Half the difference between opposite insets is the distance from the canvas centre to the
    // centre of the free room. With 60 at the top and 40 at the bottom it is (40 - 60) / 2 = -10,
    // so the column moves down by 10.
    const Vec2 centre{(left - right) / 2, (bottom - top) / 2};
    if (centre != centred_) {
        // Only the change since the last shift is added, so repeated calls do not pile up and a
        // position set by other code is kept. Going from a shift of -10 to 5 moves the column by
        // 15.
        rt->setAnchoredPosition(rt->anchoredPosition() + centre - centred_);
        centred_ = centre;
    }
}

eng::Object* fittedColumn(eng::Object* parent, const std::string& name, Vec2 designSize) {
    // fit shifts the column from where it stands and measures the whole canvas, not the parent.
    // The centre anchor gives the right starting point as long as the parent is centred on the
    // canvas.
    eng::Object* col = node(parent, name, kCenter, {}, designSize);
    col->add<fitBox>()->designSize = designSize;
    return col;
}

// Adds one UiAppear to each object, so call it once while building a screen; a second call would
// add another pair. Both share one duration, so the fade and the growth end together.
void popIn(eng::Object* screen, eng::Object* content) {
    constexpr float kSeconds = 0.2f;
    eng::UiAppear* fade = screen->add<eng::UiAppear>();
    fade->duration = kSeconds;
    fade->fromAlpha = 0;
    eng::UiAppear* grow = content->add<eng::UiAppear>();
    grow->duration = kSeconds;
    grow->fromScale = 0.85f;
}

eng::UiImage* blocker(eng::Object* parent, Color c) {
    // With stretching anchors a size of zero means exactly the parent's box, so the parent has to
    // span the area to be blocked.
    eng::Object* o = node(parent, "blocker", kStretch, {}, {0, 0});
    // A dim darkens the whole window, the sides of a portrait frame too.
    if (auto* r = o->get<eng::UiRect>()) r->coversWindow = true;
    auto* img = o->add<eng::UiImage>();
    img->color = c;
    img->takesPointer = true;
    return img;
}

eng::UiImage* panel(eng::Object* parent, const std::string& name, Anchor a, Vec2 pos, Vec2 size) {
    eng::UiImage* img = sliced(parent, name, "ui/panel", a, pos, size);
    img->takesPointer = true;  // presses on the panel stop here
    return img;
}

// The face object carries both the picture and the Button, and the icon and label are its
// children. They do not take the pointer, so a press on them is left to the face.
eng::Button* button(eng::Object* parent, const std::string& name, const std::string& handler,
                    Style style, const std::string& label, Anchor a, Vec2 pos, Vec2 size,
                    float fontSize, const std::string& icon) {
    eng::UiImage* face = sliced(parent, name, buttonSpriteName(style), a, pos, size);
    face->takesPointer = true;
    auto* b = face->object()->add<eng::Button>();
    b->handler = handler;
    // The face sits above the base: centre the content on the face, not the whole rect.
    float lift = (kButtonDepth / kDensity) / 2;
    float iconRoom = 0;
    if (!icon.empty()) {
        float side = std::min(size.y * 0.62f, 72.0f);
        iconRoom = side + 12;
        float labelW = label.empty() ? 0 : eng::measureText(label, fontSize).x;
        // Centres icon, gap and label as one group. For a button 100 high with a label 150 wide,
        // side is 62 and iconRoom 74, so x = -112 + 31 = -81. The icon spans -112 to -50, and
        // after the gap of 12 the label runs from -38 to 112.
        float x = -(iconRoom + labelW) / 2 + side / 2;
        image(face->object(), "icon", art::get(icon), kCenter, {x, lift}, {side, side});
    }
    if (!label.empty()) {
        // The negative size shrinks the label's box inside the face, and the shift by half of
        // iconRoom keeps it off the icon. On a button 400 wide with iconRoom 74 the box is 286
        // wide around x = 37, which leaves 20 free on the right and 94 on the left.
        eng::UiText* t = text(face->object(), "label", label, fontSize, color::white, kStretch,
                              {iconRoom / 2, lift}, {-40 - iconRoom, -2 * lift - 16});
        // Has to come before the style-specific colours below, because it sets the text colour,
        // the outline and the shadow itself and would overwrite them.
        styleLabel(t);
        if (style == Style::Cream) {
            // White would vanish on cream: dark ink reads at about 9 : 1.
            t->color = color::ink;
            t->outline = t->shadow = false;
        } else {
            // A solid rim in a deep shade of the face: white reads on it at 7 : 1 and more,
            // however light the face is.
            const Color c = styleColor(style);
            t->outlineColor = Color{c.r * 0.42f, c.g * 0.42f, c.b * 0.42f, 1};
            t->outlineWidth = 2.5f;
        }
    }
    return b;
}

eng::Button* iconButton(eng::Object* parent, const std::string& name, const std::string& handler,
                        Style style, const std::string& icon, Anchor a, Vec2 pos, float diameter) {
    eng::UiImage* face =
        image(parent, name, art::get(roundSpriteName(style)), a, pos, {diameter, diameter});
    face->takesPointer = true;
    auto* b = face->object()->add<eng::Button>();
    b->handler = handler;
    // The round picture is scaled as a whole, not sliced, so its base strip grows with the
    // diameter and the lift must too. At a diameter of 84 it is 84 * 5 / 152, about 2.8.
    float lift = diameter * (kButtonDepth / 2.0f) / kRoundSize;
    float glyphSize = diameter * 0.6f;
    image(face->object(), "icon", art::get(icon), kCenter, {0, lift}, {glyphSize, glyphSize});
    return b;
}

eng::Button* closeButton(eng::Object* parent, const std::string& handler, Anchor a, Vec2 pos,
                         float diameter) {
    return iconButton(parent, "close", handler, Style::Red, "ui/icon/close", a, pos, diameter);
}

eng::SpritePtr wordPicture(const std::string& name, const std::string& words, float sizePx,
                           Color fill, Color outline, int h, int minW) {
    Vec2 size = eng::measureText(words, sizePx);
    // The padding of 0.6 of the font size leaves room for the outline on both sides. At size 50 a
    // text 200.3 wide gives 201 + 30 = 231 pixels, against an outline of about 3.6 on each side.
    // Only the width adapts to the text; h must be chosen tall enough for the font size.
    int w = std::max(minW, int(std::ceil(size.x)) + int(sizePx * 0.6f));
    // The lambda borrows the arguments and w by reference, so it may only run before this function
    // returns.
    return art::paint(name, w, h, [&](Painter& p) {
        eng::TextStyle st;
        st.sizePx = sizePx;
        st.fill = fill;
        st.align = eng::kAlignCenter;
        st.outlineWidth = std::max(2.0f, sizePx / 14);
        st.outlineColor = outline;
        st.shadowColor = Color{0.2f, 0.1f, 0, 0.35f};
        st.shadowOffset = {0, sizePx / 14};
        st.shadowBlur = 2;
        p.drawText(words, {w / 2.0f, h / 2.0f}, st);
    });
}

}  // namespace mf::ui
