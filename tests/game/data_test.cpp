/*
 * Exercises the saved record, the gold balance kept in it and the ball level table. Record tests
 * put JSON text in the store under "gameData" and call initData, which reads it into one shared
 * record. They then check the fields, the log and the copies set aside as "gameData.damaged.N".
 * saveData closes the loop by writing the record back. Store and record outlive a single test, so
 * the fixture resets both around each one and must run before a test touches them. The level table
 * tests are pure lookups and need no fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "data/common_data.h"
#include "data/gold.h"
#include "data/level_table.h"
#include "engine/log.h"
#include "engine/store.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Compared as exact text, so key order, spacing and number format all count. A change to a default
// or to the field order in gameData has to be repeated here.
const std::string kDefaultText =
    "{\"playerLevel\":1,\"dropBallNums\":0,\"level\":1,\"goldNum\":0,\"powerNum\":30,"
    "\"sound\":true,\"vibrate\":true,\"boomToolNum\":3,\"colorToolNum\":3,\"nowScore\":0,"
    "\"maxScore\":0,\"maxDragonScore\":0,\"nowDragonScore\":0,\"levelScore\":0,"
    "\"usingSkinId\":0,\"showRate\":false,"
    "\"skinData\":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"BallList\":[],\"nextNowBall\":-1}";

// Each test gets an empty store of its own and no loaded record.
class RecordTest : public testing::Test {
protected:
    // The process id in the directory name keeps test processes running side by side out of each
    // other's store. Leftovers under the same name are removed before the store opens, so it
    // starts empty. Clearing the record last makes the coming test load its own.
    void SetUp() override {
        eng::setLogQuiet(true);
        dir_ = fs::path(testing::TempDir()) / ("data_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        commonData::setRecord(std::nullopt);
    }
    // The store is closed before its directory is deleted, so it no longer works on files that are
    // going away. The record is dropped too, or a later test in this process would begin with this
    // one's values.
    void TearDown() override {
        eng::prefs().close();
        fs::remove_all(dir_);
        commonData::setRecord(std::nullopt);
        eng::setLogQuiet(false);
    }
    // Stores `text`, loads it, and gives the loaded record.
    gameData& load(const std::string& text) {
        // initData reads the text from the store, so it has to be set first. The reference handed
        // back is to the shared record itself, not to a copy belonging to the test.
        eng::prefs().setString("gameData", text);
        commonData::initData();
        return commonData::changeUnsaved();
    }
    // "<absent>" stands for a missing key, which lets a test tell a key that was not written from
    // one that holds some text.
    static std::string stored() { return eng::prefs().getString("gameData", "<absent>"); }
    // Copies are numbered from 1, so kept(1) is the first text set aside since the store was last
    // emptied.
    static std::string kept(int n) {
        return eng::prefs().getString("gameData.damaged." + std::to_string(n), "<absent>");
    }
    // The default text with one key's value replaced (or the key added at the end).
    static std::string defaultsWith(const std::string& key, const Json& value) {
        // Json is the ordered variant, so a replaced key keeps its place and dump gives the same
        // compact form as the default text. With a sorting JSON type the keys would come out in
        // another order.
        Json doc = Json::parse(kDefaultText);
        doc[key] = value;
        return doc.dump();
    }

    fs::path dir_;
    // As a member it captures from before SetUp until after TearDown, so lines logged while a
    // record loads are there for the test to search.
    eng::LogCapture log_;
};

// A store without the key is a normal first start and not damage: the defaults live in memory,
// nothing is written, and no copy is set aside.
TEST_F(RecordTest, FirstStartPlaysWithDefaultsAndStoresNothing) {
    commonData::initData();
    ASSERT_TRUE(commonData::loaded() != nullptr);
    const gameData& d = commonData::record();
    EXPECT_EQ(d.playerLevel, 1);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.powerNum, 30);
    EXPECT_TRUE(d.sound);
    EXPECT_TRUE(d.vibrate);
    EXPECT_EQ(d.boomToolNum, 3);
    EXPECT_EQ(d.colorToolNum, 3);
    EXPECT_FALSE(d.showRate);
    std::vector<int> skins(20, 0);
    skins[0] = 1;
    EXPECT_EQ(d.skinData, skins);
    EXPECT_TRUE(d.BallList.empty());
    EXPECT_EQ(d.nextNowBall, -1);
    EXPECT_FALSE(eng::prefs().hasKey("gameData"));
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1"));
}

// Checks the text by two routes, from a fresh gameData directly and through initData, saveData and
// the store. Both must give the same bytes.
TEST_F(RecordTest, DefaultTextHasTheNineteenKeysInOrder) {
    EXPECT_EQ(gameData().toJson(), kDefaultText);
    commonData::initData();
    commonData::saveData();
    EXPECT_EQ(stored(), kDefaultText);
    EXPECT_EQ(Json::parse(stored()).size(), 19u);
}

// The values are chosen inside the ranges the reader accepts, so loading repairs nothing and the
// second save can match the first byte for byte.
TEST_F(RecordTest, SaveLoadSaveGivesTheSameText) {
    commonData::initData();
    gameData& d = commonData::changeUnsaved();
    d.playerLevel = 7;
    d.dropBallNums = 24;
    d.level = 31;
    d.goldNum = 1000000000;  // the most a record holds
    d.powerNum = 0;
    d.sound = false;
    d.vibrate = false;
    d.maxScore = 123456;
    d.levelScore = 99;
    d.usingSkinId = 2;
    d.showRate = true;
    // Skin 2 has to be owned for usingSkinId 2 to survive the reload; otherwise the reader would
    // put it back to 0 and the texts would differ.
    d.skinData[2] = 1;
    d.nextNowBall = 12;
    d.BallList = {{-1.25f, 3.1f, 5, 0}, {0.1f, -7.77f, 30, 2}};
    commonData::saveData();
    const std::string first = stored();

    commonData::setRecord(std::nullopt);
    commonData::initData();
    EXPECT_EQ(commonData::record().BallList, d.BallList);
    commonData::saveData();
    EXPECT_EQ(stored(), first);
    // No copy set aside means the reader took the whole text without losing anything.
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1"));
}

// Covers both zeros, the smallest subnormal, the smallest normal and the largest floats, and
// 16777215, which uses the full 24 bits of a float's precision. Sixteen pieces stay well below the
// 128 a loaded board may hold.
TEST_F(RecordTest, BoardFloatsReadBackExactly) {
    const float values[] = {0.0f,  -0.0f,    0.1f,        1.0f / 3, -2.5f,   3.0f,
                            30.0f, 123.456f, 1e-45f,      FLT_MIN,  FLT_MAX, -FLT_MAX,
                            0.3f,  -1e-7f,   16777215.0f, 6.02e23f};
    commonData::initData();
    for (float v : values) commonData::changeUnsaved().BallList.push_back({v, -v, v, v});
    commonData::saveData();
    commonData::setRecord(std::nullopt);
    commonData::initData();
    const auto& list = commonData::record().BallList;
    ASSERT_EQ(list.size(), std::size(values));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(values[i]);
        // Compares bits because 0.0f == -0.0f is true, so a plain comparison would miss a lost
        // sign of zero.
        EXPECT_EQ(std::bit_cast<uint32_t>(list[i].x), std::bit_cast<uint32_t>(values[i]));
        EXPECT_EQ(std::bit_cast<uint32_t>(list[i].y), std::bit_cast<uint32_t>(-values[i]));
        EXPECT_EQ(std::bit_cast<uint32_t>(list[i].w), std::bit_cast<uint32_t>(values[i]));
    }
}

// The direct writer prints what the document writer prints, over records of every shape:
// extreme ints, any float bit pattern (NaN, infinities, subnormals, -0), boards of any size.
TEST(RecordText, DirectWriterMatchesTheDocumentWriterByteForByte) {
    // The fixed seed makes a failing round come back on the next run, so the round number in the
    // message is enough to find it.
    std::mt19937 gen(13);
    // About a quarter of the draws are small, from -10 to 10, a quarter are one of the two int
    // limits, and the rest are any 32-bit value. This mixes short and long numbers and both signs.
    auto anyInt = [&] {
        switch (gen() % 4) {
            case 0:
                return int(gen() % 21) - 10;
            case 1:
                return gen() % 2 ? INT_MAX : INT_MIN;
            default:
                return int(gen());
        }
    };
    // The middle case gives eighths from -125 to 125, which are exact in binary and short in
    // decimal. The random patterns bring in NaN and infinities, and half of the draws look like
    // positions on a board.
    auto anyFloat = [&] {
        switch (gen() % 4) {
            case 0:
                return std::bit_cast<float>(uint32_t(gen()));  // any pattern at all
            case 1:
                return float(int(gen() % 2001) - 1000) / 8;  // round and short
            default:
                return std::uniform_real_distribution<float>(-6, 6)(gen);  // board-like
        }
    };
    for (int round = 0; round < 2000; ++round) {
        gameData r;
        // These fourteen ints, the three flags and the two lists make up the nineteen keys. A new
        // int field has to be added to this list, or it is compared at its default value alone.
        for (int* f : {&r.playerLevel, &r.dropBallNums, &r.level, &r.goldNum, &r.powerNum,
                       &r.boomToolNum, &r.colorToolNum, &r.nowScore, &r.maxScore, &r.maxDragonScore,
                       &r.nowDragonScore, &r.levelScore, &r.usingSkinId, &r.nextNowBall})
            *f = anyInt();
        r.sound = gen() % 2;
        r.vibrate = gen() % 2;
        r.showRate = gen() % 2;
        // About one round in three gets 0 to 24 entries instead of the usual number, so empty,
        // short and overlong lists reach both writers. The record is filled directly, without the
        // repairs the reader would make.
        r.skinData.resize(gen() % 3 == 0 ? gen() % 25 : kSkinSlots);
        for (int& v : r.skinData) v = anyInt();
        // Gives 0 to 69 pieces, so the empty board is among the shapes compared.
        r.BallList.resize(gen() % 70);
        for (SavedPiece& e : r.BallList) e = {anyFloat(), anyFloat(), anyFloat(), anyFloat()};
        ASSERT_EQ(r.toJson(), r.toJsonByDocument()) << "round " << round;
    }
}

// Valid JSON is not enough: an array, a number or a string at the top level is treated like broken
// syntax, and so is a good object followed by more text.
TEST_F(RecordTest, UnreadableTextIsKeptAsideAndTheDefaultsPlay) {
    const std::string texts[] = {
        "{not json",
        "",
        "{\"level\":",
        "[1,2]",
        "42",
        "\"gameData\"",
        "{\"level\":5}trailing",
        "{\"level\":NaN,}"};  // what spoils one field does not excuse a broken text
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Emptying the store restarts the numbering, so each text is expected as copy 1.
        eng::prefs().deleteAll();
        const gameData& d = load(text);
        EXPECT_EQ(d.toJson(), kDefaultText);
        EXPECT_EQ(kept(1), text);
        EXPECT_TRUE(log_.contains("kept it as gameData.damaged.1 and started from the defaults"));
        // Loading leaves the main key alone, so until something saves, the text exists both there
        // and in the copy.
        EXPECT_EQ(stored(), text) << "the damaged text stays until the next save";
    }
}

// A copy goes to the first free number. With 1 taken, "{broken" becomes copy 2, and the different
// text loaded later becomes copy 3.
TEST_F(RecordTest, AnEarlierKeptCopyIsNeverOverwritten) {
    eng::prefs().setString("gameData.damaged.1", "older copy");
    load("{broken");
    EXPECT_EQ(kept(1), "older copy");
    EXPECT_EQ(kept(2), "{broken");
    // The same damage at the next start is not kept twice.
    commonData::initData();
    // Nothing was saved in between, so initData met "{broken" again and recognised it as the text
    // already in copy 2.
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.3"));
    load("{broken again");
    EXPECT_EQ(kept(2), "{broken");
    EXPECT_EQ(kept(3), "{broken again");
}

// The last value wins, so 7 is loaded. The next save would write 7 alone, and the copy is then the
// one place where the 500 survives.
TEST_F(RecordTest, ARepeatedKeyKeepsTheTextAside) {
    const std::string text = "{\"goldNum\":500,\"goldNum\":7}";
    const gameData& d = load(text);
    EXPECT_EQ(d.goldNum, 7);
    EXPECT_TRUE(log_.contains("\"goldNum\" is repeated"));
    EXPECT_EQ(kept(1), text) << "the 500 must not be lost silently";
}

// Types are not converted: the string "5" is no level and the number 0 is no false. Each bad key
// falls back alone, while the rest of the text is still used.
TEST_F(RecordTest, WrongTypedKeysTakeTheirDefaultsAndTheTextIsKept) {
    struct Case {
        const char* key;
        Json value;
        // Asks whether the loaded field equals its default, since the fields have different types
        // and cannot share one expected value.
        std::function<bool(const gameData&)> hasDefault;
    };
    const Case cases[] = {
        {"level", "5", [](const gameData& d) { return d.level == 1; }},
        {"goldNum", Json::array({5}), [](const gameData& d) { return d.goldNum == 0; }},
        {"nextNowBall", nullptr, [](const gameData& d) { return d.nextNowBall == -1; }},
        {"sound", 0, [](const gameData& d) { return d.sound; }},
        {"showRate", "true", [](const gameData& d) { return !d.showRate; }},
        {"skinData", Json::object(),
         [](const gameData& d) { return d.skinData == gameData().skinData; }},
        {"BallList", "x", [](const gameData& d) { return d.BallList.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        eng::prefs().deleteAll();
        Json doc = Json::parse(defaultsWith(c.key, c.value));
        doc["maxScore"] = 77;  // a good key next to the bad one still loads
        const std::string text = doc.dump();
        const gameData& d = load(text);
        EXPECT_TRUE(c.hasDefault(d));
        EXPECT_EQ(d.maxScore, 77);
        EXPECT_TRUE(log_.contains(std::string("key \"") + c.key + "\" holds a"));
        EXPECT_EQ(kept(1), text);
    }
}

// Two kinds of mismatch are told apart: a missing key is logged and filled in, while an unknown
// key also causes a copy, because its content has no field to go to.
TEST_F(RecordTest, MissingKeysTakeDefaultsAndExtraKeysAreKeptAsideOnce) {
    const gameData& d = load("{\"level\":7,\"goldNum\":2500}");
    EXPECT_EQ(d.level, 7);
    EXPECT_EQ(d.goldNum, 2500);
    EXPECT_EQ(d.playerLevel, 1);
    EXPECT_EQ(d.powerNum, 30);
    EXPECT_EQ(d.skinData, gameData().skinData);
    EXPECT_TRUE(log_.contains("key \"playerLevel\" is missing"));
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1")) << "a missing key loses nothing";

    // The next save drops an unknown key, so its text is kept, once however often it loads.
    const std::string extra = "{\"level\":7,\"futureKey\":[1,2,3]}";
    EXPECT_EQ(load(extra).level, 7);
    EXPECT_TRUE(log_.contains("key \"futureKey\" is not part of the record"));
    // The second load finds the same text already in copy 1, which is why no copy 2 appears below.
    EXPECT_EQ(load(extra).level, 7);
    EXPECT_EQ(kept(1), extra);
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.2"));
    commonData::saveData();
    // Nineteen keys again: futureKey is gone and the keys the text lacked have been written with
    // their defaults.
    EXPECT_EQ(Json::parse(stored()).size(), 19u);
}

// Each key keeps to its range: the nearest end for counts and amounts, the default for
// ids; the text is kept aside.
TEST_F(RecordTest, ValuesOutOfRangeTakeTheirRangeAndTheTextIsKept) {
    struct Case {
        const char* key;
        Json value;
        std::function<bool(const gameData&)> fixed;
    };
    // Amounts move to the nearest end, so gold of -1 becomes 0 and 2147483647 becomes 1000000000.
    // Ids have no meaningful neighbour: nextNowBall 31 is one past the last layer and becomes -1,
    // not 30. A skin that exists but is not owned falls back to 0.
    const Case cases[] = {
        {"goldNum", -1, [](const gameData& d) { return d.goldNum == 0; }},
        {"goldNum", 2147483647, [](const gameData& d) { return d.goldNum == 1000000000; }},
        {"level", -3, [](const gameData& d) { return d.level == 1; }},
        {"level", 2147483647, [](const gameData& d) { return d.level == 1000000; }},
        {"playerLevel", 0, [](const gameData& d) { return d.playerLevel == 1; }},
        {"dropBallNums", -4, [](const gameData& d) { return d.dropBallNums == 0; }},
        {"maxScore", 2147483647, [](const gameData& d) { return d.maxScore == 1000000000; }},
        {"levelScore", -5, [](const gameData& d) { return d.levelScore == 0; }},
        {"boomToolNum", -2, [](const gameData& d) { return d.boomToolNum == 0; }},
        {"usingSkinId", 99, [](const gameData& d) { return d.usingSkinId == 0; }},
        {"usingSkinId", 2, [](const gameData& d) { return d.usingSkinId == 0; }},  // not owned
        {"nextNowBall", 31, [](const gameData& d) { return d.nextNowBall == -1; }},
        {"nextNowBall", -7, [](const gameData& d) { return d.nextNowBall == -1; }},
        {"skinData",
         {0, 5, 1},
         [](const gameData& d) {
             // From [0,5,1], entry 0 is forced to 1 because skin 0 stays owned, 5 is neither 0 nor
             // 1 and becomes 0, and the valid 1 is kept.
             return d.skinData[0] == 1 && d.skinData[1] == 0 && d.skinData[2] == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        eng::prefs().deleteAll();
        const std::string text = defaultsWith(c.key, c.value);
        EXPECT_TRUE(c.fixed(load(text)));
        EXPECT_TRUE(log_.contains(std::string("\"") + c.key + "\"")) << c.key;
        EXPECT_EQ(kept(1), text);
    }
    // In range, untouched.
    eng::prefs().deleteAll();
    // Owning skin 2 is what makes usingSkinId 2 valid here; the same id was refused above when
    // only skin 0 was owned.
    Json skins = gameData().skinData;
    skins[2] = 1;
    Json doc = Json::parse(defaultsWith("skinData", skins));
    doc["usingSkinId"] = 2;
    doc["dropBallNums"] = 24;
    EXPECT_EQ(load(doc.dump()).usingSkinId, 2);
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1"));
}

// Each field alone takes the nearest value it may hold: a whole number past its range
// (also past 32 or 64 bits) the nearest end, a float the nearest whole number in range,
// and NaN, Infinity or a number past a double's range what its field makes of it; the
// other fields keep their values.
TEST_F(RecordTest, NumbersTakeTheNearestValidValueFieldByField) {
    struct Case {
        const char* key;
        // Kept as raw text because a Json number cannot carry these through: NaN and Infinity are
        // not JSON, and 1e400 does not fit a double.
        const char* value;  // as the text writes it
        std::function<bool(const gameData&)> fixed;
        bool kept;  // whether the text is kept aside (something was lost)
    };
    // The flag follows loss, not notation: 1e2 and 5.0 are whole numbers written differently and
    // leave no copy, while 1.5 read as 2 does. The board with a NaN drops that piece, so the
    // second piece moves to index 0.
    const Case cases[] = {
        {"level", "3000000000", [](const gameData& d) { return d.level == 1000000; }, true},
        {"level", "-3000000000", [](const gameData& d) { return d.level == 1; }, true},
        {"goldNum", "5000000000", [](const gameData& d) { return d.goldNum == 1000000000; }, true},
        {"goldNum", "99999999999999999999",
         [](const gameData& d) { return d.goldNum == 1000000000; }, true},
        {"maxScore", "1e2", [](const gameData& d) { return d.maxScore == 100; }, false},
        {"maxScore", "5.0", [](const gameData& d) { return d.maxScore == 5; }, false},
        {"goldNum", "1.5", [](const gameData& d) { return d.goldNum == 2; }, true},
        {"goldNum", "-0.4", [](const gameData& d) { return d.goldNum == 0; }, true},
        {"goldNum", "1e300", [](const gameData& d) { return d.goldNum == 1000000000; }, true},
        {"goldNum", "1e400", [](const gameData& d) { return d.goldNum == 1000000000; }, true},
        {"level", "-1e400", [](const gameData& d) { return d.level == 1; }, true},
        {"level", "Infinity", [](const gameData& d) { return d.level == 1000000; }, true},
        {"goldNum", "-Infinity", [](const gameData& d) { return d.goldNum == 0; }, true},
        {"powerNum", "NaN", [](const gameData& d) { return d.powerNum == 30; }, true},
        {"nextNowBall", "4.0", [](const gameData& d) { return d.nextNowBall == 4; }, false},
        {"nextNowBall", "1e12", [](const gameData& d) { return d.nextNowBall == -1; }, true},
        {"skinData", "[1,1.0,0.0]",
         [](const gameData& d) { return d.skinData[1] == 1 && d.skinData[2] == 0; }, false},
        {"BallList", "[{\"x\":NaN,\"y\":0,\"z\":1,\"w\":0},{\"x\":1,\"y\":2,\"z\":3,\"w\":0}]",
         [](const gameData& d) { return d.BallList.size() == 1 && d.BallList[0].x == 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        eng::prefs().deleteAll();
        Json doc = Json::parse(kDefaultText);
        doc["maxDragonScore"] = 77;  // a good field beside the bad one keeps its value
        doc["level"] = 9;
        std::string text = doc.dump();
        // Finds the key with its present value, such as "goldNum":0, and swaps in the raw value.
        // The opening quote in the pattern stops "level" from matching inside "playerLevel". The
        // assertion below matters because replace would throw if the pattern were not found.
        const std::string was = "\"" + std::string(c.key) + "\":" + doc[c.key].dump();
        ASSERT_NE(text.find(was), std::string::npos);
        text.replace(text.find(was), was.size(), "\"" + std::string(c.key) + "\":" + c.value);
        const gameData& d = load(text);
        EXPECT_TRUE(c.fixed(d));
        EXPECT_EQ(d.maxDragonScore, 77);
        // When level is the field under test its own check has already covered it, and it no
        // longer holds the 9 set above.
        if (std::string(c.key) != "level") {
            EXPECT_EQ(d.level, 9);
        }
        // This message would mean the whole text was rejected. Its absence shows that the field
        // was repaired on its own.
        EXPECT_FALSE(log_.contains("cannot be read"));
        EXPECT_EQ(kept(1), c.kept ? text : "<absent>");
    }
}

// A board longer than any trough holds restores its first pieces only, so a start stays
// quick; the text is kept aside.
TEST_F(RecordTest, AHugeSavedBoardKeepsWhatATroughCanHold) {
    // The z values cycle through 0 to 4, so piece 127 should carry 127 % 5 = 2. That shows the
    // first 128 pieces were kept in their order.
    Json list = Json::array();
    for (int i = 0; i < 20000; ++i)
        list.push_back(
            {{"x", (i % 9) * 0.6 - 2.4}, {"y", -4.0 + (i % 13) * 0.6}, {"z", i % 5}, {"w", 0}});
    const std::string text = defaultsWith("BallList", list);
    const gameData& d = load(text);
    ASSERT_EQ(d.BallList.size(), 128u);
    EXPECT_EQ(d.BallList[127].z, float(127 % 5));
    EXPECT_TRUE(log_.contains("more pieces than a trough can"));
    EXPECT_EQ(kept(1), text);
}

// A short list is padded with zeros and a long one is cut at twenty. Padding leaves no copy, but
// cutting does.
TEST_F(RecordTest, SkinDataIsMadeTwentyEntriesLong) {
    std::vector<int> expected(20, 0);
    expected[0] = 1;
    expected[1] = 1;

    EXPECT_EQ(load(defaultsWith("skinData", {1, 1})).skinData, expected);
    EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1")) << "padding loses nothing";

    Json longer = Json::array();
    for (int i = 0; i < 25; ++i) longer.push_back(i < 2 ? 1 : 0);
    // Entry 24 lies past the twenty that are kept, so this 1 is real content that the cut drops.
    longer[24] = 1;
    EXPECT_EQ(load(defaultsWith("skinData", longer)).skinData, expected);
    EXPECT_EQ(kept(1), defaultsWith("skinData", longer)) << "dropped entries are kept aside";

    // A bad entry takes that entry's default; skin 0 stays owned.
    EXPECT_EQ(load(defaultsWith("skinData", {"x", 1})).skinData, expected);
}

// The elements at 1 to 5 fail for different reasons: a string, a bare number, a missing w, a null,
// and 1e39, which is beyond the largest float of about 3.4e38. Element 6 is good, since the order
// of its keys does not matter.
TEST_F(RecordTest, MalformedBoardElementsAreSkipped) {
    Json list = Json::parse(R"([
        {"x":1.5,"y":-2,"z":4,"w":0},
        {"x":"a","y":0,"z":1,"w":0},
        5,
        {"x":1,"y":2,"z":3},
        {"x":null,"y":0,"z":1,"w":0},
        {"x":1e39,"y":0,"z":1,"w":0},
        {"w":2,"z":7,"y":0.25,"x":-3}
    ])");
    const std::string text = defaultsWith("BallList", list);
    const gameData& d = load(text);
    std::vector<SavedPiece> expected{{1.5f, -2, 4, 0}, {-3, 0.25f, 7, 2}};
    EXPECT_EQ(d.BallList, expected);
    // The log counts elements from 0 by their place in the saved list, not by their place among
    // the pieces that were kept.
    for (int skipped : {1, 2, 3, 4, 5})
        EXPECT_TRUE(log_.contains("element " + std::to_string(skipped) + " of \"BallList\""));
    EXPECT_EQ(kept(1), text);
}

// SetUp leaves no record loaded, so saveData has nothing to write. It logs that and leaves the
// store alone rather than writing defaults over it.
TEST_F(RecordTest, SaveBeforeInitStoresNothing) {
    commonData::saveData();
    EXPECT_FALSE(eng::prefs().hasKey("gameData"));
    EXPECT_TRUE(log_.contains("saveData before initData"));
}

// --- gold ------------------------------------------------------------------------------

using GoldTest = RecordTest;

// A change is expected to do three things together: update the balance, save it and tell the
// listener once. A refused spend does none of them.
TEST_F(GoldTest, EarningAndSpendingChangeTheSavedBalanceOrNothing) {
    struct Case {
        int start;
        bool earn;
        int num;
        int expect;
        bool changed;
    };
    // In the capped row 999999999 + 500 would be 1000000499 and is held at 1000000000. Earning 1
    // at the cap leaves the number as it was, yet still counts as a change and tells the listener.
    const Case cases[] = {
        {0, true, 500, 500, true},
        {120, true, 1000, 1120, true},
        {2500, false, 2500, 0, true},
        {1200, false, 500, 700, true},
        {499, false, 500, 499, false},  // not enough: no debt, no save, no refresh
        {0, false, 1, 0, false},
        // Held at the bound the reader keeps, so the next start reads it back as saved.
        {999999999, true, 500, 1000000000, true},
        {1000000000, true, 1, 1000000000, true},
    };
    int told = 0;
    setGoldListener([&] { ++told; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.earn ? " + " : " - ") + std::to_string(c.num));
        // Dropping the record makes the next gold call read this row's start value from the store
        // instead of going on with the previous row's balance.
        commonData::setRecord(std::nullopt);
        eng::prefs().setString("gameData", defaultsWith("goldNum", c.start));
        const std::string before = stored();
        told = 0;
        EXPECT_EQ(enoughGold(c.num), c.start >= c.num);
        if (c.earn)
            addGold(c.num);
        else
            EXPECT_EQ(spendGold(c.num), c.changed);
        EXPECT_EQ(goldBalance(), c.expect);
        if (c.changed)
            EXPECT_EQ(Json::parse(stored())["goldNum"], c.expect);
        else
            EXPECT_EQ(stored(), before);
        EXPECT_EQ(told, c.changed ? 1 : 0);
        // Reads the store again, so the balance checked next comes from the saved text and not
        // from memory.
        commonData::initData();
        EXPECT_EQ(goldBalance(), c.expect) << "read back as saved";
        EXPECT_FALSE(eng::prefs().hasKey("gameData.damaged.1"));
    }
    EXPECT_TRUE(log_.contains("costGold: 500 is more than the 499 gold held; nothing spent"));
    // The listener refers to the local counter, so it has to be removed before the test returns; a
    // later call would write to a variable that no longer exists.
    setGoldListener(nullptr);
}

// Gold paid before anything loaded the record adds to the saved balance, never to a
// fresh default that would then overwrite it.
TEST_F(GoldTest, FirstUseLoadsTheSavedBalance) {
    // SetUp left no record loaded, so addGold itself has to load the 700 before adding 5.
    eng::prefs().setString("gameData", defaultsWith("goldNum", 700));
    addGold(5);
    EXPECT_EQ(Json::parse(stored())["goldNum"], 705);
}

// --- the ball level table -------------------------------------------------------------

TEST(LevelTable, Labels) {
    // Layer n stands for 2 to the power n + 1: layer 6 is 128, layer 11 is 4096 and shows as "4k",
    // and layer 30 is 2^31, shown as "2048M". Below 0 and above 30 the label is empty.
    const std::pair<int, const char*> cases[] = {
        {0, "2"},   {6, "128"},  {10, "2048"},  {11, "4k"}, {20, "2048k"},
        {21, "4M"}, {25, "64M"}, {30, "2048M"}, {-1, ""},   {31, ""}};
    for (auto [layer, label] : cases) EXPECT_EQ(layerLabel(layer), label) << layer;
}

TEST(LevelTable, ColourIndexRepeatsEveryTenLayersFromOne) {
    // From layer 1 on the index is (layer - 1) % 10 + 1, so 11 gives 1 and 30 gives 10. Layer 0
    // has index 0 to itself.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},   {5, 5},  {9, 9},  {10, 10},
                                         {11, 1}, {20, 10}, {21, 1}, {29, 9}, {30, 10}};
    for (auto [layer, index] : cases) EXPECT_EQ(colorIndexOf(layer), index) << layer;

    const eng::Color first = ballColor(0);
    EXPECT_EQ(first.r, 0.6666667f);
    EXPECT_EQ(first.g, 0.12156863f);
    EXPECT_EQ(first.b, 0.21568628f);
    EXPECT_EQ(first.a, 0.2f);
    EXPECT_EQ(ballColor(3).b, 0.7294118f);
    // Layer 30 maps to colour index 10, the white entry.
    const eng::Color white = ballColor(colorIndexOf(30));
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    EXPECT_EQ(white.a, 0.2f);
}

TEST(LevelTable, BallSizesAreRelativeToTheStage) {
    struct Case {
        int stage, base, mission;
        const char* missionLabel;
        int missionIndex;
        float missionScale;
        int baseIndex;
        float baseScale;
    };
    // In these rows the mission layer is the stage plus 5, at most 30, and the base lies 8 below
    // it but not under 0. Stage 10 gives 15 and 7. Its mission ball then has size index 15 - 7 + 2
    // = 10 and its base ball 2, so from stage 5 on the sizes stay the same while the labels grow.
    const Case cases[] = {
        {1, 0, 6, "128", 6, 2.5f, 0, 1.42f},        {5, 2, 10, "2048", 10, 3.68f, 2, 1.72f},
        {6, 3, 11, "4k", 10, 3.68f, 2, 1.72f},      {10, 7, 15, "64k", 10, 3.68f, 2, 1.72f},
        {25, 22, 30, "2048M", 10, 3.68f, 2, 1.72f}, {40, 22, 30, "2048M", 10, 3.68f, 2, 1.72f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(baseLayerOf(c.stage), c.base);
        EXPECT_EQ(missionLayerOf(c.stage), c.mission);
        EXPECT_EQ(layerLabel(c.mission), c.missionLabel);
        EXPECT_EQ(sizeIndexOf(c.mission, c.base), c.missionIndex);
        EXPECT_EQ(controllerBallScale(c.missionIndex), c.missionScale);
        EXPECT_EQ(sizeIndexOf(c.base, c.base), c.baseIndex);
        EXPECT_EQ(controllerBallScale(c.baseIndex), c.baseScale);
    }
}

// The size table is indexed 0 to 10, and its last entry is 3.68, so larger indexes hold that size.
TEST(LevelTable, NumberBallGrowsToAtMostTheLargestSize) {
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(numberBallScale(i), kControllerBallSize[size_t(i)]);
    for (int i = 11; i < 40; ++i) EXPECT_EQ(numberBallScale(i), 3.68f) << i;
    // Outside the tables the nearest end is used rather than reading past them.
    EXPECT_EQ(controllerBallScale(11), 3.68f);
    EXPECT_EQ(controllerBallScale(-1), 1.42f);
    EXPECT_EQ(numberBallScale(40), 3.68f);
}

TEST(LevelTable, SkinZeroShowsTheTwoThousandFortyEightLayersOnTheSecondFace) {
    using R = ballFaceRenderer;
    struct Case {
        int layer, skin, count;
        ballFace face;
    };
    // With 31 faces the index is the layer itself. With fewer it wraps round: 20 % 11 = 9 and 30 %
    // 11 = 8. The second face is chosen by the layer before wrapping, and with no faces at all the
    // index is -1.
    const Case cases[] = {
        {10, 0, 31, {R::ballMaterial_2048, 10}}, {20, 0, 31, {R::ballMaterial_2048, 20}},
        {30, 0, 31, {R::ballMaterial_2048, 30}}, {9, 0, 31, {R::ballMaterial, 9}},
        {0, 0, 31, {R::ballMaterial, 0}},        {10, 1, 31, {R::ballMaterial, 10}},
        {20, 1, 31, {R::ballMaterial, 20}},      {30, 2, 31, {R::ballMaterial, 30}},
        {9, 2, 31, {R::ballMaterial, 9}},        {20, 0, 11, {R::ballMaterial_2048, 9}},
        {30, 1, 11, {R::ballMaterial, 8}},       {5, 1, 0, {R::ballMaterial, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faceOf(c.layer, c.skin, c.count), c.face)
            << "layer " << c.layer << " skin " << c.skin << " of " << c.count;
}

}  // namespace
}  // namespace mf
