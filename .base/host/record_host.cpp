/*
 * Appends each host call to a list in arrival order and turns that list into JSON on request. The
 * isEnglish query is answered from the language given at construction; other methods are recorded
 * and answered false.
 */
#include "host/record_host.h"

#include <algorithm>
#include <cctype>

namespace mf {

nlohmann::ordered_json hostCallToJson(const HostCall& call) {
    nlohmann::ordered_json args = nlohmann::ordered_json::array();
    for (const eng::HostArg& a : call.args)
        std::visit([&](const auto& v) { args.push_back(v); }, a);
    return {{"method", call.method}, {"args", std::move(args)}};
}

bool isEnglishLanguage(const std::string& language) {
    std::string l = language;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    // The tag must end or continue with a separator after "en": "EN_gb" passes once lowered, "eng"
    // does not.
    return l == "en" || l.rfind("en-", 0) == 0 || l.rfind("en_", 0) == 0;
}

RecordHost::RecordHost(std::string language) : language_(std::move(language)) {}

bool RecordHost::call(const std::string& method, const std::vector<eng::HostArg>& args) {
    calls_.push_back({method, args});
    return method == "isEnglish" && isEnglishLanguage(language_);
}

nlohmann::ordered_json RecordHost::callsJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const HostCall& c : calls_) out.push_back(hostCallToJson(c));
    return out;
}

}  // namespace mf
