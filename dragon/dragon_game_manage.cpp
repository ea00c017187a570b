#include "dragon/dragon_game_manage.h"

#include "platform/common_fun.h"

namespace mf {

namespace {
// Where the dragon scene's camera looks from: the trough's middle, at the camera depth.
constexpr eng::Vec3 kCameraPosition{0, 0, -70};
}  // namespace

void dragonGameManage::onCreate() {
    instance.reset(this);
}

void dragonGameManage::startGame() {
    initScene();
    commonFun::openScene("dragonScene");
}

void dragonGameManage::initScene() {
    if (eng::Object* cam = cameraTrans.get()) cam->setLocalPosition(kCameraPosition);
}

}  // namespace mf
