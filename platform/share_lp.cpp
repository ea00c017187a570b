/*
 * Cuts a full-width strip out of a drawn frame and uses it as the picture to share. onCreate asks
 * the engine for the frame, which reaches showCapture later; that copies the strip into a sprite
 * and then activates viewM. Closing and a successful share both unload this scene and open
 * winScene. The deferred callbacks hold a Ref and do nothing if the screen is gone by then.
 */
#include "platform/share_lp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"

namespace mf {
namespace {

std::string levelText() {
    return commonData::loaded() ? std::to_string(commonData::loaded()->level) : "0";
}

}  // namespace

// The band is centred on the middle of the screen: 750 by 1334 gives bottom 667 - 280 = 387 and
// height 560, so it spans 387 to 947. A width of 1080 gives height 806.4 and textureHeight 806.
shareBand shareLp::bandFor(int screenWidth, int screenHeight) {
    shareBand b;
    float w = float(screenWidth);
    b.bottom = float(screenHeight / 2) + w * -280.0f / 750.0f;
    b.width = w;
    b.height = w * 560.0f / 750.0f;
    b.textureWidth = int(b.width);
    b.textureHeight = int(b.height);
    return b;
}

eng::Image shareLp::cutBand(const eng::Image& frame, const shareBand& band) {
    eng::Image out(std::max(0, band.textureWidth), std::max(0, band.textureHeight));
    // Frame rows run top to bottom; the band is measured up from the bottom edge.
    int firstRow = frame.height - int(std::floor(band.bottom)) - out.height;
    // For a 750 by 1334 frame firstRow is 1334 - 387 - 560 = 387, so rows 387 to 946 are copied.
    for (int y = 0; y < out.height; ++y) {
        int sy = firstRow + y;
        for (int x = 0; x < out.width; ++x) {
            // A wide frame can be shorter than its band: 1500 by 750 gives height 1120 and
            // firstRow -185. Rows outside 0 to 749 copy nothing but still get their alpha.
            uint8_t* dst = out.at(x, y);
            if (sy >= 0 && sy < frame.height && x < frame.width)
                std::memcpy(dst, frame.at(x, sy), 3);
            dst[3] = 255;  // an RGB picture: no transparency
        }
    }
    return out;
}

void shareLp::onCreate() {
    instance.reset(this);
    eng::traceLine("截屏");
    CaptureScreenshot();
}

void shareLp::start() {
    miniManage::addBannerPage();
    miniManage::ReportPageEvent("shareLp", "0", levelText(), "noraml");
}

void shareLp::CaptureScreenshot() {
    eng::Ref<shareLp> self(this);
    eng::engine().captureAtEndOfFrame([self](const eng::Image& frame) {
        if (shareLp* screen = self.get()) screen->showCapture(frame);
    });
}

void shareLp::showCapture(const eng::Image& frame) {
    shareBand band = bandFor(frame.width, frame.height);
    auto texture = eng::Sprite::make("shareCapture", cutBand(frame, band));
    if (eng::UiRawImage* raw = preView.get()) raw->texture = texture;
    if (eng::Object* view = viewM.get()) view->setActive(true);
}

void shareLp::onShareClick() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
    miniManage::ReportButtonEvent("shareLp", "shareLp_share", "2", levelText(), "noraml");
    eng::Ref<shareLp> self(this);
    miniManage::shareRecord(
        [self] {
            if (shareLp* screen = self.get()) screen->onShareSuccessCallback();
        },
        nullptr);
}

void shareLp::onCloseClick() {
    closeMyself();
    commonFun::soundManage(commonFun::m_audioTypes.button);
    commonFun::openScene("winScene");
}

void shareLp::onShareSuccessCallback() {
    closeMyself();
    miniManage::ReportButtonEvent("shareLp", "shareLp_share_success", "6", levelText(), "noraml");
    commonFun::openScene("winScene");
}

void shareLp::closeMyself() {
    // The banner page added in start is given back even when the object has no scene to unload.
    if (eng::Scene* own = object()->scene()) eng::engine().scenes().unloadSceneAsync(own->name());
    miniManage::deleteBannerPage();
}

static RegisterScreenDump dump("shareLp", []() -> nlohmann::ordered_json {
    shareLp* s = shareLp::instance.get();
    if (!s) return nullptr;
    eng::UiRawImage* raw = s->preView.get();
    nlohmann::ordered_json size = nullptr;
    // Stays null until showCapture has set a texture.
    if (raw && raw->texture) size = {raw->texture->image.width, raw->texture->image.height};
    eng::Object* view = s->viewM.get();
    return {{"active", s->object()->activeInTree()},
            {"captured", size},
            {"viewM", view ? view->activeSelf() : false}};
});

}  // namespace mf
