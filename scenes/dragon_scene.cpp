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
#include "scenes/hud_parts.h"
#include "scenes/scene_parts.h"

namespace mf {
namespace {

using eng::Vec2;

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

void buildScore(eng::Object* root, dragonMainManage* hud) {
    hud_parts::buildScorePlate(root, hud,
                               {{0, kScoreY},
                                {300, 104},
                                "",
                                {44, 22, {0, 16}, {270, 52}},
                                {22, 11, {0, -26}, {270, 30}}});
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

void buildDragonScene(eng::Scene&, gameContext&) {
    eng::Object* canvas = ui::canvas("dragonCanvas", hud_parts::kHudOrder);
    eng::Object* root = ui::node(canvas, "dragonMainManage", ui::kStretch, {}, {0, 0});
    auto* hud = root->add<dragonMainManage>();
    root->add<eng::UiSafeArea>();  // its top and bottom rows keep clear of a notch
    buildScore(root, hud);
    buildLadder(root);
    // Pictures only: the tools are used from the match HUD.
    hud_parts::buildBottomRow(root, hud, {"0", "", nullptr});
}

const RegisterScene kScene("dragonScene", buildDragonScene);

}  // namespace
}  // namespace mf
