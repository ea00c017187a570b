// The driver dump's keys for the saved record, the banner count and the record host.
#include <nlohmann/json.hpp>

#include "data/common_data.h"
#include "engine/engine.h"
#include "host/record_host.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"

namespace mf {
namespace {

// Text the game did not write is shown as it is rather than dropped.
nlohmann::ordered_json parsedOrText(const std::string& text) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::ordered_json(text) : j;
}

RegisterDump stored("stored", []() -> nlohmann::ordered_json {
    eng::Prefs& prefs = eng::prefs();
    if (!prefs.hasKey(commonData::kStoreKey)) return nullptr;
    return prefs.getString(commonData::kStoreKey);
});

RegisterDump live("gameData", []() -> nlohmann::ordered_json {
    if (!commonData::loaded()) return nullptr;
    return parsedOrText(commonData::loaded()->toJson());
});

RegisterDump banner("bannerPage",
                    []() -> nlohmann::ordered_json { return miniManage::relay().bannerPage; });

RegisterDump hostCalls("hostCalls", []() -> nlohmann::ordered_json {
    auto* host = dynamic_cast<RecordHost*>(eng::engine().android().currentActivity());
    if (!host) return nullptr;
    return host->callsJson();
});

}  // namespace
}  // namespace mf
