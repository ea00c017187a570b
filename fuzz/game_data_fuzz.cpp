// The saved record: arbitrary bytes as the stored "gameData" text. Reading must never
// crash; what the record writes must read back to the same text; whatever the record
// cannot hold must be kept aside under "gameData.damaged.<n>"; and what it says it read
// without loss must really be the text's values. The direct writer must print exactly
// what the document writer prints.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/common_data.h"
#include "data/game_data.h"
#include "engine/log.h"
#include "engine/store.h"
#include "fuzz_check.h"

namespace {

using Json = nlohmann::json;
using mf::commonData;
using mf::gameData;
using mf::gameDataReadResult;

const std::string kFirstAside = std::string(commonData::kDamagedKey) + ".1";
const std::string kSecondAside = std::string(commonData::kDamagedKey) + ".2";

// The top-level members in text order, repeats included (a DOM keeps only the last).
std::vector<std::pair<std::string, Json>> topMembers(const std::string& text) {
    std::vector<std::pair<std::string, Json>> members;
    std::string key;
    auto cb = [&](int depth, Json::parse_event_t ev, Json& parsed) {
        if (depth != 1) return true;
        if (ev == Json::parse_event_t::key) {
            key = parsed.get<std::string>();
        } else if (ev == Json::parse_event_t::value || ev == Json::parse_event_t::object_end ||
                   ev == Json::parse_event_t::array_end) {
            members.emplace_back(key, parsed);
        }
        return true;
    };
    (void)Json::parse(text, cb, false);
    return members;
}

// A record read with nothing dropped holds every value the text gave it.
void expectFaithful(const std::string& text, const Json& out) {
    const Json defaults = Json::parse(gameData().toJson());
    const auto members = topMembers(text);
    Json in = Json::object();
    for (const auto& [k, v] : members) {
        if (!out.contains(k)) continue;  // not part of the record: ignored by design
        FUZZ_CHECK(!in.contains(k) || in[k] == v,
                   "key " + fuzz::quoted(k) +
                       " is given twice with different values; the first was dropped without a "
                       "kept copy");
        in[k] = v;
    }
    for (const auto& [k, o] : out.items()) {
        if (!in.contains(k)) {
            FUZZ_CHECK(o == defaults[k], "missing key " + k + " did not take its default");
            continue;
        }
        const Json& v = in[k];
        if (k == "skinData") {
            for (size_t i = 0; i < o.size(); ++i) {
                const Json& want = i < v.size() ? v[i] : defaults[k][i];
                FUZZ_CHECK(o[i] == want, "skinData entry " + std::to_string(i) + " changed");
            }
        } else if (k == "BallList") {
            FUZZ_CHECK(o.size() == v.size(), "BallList lost elements without saying so");
            for (size_t i = 0; i < o.size(); ++i)
                for (const char* c : {"x", "y", "z", "w"})
                    FUZZ_CHECK(double(float(v[i][c].get<double>())) == o[i][c].get<double>(),
                               "BallList element " + std::to_string(i) + " ." + c + " changed");
        } else {
            FUZZ_CHECK(o == v, "key " + k + " reads " + o.dump() + ", the text has " + v.dump());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)eng::takeLogLines();

    const gameDataReadResult read = mf::readGameData(text);
    const std::string out = read.record.toJson();
    FUZZ_CHECK(out == read.record.toJsonByDocument(),
               "the direct writer and the document writer differ: " + out + " vs " +
                   read.record.toJsonByDocument());
    const Json outDoc = Json::parse(out, nullptr, false);
    FUZZ_CHECK(outDoc.is_object(), "toJson wrote text that is not a JSON object: " + out);

    // Round trip: the record's own text reads back whole and writes the same text.
    const gameDataReadResult again = mf::readGameData(out);
    FUZZ_CHECK(again.parsed, "the record's own text does not parse: " + again.parseError);
    FUZZ_CHECK(again.dropped.empty(),
               "reading the record's own text dropped: " + again.dropped.front());
    FUZZ_CHECK(again.notes.empty(), "reading the record's own text noted: " + again.notes.front());
    FUZZ_CHECK(again.record.toJson() == out,
               "round trip changed the text: " + out + " -> " + again.record.toJson());

    const bool lossy = !read.parsed || !read.dropped.empty();
    if (!read.parsed) {
        FUZZ_CHECK(!read.parseError.empty(), "a failed read gives no reason");
        FUZZ_CHECK(out == gameData().toJson(), "an unreadable text did not give the defaults");
    } else if (!lossy) {
        expectFaithful(text, outDoc);
    }

    // Through the store, twice (two starts with the same stored text): the original is
    // kept aside exactly when the record loses something, and kept once.
    eng::Prefs& store = eng::prefs();  // never opened here: memory only
    store.deleteAll();
    store.setString(commonData::kStoreKey, text);
    for (int start = 0; start < 2; ++start) {
        commonData::initData();
        FUZZ_CHECK(commonData::loaded() && commonData::loaded()->toJson() == out,
                   "initData gave another record than readGameData");
        FUZZ_CHECK(store.hasKey(kFirstAside) == lossy,
                   lossy ? "lost values were not kept aside" : "a whole record was kept aside");
        if (lossy)
            FUZZ_CHECK(store.getString(kFirstAside) == text, "the kept copy differs from the text");
        FUZZ_CHECK(!store.hasKey(kSecondAside), "the same text was kept aside twice");
        FUZZ_CHECK(store.getString(commonData::kStoreKey) == text,
                   "initData changed the stored text before any save");
    }

    // Saving stores the record's text, and the next start reads it without a new copy.
    commonData::saveData();
    FUZZ_CHECK(store.getString(commonData::kStoreKey) == out, "saveData stored another text");
    commonData::initData();
    FUZZ_CHECK(commonData::loaded()->toJson() == out, "the saved record reads back changed");
    FUZZ_CHECK(!store.hasKey(kSecondAside), "the saved record was kept aside");
    return 0;
}
