/*
 * Paints the store's pictures: the carousel stage, the item cards with their marks, one sample
 * picture per skin, the ribbon and the icons. A static object registers the painters by name, and
 * a painter repeats its name when it calls paint(). Sizes given in canvas units go through px()
 * and are drawn at kDensity, while small marks have fixed pixel sizes. The skin pictures combine a
 * backdrop from skinLook with balls from paintSampleBall, which uses the board's own sphere
 * rendering. Shapes are layered back to front, so the order of the draw calls matters throughout.
 */
#include "scenes/art/store_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mesh_renderer.h"
#include "engine/painter.h"
#include "engine/path.h"
#include "scenes/art/art.h"
#include "scenes/art/ball_faces.h"
#include "scenes/art/ui_kit.h"

namespace mf::art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Rect;
using eng::Vec2;

constexpr float kDensity = 2;  // pixels per canvas unit of the UI pictures

// Rounds to the nearest pixel instead of cutting off, so a product that lands just under a whole
// number through float error doesn't lose a pixel: 100.3 units become 200.6 and then 201.
int px(float canvasUnits) {
    return int(std::lround(canvasUnits * kDensity));
}

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// --- the carousel ---------------------------------------------------------------------------

// A bright shop window: a warm glass panel with a spotlight in the middle and a shelf the
// sample balls stand over.
eng::SpritePtr paintStage() {
    const int w = px(kStageSize.x), h = px(kStageSize.y);
    return paint(
        "store/stage", w, h,
        [w, h](Painter& p) {
            const float fw = float(w), fh = float(h);
            // The uneven insets leave 28 px below the panel but 16 above, because the shadow is
            // shifted 10 px down and blurred.
            Rect r{24, 16, fw - 48, fh - 44};
            Path body;
            body.addRoundedRect(r, 72);
            p.drawShadow(body, Color{0.45f, 0.22f, 0.05f, 0.30f}, {0, 10}, 24);
            p.fillPath(body, Paint::linear({0, r.y}, {0, r.bottom()}, Color::bytes(255, 252, 244),
                                           Color::bytes(255, 226, 190)));
            // Spotlight behind the middle ball.
            Vec2 c{fw / 2, r.y + r.h * 0.46f};
            // The gradient is a circle of radius r.h × 0.52, stretched in x to match the ellipse.
            // With k as the stretch, x maps to k × x + c.x - k × c.x, which keeps c.x in place and
            // sends the circle's edge to c.x + r.w × 0.34, the ellipse's own rim. Light therefore
            // fades to nothing exactly at the rim; without the shift the spot would slide
            // sideways.
            p.fillEllipse(c, {r.w * 0.34f, r.h * 0.52f},
                          Paint::radial(c, r.h * 0.52f, Color{1, 1, 1, 0.85f}, Color{1, 1, 1, 0})
                              .withTransform({r.w * 0.34f / (r.h * 0.52f), 0, 0, 1,
                                              c.x - c.x * r.w * 0.34f / (r.h * 0.52f), 0}));
            // Sparkles in the glass.
            const Vec2 dots[] = {{0.08f, 0.22f}, {0.93f, 0.30f}, {0.16f, 0.62f},
                                 {0.86f, 0.66f}, {0.30f, 0.14f}, {0.72f, 0.16f}};
            // Dot positions are fractions of the panel, so they follow a change of kStageSize; the
            // radius stays 5 px.
            for (Vec2 d : dots)
                p.fillCircle({r.x + d.x * r.w, r.y + d.y * r.h}, 5, Color{1, 1, 1, 0.8f});
            // The corner radius drops by the inset, 72 - 6 = 66, to keep the white line parallel
            // to the panel's edge around the corners.
            p.strokeRoundedRect(r.inset(6), 66, 6, Color{1, 1, 1, 0.85f});
            p.strokeRoundedRect(r, 72, 5, Color::bytes(238, 164, 92));
        },
        kDensity);
}

eng::SpritePtr paintBallShadow() {
    // Flattens a circular gradient into the ellipse by scaling y with 20 / 76 about y = 24. The
    // circle's lowest point, 24 + 76 = 100, maps to 26.3 + 17.7 = 44, which is the ellipse's
    // bottom edge, so the shadow ends softly all round.
    return paint("store/ball_shadow", 160, 48, [](Painter& p) {
        p.fillEllipse({80, 24}, {76, 20},
                      Paint::radial({80, 24}, 76, Color{0.45f, 0.22f, 0.05f, 0.40f},
                                    Color{0.45f, 0.22f, 0.05f, 0})
                          .withTransform({1, 0, 0, 20.0f / 76.0f, 0, 24 - 24 * 20.0f / 76.0f}));
    });
}

// --- list items -----------------------------------------------------------------------------

eng::SpritePtr paintCard() {
    const int w = px(kCardSize.x), h = px(kCardSize.y);
    return paint(
        "store/card", w, h,
        [w, h](Painter& p) {
            // Leaves 12 px at the sides, 8 above and 18 below for the shadow. paintCardChosen
            // repeats the 12 and the 8 to find this body, so change them together.
            Rect r{12, 8, float(w) - 24, float(h) - 26};
            Path body;
            body.addRoundedRect(r, 44);
            p.drawShadow(body, Color{0.40f, 0.20f, 0.05f, 0.32f}, {0, 8}, 14);
            p.fillPath(body, Paint::linear({0, r.y}, {0, r.bottom()}, Color::bytes(255, 254, 250),
                                           ui::color::cream));
            // The name plate along the bottom.
            Rect plate{r.x + 14, r.bottom() - 92, r.w - 28, 74};
            p.fillRoundedRect(plate, 30, ui::color::sand.withAlpha(0.75f));
            // Inset 7 with radius 37 runs parallel to the card's own radius of 44. It is drawn
            // after the name plate, so the line stays whole where the two come close.
            p.strokeRoundedRect(r.inset(7), 37, 4, ui::color::sand);
        },
        kDensity);
}

eng::SpritePtr paintCardChosen() {
    const int w = px(kChosenSize.x), h = px(kChosenSize.y);
    return paint(
        "store/card_chosen", w, h,
        [w, h](Painter& p) {
            // The rim sits just outside the card: the margin is the size difference.
            float mx = (float(w) - float(px(kCardSize.x))) / 2 + 12;
            // With paintCard's left and top insets added, (mx, my) is the corner of the card's
            // body when the card is centred in this larger picture. The rim starts 10 px outside
            // that corner.
            float my = (float(h) - float(px(kCardSize.y))) / 2 + 8;
            Rect r{mx - 10, my - 10, float(w) - 2 * mx + 20, float(h) - 2 * my - 18 + 20};
            // Widest first: the translucent gold glow shows only where the narrower orange rim
            // leaves it uncovered. The negative inset grows the white line's rectangle by 4, and
            // its radius grows with it from 52 to 56.
            p.strokeRoundedRect(r, 52, 22, ui::color::gold.withAlpha(0.35f));
            p.strokeRoundedRect(r, 52, 10, ui::color::orange);
            p.strokeRoundedRect(r.inset(-4), 56, 3, Color{1, 1, 1, 0.8f});
        },
        kDensity);
}

eng::SpritePtr paintCheck() {
    return paint("store/check", 128, 128, [](Painter& p) {
        Path disc;
        // The centre is 2 px above the middle of the picture to leave room for the shadow below.
        // The disc spans y = 10 to 114, the same range as its gradient, so both end colours are
        // reached.
        disc.addCircle({64, 62}, 52);
        p.drawShadow(disc, Color{0.1f, 0.25f, 0.05f, 0.4f}, {0, 5}, 8);
        p.fillPath(disc,
                   Paint::linear({0, 10}, {0, 114}, Color::bytes(150, 226, 120), ui::color::green));
        p.strokeCircle({64, 62}, 50, 6, Color{1, 1, 1, 0.95f});
        p.strokePolyline({{38, 64}, {56, 82}, {90, 44}}, 14, ui::color::white);
    });
}

eng::SpritePtr paintLockShade() {
    const int s = px(kSkinPictureSize.x);
    return paint("store/lock_shade", s, s, [s](Painter& p) {
        float c = float(s) / 2;
        // The same radius as the backdrop circle in paintSkin, half the size less 4, so the shade
        // covers a skin picture exactly without darkening anything around it.
        p.fillCircle({c, c}, c - 4, Color{0.22f, 0.13f, 0.08f, 0.30f});
    });
}

eng::SpritePtr paintLock() {
    return paint("store/lock", 160, 160, [](Painter& p) {
        Path shackle;
        // Half a turn over the top, from (50, 66) through (80, 36) to (110, 66). The body starts
        // at y = 64 and is painted later, which hides the open ends.
        shackle.arc({80, 66}, 30, eng::kPi, 2 * eng::kPi);
        p.save();
        p.strokePath(shackle, 16, Color::bytes(150, 150, 160));
        // Half as wide as the stroke beneath, so 4 px of the darker grey remain on either side as
        // an outline.
        p.strokePath(shackle, 8, Color::bytes(215, 215, 225));
        p.restore();
        Rect body{34, 64, 92, 76};
        Path b;
        b.addRoundedRect(body, 18);
        p.drawShadow(b, Color{0.2f, 0.1f, 0, 0.45f}, {0, 5}, 8);
        p.fillPath(b, Paint::linear({0, body.y}, {0, body.bottom()}, Color::bytes(255, 222, 96),
                                    Color::bytes(240, 160, 24)));
        p.strokeRoundedRect(body, 18, 4, Color::bytes(200, 120, 10));
        p.fillRoundedRect({body.x + 10, body.y + 8, body.w - 20, 14}, 7, Color{1, 1, 1, 0.45f});
        // The round hole ends at y = 106 and the slot starts at 98, so the overlap joins them into
        // one keyhole.
        p.fillCircle({80, 96}, 10, Color::bytes(120, 70, 20));
        p.fillRoundedRect({76, 98, 8, 22}, 4, Color::bytes(120, 70, 20));
    });
}

// One ball of a skin as the board shows it: its face through the same shaded sphere the
// board draws, so the store's picture has the look the skin has in play.
void paintSampleBall(Painter& p, Vec2 c, float r, int skin, int layer) {
    Path disc;
    disc.addCircle(c, r);
    p.drawShadow(disc, Color{0.30f, 0.15f, 0.02f, 0.40f}, {0, r * 0.10f}, r * 0.22f);
    // The sphere is rendered at a whole number of pixels; the difference from the wanted diameter
    // is made up by the scale below.
    const int d = int(std::lround(2 * r));
    eng::Image ball =
        eng::MeshRenderer::sphereImage(ballFace(skin, layer), d, {}, ballLabel(skin, layer));
    // Without a rendered sphere the ball falls back to a flat disc in the layer's candy colour,
    // with no face or label, so the picture never has a hole there.
    if (ball.empty()) {
        p.fillPath(disc, candyColor(layer));
        return;
    }
    // The picture has a pixel of margin around the ball.
    const float s = 2 * r / float(d);
    // Scaling applies first, then the move. For r = 33.7 the image is 67 px across and s = 67.4 /
    // 67, about 1.006. The margin pixel is scaled to s as well, so shifting by r + s puts the
    // ball's left edge at c.x - r.
    p.drawImage(ball,
                eng::Affine2D::translation({c.x - r - s, c.y - r - s}) * eng::Affine2D::scaling(s));
}

struct SkinLook {
    Color inner, outer;  // the picture's round backdrop
    bool stars;
};

// Skins without a case of their own, 0 included, share the pink backdrop, so a newly added skin
// still gets a usable picture.
SkinLook skinLook(int skin) {
    switch (skin) {
        case 1:
            return {Color::bytes(86, 92, 190), Color::bytes(34, 30, 88), true};
        case 2:
            return {Color::bytes(190, 240, 226), Color::bytes(88, 190, 176), false};
        default:
            return {Color::bytes(255, 226, 236), Color::bytes(255, 150, 176), false};
    }
}

eng::SpritePtr paintSkin(int skin) {
    const int s = px(kSkinPictureSize.x);
    return paint(
        skinPictureName(skin), s, s,
        [s, skin](Painter& p) {
            const float f = float(s);
            const Vec2 c{f / 2, f / 2};
            SkinLook look = skinLook(skin);
            // The focus lies above the centre, which lifts the light spot and makes the backdrop
            // look lit from above.
            p.fillCircle(c, f / 2 - 4,
                         Paint::radialFocal(c, f / 2, {c.x, c.y - f * 0.12f},
                                            {{0, look.inner}, {1, look.outer}}));
            if (look.stars) {
                const Vec2 stars[] = {{0.22f, 0.26f}, {0.74f, 0.20f}, {0.86f, 0.52f},
                                      {0.14f, 0.58f}, {0.50f, 0.12f}, {0.62f, 0.34f}};
                for (Vec2 st : stars)
                    p.fillCircle({st.x * f, st.y * f}, 3.5f, Color{1, 1, 1, 0.9f});
            }
            p.strokeCircle(c, f / 2 - 6, 5, Color{1, 1, 1, 0.7f});
            // Two small balls behind a big one: "4", "16" and "128" of the skin.
            paintSampleBall(p, {f * 0.30f, f * 0.40f}, f * 0.17f, skin, 1);
            // Layers count from 0 and the number is 2 to the power layer + 1, so layer 3 is "16".
            // The centres are closer than the radii add up to, so the big ball has to come last to
            // overlap the other two.
            paintSampleBall(p, {f * 0.71f, f * 0.38f}, f * 0.19f, skin, 3);
            paintSampleBall(p, {f * 0.50f, f * 0.63f}, f * 0.25f, skin, 6);
        },
        kDensity);
}

// --- title and buttons ----------------------------------------------------------------------

eng::SpritePtr paintRibbon() {
    const int w = px(kRibbonSize.x), h = px(kRibbonSize.y);
    return paint(
        "store/ribbon", w, h,
        [w, h](Painter& p) {
            const float fw = float(w), fh = float(h);
            const Color face = ui::color::orange, back = shade(face, 0.72f);
            // Folded tails behind the band.
            for (float side : {-1.0f, 1.0f}) {
                // x0 is the tail's outer end and x1 its inner end. Subtracting side × 38 moves the
                // notch inwards on both sides, to 46 on the left and fw - 46 on the right, which
                // gives mirrored swallowtails.
                float x0 = side < 0 ? 8.0f : fw - 8.0f;
                float x1 = side < 0 ? 120.0f : fw - 120.0f;
                p.fillPolygon({{x0, fh * 0.34f},
                               {x1, fh * 0.34f},
                               {x1, fh * 0.92f},
                               {x0, fh * 0.92f},
                               {x0 - side * 38, fh * 0.63f}},
                              back);
            }
            // Starts at x = 60 while the tails run in to 120, so 60 px of each tail stay tucked
            // under the band and no gap opens at its rounded corners.
            Rect band{60, 10, fw - 120, fh * 0.70f};
            Path b;
            b.addRoundedRect(band, 28);
            p.drawShadow(b, Color{0.4f, 0.2f, 0.02f, 0.35f}, {0, 6}, 10);
            p.fillPath(b, Paint::linear({0, band.y}, {0, band.bottom()},
                                        Color::bytes(255, 196, 110), face));
            p.fillRoundedRect({band.x + 20, band.y + 8, band.w - 40, band.h * 0.32f}, 14,
                              Color{1, 1, 1, 0.30f});
            p.strokeRoundedRect(band, 28, 4, shade(face, 0.8f));
        },
        kDensity);
}

eng::SpritePtr paintChevron() {
    return paint("store/chevron", 64, 64, [](Painter& p) {
        p.strokePolyline({{22, 14}, {42, 32}, {22, 50}}, 10, ui::color::inkSoft.withAlpha(0.8f));
    });
}

// Gives the icons their common look. The shadow has to come before the white fill, or it would
// darken the face.
void glyph(Painter& p, const Path& path) {
    p.drawShadow(path, Color{0.2f, 0.1f, 0, 0.35f}, {0, 3}, 4);
    p.fillPath(path, ui::color::white);
}

eng::SpritePtr paintBackIcon() {
    return paint(
        "store/icon/back", 96, 96,
        [](Painter& p) {
            Path arrow;
            arrow.addPolygon(
                {{14, 48}, {44, 20}, {44, 36}, {80, 36}, {80, 60}, {44, 60}, {44, 76}});
            glyph(p, arrow);
        },
        kDensity);
}

eng::SpritePtr paintVideoIcon() {
    return paint(
        "store/icon/video", 96, 96,
        [](Painter& p) {
            Path cam;
            cam.addRoundedRect({10, 26, 56, 44}, 10);
            // The lens overlaps the body by 4 px, from 62 to 66, so no seam shows. Both belong to
            // one path and therefore cast a single shadow.
            cam.addPolygon({{62, 44}, {88, 28}, {88, 68}, {62, 52}});
            glyph(p, cam);
            // Painted after glyph(), since the white fill would otherwise cover the play mark.
            p.fillPolygon({{30, 36}, {48, 48}, {30, 60}}, ui::color::orange);
        },
        kDensity);
}

struct StoreArt {
    StoreArt() {
        define("store/stage", paintStage);
        define("store/ball_shadow", paintBallShadow);
        define("store/card", paintCard);
        define("store/card_chosen", paintCardChosen);
        define("store/check", paintCheck);
        define("store/lock_shade", paintLockShade);
        define("store/lock", paintLock);
        // The skin number is captured by value because the painter runs long after this loop
        // variable is gone.
        for (int skin = 0; skin < kSkinCount; ++skin)
            define(skinPictureName(skin), [skin] { return paintSkin(skin); });
        define("store/ribbon", paintRibbon);
        define("store/chevron", paintChevron);
        define("store/icon/back", paintBackIcon);
        define("store/icon/video", paintVideoIcon);
    }
};
// Its construction at program start performs the registration; nothing else refers to it.
const StoreArt kStoreArt;

}  // namespace

// Used for registering and for painting, so both always agree; skin 2 gives "store/skin/2". The
// number isn't checked against kSkinCount, and names past that count have no painter registered
// here.
std::string skinPictureName(int skin) {
    return "store/skin/" + std::to_string(skin);
}

}  // namespace mf::art
