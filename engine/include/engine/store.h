// The persistent string key-value store the game's saved record lives in.
//
// On disk it is <dataDir>/prefs.json: one JSON object of string members, keys sorted,
// indented by two spaces and ending in a newline, so hand-written files load and diffs
// stay small. Writes change memory at once; a background thread puts the text on disk
// within a second (coalescing bursts), and flush()/close()/destruction write it now.
// Every disk write goes to prefs.json.tmp, is fsynced and renamed over prefs.json, so
// a crash leaves either the old or the new file, never a torn one.
//
// Nothing is dropped silently: a file that cannot be read is renamed aside to
// prefs.json.damaged-<N> (first free N) and the store starts empty; a file with
// non-string members loads its string members and a copy is kept aside the same way.
// Both are logged, as are failed disk writes (once per run of failures; the write is
// retried on the next change or flush). Values must be UTF-8 to survive a reload: other
// bytes are logged and saved as U+FFFD.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class Prefs {
public:
    Prefs() = default;
    ~Prefs();  // close()
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Loads <dataDir>/prefs.json (creating dataDir) and starts the writer; an open store
    // is closed first. False, with a log line, only when the directory cannot be created
    // or used; the store then holds values in memory only.
    bool open(const std::string& dataDir);
    // Writes pending changes, stops the writer and empties the store.
    void close();
    bool isOpen() const;
    std::string filePath() const;  // empty when not open

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const;
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes pending changes now. True when the disk holds the current contents; false
    // when the write failed or the store is not open.
    bool flush();

private:
    void writerLoop();
    bool writeNow();
    void changed();  // caller holds mutex_
    void reportWrite(bool ok, const std::string& error);

    mutable std::mutex mutex_;  // the map, generations and path
    std::map<std::string, std::string> values_;
    std::string path_;
    uint64_t generation_ = 0;  // bumped by every change
    uint64_t attempted_ = 0;   // newest generation a write was tried for
    uint64_t saved_ = 0;       // newest generation known to be on disk
    bool stop_ = false;
    std::condition_variable wake_;
    std::thread writer_;

    std::mutex ioMutex_;  // one disk write at a time, in generation order
    bool failing_ = false;
};

// The store the game uses.
Prefs& prefs();

}  // namespace eng
