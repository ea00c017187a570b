// The start scene's dragon-mode content: the nine dragon templates under the controller's
// "DragonModels", the one dragon trough, and the small controller of "dragonScene".
// Positions are the trough's local units, as on the normal board.
#include <string>
#include <vector>

#include "dragon/dragon_ball_control.h"
#include "dragon/dragon_game_manage.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "match/game_manage.h"
#include "match/trough_control.h"
#include "scenes/art/dragon_art.h"
#include "scenes/board_templates.h"
#include "scenes/scene_parts.h"
#include "scenes/sound/game_sounds.h"

namespace mf {

namespace {

using eng::Object;

constexpr const char* kControllerName = "gameManage";
constexpr const char* kCameraName = "Main Camera";

// --- dragon physics: the same round pieces as the number balls ------------------------
constexpr float kDragonRadius = 0.25f;  // times the dragon's scale
constexpr float kFriction = 0.35f;
constexpr float kBounciness = 0.08f;
constexpr float kDensity = 1.0f;
constexpr float kAngularDrag = 0.6f;
constexpr float kLinearDrag = 0.05f;
constexpr int kDragonOrder = 10;  // with the number balls
constexpr int kStripOrder = -15;  // behind the board, in front of the trough's back

// Paints its object's dragon picture when the object is first shown: the models under
// "DragonModels" and the trough of dragon mode stay inactive through a normal match, so
// their nine pictures are only painted once dragon mode is played.
class dragonLook : public eng::Component {
public:
    int layer = 0;
    const char* typeName() const override { return "dragonLook"; }

protected:
    void onActivate() override {
        auto* r = object()->get<eng::SpriteRenderer>();
        if (r && !r->sprite) r->sprite = art::dragonPicture(layer);
    }
};

eng::SpriteRenderer* dragonPicture(Object& obj, int layer) {
    auto* r = obj.add<eng::SpriteRenderer>();
    obj.add<dragonLook>()->layer = layer;
    return r;
}

// The picture's disc covers the collider exactly.
constexpr float kPictureSize = 2 * kDragonRadius / art::kDragonDiscShare;

// The growth strip under the trough's floor, where a normal stage shows its mission ball
// (between the HUD's tool buttons): every layer, the winning one last and largest.
constexpr float kStripY = -5.45f;
constexpr float kStripStep = 0.46f;
constexpr float kStripIcon = 0.42f;
constexpr float kStripGoalIcon = 0.62f;

eng::ClipPtr mergeClip() {
    static eng::ClipPtr clip = makeGameClip(kMergeClip);
    return clip;
}

void buildDragon(Object& root, int layer) {
    float s = kControllerBallSize[size_t(layer)];
    root.setLocalScale({s, s, s});
    auto* dragon = root.add<dragonBallControl>();
    dragon->m_layer = layer;

    // Until the drop a dragon neither falls nor collides.
    auto* body = root.add<eng::Body>();
    body->setBodyType(eng::BodyType::Kinematic);
    body->setAngularDrag(kAngularDrag);
    body->setLinearDrag(kLinearDrag);
    dragon->ballRigidbody = body;
    auto* collider = root.add<eng::CircleShape>();
    collider->setRadius(kDragonRadius);
    collider->setFriction(kFriction);
    collider->setBounciness(kBounciness);
    collider->setDensity(kDensity);
    collider->setEnabled(false);
    dragon->ballCollider = collider;

    dragon->audioSource = root.add<eng::AudioSource>();
    dragon->audioSource->clip = mergeClip();
    dragon->audioSource->volume = 0.6f;

    // The picture sits on a child at unit scale, so the arrival pulse leaves the body
    // (and its collider) alone.
    Object* img = Object::create("img", &root);
    eng::SpriteRenderer* look = dragonPicture(*img, layer);
    look->size = eng::Vec2{kPictureSize, kPictureSize};
    look->drawOrder = kDragonOrder;
    dragon->img = img;
}

const eng::Template& dragonTemplate(int layer) {
    static const std::vector<eng::Template> all = [] {
        std::vector<eng::Template> list;
        for (int l = 0; l < art::kDragonLayers; ++l)
            list.push_back({std::to_string(l), [l](Object& root) { buildDragon(root, l); }});
        return list;
    }();
    return all[size_t(layer)];
}

// The trough of dragon mode: the normal trough, closed, with the growth strip below it
// where a normal stage shows its mission ball.
Object* buildDragonTrough() {
    Object* trough = troughTemplate().instantiate(nullptr, {0, 0, 0});
    trough->setName("dragonTrough");
    // The warning line works as on the normal current trough.
    if (auto* t = trough->get<troughControl>()) t->isNowThrough = true;
    Object* strip = Object::create("growthStrip", trough);
    strip->setLocalPosition({0, kStripY, 0});
    float x0 = -kStripStep * float(art::kDragonLayers - 1) / 2;
    for (int layer = 0; layer < art::kDragonLayers; ++layer) {
        Object* icon = Object::create("dragon" + std::to_string(layer), strip);
        icon->setLocalPosition({x0 + kStripStep * float(layer), 0, 0});
        eng::SpriteRenderer* r = dragonPicture(*icon, layer);
        bool goal = layer == art::kDragonLayers - 1;
        float size = goal ? kStripGoalIcon : kStripIcon;
        r->size = eng::Vec2{size, size};
        r->drawOrder = kStripOrder;
    }
    trough->setActive(false);
    return trough;
}

void buildDragonContent(eng::Scene& scene) {
    Object* holder = scene.findRoot(kControllerName);
    gameManage* gm = holder ? holder->get<gameManage>() : nullptr;
    if (!gm) {
        eng::logLine("startScene: no match controller for the dragon content");
        return;
    }
    if (Object* models = gm->DragonModels.get()) {
        for (int layer = 0; layer < art::kDragonLayers; ++layer)
            dragonTemplate(layer).instantiate(models);
    } else {
        eng::logLine("startScene: the match controller has no DragonModels");
    }
    gm->dragonTrough.reset(buildDragonTrough());

    Object* obj = Object::create("dragonGameManage");
    auto* dragonGame = obj->add<dragonGameManage>();
    dragonGame->cameraTrans.reset(scene.findRoot(kCameraName));
}

const RegisterScenePart kPart(StartScenePart::dragonContent, buildDragonContent);

}  // namespace

}  // namespace mf
