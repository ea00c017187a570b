// The persistent string key-value store the game's saved record lives in.
//
// On disk it is <dataDir>/prefs.json: one JSON object of string members, keys sorted,
// indented by two spaces and ending in a newline, so hand-written files load and diffs
// stay small. Writes change memory at once; a background thread puts the text on disk
// within a second (coalescing bursts), and flush()/close()/destruction write it now.
// Every disk write goes to a new prefs.json.tmp-XXXXXX of its own (created exclusively),
// is fsynced and renamed over prefs.json, so a crash leaves either the old or the new
// file, never a torn one.
//
// Nothing is dropped silently: content that cannot be loaded (not JSON, not an object,
// not a regular file, larger than 8 MB) is renamed aside to prefs.json.damaged-<N>
// (first free N) and the store starts empty; a file with members that cannot load
// (non-strings, text that is not UTF-8) loads the others and a copy is kept aside the
// same way. Both are logged, as are failed disk writes (once per run of failures; the
// write is retried on the next change or flush). Values must be UTF-8 to survive a
// reload: other bytes are logged and saved as U+FFFD.
//
// A file that exists but cannot be read (no permission, an I/O error) is no damage: it
// stays as it is and the store runs without saving, as it does when another process
// holds the data dir's lock (prefs.json.lock): one game per data dir. A lock that cannot
// be taken at all (a link, directory or device in its place, a read-only dir) counts as
// held by another. saves() tells.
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
    // Whether changes reach the disk; when not, whyNotSaving() says why in a few words
    // (also when open() failed).
    bool saves() const;
    std::string whyNotSaving() const;

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const;
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes pending changes now and returns when they are on disk (the host's call when
    // the app goes to the background). True when the disk holds the current contents;
    // false when the write failed or the store does not save.
    bool flush();

private:
    void writerLoop();
    bool writeNow();
    void changed();      // caller holds mutex_
    void writeInline();  // after a change, where there is no writer thread
    void reportWrite(bool ok, const std::string& error);

    mutable std::mutex mutex_;  // the map, generations and path
    std::map<std::string, std::string> values_;
    std::string path_;
    std::string notSaving_;    // why changes stay in memory; empty when they are saved
    int lockFd_ = -1;          // holds the data dir's lock while open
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
