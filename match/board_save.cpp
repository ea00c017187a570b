// The half-played normal board in the saved record: written at every new current ball,
// tool, win and pause-back, read back when a normal match starts.
#include <algorithm>
#include <cmath>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"
#include "match/trough_control.h"

namespace mf {

using namespace match_detail;

namespace {

constexpr float kCodeBall = boardPiece::kSaveCodeBall;
constexpr float kCodeFreeBall = boardPiece::kSaveCodeFreeBall;
constexpr float kCodeBoom = boardPiece::kSaveCodeBoom;
// Saved places lie within a few units of the first trough; this is far beyond any.
constexpr float kFarOutside = 50;

// A piece restored overlapping a wall or the floor of `trough` (a save from an older
// build, a hand edit) would be pushed out by physics after the board was saved at the
// first ball: it is placed inside first, as near as may be to where it was. One whose
// centre lies outside the walls is no piece of this trough and goes as before.
void placeInside(eng::Object* obj, const troughControl* trough) {
    const eng::CircleShape* circle = obj->get<eng::CircleShape>();
    if (!circle || !trough || !trough->leftWall || !trough->rightWall) return;
    const eng::Vec3 s = obj->lossyScale();
    const float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    const eng::Vec3 was = obj->position();
    const float leftFace = trough->leftWall->position().x;
    const float rightFace = trough->rightWall->position().x;
    if (was.x < leftFace || was.x > rightFace) return;
    eng::Vec3 p = was;
    const float left = leftFace + r, right = rightFace - r;
    p.x = left <= right ? std::clamp(p.x, left, right) : (leftFace + rightFace) / 2;
    if (const eng::BoxShape* plate = trough->leftPlateCollider; plate && trough->leftPlateTrans) {
        const float thickness = plate->size().y;
        const float floor = trough->leftPlateTrans->position().y + thickness / 2;
        if (p.y < floor + r && p.y + r > floor - thickness) p.y = floor + r;
    }
    if (p.x != was.x || p.y != was.y) obj->setPosition(p);
}

}  // namespace

void gameManage::saveGameMsg() {
    if (match_.dragonMode()) return;
    commonData::change([this](gameData& r) {
        r.BallList.clear();
        // Saved as if in trough 0, where the restore puts every piece back.
        float shift = troughLength * float(match_.troughLayer());
        for (auto& ref : BallList) {
            boardPiece* piece = boardPiece::of(ref.get());
            if (!piece || piece->saveCode() < 0) continue;  // dragons are never saved
            eng::Vec3 p = piece->object()->localPosition();
            // Only number balls keep their layer.
            float layer = piece->kind() == pieceKind::ball ? float(piece->getLayer()) : 0;
            r.BallList.push_back({p.x, p.y + shift, layer, float(piece->saveCode())});
        }
        r.nowScore = match_.score();
        r.levelScore = match_.levelScore();
    });
}

void gameManage::loadBall() {
    BallList.clear();
    int pairs = 0;
    const gameData& r = commonData::record();
    eng::Object* parent = models.get();
    for (const SavedPiece& e : r.BallList) {
        const eng::Template* tmpl = e.w == kCodeBall       ? Ball
                                    : e.w == kCodeFreeBall ? FreeBall
                                    : e.w == kCodeBoom     ? Boom
                                                           : nullptr;
        if (!tmpl || !parent) continue;  // a kind this game never writes
        // Far outside the first trough the restore would remove it anyway; physics must
        // not meet such numbers first.
        if (std::fabs(e.x) > kFarOutside || std::fabs(e.y) > kFarOutside) continue;
        int layer = 0;
        if (e.w == kCodeBall) {
            if (!(e.z >= 0 && e.z < float(match_.maxLayer() + 1))) continue;  // no ball layer
            layer = carryLayer(int(std::trunc(e.z)), pairs);
            if (layer < 0) continue;
        }
        eng::Object* obj = tmpl->instantiate(parent, {e.x, e.y, 0});
        if (boardPiece* piece = boardPiece::of(obj)) {
            if (ballControl* b = numberBall(obj)) b->initBall(layer, ballScaleOf(layer), -1);
            placeInside(obj, troughOf(nowTrough));
            piece->dropNowBall(false);
            // Live at once, without passing the dead line.
            if (piece->isBall()) piece->ballState = ballStage::live;
        }
        BallList.emplace_back(obj);
    }
    match_.restoreScores(r.nowScore, r.levelScore);
}

}  // namespace mf
