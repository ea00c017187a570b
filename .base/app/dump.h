// The state snapshot the automation driver writes: one JSON object with stable keys.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

nlohmann::ordered_json makeDump();
bool writeDump(const std::string& path, std::string* error);

}  // namespace app
