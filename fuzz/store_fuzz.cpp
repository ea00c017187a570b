// The store file: arbitrary bytes as prefs.json. Opening must never lose them: either
// every value loads, or the exact bytes are kept as prefs.json.damaged-1. What the store
// writes back must read back as the same map, on disk and after a reopen.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

namespace {

using Json = nlohmann::json;
using Map = std::map<std::string, std::string>;

// What the file holds, judged apart from the store: a JSON object whose members are all
// strings with no key repeated loads whole; anything else needs a kept copy.
class Shape : public nlohmann::json_sax<Json> {
public:
    bool isObject = false;
    bool onlyStrings = true;  // every top-level member a string, no key twice

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) isObject = true;
        if (depth_ == 1) onlyStrings = false;
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1 && !keys_.insert(k).second) onlyStrings = false;
        return true;
    }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override {
        if (depth_ == 1) onlyStrings = false;
        ++depth_;
        return true;
    }
    bool end_array() override { return --depth_, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool value() {
        if (depth_ == 1) onlyStrings = false;
        return true;
    }
    int depth_ = 0;
    std::set<std::string> keys_;
};

enum class Expect { kLoadsWhole, kCopyKept, kMovedAside };

// What the store puts for a byte that is not part of UTF-8 while it finds the members
// holding such bytes: the first of the noncharacters U+FFFF, U+FFFE, U+FDD0..U+FDEF that the
// file holds neither as such nor as an escape (empty when it holds them all).
std::string encode3(unsigned cp) {
    return {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
}

bool escapesCodePoint(const std::string& s, unsigned cp) {
    char want[5];
    std::snprintf(want, sizeof want, "%04x", cp);
    for (size_t at = s.find("\\u"); at != std::string::npos; at = s.find("\\u", at + 1)) {
        std::string hex = s.substr(at + 2, 4);
        for (char& c : hex) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (hex == want) return true;
    }
    return false;
}

std::string markFor(const std::string& text) {
    std::vector<unsigned> candidates{0xFFFF, 0xFFFE};
    for (unsigned cp = 0xFDD0; cp <= 0xFDEF; ++cp) candidates.push_back(cp);
    for (unsigned cp : candidates)
        if (text.find(encode3(cp)) == std::string::npos && !escapesCodePoint(text, cp))
            return encode3(cp);
    return {};
}

int sequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

std::string markBadBytes(const std::string& s, const std::string& mark) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : sequenceLength(c);
        if (n > 0 && i + size_t(n) <= s.size() && fuzz::isUtf8(s.substr(i, size_t(n)))) {
            out.append(s, i, size_t(n));
            i += size_t(n);
        } else {
            out += mark;
            ++i;
        }
    }
    return out;
}

// Bytes that are not UTF-8 inside keys or values spoil only their members: the others
// load, and the file is kept aside as for any member that could not load.
bool judgeMarked(const std::string& text, Map* strings) {
    if (fuzz::isUtf8(text)) return false;
    const std::string mark = markFor(text);
    if (mark.empty()) return false;
    const std::string marked = markBadBytes(text, mark);
    Shape shape;
    if (!Json::sax_parse(marked, &shape) || !shape.isObject) return false;
    const Json doc = Json::parse(marked);
    for (auto& [k, v] : doc.items())
        if (v.is_string() && k.find(mark) == std::string::npos &&
            v.get<std::string>().find(mark) == std::string::npos)
            (*strings)[k] = v.get<std::string>();
    return true;
}

Expect judge(const std::string& text, Map* strings) {
    Shape shape;
    bool valid = Json::sax_parse(text, &shape);
    if (!valid || !shape.isObject)
        return judgeMarked(text, strings) ? Expect::kCopyKept : Expect::kMovedAside;
    const Json doc = Json::parse(text);
    for (auto& [k, v] : doc.items())
        if (v.is_string()) (*strings)[k] = v.get<std::string>();
    return shape.onlyStrings ? Expect::kLoadsWhole : Expect::kCopyKept;
}

Map parseStoreFile(const std::string& path) {
    std::string text = fuzz::readFile(path);
    Json doc = Json::parse(text, nullptr, false);
    FUZZ_CHECK(doc.is_object(),
               "the store wrote a file that is not a JSON object: " + fuzz::quoted(text));
    FUZZ_CHECK(!text.empty() && text.back() == '\n', "the store file lacks its final newline");
    Map m;
    for (auto& [k, v] : doc.items()) {
        FUZZ_CHECK(v.is_string(), "the store wrote a non-string member " + fuzz::quoted(k));
        m[k] = v.get<std::string>();
    }
    return m;
}

void expectHolds(const eng::Prefs& store, const Map& expected) {
    for (const auto& [k, v] : expected) {
        FUZZ_CHECK(store.hasKey(k), "key " + fuzz::quoted(k) + " is missing");
        FUZZ_CHECK(store.getString(k, "\x01-absent") == v,
                   "key " + fuzz::quoted(k) + " reads " + fuzz::quoted(store.getString(k)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string dir = fuzz::scratchRoot() + "/store";
    const std::string file = dir + "/prefs.json";
    const std::string aside = file + ".damaged-1";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    fuzz::writeFile(file, input);
    (void)eng::takeLogLines();  // the capture is bounded, but keep it from churning

    Map values;
    const Expect expect = judge(input, &values);

    eng::Prefs store;
    FUZZ_CHECK(store.open(dir), "open failed on a usable directory");

    // Nothing lost: the bytes either load whole or are kept, unchanged, beside the file.
    // The lock that keeps a second game off the data dir is the store's own.
    std::set<std::string> files = fuzz::listDir(dir);
    files.erase("prefs.json.lock");
    switch (expect) {
        case Expect::kLoadsWhole:
            FUZZ_CHECK(
                files == std::set<std::string>{"prefs.json"},
                "a clean file was not left alone (" + std::to_string(files.size()) + " files)");
            FUZZ_CHECK(fuzz::readFile(file) == input, "open changed a clean file");
            break;
        case Expect::kCopyKept:
            FUZZ_CHECK(files == (std::set<std::string>{"prefs.json", "prefs.json.damaged-1"}),
                       "a file the store cannot load whole has no kept copy (values lost: a "
                       "repeated key or a non-string member)");
            FUZZ_CHECK(fuzz::readFile(aside) == input, "the kept copy differs from the original");
            FUZZ_CHECK(fuzz::readFile(file) == input, "open changed the file before any write");
            break;
        case Expect::kMovedAside:
            FUZZ_CHECK(files == std::set<std::string>{"prefs.json.damaged-1"},
                       "an unreadable file was not moved aside");
            FUZZ_CHECK(fuzz::readFile(aside) == input, "the moved file differs from the original");
            values.clear();
            break;
    }
    expectHolds(store, values);

    // A change, then a flush: the file must read back as exactly the map in memory. The
    // fuzz bytes themselves are the new value when they are text, so any string is tried.
    std::string probe = "fuzz.probe";
    while (values.count(probe)) probe += '!';
    const std::string value = fuzz::isUtf8(input) ? input : "probe";
    store.setString(probe, value);
    values[probe] = value;
    expectHolds(store, values);
    FUZZ_CHECK(store.flush(), "flush failed");
    FUZZ_CHECK(parseStoreFile(file) == values, "the flushed file does not read back as the map");
    FUZZ_CHECK(!std::filesystem::exists(file + ".tmp"), "the temporary file was left behind");
    const std::set<std::string> before = fuzz::listDir(dir);

    // What the store wrote must load whole on the next start, with nothing set aside.
    store.close();
    FUZZ_CHECK(store.open(dir), "reopen failed");
    expectHolds(store, values);
    FUZZ_CHECK(fuzz::listDir(dir) == before, "reopening the store's own file set a copy aside");
    store.close();
    FUZZ_CHECK(parseStoreFile(file) == values, "closing changed the file");
    return 0;
}
