// The facade screens use for ads, rewarded videos, toasts, vibration and the device
// language. Off the device (no host activity) it answers on its own: no banner, no
// interstitial, every video watched, Chinese texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/game_context.h"

namespace mf {

class miniManage {
public:
    // What the relay keeps lives in the run's context (gameContext::ads).
    static gameContext::adsRelay& relay() { return gameContext::current().ads; }

    // Start-up: without a host activity onOS becomes false; else the bridge reads it.
    static void init();
    static bool IsEnglish();
    // The device language as last reported, without asking again (each question is a
    // host call and a log line); asks only when nothing was reported yet. For additions
    // that must leave the conversation with the host as it is.
    static bool lastToldEnglish();

    // Screens count themselves in on showing and out on closing; the banner shows while
    // the count is above 0.
    static void addBannerPage();
    static void deleteBannerPage();
    static void showBanner();
    static void hideBanner();

    static void showInterstitial();
    // Any callback may be empty. Without the host activity the video succeeds at once.
    static void showVideo(EventCallBack successCallback, EventCallBack failCallback,
                          EventCallBack errCallack);
    static void showVideoSuccess();
    static void showVideoFail();
    static void showVideoError();  // tells the player no ad is available

    static void showToast(const std::string& msg);
    // Honours the record's vibration setting; `time` is not used.
    static void Vibrate(bool islong, int time);

    // Hooks for other platforms; no effect here.
    static void shareRecord(EventCallBack successCallback, EventCallBack failCallback);
    static void ReportLevelEvent(const std::string& level_type, const std::string& level,
                                 const std::string& model);
    static void ReportPageEvent(const std::string& page_name, const std::string& page_type,
                                const std::string& level, const std::string& model);
    static void ReportButtonEvent(const std::string& page_name, const std::string& button_name,
                                  const std::string& button_type, const std::string& level,
                                  const std::string& model);
};

}  // namespace mf
