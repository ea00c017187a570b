#include "scenes/hud_parts.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"

namespace mf::hud_parts {
namespace {

using eng::Vec2;

// The tools sit in the gap between the trough's floor and the rail of the trough below,
// which the board's camera shows at a height and size that change with the screen's
// shape. The gap in world units: under the door plates, above the next trough's rail.
constexpr float kGapTopY = -5.1f, kGapBottomY = -6.05f;
// The board's camera: its height, its view on a 750 × 1334 screen, and that screen's shape;
// taller screens widen the view so the trough keeps its width.
constexpr float kCameraY = -0.23f, kReferenceHalfHeight = 6.6f;
constexpr float kReferenceAspect = 750.0f / 1334.0f;
constexpr float kToolSize = 100;
constexpr float kToolX = 92, kToolY = 128;  // from the bottom corners, as the rules place them
constexpr float kBottomRowHeight = 260;
// From this height / width on, the rules leave the tools at their 750 × 1334 place, below
// the gap, which there sits higher and is narrower; on shorter screens the rules fit them.
constexpr float kGapPlacedFrom = 2.0f;
// A tool's picture is this much of the gap on the 750 × 1334 screen, where it was fitted.
constexpr float kToolPerGap = 1.05f;

struct ToolPlace {
    float y;      // the tools' centre above the bottom row, canvas units
    float scale;  // at most 1
};

ToolPlace toolPlace() {
    const eng::Engine& e = eng::engine();
    const float w = float(e.screenWidth()), h = float(e.screenHeight());
    const screens_art::ScreenLayout l = screens_art::screenLayout();
    if (w <= 0 || h <= 0 || l.canvasSize.y <= 0 || h / w < kGapPlacedFrom) return {kToolY, 1};
    const float halfHeight = kReferenceHalfHeight * std::max(1.0f, kReferenceAspect * h / w);
    const float unitsPerWorld = l.canvasSize.y / (2 * halfHeight);
    const float viewBottom = kCameraY - halfHeight;
    const float mid = ((kGapTopY + kGapBottomY) / 2 - viewBottom) * unitsPerWorld;
    const float gap = (kGapTopY - kGapBottomY) * unitsPerWorld;
    return {mid - l.bannerRoom, std::min(1.0f, kToolPerGap * gap / kToolSize)};
}

// One tool with its three badges; exactly one badge shows at a time.
eng::Object* buildTool(eng::Object* parent, const std::string& name, eng::SpritePtr picture,
                       ui::Anchor a, Vec2 pos, bool colorTool, const bottomRow& row) {
    eng::UiImage* face =
        ui::image(parent, name, std::move(picture), a, pos, {kToolSize, kToolSize});
    if (row.onTool) row.onTool(face, colorTool);
    eng::Object* tool = face->object();
    eng::UiImage* stock =
        ui::image(tool, "shengyu", screens_art::badgeStock(), ui::kCenter, {36, 34}, {44, 44});
    eng::UiText* num = ui::text(stock->object(), "num", row.stockText, 28, ui::color::white,
                                ui::kStretch, {0, 1}, {0, 0});
    num->outline = true;
    num->outlineColor = ui::color::labelOutline;
    num->outlineWidth = 1.5f;
    // On the tool's lower edge, clear of the trough below.
    ui::image(tool, "gold", screens_art::badgeGold(), ui::kCenter, {0, -40}, {84, 38});
    ui::image(tool, "video", screens_art::badgeVideo(), ui::kCenter, {0, -40}, {84, 38});
    return tool;
}

// The level bar: the player level, the progress to the next level, the next level.
void buildLevelBar(eng::Object* bottom, hudDisplay* hud, const bottomRow& row) {
    eng::Object* bar = ui::node(bottom, "levelBar", ui::kBottom, {0, 24}, {360, 64});
    // A cream backing keeps the bar readable over whatever lies under it.
    eng::UiImage* back =
        ui::image(bar, "plate", screens_art::scorePlate(), ui::kCenter, {0, -2}, {320, 60});
    back->type = eng::UiImage::Type::Sliced;
    back->border = eng::SliceBorder(screens_art::kScorePlateBorder);
    ui::sliced(bar, "track", "ui/track", ui::kCenter, {0, 0}, {264, 36});
    eng::UiImage* fill =
        ui::image(bar, "fill", screens_art::barFill(), ui::kCenter, {0, 0}, {250, 22});
    fill->type = eng::UiImage::Type::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOrigin::Left;
    fill->setFillAmount(0);
    hud->bar.reset(fill);
    const struct {
        const char* name;
        bool next;
        float x;
        eng::Ref<eng::UiText> hudDisplay::*field;
    } ends[] = {{"nowLevel", false, -150, &hudDisplay::nowLevel},
                {"nextLevel", true, 150, &hudDisplay::nextLevel}};
    for (const auto& e : ends) {
        eng::UiImage* badge =
            ui::image(bar, std::string(e.name) + "Bg", screens_art::levelBadge(e.next), ui::kCenter,
                      {e.x, 0}, {64, 64});
        eng::UiText* t = ui::text(badge->object(), e.name, row.levelText, 28, ui::color::white,
                                  ui::kStretch, {0, 2}, {-8, 0});
        t->outline = true;
        t->outlineColor = ui::color::labelOutline;
        t->outlineWidth = 1.5f;
        t->bestFit = true;
        t->maxSize = 28;
        t->minSize = 14;
        hud->*e.field = eng::Ref<eng::UiText>(t);
    }
}

}  // namespace

namespace {
Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vec2 scorePlateGrowth(const scoreLine& best) {
    const float scale = eng::engine().ui().canvasScale();
    const float least = eng::engine().ui().minTextPixels();
    const float raised = scale > 0 ? least / (best.size * scale) : 1;
    return {std::clamp(raised, 1.0f, 1.6f), std::clamp(raised, 1.0f, 1.45f)};
}

eng::UiImage* buildScorePlate(eng::Object* root, hudDisplay* hud, const scorePlateLayout& l) {
    // On a small screen the readable floor raises the lines above their design size: the
    // plate grows with them (within the room of the top row), so the best score keeps to
    // one line under the score.
    const Vec2 grow = scorePlateGrowth(l.best);
    eng::UiImage* plate = ui::image(root, "scorePlate", screens_art::scorePlate(), ui::kTop, l.pos,
                                    times(l.size, grow));
    plate->type = eng::UiImage::Type::Sliced;
    plate->border = eng::SliceBorder(screens_art::kScorePlateBorder);
    auto line = [plate, grow](const char* name, const char* text, eng::Color c,
                              const scoreLine& s) {
        eng::UiText* t = ui::text(plate->object(), name, text, s.size, c, ui::kCenter,
                                  times(s.pos, grow), times(s.box, grow));
        t->bestFit = true;
        t->maxSize = s.size;
        t->minSize = s.minSize;
        return t;
    };
    hud->nowScore.reset(line("nowScore", l.scoreText, screens_art::kScoreBlue, l.now));
    hud->maxScore.reset(line("maxScore", "", screens_art::kLabelBlue, l.best));
    return plate;
}

eng::Object* buildBottomRow(eng::Object* root, hudDisplay* hud, const bottomRow& row) {
    eng::Object* bottom =
        ui::node(root, "bottom", ui::kStretchBottom, {0, screens_art::screenLayout().bannerRoom},
                 {0, kBottomRowHeight});
    // Each tool hangs in a holder that moves and shrinks it about its centre into the gap,
    // so the tool's own place and scale stay what the rules give them.
    const ToolPlace place = toolPlace();
    const float width = screens_art::screenLayout().canvasSize.x;
    auto holder = [&](const char* name, float pivotX) {
        eng::Object* o = ui::node(bottom, name, ui::kStretch, {0, place.y - kToolY}, {0, 0});
        if (width > 0) o->get<eng::UiRect>()->pivot = {pivotX / width, kToolY / kBottomRowHeight};
        o->setLocalScale({place.scale, place.scale, 1});
        return o;
    };
    hud->colorTool.reset(buildTool(holder("colorToolPlace", kToolX), "colorTool",
                                   screens_art::toolColorBall(), ui::at({0, 0}), {kToolX, kToolY},
                                   true, row));
    hud->boomTool.reset(buildTool(holder("boomToolPlace", width - kToolX), "boomTool",
                                  screens_art::toolBomb(), ui::at({1, 0}), {-kToolX, kToolY}, false,
                                  row));
    buildLevelBar(bottom, hud, row);
    return bottom;
}

}  // namespace mf::hud_parts
