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

commonData*& commonData::inUse() {
    static commonData* rec = nullptr;
    return rec;
}

commonData& commonData::current() {
    static commonData fallback;  // before any context was made
    commonData* rec = inUse();
    return rec ? *rec : fallback;
}

void commonData::use(commonData* rec) {
    inUse() = rec;
}

commonData::~commonData() {
    if (inUse() == this) inUse() = nullptr;
}

void commonData::initData() {
    commonData& c = current();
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
    c.m_gameData = std::move(read.record);
    c.changed_ = false;
}

const gameData& commonData::record() {
    commonData& c = current();
    if (!c.m_gameData) initData();
    return *c.m_gameData;
}

const gameData* commonData::loaded() {
    commonData& c = current();
    return c.m_gameData ? &*c.m_gameData : nullptr;
}

void commonData::change(const std::function<void(gameData&)>& fn) {
    commonData& c = current();
    if (!c.m_gameData) initData();
    fn(*c.m_gameData);
    c.markChanged();
}

gameData& commonData::changeUnsaved() {
    commonData& c = current();
    if (!c.m_gameData) initData();
    return *c.m_gameData;
}

void commonData::markChanged() {
    changed_ = true;
    // Outside a frame (a driver's press, a test's call) nothing would come to write it.
    if (!deferring_ || !deferring_()) writeChanged();
}

void commonData::writeChanged() {
    if (!current().changed_) return;
    saveData();
}

void commonData::saveData() {
    commonData& c = current();
    c.changed_ = false;
    if (!c.m_gameData) {
        eng::logLine("gameData: saveData before initData; nothing saved");
        return;
    }
    ++c.saves_;
    // The store logs its own disk failures; it keeps the value and retries the write.
    eng::prefs().setString(kStoreKey, c.m_gameData->toJson());
}

void commonData::setRecord(std::optional<gameData> record) {
    commonData& c = current();
    c.m_gameData = std::move(record);
    c.changed_ = false;
}

void commonData::setDeferral(std::function<bool()> deferring) {
    current().deferring_ = std::move(deferring);
}

long commonData::saveCount() {
    return current().saves_;
}

}  // namespace mf
