// "dragonScene": the dragon HUD, an overlay of displays only (score, best dragon score,
// the level bar, the two tool badges and the dragons' growth ladder); it takes no input.
#include <string>

#include "dragon/dragon_main_manage.h"
#include "engine/engine.h"
#include "engine/ui_safe_area.h"
#include "scenes/art/art.h"
#include "scenes/art/dragon_art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/registry.h"

namespace mf {
namespace {

using eng::Vec2;

// Under the start scene's canvases, as the match HUD is.
constexpr int kHudOrder = -5;
constexpr float kToolSize = 124;
constexpr Vec2 kColorToolPos{96, 132};  // from the bottom-left corner
constexpr Vec2 kBoomToolPos{-96, 132};  // from the bottom-right corner
// Below the top row, which the start scene's gold wallet shares.
constexpr float kScoreY = -140;
constexpr float kLadderY = -256;
constexpr float kLadderIcon = 58;
constexpr float kLadderGoalIcon = 84;
constexpr float kLadderStep = 66;

// Takes no press, so whatever lies under the overlay keeps its input.
void passive(eng::UiGraphic* g) {
    g->takesPointer = false;
}

eng::UiText* label(eng::Object* parent, const std::string& name, float size, eng::Color c, Vec2 pos,
                   Vec2 box) {
    eng::UiText* t = ui::text(parent, name, "", size, c, ui::kCenter, pos, box);
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = size / 2;
    passive(t);
    return t;
}

// A tool's picture with its three badges; exactly one badge shows at a time.
eng::Object* buildTool(eng::Object* parent, const std::string& name, eng::SpritePtr picture,
                       ui::Anchor a, Vec2 pos) {
    eng::UiImage* face =
        ui::image(parent, name, std::move(picture), a, pos, {kToolSize, kToolSize});
    passive(face);
    eng::Object* tool = face->object();
    eng::UiImage* stock =
        ui::image(tool, "shengyu", screens_art::badgeStock(), ui::kCenter, {42, 42}, {50, 50});
    passive(stock);
    eng::UiText* num =
        ui::text(stock->object(), "num", "0", 28, ui::color::white, ui::kStretch, {0, 1}, {0, 0});
    num->outline = true;
    num->outlineColor = ui::color::labelOutline;
    num->outlineWidth = 1.5f;
    passive(num);
    passive(ui::image(tool, "gold", screens_art::badgeGold(), ui::kCenter, {0, -58}, {96, 44}));
    passive(ui::image(tool, "video", screens_art::badgeVideo(), ui::kCenter, {0, -58}, {96, 44}));
    return tool;
}

void buildScore(eng::Object* root, dragonMainManage* hud) {
    eng::UiImage* plate = ui::image(root, "scorePlate", screens_art::scorePlate(), ui::kTop,
                                    {0, kScoreY}, {300, 104});
    plate->type = eng::UiImage::Type::Sliced;
    plate->border = eng::SliceBorder(screens_art::kScorePlateBorder);
    passive(plate);
    eng::Object* p = plate->object();
    hud->nowScore.reset(label(p, "nowScore", 44, screens_art::kScoreBlue, {0, 16}, {270, 52}));
    hud->maxScore.reset(label(p, "maxScore", 22, screens_art::kLabelBlue, {0, -26}, {270, 30}));
}

// The nine dragons in a row, the winning one last and largest: the goal at a glance.
void buildLadder(eng::Object* root) {
    eng::Object* row = ui::node(root, "ladder", ui::kTop, {0, kLadderY}, {640, 96});
    float x0 = -kLadderStep * float(art::kDragonLayers - 1) / 2;
    for (int layer = 0; layer < art::kDragonLayers; ++layer) {
        bool goal = layer == art::kDragonLayers - 1;
        float size = goal ? kLadderGoalIcon : kLadderIcon;
        passive(ui::image(row, "dragon" + std::to_string(layer), art::dragonPicture(layer),
                          ui::kCenter, {x0 + kLadderStep * float(layer), 0}, {size, size}));
    }
}

void buildLevelBar(eng::Object* bottom, dragonMainManage* hud) {
    eng::Object* bar = ui::node(bottom, "levelBar", ui::kBottom, {0, 24}, {360, 64});
    eng::UiImage* back =
        ui::image(bar, "plate", screens_art::scorePlate(), ui::kCenter, {0, -2}, {320, 60});
    back->type = eng::UiImage::Type::Sliced;
    back->border = eng::SliceBorder(screens_art::kScorePlateBorder);
    passive(back);
    passive(ui::sliced(bar, "track", "ui/track", ui::kCenter, {0, 0}, {264, 36}));
    eng::UiImage* fill =
        ui::image(bar, "fill", screens_art::barFill(), ui::kCenter, {0, 0}, {250, 22});
    fill->type = eng::UiImage::Type::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOrigin::Left;
    fill->setFillAmount(0);
    passive(fill);
    hud->bar.reset(fill);
    const struct {
        const char* name;
        bool next;
        float x;
        eng::Ref<eng::UiText> dragonMainManage::*field;
    } ends[] = {{"nowLevel", false, -150, &dragonMainManage::nowLevel},
                {"nextLevel", true, 150, &dragonMainManage::nextLevel}};
    for (const auto& e : ends) {
        eng::UiImage* badge =
            ui::image(bar, std::string(e.name) + "Bg", screens_art::levelBadge(e.next), ui::kCenter,
                      {e.x, 0}, {64, 64});
        passive(badge);
        eng::UiText* t = ui::text(badge->object(), e.name, "", 28, ui::color::white, ui::kStretch,
                                  {0, 2}, {-8, 0});
        t->outline = true;
        t->outlineColor = ui::color::labelOutline;
        t->outlineWidth = 1.5f;
        t->bestFit = true;
        t->maxSize = 28;
        t->minSize = 14;
        passive(t);
        hud->*e.field = eng::Ref<eng::UiText>(t);
    }
}

void buildDragonScene(eng::Scene&) {
    eng::Object* canvas = ui::canvas("dragonCanvas", kHudOrder);
    eng::Object* root = ui::node(canvas, "dragonMainManage", ui::kStretch, {}, {0, 0});
    auto* hud = root->add<dragonMainManage>();
    root->add<eng::UiSafeArea>();  // its top and bottom rows keep clear of a notch
    buildScore(root, hud);
    buildLadder(root);
    // The bottom row rises above the ad banner on screens that show one.
    eng::Object* bottom = ui::node(root, "bottom", ui::kStretchBottom,
                                   {0, screens_art::screenLayout().bannerRoom}, {0, 260});
    hud->colorTool.reset(buildTool(bottom, "colorTool", screens_art::toolColorBall(),
                                   ui::at({0, 0}), kColorToolPos));
    hud->boomTool.reset(
        buildTool(bottom, "boomTool", screens_art::toolBomb(), ui::at({1, 0}), kBoomToolPos));
    buildLevelBar(bottom, hud);
}

const RegisterScene kScene("dragonScene", buildDragonScene);

}  // namespace
}  // namespace mf
