// The match controller's keys of the driver's dump: the controller's state, the current
// ball and the board list.
#include <nlohmann/json.hpp>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "dragon/dragon_ball_control.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "match/game_manage.h"
#include "platform/registry.h"

namespace mf {

namespace {

using json = nlohmann::ordered_json;

// The switch has no default: `none` breaks out to the shared return, so a value outside the enum
// also dumps as "none".
const char* kindName(pieceKind k) {
    switch (k) {
        case pieceKind::ball:
            return "ball";
        case pieceKind::freeBall:
            return "freeBall";
        case pieceKind::boom:
            return "boom";
        case pieceKind::dragon:
            return "dragon";
        case pieceKind::none:
            break;
    }
    return "none";
}

// A null object becomes JSON null, so callers pass the result of a Ref's get() unchecked. A tool
// still gets its kind and position, with null for layer and ballState.
json pieceJson(const eng::Object* obj) {
    if (!obj) return nullptr;
    json j;
    j["kind"] = kindName(gameManage::kindOf(obj));
    eng::Vec3 p = obj->position();
    const boardPiece* piece = boardPiece::of(obj);
    // Tools have no layer and no ball state.
    const bool ball = piece && piece->isBall();
    // Both arms are wrapped in json because a conditional needs one common type, which int and
    // nullptr lack.
    j["layer"] = ball ? json(piece->getLayer()) : json(nullptr);
    j["x"] = p.x;
    j["y"] = p.y;
    j["ballState"] = ball ? json(int(piece->ballState)) : json(nullptr);
    j["isCompositing"] = piece && piece->isCompositing;
    return j;
}

json controllerJson() {
    gameManage* gm = gameManage::instance.get();
    if (!gm) return nullptr;
    json j;
    j["modelName"] = gm->match().modelName();
    j["gameState"] = gm->match().gameState();
    j["score"] = gm->match().score();
    j["levelScore"] = gm->match().levelScore();
    j["targetBallLayer"] = gm->match().targetBallLayer();
    j["baseLayer"] = gm->match().baseLayer();
    j["troughLayer"] = gm->match().troughLayer();
    j["maxDragon"] = gm->match().maxDragon();
    j["readyWin"] = gm->match().readyWin();
    j["doubleHitNum"] = gm->doubleHitNum;
    j["doubleHitTime"] = gm->doubleHitTime;
    j["cameraView"] = gm->cameraView;
    // The camera and its transform object are separate references; when either is gone, only the
    // values read from it turn null.
    const eng::Camera* cam = gm->m_camera.get();
    j["cameraSize"] = cam ? json(cam->halfHeight) : json(nullptr);
    const eng::Object* camObj = gm->cameraTrans.get();
    j["cameraX"] = camObj ? json(camObj->position().x) : json(nullptr);
    j["cameraY"] = camObj ? json(camObj->position().y) : json(nullptr);
    return j;
}

// These constants register their keys while static objects are initialised. The callbacks hold no
// pointer and look the controller up on each call, so a replaced controller needs no new
// registration.
const RegisterDump kController("gameManage", controllerJson);
const RegisterDump kNowBall("nowBall", [] {
    gameManage* gm = gameManage::instance.get();
    return gm ? pieceJson(gm->nowBall.get()) : json(nullptr);
});
const RegisterDump kBallList("BallList", [] {
    gameManage* gm = gameManage::instance.get();
    if (!gm) return json(nullptr);
    // Made an array at once, so an empty board dumps as [] rather than null. Dead references are
    // skipped, so an index here can differ from the one in BallList.
    json list = json::array();
    for (auto& piece : gm->BallList)
        if (piece) list.push_back(pieceJson(piece.get()));
    return list;
});

}  // namespace

}  // namespace mf
