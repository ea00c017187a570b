/*
 * Turns the game's saved record into JSON text and back. Writing and reading both walk
 * forEachField, which hands each key and field to a visitor: TextWriter prints text directly,
 * Writer fills a JSON document, and Reader copies values out of a parsed one. Reading starts from
 * a default record and replaces only what the text holds in usable form, so one bad entry does not
 * cost the rest. What was lost goes into dropped, harmless differences into notes, and text that
 * is unusable as a whole into parseError.
 */
#include "data/game_data.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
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
        // The first key also opens the object; the closing brace is left to the caller, once all
        // fields are written.
        out += first ? "{\"" : ",\"";
        first = false;
        out += k;  // the field names need no escaping
        out += "\":";
    }
    void number(int v) {
        // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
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
    void operator()(const char* k, const std::vector<Vector4>& list) {
        key(k);
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            const Vector4& e = list[i];
            out += i ? ",{\"x\":" : "{\"x\":";
            // Widening to double prints the float's exact neighbour in double form, so 0.1f comes
            // out as 0.10000000149011612 and narrows back to the same float. A value that is not
            // finite becomes null, which readElement refuses, so that element is skipped on
            // reading.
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
    void operator()(const char* key, const std::vector<Vector4>& list) {
        Json arr = Json::array();
        for (const Vector4& e : list) {
            // A double holds every float exactly; the JSON writer prints doubles so
            // they parse back to the same double.
            arr.push_back(Json{
                {"x", double(e.x)}, {"y", double(e.y)}, {"z", double(e.z)}, {"w", double(e.w)}});
        }
        doc[key] = std::move(arr);
    }
};

bool readInt(const Json& j, int& out) {
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
    // range checks. 2147483648 is refused rather than wrapped, and 3.0 is refused because it is a
    // floating-point value.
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
    // Converting a double beyond float's range is undefined behaviour, so a value such as 1e39 has
    // to be turned away before the cast.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;  // no float holds it
    out = static_cast<float>(d);
    return true;
}

bool readElement(const Json& j, Vector4& out) {
    if (!j.is_object()) return false;
    for (const char* k : {"x", "y", "z", "w"})
        if (!j.contains(k)) return false;
    // Stops at the first bad number, which can leave out partly filled; the caller must discard it
    // on false.
    return readFloat(j["x"], out.x) && readFloat(j["y"], out.y) && readFloat(j["z"], out.z) &&
           readFloat(j["w"], out.w);
}

// Visitor that fills the record from doc. A field that cannot be read is left untouched, which is
// how it keeps the default set by the record's constructor.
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
        if (j && !readInt(*j, field)) wrongType(key, *j, "an int");
    }
    void operator()(const char* key, bool& field) {
        const Json* j = find(key);
        if (!j) return;
        if (j->is_boolean())
            field = j->get<bool>();
        else
            wrongType(key, *j, "a bool");
    }
    // The field's size is fixed beforehand by the record and never changes here. With 5 slots and
    // a text of [1, 0, 1], slots 0 to 2 are read, 3 and 4 keep their defaults, and a note is
    // added.
    void operator()(const char* key, std::vector<int>& field) {
        const Json* j = find(key);
        if (!j) return;
        if (!j->is_array()) return wrongType(key, *j, "an array");
        // Slots the text lacks keep their defaults; slots beyond kSkinSlots are dropped.
        for (size_t i = 0; i < j->size() && i < field.size(); ++i) {
            if (!readInt((*j)[i], field[i]))
                res.dropped.push_back(std::string("entry ") + std::to_string(i) + " of \"" + key +
                                      "\" is not an int; it takes its default");
        }
        if (j->size() < field.size())
            res.notes.push_back(std::string("\"") + key + "\" has " + std::to_string(j->size()) +
                                " entries; the missing ones take their defaults");
        if (j->size() > field.size())
            res.dropped.push_back(std::string("\"") + key + "\" has " + std::to_string(j->size()) +
                                  " entries; only the first " + std::to_string(field.size()) +
                                  " are kept");
    }
    // Good elements are appended in order and bad ones leave no gap, so later elements move down:
    // if element 1 of 3 is bad, the list gains two entries.
    void operator()(const char* key, std::vector<Vector4>& field) {
        const Json* j = find(key);
        if (!j) return;
        if (!j->is_array()) return wrongType(key, *j, "an array");
        for (size_t i = 0; i < j->size(); ++i) {
            Vector4 e;
            if (readElement((*j)[i], e))
                field.push_back(e);
            else
                res.dropped.push_back(std::string("element ") + std::to_string(i) + " of \"" + key +
                                      "\" is not four numbers x, y, z, w; it is skipped");
        }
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
    try {
        // A DOM keeps only the last of a repeated key; the earlier values are lost.
        std::set<std::string> seen;
        doc = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
            // Depth 1 limits the check to the record's own keys; without it, the x of a second
            // ball would count as a repeat. Returning true keeps every value in the document.
            if (depth == 1 && event == Json::parse_event_t::key &&
                !seen.insert(parsed.get<std::string>()).second)
                res.dropped.push_back("key " + quoted(parsed.get<std::string>()) +
                                      " is repeated; only its last value is kept");
            return true;
        });
    } catch (const Json::parse_error& e) {
        // Repeats noted before the error no longer matter, since nothing of the text is used and
        // the record stays at its defaults.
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
    forEachField(res.record, Reader{doc, res});

    std::set<std::string> known;
    // Collects the known keys from the same field list, ignoring the values, so a field added
    // there is recognised here without a second list to maintain.
    forEachField(res.record, [&](const char* key, auto&) { known.insert(key); });
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!known.count(it.key()))
            res.notes.push_back("key " + quoted(it.key()) + " is not part of the record; ignored");
    return res;
}

}  // namespace mf
