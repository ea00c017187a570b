/*
 * Exercises Prefs, a string key-value store kept as one JSON object in a data directory, by
 * preparing the directory, opening the store and then reading the files it leaves. open() creates
 * the directory, takes a lock, loads the file and keeps a damaged original under a numbered name;
 * changes stay in memory until the writer thread, flush(), close() or the destructor saves them.
 * Many tests depend on the order of these steps, since a second live store on the same directory
 * may not save. saves() and whyNotSaving() tell a store that works in memory only from one that
 * reaches the disk.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "tests/file_text.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::string_literals;

// Replaces the whole file with exactly these bytes. The stream is a temporary, so it is flushed
// and closed when the statement ends and the next line can already read the file. The parent
// directory has to exist.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Keeps the store's directory one level below the scratch root, so that tests can put link targets
// and other bystanders next to it without the store finding them among its own files.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("store_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        dir_ = root_ / "data";
        fs::create_directories(dir_);
        // Many tests provoke complaints on purpose; quiet keeps them off the terminal while
        // LogCapture still sees them.
        setLogQuiet(true);
    }
    void TearDown() override {
        setLogQuiet(false);
        fs::remove_all(root_);
    }
    fs::path file() const { return dir_ / "prefs.json"; }
    // Name under which the store is expected to keep the n-th damaged original. The numbers start
    // at 1.
    fs::path aside(int n) const { return dir_ / ("prefs.json.damaged-" + std::to_string(n)); }

    fs::path root_, dir_;
};

TEST_F(StoreTest, RoundTripsThroughDisk) {
    const std::string big(4096, 'x');
    {
        // This store lives in its own block, so it has released the directory before another one
        // opens it below.
        Prefs p;
        ASSERT_TRUE(p.open(dir_.string()));
        EXPECT_EQ(p.filePath(), file().string());
        p.setString("zeta", "last");
        p.setString("alpha", "first");
        p.setString("quote", "say \"hi\"\n\ttab \\ slash");
        p.setString("unicode", "合并 ✓");
        p.setString("empty", "");
        p.setString("big", big);
        p.setString("gone", "soon");
        p.deleteKey("gone");
        // Overwriting a key must not add a second member. With "gone" deleted as well, six members
        // are left.
        p.setString("alpha", "changed");
        EXPECT_TRUE(p.flush());
    }
    // One object of string members with the keys in sorted order: stable diffs.
    std::string text = mf_test::fileText(file());
    Json doc = Json::parse(text);
    ASSERT_TRUE(doc.is_object());
    for (auto& [k, v] : doc.items()) EXPECT_TRUE(v.is_string()) << k;
    EXPECT_EQ(doc.size(), 6u);
    size_t at = 0;
    for (const char* key : {"alpha", "big", "empty", "quote", "unicode", "zeta"}) {
        // Quotes and colon are part of the search text, so a key is matched as a member name and
        // not inside some value. Offsets that keep growing prove the sorted order, which the
        // parsed object could not show because it sorts by itself.
        size_t found = text.find("\"" + std::string(key) + "\":");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key;
        at = found;
    }

    // A fresh object starts with nothing in memory, so whatever it returns was read from the disk.
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_EQ(p.getString("alpha", "?"), "changed");
    EXPECT_EQ(p.getString("quote", "?"), "say \"hi\"\n\ttab \\ slash");
    EXPECT_EQ(p.getString("unicode", "?"), "合并 ✓");
    EXPECT_EQ(p.getString("big", "?"), big);
    // A stored empty value and a missing key are different things: the first is reported as
    // present, the second yields the caller's fallback.
    EXPECT_TRUE(p.hasKey("empty"));
    EXPECT_EQ(p.getString("empty", "?"), "");
    EXPECT_FALSE(p.hasKey("gone"));
    EXPECT_EQ(p.getString("gone", "fallback"), "fallback");

    p.deleteAll();
    EXPECT_FALSE(p.hasKey("alpha"));
    EXPECT_TRUE(p.flush());
    p.close();
    EXPECT_FALSE(p.isOpen());
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_FALSE(p.hasKey("zeta"));
    // Deleting everything leaves a file that holds an empty object, rather than no file or an
    // empty one, which would count as damaged.
    EXPECT_EQ(Json::parse(mf_test::fileText(file())), Json::object());
}

TEST_F(StoreTest, MissingFileIsAnEmptyStoreAndCreatesTheDir) {
    // Two levels are missing here, so open() has to create the parents as well.
    fs::path nested = root_ / "new" / "deeper";
    Prefs p;
    LogCapture log;
    ASSERT_TRUE(p.open(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_FALSE(p.hasKey("anything"));
    // A missing file is the normal first start and must not be reported as a problem.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(p.flush());  // nothing to write is still a success
}

TEST_F(StoreTest, CloseAndDestructionWritePendingChanges) {
    {
        Prefs p;
        ASSERT_TRUE(p.open(dir_.string()));
        p.setString("closed", "1");
        // No flush() is called in this test. The first value has to be saved by close(), the
        // second by the destructor at the end of the block.
        p.close();
        ASSERT_TRUE(p.open(dir_.string()));
        p.setString("destroyed", "2");
    }
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_EQ(p.getString("closed", ""), "1");
    EXPECT_EQ(p.getString("destroyed", ""), "2");
}

// A behaviour check, not a benchmark: the writer thread saves without being asked.
TEST_F(StoreTest, ChangeReachesDiskWithoutFlush) {
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    p.setString("score", "1200");
    bool found = false;
    // Polls for up to 300 * 10 ms, about three seconds, and stops as soon as the value shows up,
    // so the usual run is short.
    for (int i = 0; i < 300 && !found; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The file may not exist yet. Parsing without exceptions then yields a value that is no
        // object, and the loop simply tries again; value() may be called on objects only, so that
        // check comes first.
        Json doc = Json::parse(mf_test::fileText(file()), nullptr, false);
        found = doc.is_object() && doc.value("score", "") == "1200";
    }
    EXPECT_TRUE(found);
}

// The old file is replaced by rename, never rewritten in place: a hard link to it
// still holds the old text after a save, so no reader or crash can see it truncated.
TEST_F(StoreTest, SaveReplacesTheFileInsteadOfRewritingIt) {
    const std::string oldText = "{\"kept\": \"old\"}";
    spit(file(), oldText);
    spit(dir_ / "prefs.json.tmp", "stale garbage from a crashed save {{{");
    // Both names now refer to the same data on disk. Rewriting prefs.json in place would change
    // the text seen through this second name too, while a rename leaves it alone.
    fs::create_hard_link(file(), root_ / "old-inode");

    Prefs p;
    LogCapture log;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_EQ(p.getString("kept", ""), "old");  // the stale tmp is not read
    p.setString("kept", "new");
    ASSERT_TRUE(p.flush());

    EXPECT_EQ(mf_test::fileText(root_ / "old-inode"), oldText);
    EXPECT_EQ(Json::parse(mf_test::fileText(file())).value("kept", ""), "new");
    // The leftover temporary file is gone after the save, and neither it nor the replacement
    // counted as damage: nothing was moved aside and nothing logged.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(aside(1)));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndLogged) {
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, because the first case begins with a NUL byte
        // that would end a C string at once.
        std::string text;
    };
    const Case cases[] = {
        {"garbage bytes", "\x00\xff\xfe not json"s},
        {"array", "[\"a\", \"b\"]"},
        {"string", "\"just a string\""},
        {"truncated", "{\"a\": \"b\", \"c\": "},
        {"bad utf-8 outside the strings", "{\"a\": \"b\"}\xff"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty directory, so the damaged file always gets number 1.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        spit(file(), c.text);

        Prefs p;
        LogCapture log;
        ASSERT_TRUE(p.open(dir_.string()));
        // In the truncated case "a" is complete before the text breaks off. Nothing is salvaged
        // from a file that does not parse as a whole.
        EXPECT_FALSE(p.hasKey("a"));
        // The unreadable file is moved, not copied, so its old name is free until the next save.
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(mf_test::fileText(aside(1)), c.text);
        EXPECT_TRUE(log.contains(file().string())) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains(aside(1).string())) << testing::PrintToString(log.lines());

        // And the store works normally afterwards.
        p.setString("a", "fresh");
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(Json::parse(mf_test::fileText(file())).value("a", ""), "fresh");
        // The first save after the damage writes a new file and must leave the kept original as it
        // was.
        EXPECT_EQ(mf_test::fileText(aside(1)), c.text);
    }
}

// One value that is not UTF-8 costs only its own key; the original is kept aside.
TEST_F(StoreTest, TextThatIsNotUtf8SpoilsOnlyItsMember) {
    struct Case {
        const char* name;
        std::string text;
        // Keys that must be loaded and keys that must be missing. A key that is itself not UTF-8
        // is listed in neither; that case checks that its neighbour survives and that the original
        // is kept.
        std::vector<std::string> kept, lost;
    };
    const Case cases[] = {
        {"one bad value among good ones",
         "{\"gameData\": \"{\\\"goldNum\\\":777}\", \"lang\": \"en\xff\", \"z\": \"合\"}",
         {"gameData", "z"},
         {"lang"}},
        {"the only value", "{\"a\": \"\xff\xfe\"}", {}, {"a"}},
        {"a key", "{\"ok\": \"1\", \"\xc0\xaf\": \"v\"}", {"ok"}, {}},
        {"a cut-short sequence", "{\"ok\": \"1\", \"b\": \"\xe5\x90\"}", {"ok"}, {"b"}},
        // A member that holds a noncharacter, escaped or not, is no bad byte.
        {"beside an escaped U+FFFF",
         "{\"dropHintSeen\":\"1\",\"a\":\"\\uffff\",\"z\":\"\xff\"}",
         {"dropHintSeen", "a"},
         {"z"}},
        {"beside U+FFFF, U+FFFE and U+FDD0",
         "{\"a\": \"\\uFFFF\\ufffe\xef\xb7\x90\", \"b\": \"\xff\"}",
         {"a"},
         {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        spit(file(), c.text);
        Prefs p;
        LogCapture log;
        ASSERT_TRUE(p.open(dir_.string()));
        for (const std::string& k : c.kept) EXPECT_TRUE(p.hasKey(k)) << k;
        for (const std::string& k : c.lost) {
            EXPECT_FALSE(p.hasKey(k)) << k;
            // Each dropped member is named in the log in quotes, so that the loss can be traced to
            // its key.
            EXPECT_TRUE(log.contains("\"" + k + "\"")) << testing::PrintToString(log.lines());
        }
        // Part of the file was usable, yet the full original is still kept, since the next save
        // writes only what was loaded.
        EXPECT_EQ(mf_test::fileText(aside(1)), c.text);
        EXPECT_TRUE(p.saves());
    }
    // The loop checks which keys are present; this part checks their contents. The inner escaped
    // quotes must come back as plain ones although a neighbouring member was damaged.
    spit(file(), cases[0].text);
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_EQ(p.getString("gameData"), "{\"goldNum\":777}");
    EXPECT_EQ(p.getString("z"), "合");
}

// Only regular files are read, and only up to a size no store file comes near; the rest
// is kept aside without blocking, reading or following it into a device.
TEST_F(StoreTest, WhatIsNoRegularFileOrFarTooLargeIsKeptAside) {
    struct Case {
        const char* name;
        // Puts the odd object in place of the store file; isIt then recognises that same object
        // under its new name.
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> isIt;
    };
    // Reading any of the first three would go wrong in its own way: a pipe without a writer
    // blocks, an endless device never finishes, and a link to itself cannot be resolved.
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& f) { return fs::is_fifo(fs::symlink_status(f)); }},
        {"a link to an endless device",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         [](const fs::path& f) { return fs::read_symlink(f) == "/dev/zero"; }},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         [](const fs::path& f) { return fs::is_symlink(fs::symlink_status(f)); }},
        {"a file of 9 MB",
         [](const fs::path& f) {
             spit(f, "{");
             // Grows the file to 9 * 2^20 = 9437184 bytes without writing them out. The added part
             // reads as zeros.
             fs::resize_file(f, 9u << 20);
         },
         [](const fs::path& f) { return fs::file_size(f) == 9u << 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file());
        Prefs p;
        LogCapture log;
        ASSERT_TRUE(p.open(dir_.string()));
        // The object itself must have been moved, link or pipe included, and not a copy of what
        // could be read from it.
        EXPECT_TRUE(c.isIt(aside(1)));
        EXPECT_TRUE(log.contains(aside(1).string())) << testing::PrintToString(log.lines());
        p.setString("k", "v");
        ASSERT_TRUE(p.flush());
        // The save has to create a real file at the old name and not write through something left
        // there.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        EXPECT_EQ(Json::parse(mf_test::fileText(file())), (Json{{"k", "v"}}));
    }
}

// A file the game may not read is no damage: it stays byte for byte and this run does not
// save over it. As root the check runs in a child that is somebody else.
TEST_F(StoreTest, AFileThatCannotBeReadStaysAndNothingIsSaved) {
    const std::string text = "{\"gameData\": \"{\\\"goldNum\\\":777}\"}";
    spit(file(), text);
    fs::permissions(file(), fs::perms::none);
    // Returns a plain result instead of using test assertions, because it may run in a forked
    // child whose assertion failures the parent would not see.
    auto check = [&] {
        Prefs p;
        LogCapture log;
        // Opening succeeds and the game can run, but the store holds nothing and has saving turned
        // off. Saving anyway would replace a good file with an almost empty one.
        if (!p.open(dir_.string()) || p.saves() || p.hasKey("gameData")) return false;
        if (p.whyNotSaving().find(file().string()) == std::string::npos) return false;
        p.setString("gameData", "{}");
        // One complaint in all: the refused flush() must not add a second line to the one from
        // open().
        return !p.flush() && log.lines().size() == 1 && log.contains("will not save");
    };
    // Root may read a file whatever its permission bits say, so the check would prove nothing
    // unless it runs under another user id.
    if (::geteuid() == 0) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group has to be changed first; once the user id is given up, the process may no
            // longer change its group. If either call fails, check() is skipped and the child
            // reports failure.
            bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
            ::_exit(ok ? 0 : 1);
        }
        int st = 0;
        ASSERT_EQ(::waitpid(pid, &st, 0), pid);
        // The child's exit status is its whole report: 0 when both id changes and all checks
        // succeeded.
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    } else {
        EXPECT_TRUE(check());
    }
    // Gives the owner access again, as the comparison below needs to read the file when the test
    // does not run as root.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mf_test::fileText(file()), text);
    EXPECT_FALSE(fs::exists(aside(1)));
}

// The temporary file is created afresh: a link planted where a temporary file would go
// is removed, not written through, and the store never becomes a link.
TEST_F(StoreTest, TheTemporaryFileIsTheStoresOwn) {
    fs::path outside = root_ / "outside.txt";
    spit(outside, "not the game's");
    // Opening this name for writing would follow the link and overwrite outside.txt.
    fs::create_symlink(outside, dir_ / "prefs.json.tmp");
    spit(dir_ / "prefs.json.tmp-ab12CD", "left by a killed run");
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    // Saves three times, so that a temporary file left behind by any one save would show in the
    // listing below.
    for (int i = 0; i < 3; ++i) {
        p.setString("n", std::to_string(i));
        ASSERT_TRUE(p.flush());
    }
    EXPECT_EQ(mf_test::fileText(outside), "not the game's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_EQ(Json::parse(mf_test::fileText(file())).value("n", ""), "2");
    std::vector<std::string> names;
    // The order in which a directory lists its entries is not defined, hence the sort before
    // comparing.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Exactly the store and its lock remain. The planted link and the suffixed leftover of a
    // killed run are both cleaned up.
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

// One game per data dir: a second store on it loads what is there, saves nothing and says
// why; the first one's saves stay whole.
TEST_F(StoreTest, ASecondStoreOnTheSameDirDoesNotSave) {
    Prefs first, second;
    ASSERT_TRUE(first.open(dir_.string()));
    first.setString("who", "first");
    // The value has to be on disk before the second store opens, because the two objects share no
    // memory.
    ASSERT_TRUE(first.flush());
    LogCapture log;
    // Being locked out is no failure to open: the second store still loads the data and can be
    // read and changed in memory.
    ASSERT_TRUE(second.open(dir_.string()));
    EXPECT_FALSE(second.saves());
    EXPECT_NE(second.whyNotSaving().find("another game"), std::string::npos);
    EXPECT_TRUE(log.contains("will not save")) << testing::PrintToString(log.lines());
    EXPECT_EQ(second.getString("who"), "first");
    second.setString("who", "second");
    EXPECT_FALSE(second.flush());
    first.setString("more", "1");
    ASSERT_TRUE(first.flush());
    // close() normally writes pending changes. Here "who" = "second" is pending and has to be
    // dropped, as the file check shows.
    second.close();
    EXPECT_EQ(Json::parse(mf_test::fileText(file())), (Json{{"more", "1"}, {"who", "first"}}));
    // Once the first is gone the dir is free again.
    first.close();
    // The lock belongs to an open store and not to the file's existence, so closing the first is
    // enough for the second to get it.
    ASSERT_TRUE(second.open(dir_.string()));
    EXPECT_TRUE(second.saves());
}

TEST_F(StoreTest, DamagedCopiesNeverOverwriteEarlierOnes) {
    spit(aside(1), "first damaged");
    // Leaves a gap at 2. The first damaged file takes that free number; with 1 to 3 then in use,
    // the next one gets 4.
    spit(aside(3), "third damaged");
    spit(file(), "garbage one");
    {
        // The store is opened and dropped without a change, so all it does to the directory is put
        // the damaged file aside and let go of the lock.
        Prefs p;
        ASSERT_TRUE(p.open(dir_.string()));
    }
    EXPECT_EQ(mf_test::fileText(aside(2)), "garbage one");  // first free number
    spit(file(), "garbage two");
    {
        Prefs p;
        ASSERT_TRUE(p.open(dir_.string()));
    }
    EXPECT_EQ(mf_test::fileText(aside(1)), "first damaged");
    EXPECT_EQ(mf_test::fileText(aside(3)), "third damaged");
    EXPECT_EQ(mf_test::fileText(aside(4)), "garbage two");
}

TEST_F(StoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    // The inner directory shows that the whole tree was moved, not emptied or made anew. Left in
    // place, it would also block saving, since a file cannot be renamed over a directory.
    fs::create_directories(file() / "inner");
    Prefs p;
    LogCapture log;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_TRUE(fs::is_directory(aside(1) / "inner"));
    EXPECT_TRUE(log.contains(aside(1).string()));
    p.setString("k", "v");
    EXPECT_TRUE(p.flush());
}

TEST_F(StoreTest, ARepeatedKeyKeepsTheOriginalAside) {
    const std::string original = "{\"gameData\": \"{}\", \"gameData\": \"{\\\"goldNum\\\":7}\"}";
    spit(file(), original);
    Prefs p;
    LogCapture log;
    ASSERT_TRUE(p.open(dir_.string()));
    // The last of two equal keys wins, so the first value is in memory no longer and survives in
    // the kept original alone.
    EXPECT_EQ(p.getString("gameData", ""), "{\"goldNum\":7}");
    EXPECT_TRUE(log.contains("repeated"));
    EXPECT_EQ(mf_test::fileText(aside(1)), original);
}

TEST_F(StoreTest, NonStringMembersAreSkippedAndTheOriginalKept) {
    const std::string original =
        "{\"name\": \"kim\", \"level\": 3, \"flags\": {\"a\": 1}, \"list\": [1], "
        "\"nil\": null, \"on\": true, \"ok\": \"yes\"}";
    spit(file(), original);
    Prefs p;
    LogCapture log;
    ASSERT_TRUE(p.open(dir_.string()));
    EXPECT_EQ(p.getString("name", ""), "kim");
    EXPECT_EQ(p.getString("ok", ""), "yes");
    // One member for each JSON type other than string: number, object, array, null and boolean.
    // None is converted to text, and each is named in the log.
    for (const char* key : {"level", "flags", "list", "nil", "on"}) {
        EXPECT_FALSE(p.hasKey(key)) << key;
        EXPECT_TRUE(log.contains("\"" + std::string(key) + "\"")) << key;
    }
    EXPECT_EQ(mf_test::fileText(aside(1)), original);
    EXPECT_TRUE(log.contains(aside(1).string()));
    // Unlike a file that does not parse, this one is copied aside and also stays in place, so a
    // run that changes nothing leaves it complete.
    EXPECT_EQ(mf_test::fileText(file()), original);  // untouched until the next save

    p.setString("name", "lee");
    ASSERT_TRUE(p.flush());
    // The save writes the loaded strings alone, so the five other members now exist only in the
    // copy.
    EXPECT_EQ(Json::parse(mf_test::fileText(file())), (Json{{"name", "lee"}, {"ok", "yes"}}));
    EXPECT_EQ(mf_test::fileText(aside(1)), original);
}

// A lock that cannot be taken is no lock: two games would overwrite each other, so the
// store plays without saving, says why, and leaves what is there alone.
TEST_F(StoreTest, ALockThatCannotBeTakenMeansNoSaving) {
    struct Case {
        const char* name;
        // Puts something in place of the lock file that must be neither locked, replaced nor
        // followed.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a dangling link", [&](const fs::path& f) { fs::create_symlink(root_ / "gone", f); }},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        spit(file(), "{\"who\": \"long game\"}");
        const fs::path lock = dir_ / "prefs.json.lock";
        c.make(lock);
        // Remembers the kind of the entry itself, so that the end of the case can tell whether it
        // was swapped for an ordinary lock file.
        const auto kind = fs::symlink_status(lock).type();
        Prefs p;
        LogCapture log;
        // A missing lock costs saving but not the game: the store opens, loads "long game" and
        // takes changes in memory.
        ASSERT_TRUE(p.open(dir_.string()));
        EXPECT_FALSE(p.saves());
        EXPECT_NE(p.whyNotSaving().find("cannot lock " + dir_.string()), std::string::npos)
            << p.whyNotSaving();
        EXPECT_TRUE(log.contains("will not save")) << testing::PrintToString(log.lines());
        EXPECT_EQ(p.getString("who"), "long game");
        p.setString("who", "short game");
        EXPECT_FALSE(p.flush());
        // Closing must not write the pending "short game" either, even though no other store is
        // using the directory.
        p.close();
        EXPECT_EQ(mf_test::fileText(file()), "{\"who\": \"long game\"}");
        EXPECT_EQ(fs::symlink_status(lock).type(), kind);
        // Creating the lock through the dangling link would have made this file.
        EXPECT_FALSE(fs::exists(root_ / "gone"));
    }
}

TEST_F(StoreTest, UnusableDirectoryFailsOpenWithALogLine) {
    spit(root_ / "plain", "a regular file");
    // A directory cannot exist below a regular file, so this fails for any user.
    fs::path bad = root_ / "plain" / "data";
    Prefs p;
    LogCapture log;
    // The one case in these tests where open() returns false: without a usable directory there is
    // nothing to load from. A missing lock or an unreadable file still returns true with saving
    // off.
    EXPECT_FALSE(p.open(bad.string()));
    EXPECT_TRUE(log.contains(bad.string())) << testing::PrintToString(log.lines());
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(p.saves());
    EXPECT_NE(p.whyNotSaving().find("cannot use " + bad.string()), std::string::npos)
        << p.whyNotSaving();
    // Still usable in memory, but it does not claim to have saved.
    p.setString("k", "v");
    EXPECT_EQ(p.getString("k", ""), "v");
    EXPECT_FALSE(p.flush());
}

// We run as root, so chmod cannot make the directory unwritable: replace it by a file.
TEST_F(StoreTest, FailedSavesAreLoggedOnceAndRetriedOnTheNextChange) {
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    p.setString("a", "1");
    ASSERT_TRUE(p.flush());

    fs::remove_all(dir_);
    // A regular file now has the directory's name, so nothing can be created below it.
    spit(dir_, "not a directory");
    LogCapture log;
    p.setString("a", "2");
    EXPECT_FALSE(p.flush());
    p.setString("b", "3");
    EXPECT_FALSE(p.flush());
    // No change was made since the last attempt, yet the result is still false: the unsaved values
    // remain pending, and flush() does not report success because there is nothing new.
    EXPECT_FALSE(p.flush());
    std::vector<std::string> lines = log.lines();
    // Three failed attempts in a row give one line, so a full or broken disk does not flood the
    // log.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(file().string()), std::string::npos) << lines[0];

    fs::remove(dir_);
    fs::create_directories(dir_);
    // With the directory back, the next change is saved along with the earlier ones that failed:
    // "a" and "b" were set while it was gone and are in the file too.
    p.setString("c", "4");
    EXPECT_TRUE(p.flush());
    // The save that works again adds a single line to the earlier complaint.
    EXPECT_EQ(log.lines().size(), 2u) << testing::PrintToString(log.lines());
    EXPECT_EQ(Json::parse(mf_test::fileText(file())), (Json{{"a", "2"}, {"b", "3"}, {"c", "4"}}));
}

// Bytes that JSON cannot carry must not kill the writer thread or break the file, and
// the replacement is logged; real UTF-8 passes quietly.
TEST_F(StoreTest, NonUtf8ValuesAreLoggedAndSavedReadably) {
    const std::string pad(40, 'x');  // past the ASCII fast path
    struct Case {
        std::string value;
        // True when the bytes are well-formed UTF-8, which must come back unchanged and without a
        // log line.
        bool valid;
    };
    // The invalid rows each break a different rule of the encoding. Some put the bad bytes behind
    // the 40 padding characters, so a check that looks only at the start of the text would miss
    // them.
    const Case cases[] = {
        {pad + "plain ascii", true},
        {"合并 ✓ 🐉", true},
        {pad + "é" + pad + "\xF0\x9F\x90\x89", true},
        {"ok\xff\xfe", false},
        {pad + "\x80", false},        // lone continuation byte
        {"\xC0\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},      // UTF-16 surrogate
        {pad + "\xE5\x90", false},    // cut short
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
    };
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // A new capture per case, read straight after setString(), shows that the warning is given
        // when the value is set and not at the later save.
        LogCapture log;
        p.setString("k" + std::to_string(i), cases[i].value);
        EXPECT_EQ(log.contains("\"k" + std::to_string(i) + "\""), !cases[i].valid);
    }
    EXPECT_TRUE(p.flush());
    p.close();
    ASSERT_TRUE(p.open(dir_.string()));
    // The saved file was readable on reopening. Raw bad bytes in it would have had it set aside as
    // damaged.
    EXPECT_FALSE(fs::exists(aside(1)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string back = p.getString("k" + std::to_string(i), "");
        if (cases[i].valid) {
            EXPECT_EQ(back, cases[i].value) << i;
        } else {
            // Asks only that the replacement character appears, not how many stand for one bad
            // sequence.
            EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos) << i;  // U+FFFD
        }
    }
}

TEST_F(StoreTest, OpeningAnotherDirSavesTheFirst) {
    fs::path other = root_ / "other";
    Prefs p;
    ASSERT_TRUE(p.open(dir_.string()));
    p.setString("where", "first");
    // Opening another directory on a store that is already open saves the pending changes to the
    // old one first.
    ASSERT_TRUE(p.open(other.string()));
    // Values of the first directory must not stay in memory, or the next save would write them
    // into the second one.
    EXPECT_FALSE(p.hasKey("where"));
    EXPECT_EQ(Json::parse(mf_test::fileText(file())).value("where", ""), "first");
}

}  // namespace
}  // namespace eng
