// Host kind "browser": the host activity of the page (the browser build only). What the
// page can do itself it does (vibration, the device language, sharing); the rest is shown
// in the game as the desktop host shows it: banner, interstitial, rewarded video, toast,
// rating dialog. Analytics events stay in memory and the log: the page sends nothing.
#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/android.h"
#include "host/desktop_host.h"

namespace mf {

class BrowserHost : public eng::HostActivity {
public:
    static constexpr size_t kAnalyticsKept = 1000;  // the newest events, for a look in the console

    explicit BrowserHost(DesktopHostConfig config);

    bool call(const std::string& method, const std::vector<eng::HostArg>& args) override;
    void update() override;
    const char* kind() const override { return "browser"; }

    const std::deque<nlohmann::ordered_json>& analytics() const { return analytics_; }

private:
    void keep(nlohmann::ordered_json event);

    bool english_;
    bool toldNotSaving_ = false;
    DesktopHost overlay_;
    std::deque<nlohmann::ordered_json> analytics_;
};

}  // namespace mf
