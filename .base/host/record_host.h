// Host kind "record": a host activity that only writes down what the game asks of it,
// for tests and the automation driver. It answers "isEnglish" from its language and
// never reports videos or interstitials itself; the driver sends those messages.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/android.h"

namespace mf {

struct HostCall {
    std::string method;
    std::vector<eng::HostArg> args;
    bool operator==(const HostCall&) const = default;
};

// {"method": ..., "args": [...]}, the arguments as JSON booleans, numbers and strings.
nlohmann::ordered_json hostCallToJson(const HostCall& call);

// "en" and its regional tags ("en-US", "en_GB", any case) count as English.
bool isEnglishLanguage(const std::string& language);

class RecordHost : public eng::HostActivity {
public:
    explicit RecordHost(std::string language);

    bool call(const std::string& method, const std::vector<eng::HostArg>& args) override;
    const char* kind() const override { return "record"; }

    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    nlohmann::ordered_json callsJson() const;  // every call so far, oldest first
    const std::string& language() const { return language_; }

private:
    std::string language_;
    std::vector<HostCall> calls_;
};

}  // namespace mf
