#include "data/game_data.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace mf {
namespace {

using Json = nlohmann::ordered_json;

// The one list of fields, in stored order, shared by the writer and the reader so the
// two can never disagree about names or order.
template <class Record, class Visitor>
void forEachField(Record& r, Visitor&& v) {
    // The visitor's overload is chosen by the field's type, so a field of a new type needs one in
    // TextWriter, Writer and Reader alike. Changing a key here makes existing saves lose that
    // value: the old key is then unknown and the new one missing.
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

// What JSON has no number for but a hand edit or another writer may leave: NaN,
// Infinity and numbers past a double's range. Outside strings each becomes what its field
// can make of it (NaN null, which is no number; the others +-1e308, past every bound) and
// is noted in `tamed`; the text is returned as it is when there is none.
std::string tameNumbers(const std::string& text, std::vector<std::string>& tamed) {
    std::string out;
    out.reserve(text.size());
    auto word = [&](size_t at, const char* w) { return text.compare(at, std::strlen(w), w) == 0; };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {  // a string, escapes and all
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        const bool minus = c == '-';
        if (word(i, "NaN") || word(i, "-NaN")) {
            const size_t n = minus ? 4 : 3;
            tamed.push_back("the record holds " + text.substr(i, n) +
                            ", not a number; read as null");
            out += "null";
            i += n;
            continue;
        }
        if (word(i + (minus ? 1 : 0), "Infinity")) {
            const size_t n = minus ? 9 : 8;
            tamed.push_back("the record holds " + text.substr(i, n) + "; read as " +
                            (minus ? "-1e308" : "1e308"));
            out += minus ? "-1e308" : "1e308";
            i += n;
            continue;
        }
        if (minus || (c >= '0' && c <= '9')) {
            size_t end = i + 1;
            while (end < text.size() && std::strchr("0123456789.eE+-", text[end])) ++end;
            const std::string number = text.substr(i, end - i);
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                tamed.push_back("the record holds " + number +
                                ", past any number's range; read as " +
                                (minus ? "-1e308" : "1e308"));
                out += minus ? "-1e308" : "1e308";
            } else {
                out += number;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

const IntRange* rangeOf(const char* key) {
    for (const IntRange& r : kRanges)
        if (std::strcmp(r.key, key) == 0) return &r;
    return nullptr;
}

// A saved number as a whole number: a whole number as it is (one beyond 64 bits is held
// at the nearest end, past every bound anyway), a float rounded to the nearest. Nothing
// when `j` is no number, or NaN.
std::optional<int64_t> readWhole(const Json& j) {
    if (j.is_number_unsigned()) return int64_t(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX));
    if (j.is_number_integer()) return j.get<int64_t>();
    if (!j.is_number_float()) return std::nullopt;
    double d = j.get<double>();
    if (std::isnan(d)) return std::nullopt;
    // 2^62 is past every bound and rounds without overflow.
    return int64_t(std::llround(std::clamp(d, -0x1p62, 0x1p62)));
}

// The number as the text wrote it, for the log (a float as the shortest form that reads
// back to it).
std::string numberText(const Json& j) {
    return j.dump();
}

bool readFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Converting a double beyond float's range is undefined behaviour, so a value such as 1e39 has
    // to be turned away before the cast.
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

    // A whole number out of range takes the nearest end (or the default, for an id); a
    // float the nearest whole number in range; anything else the default.
    void operator()(const char* key, int& field) {
        const Json* j = find(key);
        const int def = field;
        if (!j) return;
        std::optional<int64_t> v = readWhole(*j);
        if (!v) return wrongType(key, *j, "an int");
        const IntRange* r = rangeOf(key);
        const int64_t lo = r ? r->lo : INT_MIN, hi = r ? r->hi : INT_MAX;
        const bool inRange = *v >= lo && *v <= hi;
        field = inRange ? int(*v) : r && r->toDefault ? def : int(std::clamp<int64_t>(*v, lo, hi));
        if (!inRange) {
            res.dropped.push_back(std::string("key \"") + key + "\" holds " + numberText(*j) +
                                  ", outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                                  "; it takes " + std::to_string(field));
        } else if (j->is_number_float()) {
            // 5.0 loses nothing; 2.5 loses its fraction.
            (double(*v) == j->get<double>() ? res.notes : res.dropped)
                .push_back(std::string("key \"") + key + "\" holds " + numberText(*j) +
                           ", not a whole number; it takes " + std::to_string(field));
        }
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
            const Json& item = (*j)[i];
            std::optional<int64_t> v = readWhole(item);
            if (!v) {
                res.dropped.push_back(std::string("entry ") + std::to_string(i) + " of \"" + key +
                                      "\" is not an int; it takes its default");
            } else if ((*v != 0 && *v != 1) || (i == 0 && *v != 1)) {
                res.dropped.push_back(
                    std::string("entry ") + std::to_string(i) + " of \"" + key + "\" holds " +
                    numberText(item) +
                    (i == 0 ? ", but the first skin is always owned" : ", neither 0 nor 1") +
                    "; it takes its default");
            } else {
                field[i] = int(*v);
                if (item.is_number_float() && double(*v) != item.get<double>())
                    res.dropped.push_back(std::string("entry ") + std::to_string(i) + " of \"" +
                                          key + "\" holds " + numberText(item) +
                                          ", not a whole number; it takes " + std::to_string(*v));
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

// Slot 0 starts at 1 and the others at 0. Reader relies on the vector having its full size
// already, since it only fills existing slots.
gameData::gameData() : skinData(kSkinSlots, 0) {
    skinData[0] = 1;
}

std::string gameData::toJson() const {
    std::string out;
    // Room for the fixed fields plus a guess per ball, to avoid regrowing the string; a longer
    // text still fits, at the cost of a reallocation.
    out.reserve(512 + BallList.size() * 96);
    TextWriter w{out};
    forEachField(*this, w);
    out += '}';
    return out;
}

// Gives the same text as toJson by way of a document. The ordered JSON type keeps keys in
// insertion order, so they come out in forEachField's order. A change to the format has to be made
// in both Writer and TextWriter.
std::string gameData::toJsonByDocument() const {
    Json doc = Json::object();
    forEachField(*this, Writer{doc});
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

gameDataReadResult readGameData(const std::string& text) {
    gameDataReadResult res;
    Json doc;
    auto parse = [&](const std::string& json) {
        res.dropped.clear();
        try {
            // A DOM keeps only the last of a repeated key; the earlier values are lost.
            std::set<std::string> seen;
            doc = Json::parse(json, [&](int depth, Json::parse_event_t event, Json& parsed) {
                if (depth == 1 && event == Json::parse_event_t::key &&
                    !seen.insert(parsed.get<std::string>()).second)
                    res.dropped.push_back("key " + quoted(parsed.get<std::string>()) +
                                          " is repeated; only its last value is kept");
                return true;
            });
        } catch (const Json::parse_error& e) {
            res.dropped.clear();
            res.parseError = "not valid JSON at byte " + std::to_string(e.byte);
            return false;
        } catch (const Json::exception& e) {
            // A number too large for a double is out_of_range, not a parse error.
            res.dropped.clear();
            res.parseError = std::string("not readable JSON: ") + e.what();
            return false;
        }
        return true;
    };
    if (!parse(text)) {
        // One NaN, Infinity or 1e400 spoils that field alone, not the whole record.
        const std::string error = res.parseError;
        std::vector<std::string> tamed;
        std::string tame = tameNumbers(text, tamed);
        if (tamed.empty() || !parse(tame)) {
            res.parseError = error;
            return res;
        }
        res.parseError.clear();
        res.dropped.insert(res.dropped.begin(), tamed.begin(), tamed.end());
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
