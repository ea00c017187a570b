// The one live saved record of the process, and loading and storing it whole. The only
// owner of the record: the game reads it through record() and changes it through
// change(), which marks it to be written.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/game_data.h"

namespace mf {

class commonData {
public:
    commonData() = default;

    // The live record, loaded on first use as the loading screen would.
    static const gameData& record();
    // The live record, or null before initData has run (what the reports read, which
    // must not load it).
    static const gameData* loaded();
    // Changes the live record (loaded on first use) and marks it changed: it is written
    // once, at the end of the frame the change is made in (however many changes the
    // frame makes), or right after `fn` outside a frame.
    static void change(const std::function<void(gameData&)>& fn);
    // The live record to change in place without writing it: the change goes to the
    // store with the next one that is written.
    static gameData& changeUnsaved();

    // Reads the record from the store's "gameData" key: the defaults when the key is
    // absent; unreadable text is kept aside under "gameData.damaged.<n>" and logged.
    static void initData();
    // Stores the whole record under "gameData" now.
    static void saveData();
    // Replaces the live record (benches and tests set one up; the game loads its own).
    static void setRecord(std::optional<gameData> record);

    // What decides whether a change is kept back for writeChanged (the installer's:
    // while a frame runs); unset, every change is written at once.
    static void setDeferral(std::function<bool()> deferring);
    // Writes the record if it changed since it was last written.
    static void writeChanged();
    // How many times the record was stored, for the tests of how often that happens.
    static long saveCount();

    static constexpr const char* kStoreKey = "gameData";
    static constexpr const char* kDamagedKey = "gameData.damaged";

private:
    static void markChanged();

    static std::optional<gameData> m_gameData;
    static bool changed_;
    static long saves_;
    static std::function<bool()> deferring_;
};

}  // namespace mf
