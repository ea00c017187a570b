// "mainScene": the match HUD (score, level bar, tools, pause and store buttons, the play
// area that turns the pointer into the current ball) and the pause screen beside it.
#include <string>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/pointer_area.h"
#include "engine/ui_safe_area.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/registry.h"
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

// Canvas orders: the HUD lies under the start scene's canvases (the gold wallet stays
// usable over it); the pause screen covers everything of the match.
constexpr int kHudOrder = -5;
constexpr int kPauseOrder = 40;

constexpr float kToolSize = 124;
constexpr Vec2 kColorToolPos{96, 132};  // from the bottom-left corner
constexpr Vec2 kBoomToolPos{-96, 132};  // from the bottom-right corner
constexpr float kTopRowY = -78;         // centre of the top row, from the top edge

// One tool button with its three badges; exactly one badge shows at a time.
eng::Object* buildTool(eng::Object* parent, const std::string& name, const std::string& handler,
                       eng::SpritePtr picture, ui::Anchor a, Vec2 pos, mainManage* hud,
                       void (mainManage::*onClick)()) {
    eng::UiImage* face =
        ui::image(parent, name, std::move(picture), a, pos, {kToolSize, kToolSize});
    face->takesPointer = true;
    eng::Object* tool = face->object();
    auto* b = tool->add<eng::Button>();
    b->handler = handler;
    bindTo(b, hud, onClick);

    eng::UiImage* stock =
        ui::image(tool, "shengyu", screens_art::badgeStock(), ui::kCenter, {42, 42}, {50, 50});
    eng::UiText* num =
        ui::text(stock->object(), "num", "3", 28, ui::color::white, ui::kStretch, {0, 1}, {0, 0});
    num->outline = true;
    num->outlineColor = ui::color::labelOutline;
    num->outlineWidth = 1.5f;
    ui::image(tool, "gold", screens_art::badgeGold(), ui::kCenter, {0, -58}, {96, 44});
    ui::image(tool, "video", screens_art::badgeVideo(), ui::kCenter, {0, -58}, {96, 44});
    return tool;
}

// Score plate: the score, and under it the best score in rich text.
void buildScore(eng::Object* hudRoot, mainManage* hud) {
    // Wide enough screens carry it in the top row between the wallet and the buttons;
    // narrow ones (tall phones, which have room above the trough) one row lower.
    const bool inRow = screenLayout().canvasSize.x >= 740;
    eng::UiImage* plate =
        ui::image(hudRoot, "scorePlate", screens_art::scorePlate(), ui::kTop,
                  inRow ? Vec2{82, kTopRowY + 46} : Vec2{0, kTopRowY - 50}, {230, 92});
    plate->type = eng::UiImage::Type::Sliced;
    plate->border = eng::SliceBorder(screens_art::kScorePlateBorder);
    eng::Object* p = plate->object();
    eng::UiText* now =
        ui::text(p, "nowScore", "0", 40, screens_art::kScoreBlue, ui::kCenter, {0, 14}, {210, 48});
    now->bestFit = true;
    now->maxSize = 40;
    now->minSize = 20;
    eng::UiText* best =
        ui::text(p, "maxScore", "", 19, screens_art::kLabelBlue, ui::kCenter, {0, -24}, {214, 28});
    best->bestFit = true;
    best->maxSize = 19;
    best->minSize = 11;
    hud->nowScore.reset(now);
    hud->maxScore.reset(best);
}

// The level bar: the player level, the progress to the next level, the next level.
void buildLevelBar(eng::Object* bottom, mainManage* hud) {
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
        eng::Ref<eng::UiText> mainManage::*field;
    } ends[] = {{"nowLevel", false, -150, &mainManage::nowLevel},
                {"nextLevel", true, 150, &mainManage::nextLevel}};
    for (const auto& e : ends) {
        eng::UiImage* badge =
            ui::image(bar, std::string(e.name) + "Bg", screens_art::levelBadge(e.next), ui::kCenter,
                      {e.x, 0}, {64, 64});
        eng::UiText* t = ui::text(badge->object(), e.name, "1", 28, ui::color::white, ui::kStretch,
                                  {0, 2}, {-8, 0});
        t->outline = true;
        t->outlineColor = ui::color::labelOutline;
        t->outlineWidth = 1.5f;
        t->bestFit = true;
        t->maxSize = 28;
        t->minSize = 14;
        hud->*e.field = eng::Ref<eng::UiText>(t);
    }
}

eng::Object* buildHud() {
    eng::Object* canvas = ui::canvas("hudCanvas", kHudOrder);
    eng::Object* root = ui::node(canvas, "mainManage", ui::kStretch, {}, {0, 0});
    auto* hud = root->add<mainManage>();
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
                       "screens/icon/pause", ui::at({1, 1}), {-52, kTopRowY}, 80);
    bindTo(pause, hud, &mainManage::onPauseClick);
    eng::Button* store =
        ui::iconButton(root, "storeButton", "mainManage.onStoreClick", ui::Style::Green,
                       "ui/icon/store", ui::at({1, 1}), {-138, kTopRowY}, 80);
    bindTo(store, hud, &mainManage::onStoreClick);

    // The bottom row rises above the ad banner on screens that show one.
    eng::Object* bottom =
        ui::node(root, "bottom", ui::kStretchBottom, {0, screenLayout().bannerRoom}, {0, 260});
    hud->colorTool.reset(buildTool(bottom, "colorTool", "mainManage.onFreeBallClick",
                                   screens_art::toolColorBall(), ui::at({0, 0}), kColorToolPos, hud,
                                   &mainManage::onFreeBallClick));
    hud->boomTool.reset(buildTool(bottom, "boomTool", "mainManage.onBoomClick",
                                  screens_art::toolBomb(), ui::at({1, 0}), kBoomToolPos, hud,
                                  &mainManage::onBoomClick));
    buildLevelBar(bottom, hud);
    return root;
}

// The pause screen: a modal panel over the frozen match.
eng::Object* buildPause() {
    eng::Object* canvas = ui::canvas("pauseCanvas", kPauseOrder);
    eng::Object* view = ui::node(canvas, "pauseView", ui::kStretch, {}, {0, 0});
    auto* pause = view->add<pauseManage>();
    ui::blocker(view);
    eng::Object* column = ui::fittedColumn(view, "content", {640, 820});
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

const RegisterScene kScene("mainScene", buildMainScene);

}  // namespace
}  // namespace mf
