// "winScene": the stage-clear screen with its gold reward, the next stage, home and share.
#include <string>

#include "engine/engine.h"
#include "engine/tween.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "screens/win_manage.h"

namespace mf {
namespace {

using eng::Vec2;
using screens_art::bindTo;
using screens_art::iconLabelButton;
using screens_art::tr;

constexpr int kWinOrder = 30;

// Turns the light rays behind the stars slowly, for as long as the screen shows.
void spin(eng::Object* rays) {
    // One full turn of 360 degrees takes 12 seconds, 30 degrees a second. Linear easing keeps that
    // speed constant across the seam between loops, and -1 repeats without end.
    eng::tw::rotateBy(rays, {0, 0, -360}, 12)->setEase(eng::Ease::Linear)->setLoops(-1);
}

// Builds the tree from the canvas down. The winManage component goes on before the buttons exist
// because each of them binds to it, and its three texts are handed over at the end.
void buildWinScene(eng::Scene&, gameContext&) {
    eng::Object* canvas = ui::canvas("winCanvas", kWinOrder);
    eng::Object* root = ui::node(canvas, "winManage", ui::kStretch, {}, {0, 0});
    auto* win = root->add<winManage>();
    ui::blocker(root);
    eng::Object* column = ui::fittedColumn(root, "content", {660, 1000});
    ui::popIn(root, column);

    // The panel's top edge lies at -40 + 700 / 2 = 310 in the column, so the rays centred at 330
    // spread from just above that edge.
    eng::Object* panel = ui::panel(column, "panel", ui::kCenter, {0, -40}, {580, 700})->object();
    // Made after the panel, the rays would be drawn over it if they kept their place among the
    // siblings.
    eng::UiImage* rays =
        ui::image(column, "rays", screens_art::rays(), ui::kCenter, {0, 330}, {560, 560});
    rays->object()->setSiblingIndex(0);  // behind the panel
    spin(rays->object());
    screens_art::titleRibbon(panel, ui::Style::Green, tr("STAGE CLEAR!", "过关啦!"));

    // Three stars over the ribbon, the middle one raised and larger.
    const struct {
        // The outer stars mirror each other in x and turn; the middle one sits 30 higher and is 30
        // larger.
        float x, y, size, turn;
    } stars[] = {{-130, 130, 110, 14}, {0, 160, 140, 0}, {130, 130, 110, -14}};
    for (const auto& s : stars) {
        eng::UiImage* st = ui::image(panel, "star", screens_art::star(true), ui::kTop, {s.x, s.y},
                                     {s.size, s.size});
        st->object()->setLocalEulerAngles({0, 0, s.turn});
    }

    // The reward: a coin and "+ N".
    ui::text(panel, "rewardTitle", tr("Reward", "奖励"), 32, ui::color::inkSoft, ui::kTop,
             {0, -100}, {400, 44});
    // The coin covers x -142 to -58 and the text box starts at 60 - 100 = -40. Left alignment
    // keeps that gap of 18 whatever the number's length.
    eng::Object* reward = ui::node(panel, "reward", ui::kTop, {0, -150}, {360, 90});
    ui::image(reward, "coin", art::get("ui/coin"), ui::kCenter, {-100, 0}, {84, 84});
    eng::UiText* gold = ui::text(reward, "goldNum", "+ 1", 64, ui::color::gold, ui::kCenter,
                                 {60, 0}, {200, 84}, eng::TextAnchor::MiddleLeft);
    gold->outline = true;
    gold->outlineColor = eng::Color::bytes(196, 110, 10);
    gold->outlineWidth = 3;
    gold->shadow = true;
    gold->shadowColor = eng::Color{0.3f, 0.15f, 0, 0.3f};
    gold->shadowOffset = {0, -3};

    // Both stay null until scoreWell fills them in, so the hand-over to winManage must come after
    // that call.
    eng::UiText* best = nullptr;
    eng::UiText* score = nullptr;
    screens_art::scoreWell(panel, {0, -10}, &best, &score);

    bindTo(iconLabelButton(panel, "nextButton", "winManage.onNextClick", ui::Style::Green,
                           tr("Next", "下一关"), "screens/icon/next", ui::kCenter, {0, -150},
                           {420, 120}, 48),
           win, &winManage::onNextClick);
    // Home and Share are 204 wide at -108 and 108: that leaves 12 between them, and their outer
    // edges at -210 and 210 line up with the 420-wide Next button.
    bindTo(iconLabelButton(panel, "backButton", "winManage.onBackClick", ui::Style::Blue,
                           tr("Home", "主页"), "screens/icon/home", ui::kCenter, {-108, -282},
                           {204, 100}, 36),
           win, &winManage::onBackClick);
    bindTo(iconLabelButton(panel, "shareButton", "winManage.onShareClick", ui::Style::Orange,
                           tr("Share", "分享"), "screens/icon/share", ui::kCenter, {108, -282},
                           {204, 100}, 36),
           win, &winManage::onShareClick);

    win->goldNum.reset(gold);
    win->maxScore.reset(best);
    win->nowScore.reset(score);
}

// Constructing this static object registers the builder under the scene's name.
const RegisterScene kScene("winScene", buildWinScene);

}  // namespace
}  // namespace mf
