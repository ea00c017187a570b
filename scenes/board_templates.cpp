// The normal-mode board's templates: trough, balls, tools and effects, with their art,
// physics and sound. Positions are the trough's local units (inner width 6, floor at
// -4.6); a ball's collider is half its scale across, as is its face.
#include "scenes/board_templates.h"

#include <optional>
#include <string>
#include <vector>

#include "balls/auto_particle.h"
#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/double_hit_manage.h"
#include "balls/free_ball_control.h"
#include "balls/ghost_effect.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "match/aim_line_control.h"
#include "match/dead_line_control.h"
#include "match/game_manage.h"
#include "match/gray_line_control.h"
#include "match/trough_control.h"
#include "scenes/art/ball_faces.h"
#include "scenes/art/board_art.h"
#include "scenes/art/effects_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "scenes/sound/game_sounds.h"

namespace mf {

namespace {

using eng::Color;
using eng::Object;
using eng::Vec2;
using eng::Vec3;

// Draw order of the board, back to front.
enum Sorting : int {
    kBackOrder = -20,
    kLightOrder = -10,
    kAimOrder = -5,
    kTrailOrder = 0,
    kBallOrder = 10,
    kCrownOrder = 11,
    kFrameOrder = 20,
    kLineOrder = 25,
    kGrayOrder = 30,
    kEffectOrder = 40,
};

// --- trough geometry (local units) -----------------------------------------------------
constexpr float kWallTop = 5.6f, kWallBottom = -5.1f;
constexpr float kWallThickness = 1.0f;  // collider, outward from the inner face
constexpr float kPlateThickness = 0.5f;
constexpr float kPlateY = kTroughFloorY - kPlateThickness / 2;
constexpr float kTargetBallY = -5.45f;
constexpr float kMidBallY = 0.3f;
constexpr float kTopWallY = 5.3f;
constexpr float kDeadLineY = 3.2f, kDeadLineHeight = 0.5f;  // 2.95 .. 3.45
// The warning region reaches from just under the waiting ball down to below the dead line:
// a dropped ball enters it before it turns live in the dead line, so only a ball that
// stays (one that rests near the dead line) lights the warning, never one falling through.
constexpr float kWarningY = 2.95f, kWarningHeight = 1.9f;  // 2.0 .. 3.9
constexpr float kAimLength = 8.6f;                         // from the waiting ball to the floor
constexpr int kAimDots = 14;

// --- ball physics: round candies that roll and settle without bouncing about ----------
constexpr float kBallRadius = 0.25f;  // times the ball's scale
constexpr float kBallFriction = 0.35f;
constexpr float kBallBounciness = 0.08f;
constexpr float kBallDensity = 1.0f;
constexpr float kBallAngularDrag = 0.6f;
constexpr float kBallLinearDrag = 0.05f;
constexpr float kToolScale = 0.8f;

eng::SpriteRenderer* sprite(Object* parent, const char* name, eng::SpritePtr pic, Vec2 size,
                            int order, Vec3 pos = {}) {
    Object* o = Object::create(name, parent);
    o->setLocalPosition(pos);
    auto* r = o->add<eng::SpriteRenderer>();
    r->sprite = std::move(pic);
    r->size = size;
    r->drawOrder = order;
    return r;
}

eng::BoxShape* box(Object* o, Vec2 size, Vec2 offset = {}, bool trigger = false) {
    auto* c = o->add<eng::BoxShape>();
    c->setSize(size);
    c->setOffset(offset);
    c->setTrigger(trigger);
    c->setFriction(0.3f);
    return c;
}

Object* wall(Object* root, const char* name, float innerX, float outward) {
    Object* w = Object::create(name, root);
    w->setLocalPosition({innerX, 0, 0});
    float h = kWallTop - kWallBottom, midY = (kWallTop + kWallBottom) / 2;
    box(w, {kWallThickness, h}, {outward * kWallThickness / 2, midY});
    sprite(w, "look", art::troughWall(), {0.4f, h}, kFrameOrder, {outward * 0.2f, midY, 0});
    return w;
}

void buildTrough(Object& root) {
    auto* t = root.add<troughControl>();
    // The warning region on the trough's own object.
    box(&root, {2 * kTroughInnerHalfWidth, kWarningHeight}, {0, kWarningY}, true);

    float backMid = (kWallTop + kTroughFloorY) / 2, backH = kWallTop - kTroughFloorY;
    sprite(&root, "back", art::troughBack(), {6.2f, backH}, kBackOrder, {0, backMid, 0});

    // Inset from the walls and the floor, so its rim reads as a glow inside the trough.
    constexpr float kLightInset = 0.25f;
    t->comLight = sprite(&root, "comLight", art::mergeLight(0),
                         {2 * (kTroughInnerHalfWidth - kLightInset), backH - 2 * kLightInset},
                         kLightOrder, {0, backMid, 0});
    t->comLight->color = {1, 1, 1, 0};
    t->comLights.resize(10);
    t->comLights[0] = t->comLight->sprite;
    t->paintComLight = [](int colorIndex) { return art::mergeLight(colorIndex); };

    t->kuang0 = Object::create("kuang0", &root);
    sprite(t->kuang0, "rail", art::troughTopRail(), {7.0f, 0.6f}, kFrameOrder, {0, kWallTop, 0});
    t->kuang1 = Object::create("kuang1", &root);
    // Under the balls: they pour in between the lips.
    sprite(t->kuang1, "lips", art::troughOpenLips(), {7.0f, 0.8f}, kTrailOrder - 1,
           {0, kWallTop, 0});
    t->kuang1->setActive(false);

    t->leftWall = wall(&root, "leftWall", -kTroughInnerHalfWidth, -1);
    t->rightWall = wall(&root, "rightWall", kTroughInnerHalfWidth, 1);

    // The door: two plates hinged at the walls, meeting in the middle under the lock.
    float half = kTroughInnerHalfWidth;
    t->leftPlateTrans = Object::create("leftPlate", &root);
    t->leftPlateTrans->setLocalPosition({-half, kPlateY, 0});
    t->leftPlateCollider = box(t->leftPlateTrans, {half, kPlateThickness}, {half / 2, 0});
    sprite(t->leftPlateTrans, "look", art::doorPlate(), {3.1f, 0.44f}, kFrameOrder);
    t->rightPlateTrans = Object::create("rightPlate", &root);
    t->rightPlateTrans->setLocalPosition({half, kPlateY, 0});
    t->rightPlateCollider = box(t->rightPlateTrans, {half, kPlateThickness}, {-half / 2, 0});
    sprite(t->rightPlateTrans, "look", art::doorPlate(), {3.1f, 0.44f}, kFrameOrder)->flipX = true;
    t->doorLock =
        sprite(&root, "doorLock", art::doorLock(), {0.55f, 0.6f}, kFrameOrder + 1, {0, kPlateY, 0})
            ->object();

    auto anchor = [&](const char* name, Vec3 pos) {
        Object* o = Object::create(name, &root);
        o->setLocalPosition(pos);
        return o;
    };
    t->nowBallPos = anchor("nowBallPos", {0, kNowBallY, 0});
    t->targetBallPos = anchor("targetBallPos", {0, kTargetBallY, 0});
    t->midBallPos = anchor("midBallPos", {0, kMidBallY, 0});

    t->topWall = Object::create("topWall", &root);
    t->topWall->setLocalPosition({0, kTopWallY, 0});
    box(t->topWall, {6.4f, 0.5f});
    sprite(t->topWall, "look", art::topWall(), {6.6f, 0.5f}, kFrameOrder);
    t->topWall->setActive(false);

    // The aim line hangs from the waiting ball down to the floor.
    t->aimLine = Object::create("aimLine", &root);
    t->aimLine->setLocalPosition({0, kNowBallY, 0});
    auto* aim = t->aimLine->add<aimLineControl>();
    aim->maxMoveLength = kAimLength;
    for (int i = 0; i <= 10; ++i) aim->sprites.push_back(art::aimDot(i));
    aim->sprites.push_back(art::aimDotColorBall());  // aimLineControl::kColorBallDots
    aim->sprites.push_back(art::aimDotBomb());       // aimLineControl::kBombDots
    for (int i = 0; i < kAimDots; ++i) {
        auto* dot = sprite(t->aimLine, "dot", aim->sprites[0], {0.2f, 0.2f}, kAimOrder);
        dot->object()->add<aimItemControl>()->sprite = dot;
        aim->points.push_back(dot);
    }
    t->aimLine->setActive(false);

    t->deadLineSpriteRenderer = sprite(&root, "deadLineSprite", art::deadLine(), {6.0f, 0.3f},
                                       kLineOrder, {0, kDeadLineY + kDeadLineHeight / 2, 0});
    t->deadLineSpriteRenderer->color = {1, 1, 1, 0};

    Object* gray = Object::create("grayLine", &root);
    gray->setLocalPosition({0, grayLineControl::kStartY, 0});
    box(gray, {2 * kTroughInnerHalfWidth, 0.3f}, {}, true);
    auto* grayLine = gray->add<grayLineControl>();
    sprite(gray, "look", art::grayLine(), {6.4f, 0.6f}, kGrayOrder, {0, 0.15f, 0});
    gray->setActive(false);

    Object* dead = Object::create("deadLine", &root);
    dead->setLocalPosition({0, kDeadLineY, 0});
    box(dead, {2 * kTroughInnerHalfWidth, kDeadLineHeight}, {}, true);
    dead->add<deadLineControl>()->m_grayLineControl = grayLine;
}

// --- balls ----------------------------------------------------------------------------
eng::ClipPtr mergeClip() {
    static eng::ClipPtr clip = makeGameClip(kMergeClip);
    return clip;
}

// One face per layer; the ball paints each when it first wears it (most matches see a
// dozen layers of one skin).
std::vector<eng::Material> skinFaces() {
    return std::vector<eng::Material>(size_t(maxLayer) + 1);
}

// Until the drop a piece neither falls nor collides.
eng::Body* waitingBody(Object& root) {
    auto* body = root.add<eng::Body>();
    body->setBodyType(eng::BodyType::Kinematic);
    body->setAngularDrag(kBallAngularDrag);
    body->setLinearDrag(kBallLinearDrag);
    return body;
}

eng::CircleShape* ballCollider(Object& root, float radius) {
    auto* c = root.add<eng::CircleShape>();
    c->setRadius(radius);
    c->setFriction(kBallFriction);
    c->setBounciness(kBallBounciness);
    c->setDensity(kBallDensity);
    c->setEnabled(false);
    return c;
}

eng::MeshRenderer* faceRenderer(Object& root, const char* name) {
    Object* o = Object::create(name, &root);
    o->setLocalScale({2 * kBallRadius, 2 * kBallRadius, 2 * kBallRadius});
    auto* m = o->add<eng::MeshRenderer>();
    m->mesh = eng::MeshKind::Sphere;
    m->drawOrder = kBallOrder;
    return m;
}

void buildBall(Object& root) {
    auto* ball = root.add<ballControl>();
    ball->ballRigidbody = waitingBody(root);
    ball->ballCollider = ballCollider(root, kBallRadius);
    ball->audioSource = root.add<eng::AudioSource>();
    ball->audioSource->clip = mergeClip();
    ball->audioSource->volume = 0.6f;
    ball->ballMaterial = faceRenderer(root, "face");
    ball->ballMaterial_2048 = faceRenderer(root, "face2048");
    // The crown sits on the second face, so it comes and goes with it.
    sprite(ball->ballMaterial_2048->object(), "crown", art::ballCrown(), {0.72f, 0.5f}, kCrownOrder,
           {0, 0.56f, 0});
    ball->ballMaterial_2048->object()->setActive(false);
    ball->material0 = skinFaces();
    ball->material1 = skinFaces();
    ball->material2 = skinFaces();
    ball->paintFace = [](int skin, int material) { return art::ballFace(skin, material); };
    ball->paintLabel = [](int skin, int material) { return art::ballLabel(skin, material); };

    Object* trailObj = Object::create("trail", &root);
    auto* trail = trailObj->add<eng::TrailRenderer>();
    trail->time = 0.35f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0;
    trail->minVertexDistance = 0.05f;
    trail->endColor = {1, 1, 1, 0};
    trail->drawOrder = kTrailOrder;
    ball->trail = trail;
}

void buildFreeBall(Object& root) {
    root.setLocalScale({kToolScale, kToolScale, kToolScale});
    auto* ball = root.add<freeBallControl>();
    ball->ballRigidbody = waitingBody(root);
    ball->ballCollider = ballCollider(root, 0.5f);
    auto* look = root.add<eng::SpriteRenderer>();
    look->sprite = art::colorBall();
    look->size = Vec2{1, 1};
    look->drawOrder = kBallOrder;
    // A rainbow shimmer follows the colour ball as it falls.
    auto* ghost = root.add<ghostEffect>();
    ghost->openGhoseEffect = true;
    ghost->openFade = true;
    ghost->durationTime = 0.25f;
    ghost->spawnTimeval = 0.05f;
    ghost->ghostColor = {1, 1, 1, 0.35f};
    ghost->ghostSortingOrder = kBallOrder - 1;
}

void buildBoom(Object& root) {
    root.setLocalScale({kToolScale, kToolScale, kToolScale});
    auto* bomb = root.add<boomControl>();
    bomb->ballRigidbody = waitingBody(root);
    bomb->ballCollider = ballCollider(root, 0.45f);
    auto* look = root.add<eng::SpriteRenderer>();
    look->sprite = art::bombBall();
    look->size = Vec2{1, 1};
    look->drawOrder = kBallOrder;
}

// --- effects ----------------------------------------------------------------------------
eng::ParticleEffect* burst(Object* o, eng::SpritePtr tex, int count, eng::MinMax speed,
                           eng::MinMax size, eng::MinMax life, float duration = 0.6f) {
    auto* ps = o->add<eng::ParticleEffect>();
    ps->texture = std::move(tex);
    ps->duration = duration;
    ps->looping = false;
    ps->playOnActivate = false;
    ps->startLifetime = life;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, count}};
    ps->shape.type = eng::ParticleShapeType::Circle;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1;
    ps->sizeOverLifetime.end = 0.2f;
    ps->drawOrder = kEffectOrder;
    ps->blend = eng::BlendMode::Additive;
    return ps;
}

Object* child(Object& root, const char* name) {
    Object* o = Object::create(name, &root);
    o->setLocalPosition({0, 0, 0});
    return o;
}

// The merge effect is scaled to half the ball's scale, so the ball's rim lies at 0.5: the
// effect starts there and flies outward, and the new number shows from the first frame.
constexpr float kMergeRim = 0.5f;

// Emits from a circle just outside the merged ball, never over its middle.
void fromTheRim(eng::ParticleEffect* ps) {
    ps->shape.radius = kMergeRim * 1.1f;
    ps->shape.radiusThickness = 0;
}

void buildMergeEffect(Object& root) {
    // The parent: a white flash of sparks; the children carry the merged layer's colour
    // and show on combos only.
    auto* flash =
        burst(&root, art::sparkParticle(), 18, {2.0f, 4.0f}, {0.2f, 0.4f}, {0.25f, 0.45f});
    fromTheRim(flash);
    flash->drag = 4;
    flash->stopAction = eng::ParticleStopAction::Destroy;
    root.add<autoParticle>();

    auto* ring = burst(child(root, "ring"), art::ringParticle(), 1, 0, 2.4f, 0.35f);
    ring->shape.radius = 0;
    // The ring's stroke lies at 0.875 of its picture's half: it starts on the ball's rim.
    ring->sizeOverLifetime.start = 2 * kMergeRim / 0.875f / 2.4f;
    ring->sizeOverLifetime.end = 1.2f;
    auto* stars = burst(child(root, "stars"), art::starParticle(), 12, {3.0f, 5.5f}, {0.25f, 0.45f},
                        {0.4f, 0.7f});
    fromTheRim(stars);
    stars->drag = 3;
    stars->startRotation = {0, 360};
    stars->angularVelocity = {-360, 360};
    stars->gravityModifier = 0.4f;
    auto* dots = burst(child(root, "dots"), art::sparkParticle(), 20, {1.0f, 3.5f}, {0.12f, 0.3f},
                       {0.3f, 0.6f});
    fromTheRim(dots);
    dots->drag = 2;
}

void buildBombBlast(Object& root) {
    // Drawn normally, not added: dark smoke, orange fire and a shock ring stand out on
    // the pale board where light sparks would not.
    auto* smoke =
        burst(&root, art::sparkParticle(), 14, {1.0f, 2.6f}, {0.7f, 1.2f}, {0.5f, 0.8f}, 0.8f);
    smoke->blend = eng::BlendMode::Alpha;
    smoke->startColor = Color::bytes(70, 52, 48, 200);
    smoke->startColor2 = Color::bytes(120, 96, 86, 170);
    smoke->drag = 3;
    smoke->gravityModifier = -0.15f;
    smoke->sizeOverLifetime.start = 0.6f;
    smoke->sizeOverLifetime.end = 1.3f;
    smoke->stopAction = eng::ParticleStopAction::Destroy;
    auto* fire = burst(child(root, "fire"), art::sparkParticle(), 24, {3.0f, 6.5f}, {0.3f, 0.6f},
                       {0.25f, 0.45f});
    fire->blend = eng::BlendMode::Alpha;
    fire->startColor = Color::bytes(255, 120, 30);
    fire->startColor2 = Color::bytes(255, 210, 60);
    fire->drag = 4;
    auto* ring = burst(child(root, "ring"), art::ringParticle(), 1, 0, 4.2f, 0.35f);
    ring->blend = eng::BlendMode::Alpha;
    ring->startColor = Color::bytes(230, 90, 30);
    ring->shape.radius = 0;
    ring->sizeOverLifetime.start = 0.25f;
    ring->sizeOverLifetime.end = 1.1f;
}

void buildWinEffect1(Object& root) {
    // Confetti: four colour pairs raining from a burst over the winning ball.
    const Color pairs[4][2] = {{Color::bytes(255, 90, 110), Color::bytes(255, 200, 60)},
                               {Color::bytes(60, 170, 255), Color::bytes(130, 220, 80)},
                               {Color::bytes(200, 110, 255), Color::bytes(255, 150, 40)},
                               {Color::bytes(255, 255, 255), Color::bytes(255, 120, 200)}};
    for (int k = 0; k < 4; ++k) {
        Object* o = k == 0 ? &root : child(root, "confetti");
        auto* ps =
            burst(o, art::confettiParticle(), 40, {4.0f, 9.0f}, {0.18f, 0.3f}, {1.8f, 2.6f}, 1.0f);
        ps->blend = eng::BlendMode::Alpha;
        ps->startColor = pairs[k][0];
        ps->startColor2 = pairs[k][1];
        ps->shape.type = eng::ParticleShapeType::Sphere;
        ps->shape.radius = 0.5f;
        ps->gravityModifier = 0.35f;
        ps->drag = 1.2f;
        ps->startRotation = {0, 360};
        ps->angularVelocity = {-540, 540};
        ps->simulationSpace = eng::SimulationSpace::World;
        ps->sizeOverLifetime.end = 0.8f;
        ps->randomSeed = uint32_t(k * 17 + 3);
        ps->drawOrder = kEffectOrder + 5;
    }
}

void buildWinEffect2(Object& root) {
    auto* stars =
        burst(&root, art::starParticle(), 26, {3.0f, 7.0f}, {0.3f, 0.6f}, {0.6f, 1.1f}, 0.8f);
    stars->startColor = Color::bytes(255, 214, 70);
    stars->startColor2 = Color::bytes(255, 250, 200);
    stars->startRotation = {0, 360};
    stars->angularVelocity = {-300, 300};
    stars->drag = 2.5f;
    stars->gravityModifier = 0.2f;
    auto* ring = burst(child(root, "ring"), art::ringParticle(), 1, 0, 3.2f, 0.5f);
    ring->startColor = Color::bytes(255, 230, 120);
    ring->shape.radius = 0;
    ring->sizeOverLifetime.start = 0.2f;
    ring->sizeOverLifetime.end = 1.4f;
    auto* glow = burst(child(root, "glow"), art::sparkParticle(), 1, 0, 3.0f, 0.45f);
    glow->startColor = Color::bytes(255, 240, 180);
    glow->shape.radius = 0;
}

// --- the combo tip --------------------------------------------------------------------------
// The current trough's inside, between the walls and from the floor to the rail.
std::optional<eng::Rect> troughScreenArea() {
    gameManage* gm = gameManage::instance.get();
    troughControl* t = gm ? gm->nowTroughControl() : nullptr;
    eng::Camera* cam = eng::Camera::main();
    if (!t || !cam) return std::nullopt;
    eng::Mat4 m = t->object()->localToWorld();
    Vec2 a = cam->worldToScreen(m.transformPoint({-kTroughInnerHalfWidth, kTroughFloorY, 0}));
    Vec2 b = cam->worldToScreen(m.transformPoint({kTroughInnerHalfWidth, kWallTop, 0}));
    return eng::Rect::fromCorners(a, b);
}

void buildComboTipPart(eng::Scene&) {
    buildComboTipDisplay();
}

const RegisterScenePart kComboTipPart(MainScenePart::comboTip, buildComboTipPart);

}  // namespace

const eng::Template& troughTemplate() {
    static const eng::Template p{"Trough", buildTrough};
    return p;
}
const eng::Template& ballTemplate() {
    static const eng::Template p{"Ball", buildBall};
    return p;
}
const eng::Template& freeBallTemplate() {
    static const eng::Template p{"FreeBall", buildFreeBall};
    return p;
}
const eng::Template& bombBlastTemplate() {
    static const eng::Template p{"boomPar", buildBombBlast};
    return p;
}
const eng::Template& boomTemplate() {
    static const eng::Template p{"Boom", buildBoom};
    return p;
}
const eng::Template& mergeEffectTemplate() {
    static const eng::Template p{"comPar", buildMergeEffect};
    return p;
}
const eng::Template& winEffect1Template() {
    static const eng::Template p{"winRffect1", buildWinEffect1};
    return p;
}
const eng::Template& winEffect2Template() {
    static const eng::Template p{"winRffect2", buildWinEffect2};
    return p;
}

Object* buildComboTipDisplay() {
    // Above the HUD, and apart from the HUD object, so hiding the HUD leaves a flying tip.
    Object* root = ui::canvas("doubleHit", 60);
    auto* tips = root->add<doubleHitManage>();
    // The tips and their tails are painted when first shown (showTip); the tip's resting
    // picture is the first Chinese one.
    tips->tip = ui::image(root, "tip", art::comboTip(0, false), ui::kBottom, {0, 0}, {300, 150});
    tips->tip->takesPointer = false;
    tips->tipTrans = tips->tip->object()->get<eng::UiRect>();
    // The tail hangs under the tip and rises with it.
    tips->tuowei = ui::image(tips->tip->object(), "tuowei", nullptr,
                             {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}}, {0, 40}, {220, 260});
    tips->tuowei->takesPointer = false;
    tips->tuoweiTrans = tips->tuowei->object()->get<eng::UiRect>();
    tips->tipIcon.resize(2 * art::kComboTipLevels);
    tips->tipIcon[0] = tips->tip->sprite;
    tips->paintTip = [](size_t index) {
        const int level = int(index) % art::kComboTipLevels;
        return art::comboTip(level, int(index) >= art::kComboTipLevels);
    };
    tips->tuoweiIcon.resize(art::kComboTipLevels);
    tips->paintTail = [](size_t level) { return art::comboTail(int(level)); };
    tips->innerArea = [] { return troughScreenArea(); };
    tips->tip->object()->setActive(false);
    return root;
}

}  // namespace mf
