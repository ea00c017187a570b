/*
 * Paints the pictures of the numbered balls and hands them out through the sprite cache. ballFace
 * and ballLabel clamp their arguments, turn them into a cache name and register a painter the
 * first time that name is needed; get then paints when no sprite is held. A face goes to the
 * candy, planet or marble painter by skin, a label to drawLabel with an outline from labelOutline.
 * Faces and outlines both start from candyColor, so a layer keeps its hue under every skin.
 */
#include "scenes/art/ball_faces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/level_table.h"
#include "engine/painter.h"
#include "engine/random.h"
#include "scenes/art/art.h"

namespace mf::art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Vec2;

constexpr int kFacePx = 256;          // sharp on the winning ball, drawn twice its board size
constexpr float kLabelWidth = 0.60f;  // of the face: stays inside the undistorted middle
// Long labels ("2048M") would shrink to a sliver inside that; they may reach the tier rings,
// so the small mission ball stays readable.
constexpr float kLongLabelWidth = 0.78f;
constexpr float kLabelHeight = 0.46f;
// The label's own picture: as wide as the face and this tall, its middle on the ball's.
constexpr int kLabelPx = 160;
constexpr float kLabelDrop = 0.02f;  // of the face: the figures sit a little low, as they read

// Bright relatives of the layer colours, by colour index.
constexpr std::array<Color, 11> kCandy{
    Color::bytes(238, 62, 92),  Color::bytes(255, 150, 38), Color::bytes(128, 200, 42),
    Color::bytes(36, 160, 238), Color::bytes(78, 98, 226),  Color::bytes(212, 74, 196),
    Color::bytes(146, 76, 236), Color::bytes(246, 98, 58),  Color::bytes(28, 170, 170),
    Color::bytes(204, 124, 78), Color::bytes(255, 206, 64),
};

Color mix(Color a, Color b, float t) {
    return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t),
            eng::lerp(a.a, b.a, t)};
}
Color lighter(Color c, float t) {
    // The white carries c's own alpha, so mixing shifts the colour and leaves its opacity alone.
    // darker does the same with black.
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darker(Color c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

// 0 for "2".."2048", 1 for the "k" run, 2 for the "M" run.
int tierOf(int layer) {
    // Layers 0 to 10 give 0, 11 to 20 give 1, and 21 upwards give 2.
    return layer <= 10 ? 0 : (layer <= 20 ? 1 : 2);
}

// The label in white with a dark outline, as large as fits the middle of the face.
void drawLabel(Painter& p, const std::string& label, Color outline, float scale = 1) {
    // The length is counted in characters: "512" may take 0.60 of the face, about 154 px, and
    // "2048" 0.78, about 200 px.
    const float share = label.size() >= 4 ? kLongLabelWidth : kLabelWidth;
    float w = kFacePx * share * scale, h = kFacePx * kLabelHeight * scale;
    float size = h;
    // Measured at full height first and then shrunk in proportion, never enlarged. A short label
    // measuring 230.4 px at size 117.76 is scaled by 153.6 / 230.4 to about 78.5.
    Vec2 m = eng::measureText(label, size);
    if (m.x > w) size *= w / m.x;
    eng::TextStyle st;
    st.sizePx = size;
    st.align = eng::kAlignCenter;
    st.fill = Color{1, 1, 1, 1};
    // The 3 px minimum takes over below a size of about 43, so shrunken labels keep a visible
    // outline.
    st.outlineWidth = std::max(3.0f, size * 0.07f);
    st.outlineColor = outline;
    st.shadowColor = Color{0, 0, 0, 0.35f};
    st.shadowOffset = {0, size * 0.05f};
    st.shadowBlur = size * 0.08f;
    p.drawText(label, {kFacePx * 0.5f, kLabelPx * 0.5f + kFacePx * kLabelDrop}, st);
}

// A thin ring that tells the "k" and "M" runs from the plain numbers at a glance.
void drawTierRing(Painter& p, int tier, Color ring) {
    Vec2 c{kFacePx * 0.5f, kFacePx * 0.5f};
    // The tests add up: tier 1 gets the inner ring, tier 2 both, and tier 0 none.
    if (tier >= 1) p.strokeCircle(c, kFacePx * 0.40f, kFacePx * 0.035f, ring);
    if (tier >= 2)
        p.strokeCircle(c, kFacePx * 0.455f, kFacePx * 0.02f, ring.withAlpha(ring.a * 0.8f));
}

void paintCandy(Painter& p, int layer) {
    Color base = candyColor(layer);
    int tier = tierOf(layer);
    // labelOutline repeats this darkening for the same tier, so change the two together or the
    // outline no longer follows the body.
    if (tier == 2) base = darker(base, 0.12f);
    Vec2 c{kFacePx * 0.5f, kFacePx * 0.5f};
    // The gradient radius is 184 px, just over the 181 px from the middle to a corner, so the
    // shading spans the whole square. The focus lies up and to the left, which puts the highlight
    // there.
    p.fillRect(
        {0, 0, float(kFacePx), float(kFacePx)},
        Paint::radialFocal(c, kFacePx * 0.72f, {kFacePx * 0.38f, kFacePx * 0.32f},
                           {{0, lighter(base, 0.22f)}, {0.6f, base}, {1, darker(base, 0.18f)}}));
    // A soft candy swirl behind the number.
    for (int k = 0; k < 6; ++k) {
        // Wedges start every 60 degrees and span 30, so tinted and plain sectors alternate.
        float a0 = float(k) * eng::kPi / 3;
        eng::Path wedge;
        wedge.moveTo(c);
        wedge.arc(c, kFacePx * 0.7f, a0, a0 + eng::kPi / 6);
        wedge.close();
        p.fillPath(wedge, Color{1, 1, 1, 0.07f});
    }
    drawTierRing(p, tier, tier == 2 ? Color::bytes(255, 220, 110, 230) : Color{1, 1, 1, 0.75f});
}

void paintPlanet(Painter& p, int layer) {
    // Seeded by layer alone, so a planet dropped from the cache looks the same when painted again.
    // Adding or moving a draw from rnd changes everything drawn after it.
    eng::Random rnd(uint64_t(1000 + layer));
    Color base = candyColor(layer);
    int tier = tierOf(layer);
    Color deep = darker(base, 0.35f), pale = lighter(base, 0.35f);
    p.fillRect({0, 0, float(kFacePx), float(kFacePx)}, base);
    // Wavy cloud bands, more of them for the bigger runs.
    int bands = 5 + 2 * tier;
    // The tiers get 5, 7 and 9 bands. The random offset is a fraction of one band's share of the
    // height, so the bands start in order from top to bottom.
    for (int i = 0; i < bands; ++i) {
        float y0 = kFacePx * (float(i) + rnd.range(0.1f, 0.4f)) / float(bands);
        float th = kFacePx * rnd.range(0.05f, 0.11f);
        float amp = kFacePx * rnd.range(0.01f, 0.03f), ph = rnd.range(0.0f, 6.28f);
        eng::Path band;
        band.moveTo({0, y0});
        // The upper edge runs left to right and the lower one back, which makes a closed strip.
        // 256 is a multiple of the step 16, so both edges reach x = 0 and x = 256 exactly.
        for (int x = 0; x <= kFacePx; x += 16)
            band.lineTo({float(x), y0 + amp * std::sin(ph + float(x) * 0.035f)});
        for (int x = kFacePx; x >= 0; x -= 16)
            band.lineTo({float(x), y0 + th + amp * std::sin(ph + 1 + float(x) * 0.03f)});
        band.close();
        // Even bands are deep and odd ones pale; at this opacity the base colour still shows
        // through.
        p.fillPath(band, (i % 2 ? pale : deep).withAlpha(0.55f));
    }
    // A storm spot and a few craters.
    p.fillEllipse({kFacePx * rnd.range(0.25f, 0.75f), kFacePx * rnd.range(0.7f, 0.85f)},
                  {kFacePx * 0.09f, kFacePx * 0.05f}, darker(base, 0.25f).withAlpha(0.8f));
    for (int k = 0; k < 4; ++k) {
        Vec2 at{kFacePx * rnd.range(0.1f, 0.9f), kFacePx * rnd.range(0.1f, 0.3f)};
        float r = kFacePx * rnd.range(0.02f, 0.04f);
        p.fillCircle(at, r, deep.withAlpha(0.5f));
        p.strokeCircle(at, r, 2, pale.withAlpha(0.6f));
    }
    drawTierRing(p, tier, Color{1, 1, 1, 0.55f});
}

void paintMarble(Painter& p, int layer) {
    // The offset 2000 keeps these seeds apart from the planets', which start at 1000, so a layer's
    // two skins do not share a random sequence.
    eng::Random rnd(uint64_t(2000 + layer));
    Color base = candyColor(layer);
    int tier = tierOf(layer);
    Vec2 c{kFacePx * 0.5f, kFacePx * 0.5f};
    p.fillRect({0, 0, float(kFacePx), float(kFacePx)},
               Paint::radial(c, kFacePx * 0.7f, lighter(base, 0.1f), darker(base, 0.4f)));
    // Veins of milky glass swirling through the stone.
    for (int k = 0; k < 7; ++k) {
        eng::Path vein;
        // Veins start in the left part, or just outside it, and end in the right, so they cross
        // the face. The control points may lie above or below the picture, which bends them more
        // strongly.
        Vec2 a{kFacePx * rnd.range(-0.1f, 0.3f), kFacePx * rnd.range(0.0f, 1.0f)};
        Vec2 b{kFacePx * rnd.range(0.7f, 1.1f), kFacePx * rnd.range(0.0f, 1.0f)};
        vein.moveTo(a);
        vein.cubicTo({kFacePx * rnd.range(0.2f, 0.5f), kFacePx * rnd.range(-0.2f, 1.2f)},
                     {kFacePx * rnd.range(0.5f, 0.8f), kFacePx * rnd.range(-0.2f, 1.2f)}, b);
        // Of the seven veins, k = 0, 3 and 6 are dark and the other four light.
        Color vc = k % 3 == 0 ? darker(base, 0.5f) : lighter(base, 0.6f);
        p.strokePath(vein, kFacePx * rnd.range(0.015f, 0.05f),
                     vc.withAlpha(rnd.range(0.25f, 0.5f)));
    }
    // Facet glints.
    for (int k = 0; k < 3 + tier * 2; ++k) {
        Vec2 at{kFacePx * rnd.range(0.12f, 0.88f), kFacePx * rnd.range(0.12f, 0.88f)};
        float r = kFacePx * rnd.range(0.02f, 0.035f);
        // Two thin diamonds, one upright and one lying, cross into a four-pointed star. With r = 6
        // each is 24 px long and 4.8 px wide.
        p.fillPolygon({{at.x, at.y - r * 2},
                       {at.x + r * 0.4f, at.y},
                       {at.x, at.y + r * 2},
                       {at.x - r * 0.4f, at.y}},
                      Color{1, 1, 1, 0.8f});
        p.fillPolygon({{at.x - r * 2, at.y},
                       {at.x, at.y + r * 0.4f},
                       {at.x + r * 2, at.y},
                       {at.x, at.y - r * 0.4f}},
                      Color{1, 1, 1, 0.8f});
    }
    drawTierRing(p, tier, lighter(base, 0.7f).withAlpha(0.8f));
}

// The label's outline: a deep shade of the skin's body colour.
Color labelOutline(int skin, int layer) {
    Color base = candyColor(layer);
    switch (skin) {
        case 1:
            return darker(base, 0.55f).withAlpha(0.95f);
        case 2:
            return darker(base, 0.6f).withAlpha(0.95f);
        default:
            if (tierOf(layer) == 2) base = darker(base, 0.12f);
            return darker(base, 0.45f).withAlpha(0.9f);
    }
}

eng::SpritePtr paintFace(int skin, int layer) {
    // paint calls the drawing function before it returns, so the captured references are still
    // valid when it runs.
    return paint(ballFaceName(skin, layer), kFacePx, kFacePx, [&](Painter& p) {
        switch (skin) {
            case 1:
                paintPlanet(p, layer);
                break;
            case 2:
                paintMarble(p, layer);
                break;
            default:
                paintCandy(p, layer);
                break;
        }
    });
}

void paintCrown(Painter& p, float w, float h) {
    std::vector<Vec2> crown{{w * 0.08f, h * 0.92f}, {w * 0.04f, h * 0.28f}, {w * 0.3f, h * 0.55f},
                            {w * 0.5f, h * 0.08f},  {w * 0.7f, h * 0.55f},  {w * 0.96f, h * 0.28f},
                            {w * 0.92f, h * 0.92f}};
    eng::Path path;
    path.addPolygon(crown);
    // The shadow goes first so that the crown covers its inner part.
    p.drawShadow(path, Color{0.3f, 0.15f, 0, 0.5f}, {0, 4}, 6);
    p.fillPath(path, Paint::linear({0, 0}, {0, h}, Color::bytes(255, 236, 120),
                                   Color::bytes(230, 150, 20)));
    p.strokePath(path, 4, Color::bytes(170, 96, 10));
    p.fillRect({w * 0.08f, h * 0.78f, w * 0.84f, h * 0.14f}, Color::bytes(214, 130, 16));
    // The pearls sit on the three spikes of the polygon above: the middle tip at 0.08 of the
    // height, the outer ones at 0.28. Move them together with those points.
    for (float x : {0.04f, 0.5f, 0.96f})
        p.fillCircle({w * x, h * (x == 0.5f ? 0.08f : 0.28f)}, w * 0.06f,
                     Color::bytes(255, 250, 220));
    p.fillCircle({w * 0.5f, h * 0.62f}, w * 0.07f, Color::bytes(238, 62, 92));
    p.fillCircle({w * 0.28f, h * 0.7f}, w * 0.045f, Color::bytes(36, 160, 238));
    p.fillCircle({w * 0.72f, h * 0.7f}, w * 0.045f, Color::bytes(128, 200, 42));
}

}  // namespace

Color candyColor(int layer) {
    // The clamp matches the eleven entries of kCandy, so no colour index can read past the table.
    return kCandy[size_t(std::clamp(colorIndexOf(layer), 0, 10))];
}

std::string ballFaceName(int skin, int layer) {
    return "ball/face/" + std::to_string(skin) + "/" + std::to_string(layer);
}

eng::SpritePtr ballFace(int skin, int layer) {
    // Clamped before the name is built, so out-of-range requests share an existing picture: skin 7
    // gives the face of skin 2.
    skin = std::clamp(skin, 0, kSkinCount - 1);
    layer = std::clamp(layer, 0, maxLayer);
    std::string name = ballFaceName(skin, layer);
    // Defining a known name again would drop its painted sprite, hence the check. The painter
    // stays in the cache after this call, so it captures by value.
    if (!defined(name)) define(name, [skin, layer] { return paintFace(skin, layer); });
    return get(name);
}

eng::SpritePtr ballLabel(int skin, int layer) {
    skin = std::clamp(skin, 0, kSkinCount - 1);
    layer = std::clamp(layer, 0, maxLayer);
    std::string name = "ball/label/" + std::to_string(skin) + "/" + std::to_string(layer);
    if (!defined(name))
        define(name, [skin, layer, name] {
            return paint(name, kFacePx, kLabelPx, [&](Painter& p) {
                drawLabel(p, layerLabel(layer), labelOutline(skin, layer));
            });
        });
    return get(name);
}

eng::SpritePtr ballCrown() {
    // The static's initialiser runs on the first call only, so later calls go straight to get and
    // keep the painted crown.
    static const bool registered = [] {
        define("ball/crown", [] {
            return paint("ball/crown", 160, 110, [](Painter& p) { paintCrown(p, 160, 110); });
        });
        return true;
    }();
    (void)registered;
    return get("ball/crown");
}

}  // namespace mf::art
