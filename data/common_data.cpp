#include "data/common_data.h"

#include "engine/log.h"
#include "engine/store.h"

namespace mf {
namespace {

// Keeps `text` under the first free "gameData.damaged.<n>". An earlier copy is never
// overwritten; a copy already holding the same text is reused, so a record that stays
// unreadable over several starts is kept once.
std::string keepAside(const std::string& text) {
    eng::Prefs& store = eng::prefs();
    for (int n = 1;; ++n) {
        std::string key = std::string(commonData::kDamagedKey) + "." + std::to_string(n);
        if (!store.hasKey(key)) {
            store.setString(key, text);
            return key;
        }
        if (store.getString(key) == text) return key;
    }
}

void logLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) eng::logLine("gameData: " + l);
}

}  // namespace

std::optional<gameData> commonData::m_gameData;
bool commonData::changed_ = false;
long commonData::saves_ = 0;
std::function<bool()> commonData::deferring_;

void commonData::initData() {
    const std::string defaultText = gameData().toJson();
    if (!eng::prefs().hasKey(kStoreKey))
        eng::logLine("gameData: no saved record; using the defaults");
    std::string text = eng::prefs().getString(kStoreKey, defaultText);

    gameDataReadResult read = readGameData(text);
    if (!read.parsed) {
        std::string aside = keepAside(text);
        eng::logLine("gameData: the saved record cannot be read (" + read.parseError +
                     "); kept it as " + aside + " and started from the defaults");
    } else {
        logLines(read.notes);
        logLines(read.dropped);
        // The next save writes the record without what was dropped: keep the original.
        if (!read.dropped.empty())
            eng::logLine("gameData: kept the saved text as " + keepAside(text));
    }
    m_gameData = std::move(read.record);
    changed_ = false;
}

const gameData& commonData::record() {
    if (!m_gameData) initData();
    return *m_gameData;
}

const gameData* commonData::loaded() {
    return m_gameData ? &*m_gameData : nullptr;
}

void commonData::change(const std::function<void(gameData&)>& fn) {
    if (!m_gameData) initData();
    fn(*m_gameData);
    markChanged();
}

gameData& commonData::changeUnsaved() {
    if (!m_gameData) initData();
    return *m_gameData;
}

void commonData::markChanged() {
    changed_ = true;
    // Outside a frame (a driver's press, a test's call) nothing would come to write it.
    if (!deferring_ || !deferring_()) writeChanged();
}

void commonData::writeChanged() {
    if (!changed_) return;
    saveData();
}

void commonData::saveData() {
    changed_ = false;
    if (!m_gameData) {
        eng::logLine("gameData: saveData before initData; nothing saved");
        return;
    }
    ++saves_;
    // The store logs its own disk failures; it keeps the value and retries the write.
    eng::prefs().setString(kStoreKey, m_gameData->toJson());
}

void commonData::setRecord(std::optional<gameData> record) {
    m_gameData = std::move(record);
    changed_ = false;
}

void commonData::setDeferral(std::function<bool()> deferring) {
    deferring_ = std::move(deferring);
}

long commonData::saveCount() {
    return saves_;
}

}  // namespace mf
