// The saved record: everything the game keeps between runs, and its stored JSON text.
#pragma once

#include <string>
#include <vector>

namespace mf {

// One piece of the saved board: x, y, layer and kind code (laid out by the board save).
struct SavedPiece {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const SavedPiece&) const = default;
};

// Skin ownership slots kept in the record, more than the store sells, so new skins fit.
inline constexpr int kSkinSlots = 20;

// The bounds the reader holds saved values to: stages, player levels, drops and tools in
// stock to kMaxCount, gold and scores to kMaxAmount. Play keeps inside them as well, so a
// record always reads back as it was saved.
inline constexpr int kMaxCount = 1'000'000;
inline constexpr int kMaxAmount = 1'000'000'000;
// `value` changed by `delta` and held inside lo..hi (never wraps).
constexpr int addWithin(int value, long long delta, int lo, int hi) {
    const long long v = value + delta;
    return int(v < lo ? lo : v > hi ? hi : v);
}

// Plain record, read and changed in place through commonData (record(), change()). The field
// order is the key order of the stored text.
class gameData {
public:
    gameData();

    int playerLevel = 1;
    int dropBallNums = 0;
    int level = 1;
    int goldNum = 0;
    int powerNum = 30;
    bool sound = true;
    bool vibrate = true;
    int boomToolNum = 3;
    int colorToolNum = 3;
    int nowScore = 0;
    int maxScore = 0;
    int maxDragonScore = 0;
    int nowDragonScore = 0;
    int levelScore = 0;
    int usingSkinId = 0;
    bool showRate = false;
    std::vector<int> skinData;  // kSkinSlots entries: 1 owned, 0 locked
    std::vector<SavedPiece> BallList;
    int nextNowBall = -1;

    // Compact JSON, one key per field in declaration order. Floats are written as the
    // double of the same value, so each reads back as exactly the same float.
    std::string toJson() const;
    // The same text through a JSON document, the slower way toJson must match byte for
    // byte (tests and the fuzzer compare the two).
    std::string toJsonByDocument() const;
};

// What reading a stored text gave. Anything unusable takes its default.
struct gameDataReadResult {
    gameData record;
    bool parsed = false;               // false: not a JSON object; record is the default
    std::string parseError;            // why, when not parsed
    std::vector<std::string> dropped;  // values of the text that the record lost
    std::vector<std::string> notes;    // defaults filled in and keys ignored; nothing lost
};

gameDataReadResult readGameData(const std::string& text);

}  // namespace mf
