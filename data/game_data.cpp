#include "data/game_data.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

namespace mf {
namespace {

using Json = nlohmann::ordered_json;

// The one list of fields, in stored order, shared by the writer and the reader so the
// two can never disagree about names or order.
template <class Record, class Visitor>
void forEachField(Record& r, Visitor&& v) {
    v("playerLevel", r.playerLevel);
    v("dropBallNums", r.dropBallNums);
    v("level", r.level);
    v("goldNum", r.goldNum);
    v("powerNum", r.powerNum);
    v("sound", r.sound);
    v("vibrate", r.vibrate);
    v("boomToolNum", r.boomToolNum);
    v("colorToolNum", r.colorToolNum);
    v("nowScore", r.nowScore);
    v("maxScore", r.maxScore);
    v("maxDragonScore", r.maxDragonScore);
    v("nowDragonScore", r.nowDragonScore);
    v("levelScore", r.levelScore);
    v("usingSkinId", r.usingSkinId);
    v("showRate", r.showRate);
    v("skinData", r.skinData);
    v("BallList", r.BallList);
    v("nextNowBall", r.nextNowBall);
}

// Keys and texts from the store go into log lines quoted, so they cannot forge lines.
std::string quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Prints the record's text directly, exactly as dumping the document below would:
// saving happens several times per drop, and building the document was most of its cost.
struct TextWriter {
    std::string& out;
    bool first = true;

    void key(const char* k) {
        out += first ? "{\"" : ",\"";
        first = false;
        out += k;  // the field names need no escaping
        out += "\":";
    }
    void number(int v) {
        char buf[16];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    // The JSON library's own shortest round-trip form; "null" for what JSON cannot hold.
    void number(double v) {
        if (!std::isfinite(v)) {
            out += "null";
            return;
        }
        char buf[64];
        out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, v));
    }
    void operator()(const char* k, int v) {
        key(k);
        number(v);
    }
    void operator()(const char* k, bool v) {
        key(k);
        out += v ? "true" : "false";
    }
    void operator()(const char* k, const std::vector<int>& v) {
        key(k);
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            number(v[i]);
        }
        out += ']';
    }
    void operator()(const char* k, const std::vector<SavedPiece>& list) {
        key(k);
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            const SavedPiece& e = list[i];
            out += i ? ",{\"x\":" : "{\"x\":";
            number(double(e.x));
            out += ",\"y\":";
            number(double(e.y));
            out += ",\"z\":";
            number(double(e.z));
            out += ",\"w\":";
            number(double(e.w));
            out += '}';
        }
        out += ']';
    }
};

struct Writer {
    Json& doc;
    void operator()(const char* key, int v) { doc[key] = v; }
    void operator()(const char* key, bool v) { doc[key] = v; }
    void operator()(const char* key, const std::vector<int>& v) { doc[key] = v; }
    void operator()(const char* key, const std::vector<SavedPiece>& list) {
        Json arr = Json::array();
        for (const SavedPiece& e : list) {
            // A double holds every float exactly; the JSON writer prints doubles so
            // they parse back to the same double.
            arr.push_back(Json{
                {"x", double(e.x)}, {"y", double(e.y)}, {"z", double(e.z)}, {"w", double(e.w)}});
        }
        doc[key] = std::move(arr);
    }
};

// --- what each saved value may be ---------------------------------------------------
//
// A number outside its range takes the nearest end of it where that still means what the
// text meant (a count, an amount), or its default where no nearer value does (an id).
// The limits leave ample room, so play can never carry a loaded value past INT_MAX.
constexpr int kMaxCount = 1'000'000;       // stages, player levels, tools in stock
constexpr int kMaxAmount = 1'000'000'000;  // gold and scores
constexpr int kTopLayer = 30;
struct IntRange {
    const char* key;
    int lo, hi;
    bool toDefault;  // outside: the default instead of the nearest end
};
constexpr IntRange kRanges[] = {
    {"playerLevel", 1, kMaxCount, false},
    {"dropBallNums", 0, kMaxCount, false},  // 25 or more: the level-up is due
    {"level", 1, kMaxCount, false},
    {"goldNum", 0, kMaxAmount, false},
    {"powerNum", 0, kMaxAmount, false},
    {"boomToolNum", 0, kMaxCount, false},
    {"colorToolNum", 0, kMaxCount, false},
    {"nowScore", 0, kMaxAmount, false},
    {"maxScore", 0, kMaxAmount, false},
    {"maxDragonScore", 0, kMaxAmount, false},
    {"nowDragonScore", 0, kMaxAmount, false},
    {"levelScore", 0, kMaxAmount, false},
    {"usingSkinId", 0, kSkinSlots - 1, true},  // and owned (checked with skinData)
    {"nextNowBall", -1, kTopLayer, true},      // none, or a ball layer
};
// skinData entries are 0 or 1 (else the slot's default); skin 0 is always owned.

// A trough is 6 wide and about 8.8 high inside; packed as tightly as circles go, the
// smallest ball (0.71 across) fits about 120 times. A longer saved board is no real one.
constexpr size_t kMaxSavedPieces = 128;

const IntRange* rangeOf(const char* key) {
    for (const IntRange& r : kRanges)
        if (std::strcmp(r.key, key) == 0) return &r;
    return nullptr;
}

bool readInt(const Json& j, int& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > uint64_t(INT_MAX)) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = int(v);
        return true;
    }
    return false;
}

bool readFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;  // no float holds it
    out = static_cast<float>(d);
    return true;
}

bool readElement(const Json& j, SavedPiece& out) {
    if (!j.is_object()) return false;
    for (const char* k : {"x", "y", "z", "w"})
        if (!j.contains(k)) return false;
    return readFloat(j["x"], out.x) && readFloat(j["y"], out.y) && readFloat(j["z"], out.z) &&
           readFloat(j["w"], out.w);
}

struct Reader {
    const Json& doc;
    gameDataReadResult& res;

    // The value under `key`, or null when the key is missing (noted: nothing is lost).
    const Json* find(const char* key) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            res.notes.push_back(std::string("key \"") + key +
                                "\" is missing; it takes its default");
            return nullptr;
        }
        return &*it;
    }
    void wrongType(const char* key, const Json& j, const char* want) {
        res.dropped.push_back(std::string("key \"") + key + "\" holds a " + j.type_name() +
                              ", not " + want + "; it takes its default");
    }

    void operator()(const char* key, int& field) {
        const Json* j = find(key);
        const int def = field;
        if (!j) return;
        if (!readInt(*j, field)) return wrongType(key, *j, "an int");
        const IntRange* r = rangeOf(key);
        if (!r || (field >= r->lo && field <= r->hi)) return;
        int now = r->toDefault ? def : std::clamp(field, r->lo, r->hi);
        res.dropped.push_back(std::string("key \"") + key + "\" holds " + std::to_string(field) +
                              ", outside " + std::to_string(r->lo) + ".." + std::to_string(r->hi) +
                              "; it takes " + std::to_string(now));
        field = now;
    }
    void operator()(const char* key, bool& field) {
        const Json* j = find(key);
        if (!j) return;
        if (j->is_boolean())
            field = j->get<bool>();
        else
            wrongType(key, *j, "a bool");
    }
    void operator()(const char* key, std::vector<int>& field) {
        const Json* j = find(key);
        if (!j) return;
        if (!j->is_array()) return wrongType(key, *j, "an array");
        // Slots the text lacks keep their defaults; slots beyond kSkinSlots are dropped.
        for (size_t i = 0; i < j->size() && i < field.size(); ++i) {
            const int def = field[i];
            if (!readInt((*j)[i], field[i])) {
                res.dropped.push_back(std::string("entry ") + std::to_string(i) + " of \"" + key +
                                      "\" is not an int; it takes its default");
            } else if ((field[i] != 0 && field[i] != 1) || (i == 0 && field[i] != 1)) {
                res.dropped.push_back(
                    std::string("entry ") + std::to_string(i) + " of \"" + key + "\" holds " +
                    std::to_string(field[i]) +
                    (i == 0 ? ", but the first skin is always owned" : ", neither 0 nor 1") +
                    "; it takes its default");
                field[i] = def;
            }
        }
        if (j->size() < field.size())
            res.notes.push_back(std::string("\"") + key + "\" has " + std::to_string(j->size()) +
                                " entries; the missing ones take their defaults");
        if (j->size() > field.size())
            res.dropped.push_back(std::string("\"") + key + "\" has " + std::to_string(j->size()) +
                                  " entries; only the first " + std::to_string(field.size()) +
                                  " are kept");
    }
    void operator()(const char* key, std::vector<SavedPiece>& field) {
        const Json* j = find(key);
        if (!j) return;
        if (!j->is_array()) return wrongType(key, *j, "an array");
        size_t extraKeys = 0;
        for (size_t i = 0; i < j->size(); ++i) {
            const Json& item = (*j)[i];
            SavedPiece e;
            if (!readElement(item, e)) {
                res.dropped.push_back(std::string("element ") + std::to_string(i) + " of \"" + key +
                                      "\" is not four numbers x, y, z, w; it is skipped");
                continue;
            }
            if (item.size() > 4) ++extraKeys;
            if (field.size() == kMaxSavedPieces) {
                res.dropped.push_back(std::string("\"") + key + "\" holds more pieces than a " +
                                      "trough can; only the first " +
                                      std::to_string(kMaxSavedPieces) + " are kept");
                break;
            }
            field.push_back(e);
        }
        if (extraKeys > 0)
            res.dropped.push_back(std::to_string(extraKeys) + " elements of \"" + key +
                                  "\" hold keys besides x, y, z, w; those are not kept");
    }
};

}  // namespace

gameData::gameData() : skinData(kSkinSlots, 0) {
    skinData[0] = 1;
}

std::string gameData::toJson() const {
    std::string out;
    out.reserve(512 + BallList.size() * 96);
    TextWriter w{out};
    forEachField(*this, w);
    out += '}';
    return out;
}

std::string gameData::toJsonByDocument() const {
    Json doc = Json::object();
    forEachField(*this, Writer{doc});
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

gameDataReadResult readGameData(const std::string& text) {
    gameDataReadResult res;
    Json doc;
    try {
        // A DOM keeps only the last of a repeated key; the earlier values are lost.
        std::set<std::string> seen;
        doc = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (depth == 1 && event == Json::parse_event_t::key &&
                !seen.insert(parsed.get<std::string>()).second)
                res.dropped.push_back("key " + quoted(parsed.get<std::string>()) +
                                      " is repeated; only its last value is kept");
            return true;
        });
    } catch (const Json::parse_error& e) {
        res.dropped.clear();
        res.parseError = "not valid JSON at byte " + std::to_string(e.byte);
        return res;
    } catch (const Json::exception& e) {
        // A number too large for a double is out_of_range, not a parse error.
        res.dropped.clear();
        res.parseError = std::string("not readable JSON: ") + e.what();
        return res;
    }
    if (!doc.is_object()) {
        res.parseError = std::string("a JSON ") + doc.type_name() + ", not an object";
        return res;
    }
    res.parsed = true;
    gameData& r = res.record;
    forEachField(r, Reader{doc, res});
    if (r.usingSkinId != 0 && r.skinData[size_t(r.usingSkinId)] != 1) {
        res.dropped.push_back("key \"usingSkinId\" holds " + std::to_string(r.usingSkinId) +
                              ", a skin not owned; it takes 0");
        r.usingSkinId = 0;
    }

    // The next save writes the record's keys only, so an unknown one counts as dropped.
    std::set<std::string> known;
    forEachField(r, [&](const char* key, auto&) { known.insert(key); });
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!known.count(it.key()))
            res.dropped.push_back("key " + quoted(it.key()) +
                                  " is not part of the record; it is not kept");
    return res;
}

}  // namespace mf
