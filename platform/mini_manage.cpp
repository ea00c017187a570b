#include "platform/mini_manage.h"

#include <string_view>

#include "data/common_data.h"
#include "engine/engine.h"
#include "platform/native_bridge.h"

namespace mf {
namespace {

// A callback may call showVideo again and so replace itself; run a copy.
void runCallback(const EventCallBack& callback) {
    EventCallBack run = callback;
    if (run) run();
}

}  // namespace

void miniManage::init() {
    if (!eng::engine().android().currentActivity()) onOS = false;
    if (onOS) NativeBridge::Instance()->Init();
}

bool miniManage::IsEnglish() {
    const bool english = onOS && NativeBridge::Instance()->IsEnglish();
    toldEnglish = english ? 1 : 0;
    return english;
}

bool miniManage::lastToldEnglish() {
    return toldEnglish < 0 ? IsEnglish() : toldEnglish == 1;
}

void miniManage::addBannerPage() {
    bannerPage += 1;
    if (bannerPage <= 1) {
        bannerPage = 1;
        showBanner();
    }
}

void miniManage::deleteBannerPage() {
    bannerPage -= 1;
    if (bannerPage <= 0) {
        bannerPage = 0;
        hideBanner();
    }
}

void miniManage::showBanner() {
    if (onOS) NativeBridge::Instance()->ShowBanner(true);
}

void miniManage::hideBanner() {
    if (onOS) NativeBridge::Instance()->ShowBanner(false);
}

void miniManage::showInterstitial() {
    if (onOS) NativeBridge::Instance()->ShowInterstitialAd();
}

void miniManage::showVideo(EventCallBack successCallback, EventCallBack failCallback,
                           EventCallBack errCallack) {
    eng::traceLine("showVideo");
    videoSuccessCallback = std::move(successCallback);
    videoFailCallback = std::move(failCallback);
    videoErrorCallback = std::move(errCallack);
    if (!onOS) {
        showVideoSuccess();
        return;
    }
    NativeBridge::Instance()->ShowRewardedVideoAd(
        [] { showVideoSuccess(); }, [] { showVideoFail(); }, [] { showVideoError(); });
}

void miniManage::showVideoSuccess() {
    eng::traceLine("showVideoSuccess");
    runCallback(videoSuccessCallback);
}

void miniManage::showVideoFail() {
    eng::traceLine("videoFailCallback");
    runCallback(videoFailCallback);
}

void miniManage::showVideoError() {
    eng::traceLine("videoErrorCallback");
    showToast(IsEnglish() ? "No ads, please try again later!" : "暂无广告,请稍后重试!");
    runCallback(videoErrorCallback);
}

void miniManage::showToast(const std::string& msg) {
    eng::traceLine("showToast=>>>" + msg);
    if (onDebug && toastHook && toastHook(msg)) return;
    if (onOS) NativeBridge::Instance()->ShowTips(msg);
}

void miniManage::Vibrate(bool islong, int /*time*/) {
    // No record loaded yet means no setting to honour: stay still.
    if (!commonData::m_gameData || !commonData::m_gameData->vibrate) return;
    if (onOS) NativeBridge::Instance()->Vibrate(islong);
}

// Only the page's host shares (the browser's share sheet, else the clipboard); the other
// hosts were never asked, so what they record stays as it was.
void miniManage::shareRecord(EventCallBack, EventCallBack) {
    eng::HostActivity* activity = eng::engine().android().currentActivity();
    if (!activity || std::string_view(activity->kind()) != "browser") return;
    activity->call(
        "share", {std::string(lastToldEnglish() ? "Merge the balls, reach the top: play Merge Fall!"
                                                : "合成大球，冲上顶端：来玩球球合成吧！")});
}
void miniManage::ReportLevelEvent(const std::string&, const std::string&, const std::string&) {}
void miniManage::ReportPageEvent(const std::string&, const std::string&, const std::string&,
                                 const std::string&) {}
void miniManage::ReportButtonEvent(const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {}

}  // namespace mf
