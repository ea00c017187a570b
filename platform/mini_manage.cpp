/*
 * Stands between the screens and NativeBridge, and decides for each request whether the host is
 * asked at all. The deciding flag, the banner count, the video callbacks and the last language
 * answer sit in the current context's relay, so a new context starts afresh. init should run
 * first: it clears onOS when there is no activity, and otherwise connects the bridge to the
 * engine's Android layer.
 */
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
    if (!eng::engine().android().currentActivity()) relay().onOS = false;
    if (relay().onOS) NativeBridge::Instance()->Init();
}

// Off the device the bridge is not asked and the answer is false. Either way the answer is stored
// for lastToldEnglish.
bool miniManage::IsEnglish() {
    const bool english = relay().onOS && NativeBridge::Instance()->IsEnglish();
    relay().toldEnglish = english ? 1 : 0;
    return english;
}

bool miniManage::lastToldEnglish() {
    return relay().toldEnglish < 0 ? IsEnglish() : relay().toldEnglish == 1;
}

// Only the first page in reaches the host: 0 to 1 shows the banner, 1 to 2 just counts.
void miniManage::addBannerPage() {
    relay().bannerPage += 1;
    if (relay().bannerPage <= 1) {
        relay().bannerPage = 1;
        showBanner();
    }
}

void miniManage::deleteBannerPage() {
    relay().bannerPage -= 1;
    if (relay().bannerPage <= 0) {
        // An extra call takes the count from 0 to -1; resetting it to 0 lets the next
        // addBannerPage show the banner again.
        relay().bannerPage = 0;
        hideBanner();
    }
}

void miniManage::showBanner() {
    if (relay().onOS) NativeBridge::Instance()->ShowBanner(true);
}

void miniManage::hideBanner() {
    if (relay().onOS) NativeBridge::Instance()->ShowBanner(false);
}

void miniManage::showInterstitial() {
    if (relay().onOS) NativeBridge::Instance()->ShowInterstitialAd();
}

void miniManage::showVideo(EventCallBack successCallback, EventCallBack failCallback,
                           EventCallBack errCallack) {
    eng::traceLine("showVideo");
    relay().videoSuccessCallback = std::move(successCallback);
    relay().videoFailCallback = std::move(failCallback);
    relay().videoErrorCallback = std::move(errCallack);
    if (!relay().onOS) {
        // Here the success callback runs before showVideo returns, so the caller's state must be
        // ready for it beforehand.
        showVideoSuccess();
        return;
    }
    // The lambdas capture nothing: the callbacks are looked up in the relay when the outcome
    // arrives, not when the video is requested.
    NativeBridge::Instance()->ShowRewardedVideoAd(
        [] { showVideoSuccess(); }, [] { showVideoFail(); }, [] { showVideoError(); });
}

void miniManage::showVideoSuccess() {
    eng::traceLine("showVideoSuccess");
    runCallback(relay().videoSuccessCallback);
}

void miniManage::showVideoFail() {
    eng::traceLine("videoFailCallback");
    runCallback(relay().videoFailCallback);
}

void miniManage::showVideoError() {
    eng::traceLine("videoErrorCallback");
    // Asks the host for the language again, which also refreshes the stored answer. The toast goes
    // out before the caller's callback runs.
    showToast(IsEnglish() ? "No ads, please try again later!" : "暂无广告,请稍后重试!");
    runCallback(relay().videoErrorCallback);
}

void miniManage::showToast(const std::string& msg) {
    eng::traceLine("showToast=>>>" + msg);
    // A hook that returns false has not shown the text, so the host gets it instead.
    if (relay().onDebug && relay().toastHook && relay().toastHook(msg)) return;
    if (relay().onOS) NativeBridge::Instance()->ShowTips(msg);
}

void miniManage::Vibrate(bool islong, int /*time*/) {
    // No record loaded yet means no setting to honour: stay still.
    if (!commonData::loaded() || !commonData::loaded()->vibrate) return;
    if (relay().onOS) NativeBridge::Instance()->Vibrate(islong);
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
