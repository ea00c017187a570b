/*
 * Carries a ball from its drop through its merges to the winning flight. Contact reports look for
 * a partner of the same layer; the ball that claims it glides into it, and the partner goes up a
 * layer, changes its face and size, and bounces and spins. When the bounce ends, the ball asks the
 * match whether this layer wins and, if so, flies to the middle. The match is looked up anew at
 * each step, since delayed calls and tweens may finish when none is live.
 */
#include "balls/ball_control.h"

#include <algorithm>
#include <cmath>

#include "data/common_data.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "engine/tween.h"
#include "match/piece_match.h"

namespace mf {

namespace {

// Equals the four 0.1 s steps of the bounce in setSize, so setSizeFinish comes as the bounce ends;
// change them together.
constexpr float kGrowSeconds = 0.4f;
// 30 frames of 24 degrees make 720, two full turns, so the spin ends about where it began.
constexpr int kSpinFrames = 30;
constexpr float kSpinDegreesPerFrame = 24;
constexpr eng::Color kGray{0.5f, 0.5f, 0.5f, 1};

int skinInUse() {
    return commonData::loaded() ? commonData::loaded()->usingSkinId : 0;
}

bool soundOn() {
    return commonData::loaded() && commonData::loaded()->sound;
}

}  // namespace

ballControl::ballControl() : boardPiece(pieceKind::ball) {
    // The names must match the strings given to invoke in setSize and dropNowBall.
    registerOp("setSizeFinish", [this] { setSizeFinish(); });
    registerOp("hideTrail", [this] { hideTrail(); });
}

void ballControl::onCreate() {
    fillMaterials();
}

void ballControl::fillMaterials() {
    // Both onCreate and initBall call this, in whichever order, and the table must be filled once.
    // The skin number is the index, so the order of the three lists matters.
    if (!materials.empty()) return;
    materials.push_back(material0);
    materials.push_back(material1);
    materials.push_back(material2);
}

void ballControl::initBall(int layer, float size, int skinType) {
    // A negative skinType stands for the skin in use.
    if (skinType < 0) skinType = skinInUse();
    fillMaterials();
    setLayer(layer);
    object()->setLocalScale({size, size, size});
    applyFace(layer, skinType);
}

void ballControl::setLayer(int layer) {
    m_layer = layer;
    if (trail) trail->startColor = colors[size_t(std::clamp(colorIndexOf(layer), 0, 10))];
}

void ballControl::changeSKin() {
    applyFace(m_layer, skinInUse());
}

void ballControl::applyFace(int layer, int skin) {
    // A skin the ball has no faces for leaves the face as it is.
    if (skin < 0 || size_t(skin) >= materials.size() || materials[size_t(skin)].empty()) return;
    auto& faces = materials[size_t(skin)];
    ballFace f = faceOf(layer, skin, int(faces.size()));
    if (f.material < 0) return;
    eng::Material& face = faces[size_t(f.material)];
    // Faces are painted when first needed and kept in this ball's table. This must come before
    // setMaterial, because the renderer holds its own copy and wouldn't see a texture added later.
    if (!face.texture && paintFace) face.texture = paintFace(skin, f.material);
    if (!face.upright && paintLabel) face.upright = paintLabel(skin, f.material);
    // Without a second renderer the face falls back to ballMaterial, so the ball still shows.
    bool second = f.renderer == ballFaceRenderer::ballMaterial_2048 && ballMaterial_2048;
    eng::MeshRenderer* shown = second ? ballMaterial_2048 : ballMaterial;
    eng::MeshRenderer* hidden = second ? ballMaterial : ballMaterial_2048;
    if (shown) {
        shown->setMaterial(face);
        shown->object()->setActive(true);
    }
    if (hidden) hidden->object()->setActive(false);
}

void ballControl::dropNowBall(bool) {
    // Contacts are ignored while the state is dropped; onBallContact acts only on live balls.
    ballState = ballStage::dropped;
    enterPlay();
    canVibrate = true;
    invoke("hideTrail", 1.0f);
}

void ballControl::onContactBegin(const eng::Contact& c) {
    onBallContact(c, true);
}

// Needed beside the begin report: two balls may already be touching when a merge makes their
// layers equal or a bounce ends, and no new contact begins then.
void ballControl::onContactStay(const eng::Contact& c) {
    onBallContact(c, false);
}

void ballControl::onBallContact(const eng::Contact& c, bool begins) {
    if (isCompositing || ballState != ballStage::live) return;
    pieceMatch* gm = pieceMatch::live();
    if (!gm || gm->match().gameState() != 0) return;
    ballControl* bro = c.otherComponent<ballControl>();
    if (!bro) return;
    // One buzz for each drop, at the first new contact with another ball, whatever its layer.
    if (begins && canVibrate) {
        gm->vibrate();
        canVibrate = false;
    }
    // Whoever's report runs first claims the pair; the partner then finds itself
    // compositing and stops above.
    if (bro->m_layer == m_layer && !bro->isCompositing && bro->ballState == ballStage::live)
        moveToBro(bro);
}

void ballControl::moveToBro(ballControl* broBall) {
    eng::Vec3 a = object()->localPosition();
    eng::Vec3 b = broBall->object()->localPosition();
    // The direction from the partner to this ball, taken before the glide changes the positions.
    // With this ball straight above, r is 90 degrees, and setSize turns that into a spin about the
    // x axis.
    float r = std::atan2(a.y - b.y, a.x - b.x);
    glideInto(broBall,
              [r](boardPiece& partner) { static_cast<ballControl&>(partner).compositeBall(r); });
}

// Runs on the partner that stays. The layer goes up first because the match, face, size and
// particles below all use the new one: two balls of layer 3 leave one of layer 4.
void ballControl::compositeBall(float r) {
    endClaim();
    setLayer(m_layer + 1);
    if (soundOn() && audioSource) audioSource->play();
    pieceMatch* gm = pieceMatch::live();
    if (gm) gm->compositeBall(m_layer);
    applyFace(m_layer, skinInUse());
    int base = gm ? gm->match().baseLayer() : 0;
    int index = std::clamp(sizeIndexOf(m_layer, base), 0, kNumberBallSizeCount - 1);
    setSize(ballSize[size_t(index)], r);
    playcomPar();
}

void ballControl::setSize(float size, float r) {
    invoke("setSizeFinish", kGrowSeconds);
    eng::Object* o = object();
    auto s = eng::tw::sequence();
    // Swings past the target and settles: for size 1 the scale goes 1.2, 0.9, 1.1, 1.
    s->then(eng::tw::scale(o, size * 1.2f, 0.1f));
    s->then(eng::tw::scale(o, size * 0.9f, 0.1f));
    s->then(eng::tw::scale(o, size * 1.1f, 0.1f));
    s->then(eng::tw::scale(o, size, 0.1f));
    s->setTarget(o);
    o->setRotation(eng::Quat{});
    rotateTime = kSpinFrames;
    // The spin axis lies in the board plane, across the direction the partner came from.
    rotateVec = {-kSpinDegreesPerFrame * std::sin(r), kSpinDegreesPerFrame * std::cos(r), 0};
}

void ballControl::update() {
    // Comes before the early return, so the claim is watched also when the ball isn't spinning.
    watchClaim();
    if (rotateTime <= 0) return;
    --rotateTime;
    eng::Object* o = object();
    o->setRotation(eng::Quat::fromEuler(rotateVec) * o->rotation());
    // Sets the upright pose exactly, dropping the rounding left by 30 multiplied turns.
    if (rotateTime == 0) o->setRotation(eng::Quat{});
}

void ballControl::setSizeFinish() {
    // From here the ball can merge again; until then onBallContact turns it away.
    isCompositing = false;
    pieceMatch* gm = pieceMatch::live();
    if (gm && gm->checkWin(m_layer)) moveToMid();
}

void ballControl::playcomPar() {
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    int index =
        std::clamp(sizeIndexOf(m_layer, gm->match().baseLayer()), 0, kNumberBallSizeCount - 1);
    // The size comes from the table, not from the object, whose scale has only begun to grow when
    // compositeBall calls this.
    float s = ballSize[size_t(index)];
    gm->playcomPar(object()->position(), m_layer, s * 0.5f,
                   colors[size_t(std::clamp(colorIndexOf(m_layer), 0, 10))]);
}

void ballControl::moveToMid() {
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    // Physics lets go of the ball first, or collisions and gravity would pull against the tween.
    if (ballCollider) ballCollider->setEnabled(false);
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Static);
    eng::Object* o = object();
    float s = o->localScale().x;
    eng::Vec3 w = gm->getMidBallPos();
    auto seq = eng::tw::sequence();
    seq->then(eng::tw::scale(o, {2 * s, 2 * s, 2 * s}, 1.0f));
    seq->with(eng::tw::move(o, w, 1.0f));
    seq->setTarget(o);
    seq->onComplete([o, w] {
        if (pieceMatch* g = pieceMatch::live()) g->cameraWinAct(o, w);
    });
}

void ballControl::moveToTargetBall() {
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    eng::Object* o = object();
    eng::Vec3 t = gm->getTargetBallPos();
    auto seq = eng::tw::sequence();
    // An absolute scale, unlike moveToMid, which doubles the current one.
    seq->then(eng::tw::scale(o, {1.5f, 1.5f, 1.5f}, 0.3f));
    seq->with(eng::tw::move(o, t, 0.3f));
    seq->setTarget(o);
    seq->onComplete([o, t] {
        pieceMatch* g = pieceMatch::live();
        if (!g) return;
        // The ball is given up here, so the effect below uses the saved point t, not the object.
        g->destoryBall(o);
        g->openDoor();
        g->playwinEffect2(t);
    });
}

void ballControl::turnGray() {
    // Each renderer holds its own copy of the face, so other balls keep their colour.
    if (ballMaterial) ballMaterial->material().color = kGray;
    if (ballMaterial_2048) {
        ballMaterial_2048->material().color = kGray;
        // The second face's crown goes gray with it.
        std::vector<eng::SpriteRenderer*> trim;
        ballMaterial_2048->object()->collectInTree(trim, true);
        for (eng::SpriteRenderer* r : trim) r->color = kGray;
    }
}

void ballControl::jump_jump() {
    eng::Object* o = object();
    float s = o->localScale().x;
    auto seq = eng::tw::sequence();
    // Squeezes the width and stretches the height by a quarter, then returns to the scale read at
    // the start, 0.16 s in all.
    seq->then(eng::tw::scale(o, {0.75f * s, 1.25f * s, s}, 0.08f));
    seq->then(eng::tw::scale(o, {s, s, s}, 0.08f));
    seq->setTarget(o);
}

void ballControl::showTrail() {
    if (trail) trail->object()->setActive(true);
}

void ballControl::hideTrail() {
    if (trail) trail->object()->setActive(false);
}

}  // namespace mf
