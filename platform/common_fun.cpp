#include "platform/common_fun.h"

#include "data/common_data.h"
#include "engine/engine.h"
#include "platform/game_context.h"

namespace mf {

void commonFun::openScene(const std::string& sceneName) {
    eng::traceLine("openScene=>>>" + sceneName);
    eng::AsyncOperationPtr op =
        eng::engine().scenes().loadSceneAsync(sceneName, eng::LoadMode::Additive);
    if (!op) return;  // the engine has logged the unknown name
    op->onCompleted([](eng::AsyncOperation& done) {
        eng::traceLine("openSceneSuccess=>>>" + done.toString());
    });
}

void commonFun::closeScene(const std::string& sceneName) {
    eng::engine().scenes().unloadSceneAsync(sceneName);
}

void commonFun::soundManage(const std::string& audioType) {
    // Found by name on first use, and again once the player's object is gone.
    eng::Ref<audioManage>& found = gameContext::current().audioPlayer;
    if (!found) {
        if (eng::Object* obj = eng::engine().findObject("audioManage"))
            found.reset(obj->get<audioManage>());
    }
    if (!commonData::loaded() || !commonData::loaded()->sound) return;
    audioManage* player = found.get();
    if (!player) return;  // no player in any loaded scene: stay silent
    const audioTypes& t = m_audioTypes;
    if (audioType == t.button)
        player->playButton();
    else if (audioType == t.win)
        player->playWin();
    else if (audioType == t.fail)
        player->playFail();
    else if (audioType == t.comBall)
        player->playComBall();
    else if (audioType == t.down)
        player->playDown();
}

}  // namespace mf
