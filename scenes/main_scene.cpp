// "mainScene": the match HUD (score, level bar, tools, pause and store buttons, the play
// area that turns the pointer into the current ball) and the pause screen beside it.
#include <algorithm>
#include <string>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/pointer_area.h"
#include "engine/ui.h"
#include "engine/ui_safe_area.h"
#include "match/board_screens.h"
#include "match/game_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/drop_hint_view.h"
#include "scenes/hud_parts.h"
#include "scenes/scene_parts.h"
#include "screens/main_manage.h"
#include "screens/pause_manage.h"

namespace mf {
namespace {

using eng::Vec2;
using screens_art::bindTo;
using screens_art::iconLabelButton;
using screens_art::screenLayout;
using screens_art::titleRibbon;
using screens_art::tr;

// The pause screen covers everything of the match.
constexpr int kPauseOrder = 40;

// On a 750 × 1334 screen the trough fills all but a strip of about 58 units above its
// frame: the top row keeps to it.
constexpr float kTopRowY = -30;  // centre of the top row, from the top edge
constexpr float kTopButton = 54;

// Score plate: the score, and under it the best score in rich text.
void buildScore(eng::Object* hudRoot, mainManage* hud) {
    // In the top row between the wallet and the buttons wherever it fits there (tall
    // phones too: one row lower it would float between the row and the trough); on
    // narrower screens one row lower.
    constexpr float kWalletRight = 12 + 180, kButtonsLeft = 104 + kTopButton / 2;
    const hud_parts::scoreLine best{16, 11, {0, -15}, {214, 20}};
    const float plateW = 230 * hud_parts::scorePlateGrowth(best).x;
    const float width = screenLayout().canvasSize.x;
    const bool inRow = width / 2 + 40 - plateW / 2 >= kWalletRight + 8 &&
                       width / 2 + 40 + plateW / 2 <= width - kButtonsLeft - 8;
    // In the row it is as slim as the strip above the trough allows; opaque, so it reads
    // over anything.
    hud_parts::buildScorePlate(hudRoot, hud,
                               {inRow ? Vec2{40, -3} : Vec2{0, kTopRowY - 70},
                                {230, 54},
                                "0",
                                {30, 16, {0, 9}, {210, 32}},
                                best});
}

// The arrows on the rail of the trough below end this far above that trough's origin
// (its open lips at the wall top, 5.6, the tips 0.14 under their middle).
constexpr float kNextArrowTipY = 5.46f;

// On tall screens the trough below comes up to the level bar: the bar goes down below its
// arrows' tips rather than cutting them, as far as the bottom row allows.
void clearTheArrows(eng::Object* bottom) {
    gameManage* gm = gameManage::instance.get();
    eng::Camera* cam = eng::Camera::main();
    eng::Object* next = gm ? gm->nextTrough.get() : nullptr;
    eng::Object* bar = bottom ? bottom->find("levelBar") : nullptr;
    eng::UiRect* rt = bar ? bar->get<eng::UiRect>() : nullptr;
    const float scale = eng::engine().ui().canvasScale();
    if (!cam || !next || !rt || scale <= 0) return;
    const float tipPx = cam->worldToScreen(next->position() + eng::Vec3{0, kNextArrowTipY, 0}).y;
    const eng::Rect shown = rt->screenRect();                 // pixels, y down
    if (tipPx <= shown.y || tipPx >= shown.bottom()) return;  // above the bar, or under it
    const Vec2 at = rt->anchoredPosition();
    const float down = (tipPx - shown.y) / scale + 4;
    rt->setAnchoredPosition({at.x, std::max(2.0f, at.y - down)});
}

eng::Object* buildHud() {
    eng::Object* canvas = ui::canvas("hudCanvas", hud_parts::kHudOrder);
    eng::Object* root = ui::node(canvas, "mainManage", ui::kStretch, {}, {0, 0});
    auto* hud = root->add<mainManage>();
    // The board drives the HUD that is loaded now.
    boardScreens::hud = []() -> matchHud* { return mainManage::instance.get(); };
    root->add<eng::UiSafeArea>();  // its top and bottom rows keep clear of a notch

    // The play area lies inside the HUD object: while the HUD hides (win, fail, pause,
    // level-up, store) nothing reaches the current ball. Drawn first, so the buttons on
    // top of it take their own presses.
    eng::Object* area = ui::node(root, "playArea", ui::kStretch, {}, {0, 0});
    auto* catcher = area->add<eng::UiImage>();
    catcher->color = eng::Color{0, 0, 0, 0};
    catcher->takesPointer = true;
    auto* pointer = area->add<eng::PointerArea>();
    eng::Ref<mainManage> ref(hud);
    pointer->onDown = [ref](Vec2 px) {
        if (mainManage* h = ref.get()) h->OnPointDown({eng::PointerPhase::Down, px});
    };
    pointer->onMove = [ref](Vec2 px) {
        if (mainManage* h = ref.get()) h->OnPointMove({eng::PointerPhase::Move, px});
    };
    pointer->onUp = [ref](Vec2 px) {
        if (mainManage* h = ref.get()) h->OnPointUp({eng::PointerPhase::Up, px});
    };

    buildScore(root, hud);
    eng::Button* pause =
        ui::iconButton(root, "pauseButton", "mainManage.onPauseClick", ui::Style::Blue,
                       "screens/icon/pause", ui::at({1, 1}), {-40, kTopRowY}, kTopButton);
    bindTo(pause, hud, &mainManage::onPauseClick);
    eng::Button* store =
        ui::iconButton(root, "storeButton", "mainManage.onStoreClick", ui::Style::Green,
                       "ui/icon/store", ui::at({1, 1}), {-104, kTopRowY}, kTopButton);
    bindTo(store, hud, &mainManage::onStoreClick);

    // The tools are buttons here: they buy or grant a tool.
    auto toolButton = [hud](eng::UiImage* face, bool colorTool) {
        face->takesPointer = true;
        auto* b = face->object()->add<eng::Button>();
        b->handler = colorTool ? "mainManage.onFreeBallClick" : "mainManage.onBoomClick";
        bindTo(b, hud, colorTool ? &mainManage::onFreeBallClick : &mainManage::onBoomClick);
    };
    clearTheArrows(hud_parts::buildBottomRow(root, hud, {"3", "1", toolButton}));
    buildDropHint(root);
    return root;
}

// The pause screen: a modal panel over the frozen match.
eng::Object* buildPause() {
    eng::Object* canvas = ui::canvas("pauseCanvas", kPauseOrder);
    eng::Object* view = ui::node(canvas, "pauseView", ui::kStretch, {}, {0, 0});
    auto* pause = view->add<pauseManage>();
    ui::blocker(view);
    eng::Object* column = ui::fittedColumn(view, "content", {640, 820});
    ui::popIn(view, column);
    eng::Object* panel = ui::panel(column, "panel", ui::kCenter, {0, -20}, {560, 620})->object();
    titleRibbon(panel, ui::Style::Blue, tr("PAUSED", "暂停"));
    bindTo(ui::closeButton(panel, "pauseManage.onCloseClick", ui::kTopRight, {18, 18}), pause,
           &pauseManage::onCloseClick);
    ui::text(panel, "hint", tr("Take a breather!", "休息一下吧!"), 34, ui::color::inkSoft,
             ui::kCenter, {0, 170}, {480, 60});
    const struct {
        const char* name;
        const char* handler;
        ui::Style style;
        std::string label;
        const char* icon;
        float y;
        void (pauseManage::*fn)();
    } buttons[] = {
        {"continueButton", "pauseManage.onContinueClick", ui::Style::Green,
         tr("Continue", "继续游戏"), "ui/icon/play", 50, &pauseManage::onContinueClick},
        {"rePlayButton", "pauseManage.onRePlayClick", ui::Style::Orange, tr("Restart", "重新开始"),
         "screens/icon/replay", -85, &pauseManage::onRePlayClick},
        {"backButton", "pauseManage.onBackClick", ui::Style::Blue, tr("Home", "主页"),
         "screens/icon/home", -220, &pauseManage::onBackClick},
    };
    for (const auto& b : buttons)
        bindTo(iconLabelButton(panel, b.name, b.handler, b.style, b.label, b.icon, ui::kCenter,
                               {0, b.y}, {400, 116}),
               pause, b.fn);
    view->setActive(false);  // until the pause button
    return view;
}

void buildMainScene(eng::Scene&) {
    eng::Object* hud = buildHud();
    eng::Object* pause = buildPause();
    hud->get<mainManage>()->pauseView.reset(pause);
}

const RegisterScenePart kScene(MainScenePart::hud, buildMainScene);

}  // namespace
}  // namespace mf
