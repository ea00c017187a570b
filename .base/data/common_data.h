// The one live saved record of the process, and loading and storing it whole.
#pragma once

#include <optional>
#include <string>

#include "data/game_data.h"

namespace mf {

class commonData {
public:
    commonData() = default;

    // The live record; absent until initData has run. Changed in place by the game.
    static std::optional<gameData> m_gameData;
    // The live record, loaded on first use as the loading screen would.
    static gameData& record();

    // Reads the record from the store's "gameData" key: the defaults when the key is
    // absent; unreadable text is kept aside under "gameData.damaged.<n>" and logged.
    static void initData();
    // Stores the whole record under "gameData".
    static void saveData();

    static constexpr const char* kStoreKey = "gameData";
    static constexpr const char* kDamagedKey = "gameData.damaged";
};

}  // namespace mf
