// The facade screens use for ads, rewarded videos, toasts, vibration and the device
// language. Off the device (no host activity) it answers on its own: no banner, no
// interstitial, every video watched, Chinese texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mf {

// The game's common callback: no parameters, no result.
using EventCallBack = std::function<void()>;

class miniManage {
public:
    static inline bool onOS = true;      // the game runs inside the host activity
    static inline bool onDebug = false;  // toasts go to the in-game toast screen
    // Callbacks of the latest showVideo; replaced by the next one, never emptied.
    static inline EventCallBack videoSuccessCallback;
    static inline EventCallBack videoFailCallback;
    static inline EventCallBack videoErrorCallback;
    static inline int32_t bannerPage = 0;  // open screens that want the banner
    // Set by the in-game toast screen while it lives: shows `msg`, false when it cannot.
    static inline bool (*toastHook)(const std::string& msg) = nullptr;
    static inline int toldEnglish = -1;  // the last IsEnglish answer: -1 none, 0 no, 1 yes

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
