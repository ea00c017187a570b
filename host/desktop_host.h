// Host kind "desktop": the host activity of the Linux build. A desktop player has no ad
// network, so by default no ad is shown: an interstitial closes at once and a rewarded
// video pays after a short reward moment of the game's own. With stand-ins (--ads
// stand-in, for trying the phone's flows) a desktop player sees what a phone player
// would: a banner strip, an interstitial to close, a rewarded video that pays only when
// watched to the end. Either way: native toasts, glowing window edges for vibration and a
// rating dialog; analytics events are appended to analytics.jsonl in the data dir and
// never leave the machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/android.h"
#include "host/host_factory.h"

namespace mf {

struct GameOptions;

struct DesktopHostConfig {
    bool english = true;
    bool adsFill = true;         // false: no rewarded video is ever available
    bool standIns = false;       // the phone's ads as stand-ins; else no ad at all
    std::string dataDir;         // where analytics.jsonl goes; empty: not written
    float videoSeconds = 5;      // length of the stand-in rewarded video
    float rewardSeconds = 1.2f;  // the reward moment that pays a video without stand-ins
    float tipSeconds = 2;        // a toast's time on screen
};

// The desktop's language: Chinese when LC_ALL (or, if that is unset or empty, LANG)
// starts with "zh", English otherwise. Either argument may be null.
bool desktopLocaleIsChinese(const char* lcAll, const char* lang);
// From --lang when given, else the locale; --ads (free, stand-in, nofill: stand-ins
// without a video); --data-dir.
DesktopHostConfig desktopHostConfig(const GameOptions& options);

class DesktopHost : public eng::HostActivity {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    // Past this size the file becomes analytics.jsonl.1 (replacing the one before) and a
    // new one starts: at most twice this on disk, however long the game is played.
    static constexpr uintmax_t kAnalyticsMaxBytes = 1 << 20;
    static constexpr float kShortShake = 0.15f, kLongShake = 0.5f;  // seconds

    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;

    bool call(const std::string& method, const std::vector<eng::HostArg>& args) override;
    // Runs the video countdown, the toast and the shake on the frame's real time: the
    // game is held while the interstitial or the video is up, and may be paused.
    void update() override;
    const char* kind() const override { return "desktop"; }

    // What the player sees now.
    bool bannerShown() const;
    bool rectAdShown() const;
    bool interstitialShown() const;
    bool videoShown() const;
    float videoSecondsLeft() const;
    bool rewardMomentShown() const;  // a video's pay without stand-ins
    bool rateShown() const;
    bool tipShown() const;
    std::string tipText() const;
    float shakeSecondsLeft() const;
    std::string analyticsPath() const;

    // The player's answers; the overlay's buttons call these.
    void closeInterstitial();  // reports InterstitialAd_Closed
    void closeVideo();         // before the end: FailCallback_RewardAd
    void rateNow();
    void rateLater();

    struct State;  // defined in the .cpp; its overlay holds it weakly

private:
    std::shared_ptr<State> state_;
};

std::unique_ptr<eng::HostActivity> makeDesktopHost(const HostOptions& options);

}  // namespace mf
