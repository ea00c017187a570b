// The whole text of a file, as the tests that read what the game wrote need it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mf_test {

// Empty when the file cannot be read.
inline std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace mf_test
