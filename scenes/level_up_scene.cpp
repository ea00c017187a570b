// "levelUpScene": the level-up screen over the frozen match: the new player level, then
// in normal mode the reward page offering the ball one layer below the mission.
//
// The reward ball is a real number ball from the board's template, a world object. The
// world draws under every canvas, so the panel has a round window cut out of it, and the
// ball and a light disc behind it are drawn in the world under that window, above a
// world-space dimmer that darkens the board.
#include <string>
#include <vector>

#include "balls/ball_control.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sprite_renderer.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/board_templates.h"
#include "scenes/scene_parts.h"
#include "screens/level_up_manage.h"

namespace mf {
namespace {

using eng::Vec2;
using eng::Vec3;
using screens_art::bindTo;
using screens_art::iconLabelButton;
using screens_art::tr;

constexpr int kLevelUpOrder = 45;
// World draw orders above everything on the board.
constexpr int kDimOrder = 9000;
constexpr int kBackdropOrder = 9001;
constexpr int kRewardBallOrder = 9002;
constexpr float kDimSize = 400;  // world units: covers any view the camera can have

// Keeps the world parts of the screen under its window: the dimmer over the camera's
// view, the light disc and the reward ball at the world point below the window's centre.
class rewardStage : public eng::Component {
public:
    eng::Ref<eng::Object> dim;
    eng::Ref<eng::Object> backdrop;
    eng::Ref<eng::Object> ball;
    eng::Ref<eng::UiRect> window;  // a UI point at the window's centre

    const char* typeName() const override { return "rewardStage"; }

protected:
    void start() override { place(); }
    // Runs while the match is frozen: frame hooks do not stop with the time scale.
    void update() override { place(); }

private:
    void place() {
        eng::Camera* cam = eng::Camera::main();
        eng::UiRect* w = window.get();
        if (!cam || !w) return;
        Vec3 camPos = cam->object()->position();
        if (eng::Object* d = dim.get()) d->setPosition({camPos.x, camPos.y, 0});
        Vec3 at = cam->screenToWorld(w->screenPosition(), 0);
        if (eng::Object* b = backdrop.get()) {
            // The disc fills the window whatever the screen's pixels per unit.
            eng::Canvas* canvas = w->canvas();
            float px = screens_art::kLevelUpWindowRadius * 2 * (canvas ? canvas->scaleFactor() : 1);
            float s = px / cam->pixelsPerUnit() + 0.1f;
            b->setPosition(at);
            b->setLocalScale({s, s, 1});
        }
        if (eng::Object* b = ball.get()) b->setPosition(at);
    }
};

eng::SpriteRenderer* worldSprite(const std::string& name, eng::SpritePtr sprite, int order,
                                 eng::Color color, Vec2 size) {
    eng::Object* o = eng::Object::create(name);
    auto* r = o->add<eng::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->color = color;
    r->drawOrder = order;
    r->size = size;
    return r;
}

// The reward ball from the board's template, drawn above the dimmer; inactive until
// the reward page.
ballControl* buildRewardBall() {
    eng::Object* obj = ballTemplate().instantiate(nullptr);
    obj->setName("rewardBall");
    std::vector<eng::Renderer*> renderers;
    obj->collectInTree(renderers, true);
    for (eng::Renderer* r : renderers) r->drawOrder += kRewardBallOrder;
    obj->setActive(false);
    return obj->get<ballControl>();
}

void buildLevelUpScene(eng::Scene&) {
    eng::SpriteRenderer* dim =
        worldSprite("dim", art::get("ui/white"), kDimOrder, ui::color::dim, {kDimSize, kDimSize});
    eng::SpriteRenderer* backdrop = worldSprite("rewardBackdrop", screens_art::rewardBackdrop(),
                                                kBackdropOrder, {1, 1, 1, 1}, {1, 1});
    ballControl* ball = buildRewardBall();

    eng::Object* canvas = ui::canvas("levelUpCanvas", kLevelUpOrder);
    eng::Object* root = ui::node(canvas, "levelUpManage", ui::kStretch, {}, {0, 0});
    auto* screen = root->add<levelUpManage>();
    // Takes the presses; the darkening itself is the world dimmer.
    ui::blocker(root, eng::Color{0, 0, 0, 0});
    eng::Object* column = ui::fittedColumn(root, "content", {660, 1000});
    ui::popIn(root, column);
    eng::Canvas* shown = canvas->get<eng::Canvas>();
    const float density = shown ? shown->scaleFactor() : 2;
    eng::UiImage* panelImg = ui::image(column, "panel", screens_art::levelUpPanel(density),
                                       ui::kCenter, {0, -20}, screens_art::kLevelUpPanelSize);
    panelImg->takesPointer = true;
    eng::Object* panel = panelImg->object();
    const bool en = miniManage::IsEnglish();
    eng::UiImage* table = ui::image(panel, "table", screens_art::levelUpPlate(false, en, density),
                                    ui::kTop, {0, 56}, {500, 106});
    eng::Object* window =
        ui::node(panel, "window", ui::kCenter, screens_art::kLevelUpWindowCenter, {0, 0});

    // Level-up page: the new level on its badge over the window, and the confirm button.
    eng::UiImage* levelBg = ui::image(panel, "levelBg", screens_art::levelUpBadge(), ui::kCenter,
                                      screens_art::kLevelUpWindowCenter, {300, 300});
    eng::UiText* levelNum = ui::text(levelBg->object(), "levelNum", "2", 120, ui::color::white,
                                     ui::kStretch, {0, 6}, {-90, -90});
    ui::styleLabel(levelNum);
    levelNum->maxSize = 120;
    ui::text(levelBg->object(), "caption", tr("You reached a new level!", "恭喜升到新等级!"), 34,
             ui::color::ink, ui::kBottom, {0, -54}, {520, 48});
    eng::Button* queren =
        ui::button(panel, "queren", "levelUpManage.onQuerenClick", ui::Style::Orange,
                   tr("OK", "确定"), ui::kCenter, {0, -226}, {340, 118}, 48);
    bindTo(queren, screen, &levelUpManage::onQuerenClick);

    // Reward page: watch a video for the ball, or close.
    eng::Button* video = iconLabelButton(
        panel, "video", "levelUpManage.onVideoClick", ui::Style::Purple, tr("Get it", "免费领取"),
        "screens/icon/video", ui::kCenter, {0, -226}, {400, 118}, 46);
    bindTo(video, screen, &levelUpManage::onVideoClick);
    ui::text(video->object(), "caption",
             tr("Watch a video: this ball comes next!", "看视频, 下一个球就是它!"), 30,
             ui::color::ink, ui::kCenter, {0, 104}, {540, 44});
    video->object()->setActive(false);
    eng::Button* close =
        ui::closeButton(panel, "levelUpManage.onCloseClick", ui::at({1, 1}), {-34, -34}, 80);
    bindTo(close, screen, &levelUpManage::onCloseClick);
    close->object()->setActive(false);

    screen->table.reset(table);
    screen->levelBg.reset(levelBg->object());
    screen->levelNum.reset(levelNum);
    screen->queren.reset(queren);
    screen->close.reset(close);
    screen->video.reset(video);
    screen->tableSprites[en ? 2 : 0] = table->sprite;
    screen->paintTable = [density](int index) {
        return screens_art::levelUpPlate(index % 2 == 1, index >= 2, density);
    };
    screen->m_ball.reset(ball);

    auto* stage = root->add<rewardStage>();
    stage->dim.reset(dim->object());
    stage->backdrop.reset(backdrop->object());
    stage->ball.reset(ball ? ball->object() : nullptr);
    stage->window.reset(window->get<eng::UiRect>());
}

const RegisterScene kScene("levelUpScene", buildLevelUpScene);

}  // namespace
}  // namespace mf
