// The automation script: arbitrary bytes as a script file. Parsing must never crash, an
// error must name a line of the file, and what parses must be words of the lines they
// came from, in file order.
#include <cstdint>
#include <string>
#include <vector>

#include "app/driver.h"
#include "fuzz_check.h"

namespace {

// The file's lines as std::getline reads them: a final line without '\n' still counts.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A command or argument is one whitespace-free word of its line, outside any comment.
void expectWordOf(const std::string& word, const std::string& line) {
    FUZZ_CHECK(!word.empty(), "an empty word");
    for (char c : word) FUZZ_CHECK(!isSpace(c) && c != '#', "word " + fuzz::quoted(word));
    const std::string code = line.substr(0, line.find('#'));
    FUZZ_CHECK(code.find(word) != std::string::npos,
               "word " + fuzz::quoted(word) + " is not on its line " + fuzz::quoted(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = splitLines(text);
    const int count = int(lines.size());

    std::vector<app::ScriptLine> parsed;
    app::ScriptError err;
    const bool ok = app::parseScript(text, parsed, err);
    if (!ok) {
        FUZZ_CHECK(err.line >= 1 && err.line <= count,
                   "error on line " + std::to_string(err.line) + " of " + std::to_string(count));
        FUZZ_CHECK(!err.reason.empty(), "an error without a reason");
        FUZZ_CHECK(err.message().rfind("script:" + std::to_string(err.line) + ": ", 0) == 0,
                   "message " + fuzz::quoted(err.message()));
    }
    // On failure too: the lines before the error were parsed like any others.
    int previous = 0;
    for (const app::ScriptLine& l : parsed) {
        FUZZ_CHECK(l.number > previous && l.number <= count,
                   "line number " + std::to_string(l.number) + " after " +
                       std::to_string(previous) + " of " + std::to_string(count));
        FUZZ_CHECK(ok || l.number < err.line, "a line after the error was kept");
        previous = l.number;
        const std::string& line = lines[size_t(l.number - 1)];
        expectWordOf(l.command, line);
        for (const std::string& a : l.args) expectWordOf(a, line);
    }
    return 0;
}
