/*
 * Paints the nine round dragon pictures in code and registers a painter for each name during
 * program start. paintPicture picks a layer's palette from kLooks, lays down the disc, then an
 * egg, a hatchling or a dragon, and finishes with the rim. The helpers draw straight onto one
 * shared Painter, so call order is depth order: later shapes cover earlier ones. Most dragon parts
 * are placed as fractions of one head ellipse and switch on by layer number, and far-reaching
 * points are pulled back into a circle so they stay on the disc.
 */
#include "scenes/art/dragon_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/painter.h"
#include "scenes/art/art.h"

namespace mf::art {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Path;
using eng::Vec2;

constexpr float kS = float(kDragonPx);
constexpr Vec2 kC{kS / 2, kS / 2};
constexpr float kDiscR = kS * kDragonDiscShare / 2;
// Nothing but the aura reaches past this radius, so every picture reads as a disc.
constexpr float kFigureR = kDiscR - 12;

// One layer's palette.
struct Look {
    Color discLight, discDeep;
    // accent colours horns, the tail's spade, the forehead gem and the egg's spots. The early
    // palettes hold black for wing and mane because the parts that read them begin later: wings at
    // layer 3, crest and fins at 4, the mane at 7. Starting a part on an earlier layer means
    // giving that layer a real colour first.
    Color body, belly, accent, wing, mane;
};

// Warm and cool discs alternate so neighbouring layers never look alike.
const std::array<Look, kDragonLayers> kLooks{{
    // 0 the egg: a cream shell with mint spots on a pink disc
    {Color::bytes(255, 222, 232), Color::bytes(240, 146, 178), Color::bytes(255, 248, 230),
     Color::bytes(255, 255, 255), Color::bytes(120, 204, 156), Color::bytes(0, 0, 0),
     Color::bytes(0, 0, 0)},
    // 1 the hatchling, green, still in its shell
    {Color::bytes(255, 232, 176), Color::bytes(238, 168, 84), Color::bytes(122, 202, 88),
     Color::bytes(230, 248, 192), Color::bytes(255, 236, 170), Color::bytes(0, 0, 0),
     Color::bytes(0, 0, 0)},
    // 2 the baby, sky blue
    {Color::bytes(255, 244, 170), Color::bytes(236, 194, 64), Color::bytes(96, 178, 240),
     Color::bytes(224, 242, 255), Color::bytes(255, 228, 140), Color::bytes(0, 0, 0),
     Color::bytes(0, 0, 0)},
    // 3 the little dragon, orange, its first wings
    {Color::bytes(176, 234, 224), Color::bytes(64, 168, 168), Color::bytes(255, 146, 58),
     Color::bytes(255, 230, 170), Color::bytes(255, 244, 204), Color::bytes(255, 196, 112),
     Color::bytes(0, 0, 0)},
    // 4 the young dragon, purple, with fins and a crest
    {Color::bytes(206, 242, 204), Color::bytes(96, 188, 118), Color::bytes(164, 108, 228),
     Color::bytes(238, 218, 255), Color::bytes(255, 214, 120), Color::bytes(206, 164, 252),
     Color::bytes(0, 0, 0)},
    // 5 the teen dragon, red, puffing smoke
    {Color::bytes(255, 228, 160), Color::bytes(234, 148, 56), Color::bytes(228, 70, 70),
     Color::bytes(255, 216, 172), Color::bytes(255, 240, 196), Color::bytes(255, 146, 124),
     Color::bytes(0, 0, 0)},
    // 6 the grown dragon, teal, with whiskers and curled horns
    {Color::bytes(160, 170, 244), Color::bytes(66, 66, 176), Color::bytes(36, 174, 168),
     Color::bytes(206, 246, 230), Color::bytes(255, 230, 150), Color::bytes(124, 222, 212),
     Color::bytes(0, 0, 0)},
    // 7 the elder, emerald with golden horns and a silver mane
    {Color::bytes(198, 140, 226), Color::bytes(92, 40, 136), Color::bytes(30, 148, 94),
     Color::bytes(224, 244, 180), Color::bytes(255, 208, 72), Color::bytes(94, 204, 144),
     Color::bytes(236, 240, 255)},
    // 8 the majestic golden dragon, crowned, in a ring of fire
    {Color::bytes(240, 84, 96), Color::bytes(140, 16, 48), Color::bytes(255, 198, 52),
     Color::bytes(255, 246, 200), Color::bytes(255, 255, 236), Color::bytes(255, 158, 58),
     Color::bytes(255, 104, 48)},
}};

const Color kInkDark = Color::bytes(52, 34, 44);
const Color kBlush = Color::bytes(255, 120, 150, 140);
const Color kShell = Color::bytes(255, 248, 230);
const Color kShellEdge = Color::bytes(214, 182, 140);

// Blends from a at t = 0 to b at t = 1, alpha included. That is why lighter and darker aim at a
// white or black carrying the alpha of c: the tint changes and the transparency stays.
Color mix(Color a, Color b, float t) {
    return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t),
            eng::lerp(a.a, b.a, t)};
}
Color lighter(Color c, float t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darker(Color c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Color outlineOf(Color c) {
    return darker(c, 0.4f);
}

// Pulls a point back inside the figure circle.
Vec2 inside(Vec2 v, float maxR = kFigureR) {
    // The point slides along its line to the centre, so its direction is kept. For example (128,
    // 248) is 120 from the centre and comes back to (128, 236.32). A point at the centre has
    // length 0, takes the other branch and so causes no division by zero.
    Vec2 d = v - kC;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > maxR ? kC + d * (maxR / len) : v;
}

// A cartoon fill: soft drop shadow, the shape in its paint, a darker outline.
void inked(Painter& p, const Path& path, const Paint& fill, Color edge, float width = 3.5f,
           bool shadow = true) {
    // The shadow goes down first so that the fill hides the part under the shape, and the outline
    // last so that the fill does not cover its inner half. Many small parts that sit on the
    // figure, such as arms and horns, pass false here.
    if (shadow) p.drawShadow(path, Color{0.2f, 0.08f, 0.1f, 0.22f}, {0, 4}, 7);
    p.fillPath(path, fill);
    p.strokePath(path, width, edge);
}

// The bright spot sits up and to the left by 0.3 and 0.4 of the radius. That is half a radius from
// the centre, so the focal point stays inside the gradient circle. Callers with an ellipse pass
// its half-width, which is the larger half-axis for the head and the torso.
Paint bodyPaint(Color c, Vec2 center, float radius) {
    return Paint::radialFocal(center, radius, center + Vec2{-radius * 0.3f, -radius * 0.4f},
                              {{0, lighter(c, 0.28f)}, {0.65f, c}, {1, darker(c, 0.14f)}});
}

Path ellipse(Vec2 c, Vec2 r) {
    Path path;
    path.addEllipse(c, r);
    return path;
}

// --- the disc -----------------------------------------------------------------------------

void paintDisc(Painter& p, const Look& look) {
    Path disc = ellipse(kC, {kDiscR, kDiscR});
    p.drawShadow(disc, Color{0.2f, 0.1f, 0.1f, 0.3f}, {0, 3}, 5);
    // The disc is lit from the upper left like the bodies on it, with the deep colour reached at
    // the edge. This fill covers the whole disc, so it has to come before any figure.
    p.fillPath(disc, Paint::radialFocal(kC, kDiscR, kC + Vec2{-34, -44},
                                        {{0, lighter(look.discLight, 0.35f)},
                                         {0.55f, look.discLight},
                                         {1, look.discDeep}}));
    p.strokeCircle(kC, kDiscR - 12, 2, Color{1, 1, 1, 0.3f});
}

// Runs after the figure so that the border lies over anything that reaches the edge. The 6 pixel
// stroke is centred 3 inside the disc radius, which puts its outer side exactly on the disc's
// edge.
void paintRim(Painter& p, const Look& look) {
    p.strokeCircle(kC, kDiscR - 3, 6, darker(look.discDeep, 0.2f));
    // A soft gloss at the top-left edge, as on the number balls.
    Path gloss;
    // Angles grow clockwise on screen because y points down, so 1.08 to 1.42 pi (about 194 to 256
    // degrees) is the upper left.
    gloss.arc(kC, kDiscR - 9, eng::kPi * 1.08f, eng::kPi * 1.42f);
    p.strokePath(gloss, 7, Color{1, 1, 1, 0.42f});
}

// --- faces ---------------------------------------------------------------------------------

// A big glossy cartoon eye.
void eye(Painter& p, Vec2 c, float r, Color iris) {
    // The order builds the eye: dark ellipse, translucent iris low inside it, then a large
    // highlight at the upper left and a small one at the lower right. Each size is a share of r,
    // so the eye scales as a whole.
    p.fillEllipse(c, {r * 0.92f, r * 1.08f}, kInkDark);
    p.fillEllipse(c + Vec2{0, r * 0.32f}, {r * 0.62f, r * 0.5f}, iris.withAlpha(0.75f));
    p.fillCircle(c + Vec2{-r * 0.3f, -r * 0.42f}, r * 0.36f, Color{1, 1, 1, 1});
    p.fillCircle(c + Vec2{r * 0.32f, r * 0.36f}, r * 0.15f, Color{1, 1, 1, 0.9f});
}

// The head ellipse as centre c and half-axes r. Face, horns, crest, fins, wings and mane take
// their positions from it, so moving or growing the head carries them along.
struct Head {
    Vec2 c;
    Vec2 r;
};

void snoutAndMouth(Painter& p, const Head& h, const Look& look, int layer) {
    // The muzzle is centred 0.42 of the head's half-height below its centre and is 0.36 of it in
    // half-height, so it ends at 0.78, above the chin.
    Vec2 sc{h.c.x, h.c.y + h.r.y * 0.42f};
    Vec2 sr{h.r.x * 0.56f, h.r.y * 0.36f};
    p.fillEllipse(sc, sr,
                  Paint::linear(sc - Vec2{0, sr.y}, sc + Vec2{0, sr.y}, lighter(look.belly, 0.3f),
                                look.belly));
    p.strokeEllipse(sc, sr, 2.5f, outlineOf(look.body).withAlpha(0.6f));
    for (float s : {-1.0f, 1.0f})
        p.fillEllipse({sc.x + s * sr.x * 0.32f, sc.y - sr.y * 0.3f}, {4.2f, 3.2f},
                      darker(look.body, 0.45f));
    Path smile;
    smile.moveTo({sc.x - sr.x * 0.3f, sc.y + sr.y * 0.2f});
    // A quadratic curve passes only halfway towards its control point, so the lowest point of the
    // smile is at about 0.48 of the muzzle's half-height and not at 0.75.
    smile.quadTo({sc.x, sc.y + sr.y * 0.75f}, {sc.x + sr.x * 0.3f, sc.y + sr.y * 0.2f});
    p.strokePath(smile, 3, kInkDark);
    if (layer >= 5) {
        // A tiny fang: grown, still friendly.
        float fx = sc.x + sr.x * 0.16f, fy = sc.y + sr.y * 0.44f;
        // Painted after the smile so that the tooth overlaps the mouth line and seems to hang from
        // it.
        p.fillPolygon({{fx - 4, fy - 2}, {fx + 4, fy - 3}, {fx + 1, fy + 7}}, Color{1, 1, 1, 1});
    }
}

void eyes(Painter& p, const Head& h, int layer) {
    // Eyes shrink a little as the dragon grows up.
    float r = h.r.x * (0.24f - 0.009f * float(layer));
    // Both eyes share one height, a little above the head's centre. The factor s is -1 for the
    // left side and 1 for the right; the paired parts below use the same mirroring.
    float dx = h.r.x * 0.4f, y = h.c.y - h.r.y * 0.06f;
    Color iris = layer >= 7 ? Color::bytes(255, 196, 60) : Color::bytes(120, 200, 255);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 c{h.c.x + s * dx, y};
        eye(p, c, r, iris);
        if (layer >= 7) {
            // Brows: calm and sure of itself.
            p.strokeLine({c.x - s * r * 1.0f, c.y - r * 1.55f},
                         {c.x + s * r * 0.8f, c.y - r * 1.3f}, 5, kInkDark);
        }
    }
    // The blush stops where the brows begin: layers up to 6 get cheeks, layers 7 and 8 get brows
    // and a golden iris.
    if (layer <= 6)
        for (float s : {-1.0f, 1.0f})
            p.fillEllipse({h.c.x + s * h.r.x * 0.66f, h.c.y + h.r.y * 0.3f},
                          {h.r.x * 0.15f, h.r.y * 0.09f}, kBlush);
}

// --- horns, crest, fins, wings, mane, tail ------------------------------------------------

void horns(Painter& p, const Head& h, const Look& look, int layer) {
    // Horn length in pixels, indexed by layer. A zero means no horns, and the function then
    // returns before drawing. The table needs one entry per layer, since missing ones would be
    // zero.
    static constexpr std::array<float, kDragonLayers> kLength{0, 0, 16, 20, 27, 34, 42, 48, 54};
    float len = kLength[size_t(layer)];
    if (len <= 0) return;
    float w = 10 + len * 0.32f;
    float tilt = 0.32f + 0.02f * float(layer);  // radians from upright, outwards
    float curl = layer >= 6 ? len * 0.35f : 0;
    for (float s : {-1.0f, 1.0f}) {
        Vec2 base{h.c.x + s * h.r.x * 0.44f, h.c.y - h.r.y * 0.72f};
        // Up is negative y, hence the minus before the cosine. On layer 8 the right tip would land
        // near (202, 18), about 133 from the centre, and is pulled in to about (188, 38).
        Vec2 tip = inside(base + Vec2{s * std::sin(tilt) * len + s * curl, -std::cos(tilt) * len});
        Vec2 a = base + Vec2{-w / 2, 6}, b = base + Vec2{w / 2, 6};
        Vec2 mid = (base + tip) * 0.5f;
        Path horn;
        // Two curves run from one base corner to the tip and back to the other corner. Their
        // control points shift against the lean by half the curl, which bends the horn; below
        // layer 6 curl is 0 and just the taper remains. The base lies within the head ellipse, so
        // the head painted later hides the open-looking foot.
        horn.moveTo(a);
        horn.quadTo(mid + Vec2{-s * curl * 0.5f - w * 0.2f, 0}, tip);
        horn.quadTo(mid + Vec2{-s * curl * 0.5f + w * 0.25f, w * 0.1f}, b);
        horn.close();
        inked(p, horn,
              Paint::linear(tip, base, lighter(look.accent, 0.35f), darker(look.accent, 0.12f)),
              darker(look.accent, 0.45f), 3, false);
        // Ridges cross the horn at 35 and 60 percent of its height. The factor 1 - t narrows them
        // along with the taper.
        if (layer >= 6)
            for (float t : {0.35f, 0.6f}) {
                Vec2 q = base + (tip - base) * t;
                p.strokeLine(q - Vec2{w * 0.28f * (1 - t), 0}, q + Vec2{w * 0.28f * (1 - t), -2}, 2,
                             darker(look.accent, 0.3f));
            }
    }
}

void crest(Painter& p, const Head& h, const Look& look, int layer) {
    if (layer < 4 || layer == 8) return;  // the crown takes its place on the last layer
    // Two spikes stand 8.5 to each side of the middle; three stand at -17, 0 and 17.
    int n = layer >= 6 ? 3 : 2;
    float height = 12 + 2.5f * float(layer - 4);
    for (int i = 0; i < n; ++i) {
        float x = h.c.x + (float(i) - float(n - 1) / 2) * 17;
        float y = h.c.y - h.r.y * 0.9f;
        // With an odd count the middle spike is a quarter taller. With two there is no middle one,
        // so both keep the plain height.
        float tall = i == n / 2 && n % 2 ? height * 1.25f : height;
        Path spike;
        spike.addPolygon({{x - 9, y + 8}, {x, y - tall}, {x + 9, y + 8}});
        inked(p, spike,
              Paint::linear({x, y - tall}, {x, y + 8}, lighter(look.belly, 0.3f), look.wing),
              outlineOf(look.body), 3, false);
    }
}

void fins(Painter& p, const Head& h, const Look& look, int layer) {
    if (layer < 4) return;
    // Scale of the fins: 1 on layer 4, rising by 0.13 per layer to 1.52 on layer 8.
    float f = 1 + 0.13f * float(layer - 4);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 at{h.c.x + s * h.r.x * 0.9f, h.c.y - h.r.y * 0.18f};
        // The outline zigzags between three outer points and two notches. Its first and last
        // points stay at the side of the head, where the head painted later overlaps the fin.
        std::vector<Vec2> pts{at + Vec2{0, -15 * f},         at + Vec2{s * 24 * f, -24 * f},
                              at + Vec2{s * 17 * f, -8 * f}, at + Vec2{s * 29 * f, 0},
                              at + Vec2{s * 16 * f, 7 * f},  at + Vec2{s * 22 * f, 18 * f},
                              at + Vec2{0, 13 * f}};
        // Each corner is pulled in on its own, so on the larger fins the outer points flatten
        // towards the circle while the inner ones stay put.
        for (Vec2& q : pts) q = inside(q);
        Path fin;
        fin.addPolygon(pts);
        inked(p, fin, look.wing, outlineOf(look.body), 3, false);
    }
}

void wings(Painter& p, const Head& h, const Look& look, int layer) {
    if (layer < 3) return;
    // 0 on layer 3 up to 5 on layer 8; it widens and lifts the wing beyond what the growing head
    // already adds.
    float grow = float(layer - 3);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 root{h.c.x + s * h.r.x * 0.45f, h.c.y + h.r.y * 0.55f};
        // On layer 3 the right tip starts at about (217, 59), some 112 from the centre, so even
        // the first wings are trimmed by the circle.
        Vec2 tip = inside({h.c.x + s * (h.r.x + 26 + 6 * grow), h.c.y - h.r.y * 0.95f - 4 * grow});
        Vec2 low = inside({h.c.x + s * (h.r.x + 18 + 4 * grow), h.c.y + h.r.y * 0.5f});
        // The trailing edge: scallops between the wing's fingers.
        Vec2 f1 = tip + (low - tip) * 0.38f + Vec2{s * 6, 0};
        // f1 and f2 sit 38 and 72 percent of the way from tip to low, nudged outwards. The control
        // points between them are pushed inwards, and that contrast makes the scallops.
        Vec2 f2 = tip + (low - tip) * 0.72f + Vec2{s * 5, 0};
        Path wing;
        wing.moveTo(root);
        wing.quadTo({root.x + s * 8, tip.y - 4}, tip);
        wing.quadTo(tip + (f1 - tip) * 0.5f + Vec2{-s * 12, 0}, f1);
        wing.quadTo(f1 + (f2 - f1) * 0.5f + Vec2{-s * 11, 0}, f2);
        wing.quadTo(f2 + (low - f2) * 0.5f + Vec2{-s * 10, 0}, low);
        wing.quadTo({root.x + s * 10, low.y + 6}, root);
        wing.close();
        inked(p, wing, Paint::linear(tip, root, lighter(look.wing, 0.25f), darker(look.wing, 0.1f)),
              outlineOf(look.body), 3.5f);
        // The ribs fan out from a quarter of the way up the leading side to the two scallop
        // corners, so they follow any change to f1 and f2.
        for (Vec2 q : {f1, f2})
            p.strokeLine(root + (tip - root) * 0.25f, q, 3,
                         darker(look.wing, 0.3f).withAlpha(0.8f));
    }
}

void mane(Painter& p, const Head& h, const Look& look, int layer) {
    if (layer < 7) return;
    const int tufts = 15;
    for (int k = 0; k < tufts; ++k) {
        // Around the top and sides of the head, not under the chin.
        float a = eng::kPi * (0.88f + 1.24f * float(k) / float(tufts - 1));
        // The centres are held to 96.32 instead of kFigureR because a tuft adds 17 around its
        // centre. Its fill then ends near 113, just before the rim band starts at about 114.
        Vec2 c = inside({h.c.x + std::cos(a) * (h.r.x + 8), h.c.y + std::sin(a) * (h.r.y + 8)},
                        kFigureR - 12);
        // On the last layer odd tufts turn gold. With 15 tufts both end ones are even, so the two
        // sides of the mane match.
        Color tone = layer == 8 && k % 2 ? Color::bytes(255, 184, 60) : look.mane;
        p.fillCircle(c, 17, bodyPaint(tone, c, 17));
        p.strokeCircle(c, 17, 2.5f, darker(tone, 0.3f));
    }
}

void tail(Painter& p, const Look& look, Vec2 bodyC, Vec2 bodyR, int layer) {
    if (layer < 3) return;
    // The root lies inside the torso ellipse, so the body painted later covers where the tail
    // begins. The tail is on the right side alone.
    Vec2 from{bodyC.x + bodyR.x * 0.7f, bodyC.y + bodyR.y * 0.3f};
    Vec2 end = inside({bodyC.x + bodyR.x + 34, bodyC.y - bodyR.y - 6}, kFigureR - 8);
    Path t;
    t.moveTo(from);
    t.cubicTo({from.x + 30, from.y + 18}, {end.x + 8, end.y + 36}, end);
    // The same curve is stroked twice, 17 wide and then 11 wide, which leaves a 3 pixel border on
    // each side. The whiskers get their edge the same way.
    p.strokePath(t, 17, outlineOf(look.body));
    p.strokePath(t, 11, look.body);
    // The spade at the tip.
    Path spade;
    spade.addPolygon(
        {end + Vec2{-11, 4}, end + Vec2{2, -15}, end + Vec2{12, 4}, end + Vec2{0, 10}});
    inked(p, spade, look.accent, darker(look.accent, 0.45f), 3, false);
}

// Feet come before the torso so that it covers their tops, and arms come after the belly so that
// they rest on it.
void body(Painter& p, const Look& look, Vec2 c, Vec2 r, int layer) {
    for (float s : {-1.0f, 1.0f}) {
        Vec2 foot{c.x + s * r.x * 0.45f, c.y + r.y * 0.82f};
        inked(p, ellipse(foot, {13, 9}), darker(look.body, 0.1f), outlineOf(look.body), 3, false);
    }
    Path torso = ellipse(c, r);
    inked(p, torso, bodyPaint(look.body, c, r.x), outlineOf(look.body));
    Vec2 bc{c.x, c.y + r.y * 0.12f};
    Vec2 br{r.x * 0.6f, r.y * 0.72f};
    p.fillEllipse(bc, br, look.belly);
    if (layer >= 4)
        for (float t : {-0.35f, 0.1f, 0.55f}) {
            float y = bc.y + br.y * t;
            // Half the belly's width at height t, by the circle equation, cut to 80 percent so the
            // line ends short of the edge. At t = 0.55 that is 0.835 * 0.8, or about 0.67 of the
            // belly's half-width.
            float half = br.x * std::sqrt(std::max(0.0f, 1 - t * t)) * 0.8f;
            p.strokeLine({bc.x - half, y}, {bc.x + half, y}, 2.5f, darker(look.belly, 0.18f));
        }
    for (float s : {-1.0f, 1.0f}) {
        Vec2 arm{c.x + s * r.x * 0.72f, c.y - r.y * 0.05f};
        inked(p, ellipse(arm, {10, 13}), look.body, outlineOf(look.body), 3, false);
    }
}

// --- the last layer's finery -----------------------------------------------------------------

void fireRing(Painter& p) {
    const int tongues = 18;
    for (int k = 0; k < tongues; ++k) {
        float a = 2 * eng::kPi * float(k) / float(tongues);
        // dir points outwards and side is dir turned by a quarter, so each flame is described once
        // and works at any angle.
        Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        // Tongues stand on a circle of radius 80.32, where 18 of them are about 28 apart. Their
        // bases are 14 + 14 = 28 wide, so neighbours just meet; a different count needs a
        // different width.
        Vec2 base = kC + dir * (kDiscR - 40), tip = kC + dir * (kDiscR - 10);
        Path flame;
        flame.moveTo(base + side * 14);
        flame.quadTo(base + dir * 18 + side * 12, tip);
        flame.quadTo(base + dir * 18 - side * 12, base - side * 14);
        flame.close();
        p.fillPath(flame, Paint::linear(base, tip, Color::bytes(255, 120, 40, 230),
                                        Color::bytes(255, 226, 90, 200)));
    }
}

// Two thin diamonds, one upright and one flat, cross at c to form a four-pointed glint.
void sparkle(Painter& p, Vec2 c, float r) {
    p.fillPolygon({{c.x, c.y - r}, {c.x + r * 0.25f, c.y}, {c.x, c.y + r}, {c.x - r * 0.25f, c.y}},
                  Color{1, 1, 1, 0.95f});
    p.fillPolygon({{c.x - r, c.y}, {c.x, c.y + r * 0.25f}, {c.x + r, c.y}, {c.x, c.y - r * 0.25f}},
                  Color{1, 1, 1, 0.95f});
}

void crown(Painter& p, const Head& h) {
    float w = 58, hgt = 34;
    // These points are not run through inside. On layer 8 the middle peak is at about y = 24 and
    // its pearl reaches y = 20, which is 108 from the centre and just within kFigureR. A taller
    // crown or a higher head would pass it.
    float x0 = h.c.x - w / 2, y1 = h.c.y - h.r.y * 0.78f, y0 = y1 - hgt;
    Path c;
    c.addPolygon({{x0, y1},
                  {x0 - 2, y0 + 6},
                  {x0 + w * 0.27f, y0 + hgt * 0.45f},
                  {x0 + w * 0.5f, y0 - 4},
                  {x0 + w * 0.73f, y0 + hgt * 0.45f},
                  {x0 + w + 2, y0 + 6},
                  {x0 + w, y1}});
    inked(p, c,
          Paint::linear({0, y0}, {0, y1}, Color::bytes(255, 250, 190), Color::bytes(255, 170, 30)),
          Color::bytes(170, 90, 10), 3);
    p.fillCircle({x0 + w * 0.5f, y1 - hgt * 0.32f}, 6, Color::bytes(236, 40, 80));
    p.fillCircle({x0 + w * 0.2f, y1 - hgt * 0.25f}, 4, Color::bytes(60, 170, 255));
    p.fillCircle({x0 + w * 0.8f, y1 - hgt * 0.25f}, 4, Color::bytes(100, 210, 90));
    // The pearls repeat the coordinates of the three peaks above, so both lists have to change
    // together.
    for (Vec2 q : {Vec2{x0 - 2, y0 + 6}, Vec2{x0 + w * 0.5f, y0 - 4}, Vec2{x0 + w + 2, y0 + 6}})
        p.fillCircle(q, 4, Color::bytes(255, 255, 230));
}

void whiskers(Painter& p, const Head& h, const Look& look, int layer) {
    if (layer < 6) return;
    // 26 on layer 6, 34 on layer 7 and 42 on layer 8.
    float reach = 26 + 8 * float(layer - 6);
    Color tone = layer == 8 ? Color::bytes(255, 120, 50) : lighter(look.accent, 0.2f);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 from{h.c.x + s * h.r.x * 0.48f, h.c.y + h.r.y * 0.38f};
        Vec2 to = inside({from.x + s * reach * 1.5f, from.y + reach * 0.55f});
        Path w;
        w.moveTo(from);
        // The first control point lies above the start and the second below the end, which gives
        // the whisker its S shape.
        w.cubicTo({from.x + s * reach * 0.6f, from.y - 14}, {to.x - s * reach * 0.5f, to.y + 14},
                  to);
        p.strokePath(w, 6, darker(tone, 0.35f));
        p.strokePath(w, 3.5f, tone);
    }
}

void smokePuff(Painter& p, const Head& h) {
    Vec2 at{h.c.x + h.r.x * 0.55f, h.c.y + h.r.y * 0.05f};
    // Offsets from the right cheek with a radius for each puff, drifting up and to the right. Each
    // later puff overlaps the outline of the one before.
    for (auto [d, r] : {std::pair{Vec2{0, 0}, 7.0f}, std::pair{Vec2{10, -8}, 9.0f},
                        std::pair{Vec2{22, -14}, 6.0f}}) {
        p.fillCircle(at + d, r, Color::bytes(250, 250, 255, 235));
        p.strokeCircle(at + d, r, 2, Color::bytes(170, 170, 190, 200));
    }
}

// --- the figures ---------------------------------------------------------------------------

void paintEgg(Painter& p, const Look& look) {
    Path egg;
    // Four curves whose points mirror each other about x = 128. The widest part is near y = 158,
    // below the middle, which makes the shape an egg and not an ellipse.
    egg.moveTo({128, 38});
    egg.cubicTo({174, 38}, {200, 124}, {198, 158});
    egg.cubicTo({196, 204}, {164, 228}, {128, 228});
    egg.cubicTo({92, 228}, {60, 204}, {58, 158});
    egg.cubicTo({56, 124}, {82, 38}, {128, 38});
    egg.close();
    inked(p, egg,
          Paint::radialFocal(
              {128, 140}, 110, {104, 92},
              {{0, Color{1, 1, 1, 1}}, {0.6f, look.body}, {1, Color::bytes(240, 218, 186)}}),
          kShellEdge, 4);
    for (auto [c, r] : {std::pair{Vec2{98, 86}, 10.0f}, std::pair{Vec2{158, 98}, 12.0f},
                        std::pair{Vec2{84, 178}, 12.0f}, std::pair{Vec2{150, 200}, 10.0f},
                        std::pair{Vec2{178, 170}, 8.0f}, std::pair{Vec2{114, 208}, 7.0f},
                        std::pair{Vec2{136, 62}, 7.0f}})
        p.fillCircle(c, r, look.accent.withAlpha(0.85f));
    // A crack across the shell, with a pair of eyes peeking out of the dark.
    std::vector<Vec2> gap{{74, 138},  {88, 126},  {102, 138}, {116, 124}, {128, 134}, {140, 122},
                          {154, 136}, {168, 124}, {182, 136}, {182, 142}, {168, 156}, {154, 146},
                          {140, 158}, {128, 148}, {116, 158}, {102, 146}, {88, 156},  {74, 142}};
    // The list walks the upper edge from left to right and the lower edge back from right to left.
    // Adding a point out of that order would make the polygon cross itself.
    Path crack;
    crack.addPolygon(gap);
    p.fillPath(crack, Color::bytes(60, 40, 52));
    p.strokePath(crack, 3, kShellEdge);
    // Painted after the crack so that the eyes show on its dark fill.
    for (float x : {110.0f, 148.0f}) {
        p.fillCircle({x, 141}, 8.5f, Color::bytes(255, 236, 140));
        p.fillCircle({x + 1, 142}, 5, kInkDark);
        p.fillCircle({x - 2, 138}, 2.4f, Color{1, 1, 1, 1});
    }
}

void paintHatchling(Painter& p, const Look& look) {
    Head h{{128, 112}, {58, 52}};
    Path head = ellipse(h.c, h.r);
    inked(p, head, bodyPaint(look.body, h.c, h.r.x), outlineOf(look.body));
    // Layer 1 is passed as a fixed number, which gives the large eyes with blush and neither brows
    // nor fang.
    eyes(p, h, 1);
    snoutAndMouth(p, h, look, 1);
    // The lower half of the shell it has just broken.
    std::vector<Vec2> rim{{66, 150},  {80, 138},  {94, 152},  {108, 140}, {122, 154},
                          {136, 140}, {150, 154}, {164, 140}, {178, 152}, {190, 146}};
    Path shell;
    // The jagged rim runs left to right, then two curves go round the bottom and end on the rim's
    // first point, (66, 150). Painted after the face, the shell hides the lower part of the head.
    shell.moveTo(rim[0]);
    for (size_t i = 1; i < rim.size(); ++i) shell.lineTo(rim[i]);
    shell.cubicTo({194, 200}, {164, 234}, {128, 234});
    shell.cubicTo({92, 234}, {62, 200}, {66, 150});
    shell.close();
    inked(p, shell, Paint::linear({0, 140}, {0, 234}, kShell, Color::bytes(240, 218, 186)),
          kShellEdge, 4);
    // The spots use the egg's accent and not this layer's, so the shell matches layer 0 and
    // changes with it.
    for (auto [c, r] : {std::pair{Vec2{96, 190}, 9.0f}, std::pair{Vec2{156, 202}, 11.0f},
                        std::pair{Vec2{128, 172}, 6.0f}})
        p.fillCircle(c, r, kLooks[0].accent.withAlpha(0.85f));
    // The paws go on after the shell so that they seem to hold its rim.
    for (float x : {96.0f, 160.0f})
        inked(p, ellipse({x, 150}, {14, 10}), look.body, outlineOf(look.body), 3, false);
    // A piece of the shell still on its head.
    Path cap;
    // One curve forms the top of the cap from left to right, and the zigzag leads back to the left
    // as its broken edge.
    cap.moveTo({86, 76});
    cap.quadTo({108, 30}, {152, 58});
    for (Vec2 q :
         {Vec2{146, 70}, Vec2{136, 60}, Vec2{126, 72}, Vec2{116, 62}, Vec2{104, 74}, Vec2{96, 66}})
        cap.lineTo(q);
    cap.close();
    inked(p, cap, Paint::linear({0, 40}, {0, 76}, Color{1, 1, 1, 1}, kShell), kShellEdge, 3.5f);
}

void paintDragon(Painter& p, const Look& look, int layer) {
    // The head rises and the body fills out a little as the dragon grows.
    float g = float(layer - 2) / 6.0f;
    Head h{{128, 112 - 4 * g}, {62 + 6 * g, 54 + 5 * g}};
    // The body's centre is 16 below the chin and its half-height is 32 to 35, so its top reaches
    // 16 to 19 pixels up behind the head and no gap shows.
    Vec2 bodyC{128, h.c.y + h.r.y + 16}, bodyR{44 + 8 * g, 32 + 3 * g};
    // From here to the head the parts go from back to front. Moving the head's fill earlier would
    // bring the roots of the horns and crest into view.
    if (layer == 8) fireRing(p);
    tail(p, look, bodyC, bodyR, layer);
    wings(p, h, look, layer);
    mane(p, h, look, layer);
    body(p, look, bodyC, bodyR, layer);
    horns(p, h, look, layer);
    crest(p, h, look, layer);
    fins(p, h, look, layer);
    inked(p, ellipse(h.c, h.r), bodyPaint(look.body, h.c, h.r.x), outlineOf(look.body));
    if (layer >= 5)
        for (float s : {-1.0f, 1.0f})
            for (auto [dx, dy, r] :
                 {std::tuple{0.56f, -0.46f, 4.5f}, std::tuple{0.7f, -0.3f, 3.5f}})
                p.fillCircle({h.c.x + s * h.r.x * dx, h.c.y + h.r.y * dy}, r,
                             darker(look.body, 0.2f).withAlpha(0.6f));
    // The gem belongs to layers 6 and 7; on layer 8 the crown decorates the brow instead.
    if (layer == 6 || layer == 7) {
        Vec2 gem{h.c.x, h.c.y - h.r.y * 0.55f};
        p.fillPolygon({gem + Vec2{0, -9}, gem + Vec2{7, 0}, gem + Vec2{0, 9}, gem + Vec2{-7, 0}},
                      look.accent);
    }
    eyes(p, h, layer);
    snoutAndMouth(p, h, look, layer);
    whiskers(p, h, look, layer);
    if (layer == 5) smokePuff(p, h);
    if (layer == 8) {
        crown(p, h);
        for (Vec2 q : {Vec2{52, 84}, Vec2{206, 92}, Vec2{64, 196}, Vec2{196, 200}})
            sparkle(p, q, 9);
    }
}

eng::SpritePtr paintPicture(int layer) {
    // The layer is used as an index without a clamp. That holds because the one caller, the
    // registration loop, counts from 0 to kDragonLayers - 1.
    const Look& look = kLooks[size_t(layer)];
    return paint(dragonName(layer), kDragonPx, kDragonPx, [&](Painter& p) {
        paintDisc(p, look);
        if (layer == 0)
            paintEgg(p, look);
        else if (layer == 1)
            paintHatchling(p, look);
        else
            paintDragon(p, look, layer);
        paintRim(p, look);
    });
}

struct DragonArt {
    DragonArt() {
        for (int layer = 0; layer < kDragonLayers; ++layer)
            define(dragonName(layer), [layer] { return paintPicture(layer); });
    }
};
// Nothing reads this object; constructing it does the registration, and without it the names would
// have no painters. C++ does not fix the order of such start-up work between source files, so
// other files should not ask for a dragon from their own static initializers.
const DragonArt kDragonArt;

}  // namespace

std::string dragonName(int layer) {
    // Registration and lookup both build the name here, so they cannot drift apart. Out-of-range
    // layers share the end names: -3 gives "dragon/0" and 12 gives "dragon/8".
    return "dragon/" + std::to_string(std::clamp(layer, 0, kDragonLayers - 1));
}

eng::SpritePtr dragonPicture(int layer) {
    return get(dragonName(layer));
}

Color dragonBodyColor(int layer) {
    // Uses the same clamp as dragonName, so colour and picture agree for any number. For layer 0
    // this is the cream of the eggshell.
    return kLooks[size_t(std::clamp(layer, 0, kDragonLayers - 1))].body;
}

}  // namespace mf::art
