/*
 * Splits markup with colour tags into runs of plain text, each with one colour. It works in three
 * passes: tokenize cuts the string into text and tags, matchTags pairs the tags, and parseRichText
 * walks the tokens with a stack of colours. A tag without a partner is kept as ordinary text, so
 * no input is rejected.
 */
#include <cctype>
#include <vector>

#include "engine/text.h"

namespace eng {
namespace {

// source is a view into the markup, which must outlive the token. color has meaning just for Open
// tokens.
struct Token {
    enum class Kind { Text, Open, Close };
    Kind kind;
    std::string_view source;
    Color color;
    bool matched = false;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The prefix must be lower case, as only s is folded, and at must not exceed s.size() or the
// subtraction wraps.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    }
    return true;
}

// Reads `<color=#rrggbb>` or `<color=#rrggbbaa>` at s[at]; returns its length or 0.
size_t readOpenTag(std::string_view s, size_t at, Color base, Color* out) {
    constexpr std::string_view kPrefix = "<color=#";
    if (!startsWithNoCase(s, at, kPrefix)) return 0;
    size_t i = at + kPrefix.size();
    size_t digits = 0;
    while (i + digits < s.size() && hexValue(s[i + digits]) >= 0) ++digits;
    // The count runs over all hex digits, so 7 or 9 of them fail here instead of being cut short.
    if ((digits != 6 && digits != 8) || i + digits >= s.size() || s[i + digits] != '>') return 0;
    auto channel = [&](size_t k) {
        return float(hexValue(s[i + 2 * k]) * 16 + hexValue(s[i + 2 * k + 1])) / 255.0f;
    };
    // Tag alpha scales the base alpha: 80 in hex is 128/255, so over a base of 0.5 it gives about
    // 0.25. Without alpha digits the base alpha applies unchanged.
    float alpha = digits == 8 ? channel(3) : 1.0f;
    *out = {channel(0), channel(1), channel(2), alpha * base.a};
    return kPrefix.size() + digits + 1;
}

std::vector<Token> tokenize(std::string_view s, Color base) {
    constexpr std::string_view kClose = "</color>";
    std::vector<Token> tokens;
    size_t textStart = 0;
    // Emits the plain text gathered since the last tag; it must run before a tag is pushed to keep
    // source order.
    auto flush = [&](size_t end) {
        if (end > textStart)
            tokens.push_back({Token::Kind::Text, s.substr(textStart, end - textStart), {}});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            Color c;
            if (size_t len = readOpenTag(s, i, base, &c)) {
                flush(i);
                tokens.push_back({Token::Kind::Open, s.substr(i, len), c});
                i += len;
                textStart = i;
                continue;
            }
            if (startsWithNoCase(s, i, kClose)) {
                flush(i);
                tokens.push_back({Token::Kind::Close, s.substr(i, kClose.size()), {}});
                i += kClose.size();
                textStart = i;
                continue;
            }
        }
        // A '<' that starts no valid tag simply stays part of the surrounding text.
        ++i;
    }
    flush(s.size());
    return tokens;
}

// Pairs each closing tag with the nearest open one before it; the rest stay unmatched.
void matchTags(std::vector<Token>& tokens) {
    // Works as a stack: with two opening tags and one closing tag, the inner pair matches and the
    // outer tag stays literal.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view markup, Color base) {
    std::vector<Token> tokens = tokenize(markup, base);
    matchTags(tokens);
    std::vector<TextRun> runs;
    // The base colour is never popped, because a matched closing tag always has its opening tag
    // earlier in the list.
    std::vector<Color> colors{base};
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        // Neighbouring pieces of equal colour merge, so a literal tag joins the text around it in
        // one run.
        if (!runs.empty() && runs.back().color == colors.back())
            runs.back().text.append(text);
        else
            runs.push_back({std::string(text), colors.back()});
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Text || !t.matched) {
            emit(t.source);
        } else if (t.kind == Token::Kind::Open) {
            colors.push_back(t.color);
        } else {
            colors.pop_back();
        }
    }
    return runs;
}

}  // namespace eng
