// The saved record of a run, and loading and storing it whole. The only owner of the
// record: the game reads it through record() and changes it through change(), which marks
// it to be written. Each run's game context holds one (gameContext::saved); the
// operations work on the one in use, so a test's context starts with no record.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/game_data.h"

namespace mf {

class commonData {
public:
    commonData() = default;
    // Stops being the record in use, if it is.
    ~commonData();
    commonData(const commonData&) = delete;
    commonData& operator=(const commonData&) = delete;

    // The record in use: the one last made so by use(), or a default one before any (tools,
    // benches and the record's own tests).
    static commonData& current();
    // Makes `rec` the record in use; null goes back to the default one.
    static void use(commonData* rec);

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
    // How many times the record in use was stored, for the tests of how often that happens.
    static long saveCount();

    static constexpr const char* kStoreKey = "gameData";
    static constexpr const char* kDamagedKey = "gameData.damaged";

private:
    static commonData*& inUse();
    void markChanged();

    std::optional<gameData> m_gameData;
    bool changed_ = false;
    long saves_ = 0;
    std::function<bool()> deferring_;
};

}  // namespace mf
