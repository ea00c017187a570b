// "failScene": the stage-lost screen: a ten-second countdown, revive for a video, home.
#include <string>

#include "engine/engine.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "screens/fail_manage.h"

namespace mf {
namespace {

using screens_art::bindTo;
using screens_art::iconLabelButton;
using screens_art::tr;

// Over the match HUD (order -5) but under the pause screen (40) and the level-up screen (45).
constexpr int kFailOrder = 30;

// Builds the widgets first and hands the three changing texts to failManage at the end; the
// countdown and the scores are its work, not this function's.
void buildFailScene(eng::Scene&, gameContext&) {
    eng::Object* canvas = ui::canvas("failCanvas", kFailOrder);
    eng::Object* root = ui::node(canvas, "failManage", ui::kStretch, {}, {0, 0});
    auto* fail = root->add<failManage>();
    // Added before the column, so the panel and its buttons lie on top of it and still get their
    // presses.
    ui::blocker(root);
    eng::Object* column = ui::fittedColumn(root, "content", {660, 960});
    ui::popIn(root, column);
    eng::Object* panel = ui::panel(column, "panel", ui::kCenter, {0, -20}, {580, 760})->object();
    screens_art::titleRibbon(panel, ui::Style::Red, tr("GAME OVER", "游戏结束"));

    ui::text(panel, "question", tr("Continue this stage?", "继续本关吗?"), 36, ui::color::ink,
             ui::kTop, {0, -80}, {500, 50});
    eng::UiImage* dial =
        ui::image(panel, "dial", screens_art::dial(), ui::kTop, {0, -136}, {190, 190});
    // A child of the dial, so it moves with it; the stretch less 40 units leaves a 150 unit box
    // inside the 190 unit dial.
    eng::UiText* count = ui::text(dial->object(), "countNum", "10", 84, ui::color::red,
                                  ui::kStretch, {0, 4}, {-40, -40});
    count->outline = true;
    count->outlineColor = eng::Color{1, 1, 1, 0.9f};
    count->outlineWidth = 3;

    // scoreWell hands back both texts through these pointers, best score first.
    eng::UiText* best = nullptr;
    eng::UiText* score = nullptr;
    screens_art::scoreWell(panel, {0, -56}, &best, &score);

    bindTo(iconLabelButton(panel, "reviveButton", "failManage.onReviveClick", ui::Style::Green,
                           tr("Revive", "复活"), "screens/icon/video", ui::kCenter, {0, -186},
                           {420, 120}, 48),
           fail, &failManage::onReviveClick);
    // Its top edge is at -300 + 48 = -252, six units below the revive button's bottom edge at -186
    // - 60 = -246; changing either height needs new offsets.
    bindTo(iconLabelButton(panel, "backButton", "failManage.onBackClick", ui::Style::Blue,
                           tr("Home", "主页"), "screens/icon/home", ui::kCenter, {0, -300},
                           {300, 96}, 38),
           fail, &failManage::onBackClick);

    // The component was added before these texts existed, so its references are filled only now.
    fail->countNum.reset(count);
    fail->maxScore.reset(best);
    fail->nowScore.reset(score);
}

const RegisterScene kScene("failScene", buildFailScene);

}  // namespace
}  // namespace mf
