/*
 * Drives the loading screen. onCreate loads the record first, because start reads the level from
 * it for the page report. start requests the start scene with activation held back, and update
 * then moves the bar each frame until it is full, which releases the scene.
 */
#include "screens/load_scene_manage.h"

#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"

namespace mf {

void loadSceneManage::onCreate() {
    instance.reset(this);
    eng::engine().time().targetFrameRate = kFrameRate;
    commonData::initData();
    miniManage::init();
}

void loadSceneManage::start() {
    LoadScene();
    std::string level = commonData::loaded() ? std::to_string(commonData::loaded()->level) : "0";
    miniManage::ReportPageEvent("load", "0", level, "noraml");
}

void loadSceneManage::LoadScene() {
    async = eng::engine().scenes().loadSceneAsync("startScene", eng::LoadMode::Single);
    if (async) async->activationAllowed = false;
}

void loadSceneManage::update() {
    if (!async) return;
    // Latches once the load is ready: progress is no longer read, and barNum jumps from below 0.9
    // to 1 so the bar can run to its end.
    if (!isLoadFinish) {
        float p = async->progress();
        if (p < kLoadedProgress) {
            barNum = p;
        } else {
            isLoadFinish = true;
            barNum = 1;
        }
    }
    eng::UiImage* fill = bar.get();
    if (!fill) return;
    float amount = fill->fillAmount();
    // With barNum at 0.5 the bar climbs 0.01 a frame and waits near 0.5 until the load moves on.
    // Empty to full therefore takes about 100 frames at least, however fast the load is.
    if (amount < 1 && amount < barNum) {
        fill->setFillAmount(amount + loadSpeed);
        // Only a full bar lets the start scene replace this one.
        if (fill->fillAmount() >= 1) async->activationAllowed = true;
    }
}

static RegisterScreenDump dump("loadSceneManage", []() -> nlohmann::ordered_json {
    loadSceneManage* m = loadSceneManage::instance.get();
    if (!m) return nullptr;
    eng::UiImage* fill = m->bar.get();
    return {{"active", m->object()->activeInTree()},
            {"bar", fill ? nlohmann::ordered_json(fill->fillAmount()) : nlohmann::ordered_json()},
            {"barNum", m->barNum},
            {"isLoadFinish", m->isLoadFinish},
            {"progress",
             m->async ? nlohmann::ordered_json(m->async->progress()) : nlohmann::ordered_json()}};
});

}  // namespace mf
