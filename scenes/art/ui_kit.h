// The game's UI kit: one palette, rounded 3D buttons with labels, panels, round icon
// buttons and the little icons on them, so every screen looks like the same game.
//
// Sizes and positions are canvas units (the canvas scaler's reference is 750 × 1334).
// Pictures come from the sprite cache under "ui/..." names and are painted at twice
// that density, so they stay sharp on large phones.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"

namespace mf::ui {

// --- palette ------------------------------------------------------------------------
namespace color {
inline constexpr eng::Color cream = eng::Color::bytes(255, 247, 232);
inline constexpr eng::Color sand = eng::Color::bytes(250, 226, 190);
inline constexpr eng::Color peach = eng::Color::bytes(255, 206, 158);
inline constexpr eng::Color ink = eng::Color::bytes(92, 58, 38);  // body text
inline constexpr eng::Color inkSoft = eng::Color::bytes(150, 110, 80);
inline constexpr eng::Color orange = eng::Color::bytes(255, 148, 48);
inline constexpr eng::Color green = eng::Color::bytes(92, 196, 80);
inline constexpr eng::Color blue = eng::Color::bytes(64, 164, 240);
inline constexpr eng::Color red = eng::Color::bytes(240, 88, 84);
inline constexpr eng::Color purple = eng::Color::bytes(160, 104, 230);
inline constexpr eng::Color gold = eng::Color::bytes(255, 200, 40);
inline constexpr eng::Color white = eng::Color{1, 1, 1, 1};
inline constexpr eng::Color dim = eng::Color{0.1f, 0.06f, 0.03f, 0.55f};  // modal backdrop
inline constexpr eng::Color labelOutline = eng::Color{0.25f, 0.12f, 0.02f, 0.45f};
}  // namespace color

// The colour families of buttons.
enum class Style { Orange, Green, Blue, Red, Purple, Cream };
eng::Color styleColor(Style s);

// --- layout -------------------------------------------------------------------------
// Where an element hangs in its parent: anchor box and pivot, as fractions from the
// parent's bottom-left corner.
struct Anchor {
    eng::Vec2 min, max, pivot;
};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kBottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
inline constexpr Anchor kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};
inline constexpr Anchor kStretchTop{{0, 1}, {1, 1}, {0.5f, 1}};     // full width, at the top
inline constexpr Anchor kStretchBottom{{0, 0}, {1, 0}, {0.5f, 0}};  // full width, at the bottom
// A point anchor with a centred pivot: what a fixed-size element at an anchor needs.
constexpr Anchor at(eng::Vec2 anchor) {
    return {anchor, anchor, {0.5f, 0.5f}};
}

// A screen-space root canvas (reference 750 × 1334, matching width and height evenly).
eng::Object* canvas(const std::string& name, int drawOrder = 0, eng::Object* parent = nullptr);
// An empty element. With a stretching anchor `size` is the size beyond the anchors
// (0 fills them).
eng::Object* node(eng::Object* parent, const std::string& name, Anchor a = kCenter,
                  eng::Vec2 pos = {}, eng::Vec2 size = {100, 100});
eng::UiImage* image(eng::Object* parent, const std::string& name, eng::SpritePtr sprite,
                    Anchor a = kCenter, eng::Vec2 pos = {}, eng::Vec2 size = {100, 100});
// An image nine-sliced with the kit's border for that sprite (see sliceBorder).
eng::UiImage* sliced(eng::Object* parent, const std::string& name, const std::string& sprite,
                     Anchor a, eng::Vec2 pos, eng::Vec2 size);
eng::UiText* text(eng::Object* parent, const std::string& name, const std::string& s,
                  float fontSize, eng::Color color, Anchor a = kCenter, eng::Vec2 pos = {},
                  eng::Vec2 size = {400, 80},
                  eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// White text with a soft dark outline and drop shadow: labels on coloured buttons.
void styleLabel(eng::UiText* t);

// Scales its element down (never up) so a box of `designSize` canvas units fits the
// canvas: a column laid out for 750 × 1334 stays whole on short or landscape screens.
class fitBox : public eng::Component {
public:
    eng::Vec2 designSize{700, 1100};
    const char* typeName() const override { return "fitBox"; }

protected:
    void start() override { fit(); }
    void beforeDraw() override { fit(); }

private:
    void fit();
    eng::Vec2 centred_;  // how far it was moved to centre it in the safe area
};
// A centred element of `designSize` that keeps itself inside the canvas, clear of the
// screen's safe-area insets.
eng::Object* fittedColumn(eng::Object* parent, const std::string& name, eng::Vec2 designSize);
// The short entrance of a pop-up screen each time it shows: `screen` (with its dim)
// fades in while `content` grows into place. Only the picture moves; presses land at
// the final places from the first frame.
void popIn(eng::Object* screen, eng::Object* content);

// --- widgets ------------------------------------------------------------------------
// A full-screen translucent layer that takes every press: the backdrop of a modal.
eng::UiImage* blocker(eng::Object* parent, eng::Color c = color::dim);
// A cream rounded panel with a soft shadow.
eng::UiImage* panel(eng::Object* parent, const std::string& name, Anchor a, eng::Vec2 pos,
                    eng::Vec2 size);
// A rounded 3D button with a label, bound to `handler` ("class.handler"), and an
// optional icon before the label. The caller sets onClick.
eng::Button* button(eng::Object* parent, const std::string& name, const std::string& handler,
                    Style style, const std::string& label, Anchor a, eng::Vec2 pos, eng::Vec2 size,
                    float fontSize = 44, const std::string& icon = "");
// A round 3D button carrying an icon ("ui/icon/gear", ...).
eng::Button* iconButton(eng::Object* parent, const std::string& name, const std::string& handler,
                        Style style, const std::string& icon, Anchor a, eng::Vec2 pos,
                        float diameter);
// The round close button (a red disc with a white cross) for a panel's corner.
eng::Button* closeButton(eng::Object* parent, const std::string& handler, Anchor a, eng::Vec2 pos,
                         float diameter = 84);

// --- pictures -------------------------------------------------------------------------
// "ui/button/<style>", "ui/round/<style>", "ui/panel", "ui/pill", "ui/track", "ui/fill",
// "ui/icon/{gear,sound,vibrate,store,play,plus,close,star,dragon,trophy}", "ui/coin",
// "ui/white", "ui/roundrect" (white, for tinting).
std::string buttonSpriteName(Style s);
std::string roundSpriteName(Style s);
// The slice border (sprite pixels) the kit paints each sliceable sprite with.
eng::SliceBorder sliceBorder(const std::string& sprite);
// Text painted into a picture: for pictures that carry their words (switches, titles).
// `h` tall, as wide as the text needs plus padding (at least `minW`), density 1, so
// setNativeSize gives canvas units.
eng::SpritePtr wordPicture(const std::string& name, const std::string& words, float sizePx,
                           eng::Color fill, eng::Color outline, int h, int minW = 0);

}  // namespace mf::ui
