#include "dragon/dragon_game_manage.h"

#include "platform/game_context.h"

namespace mf {

namespace {
// Where the dragon scene's camera looks from: the trough's middle, at the camera depth.
constexpr eng::Vec3 kCameraPosition{0, 0, -70};
}  // namespace

void dragonGameManage::onCreate() {
    gameContext::current().place(this);
}

void dragonGameManage::startGame() {
    initScene();
    gameContext::current().openScene("dragonScene");
}

void dragonGameManage::initScene() {
    if (eng::Object* cam = cameraTrans.get()) cam->setLocalPosition(kCameraPosition);
}

}  // namespace mf
