// The store file: arbitrary bytes as prefs.json. Opening must never lose them: either
// every value loads, or the exact bytes are kept as prefs.json.damaged-1. What the store
// writes back must read back as the same map, on disk and after a reopen.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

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

Expect judge(const std::string& text, Map* strings) {
    Shape shape;
    bool valid = Json::sax_parse(text, &shape);
    if (!valid || !shape.isObject) return Expect::kMovedAside;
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
    const std::set<std::string> files = fuzz::listDir(dir);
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
