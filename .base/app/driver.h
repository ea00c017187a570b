// The automation driver: runs a script of commands against the headless game.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;  // 1-based line in the file
    std::string command;
    std::vector<std::string> args;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const { return "script:" + std::to_string(line) + ": " + reason; }
};

// Parses the whole script first, so a typo is reported before anything runs.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, ScriptError& err);

class Driver {
public:
    // Runs every line; false with `err` set at the first line that cannot be carried out.
    bool run(const std::vector<ScriptLine>& lines, ScriptError& err);

    // Runs after every frame the script advances; false stops the script there.
    std::function<bool()> afterFrame;
    // The script was stopped by afterFrame rather than by a line of its own.
    bool stoppedAfterFrame() const { return stopped_; }

private:
    bool exec(const ScriptLine& l, std::string& reason);
    bool advance(int64_t frames);

    bool stopped_ = false;
};

}  // namespace app
