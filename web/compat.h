// Included ahead of every C++ file of the browser build: what emscripten's C++ library
// (of LLVM 14) lacks of C++20 and the game uses, with the standard's meaning, so the page
// writes the same texts as the desktop.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace mf_web_compat {

// The shortest text that reads back as `v`, in fixed or scientific form, whichever is
// shorter (fixed on a tie): what std::to_chars(first, last, value) writes.
template <class F>
std::to_chars_result shortestChars(char* first, char* last, F v, int maxDigits) {
    char text[64];
    size_t n = 0;
    if (std::isnan(v)) {
        n = size_t(std::snprintf(text, sizeof text, std::signbit(v) ? "-nan" : "nan"));
    } else if (std::isinf(v)) {
        n = size_t(std::snprintf(text, sizeof text, v < 0 ? "-inf" : "inf"));
    } else if (v == 0) {
        n = size_t(std::snprintf(text, sizeof text, std::signbit(v) ? "-0" : "0"));
    } else {
        char sci[48];
        for (int p = 0; p < maxDigits; ++p) {
            std::snprintf(sci, sizeof sci, "%.*e", p, double(v));
            if (F(std::strtod(sci, nullptr)) == v) break;
        }
        // sci is [-]d[.ddd]e(+|-)XX: its digits and exponent.
        const bool neg = sci[0] == '-';
        const char* s = sci + (neg ? 1 : 0);
        char digits[32];
        size_t nd = 0;
        for (; *s && *s != 'e'; ++s)
            if (*s != '.') digits[nd++] = *s;
        const int exp = std::atoi(s + 1);
        char fixed[64];
        size_t nf = 0;
        if (neg) fixed[nf++] = '-';
        if (exp >= 0) {
            for (int i = 0; i <= exp; ++i) fixed[nf++] = size_t(i) < nd ? digits[i] : '0';
            if (size_t(exp + 1) < nd) {
                fixed[nf++] = '.';
                for (size_t i = size_t(exp + 1); i < nd; ++i) fixed[nf++] = digits[i];
            }
        } else {
            fixed[nf++] = '0';
            fixed[nf++] = '.';
            for (int i = 0; i < -exp - 1; ++i) fixed[nf++] = '0';
            for (size_t i = 0; i < nd; ++i) fixed[nf++] = digits[i];
        }
        const size_t ns = std::strlen(sci);
        if (nf <= ns) {
            std::memcpy(text, fixed, nf);
            n = nf;
        } else {
            std::memcpy(text, sci, ns);
            n = ns;
        }
    }
    if (size_t(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

// std::from_chars for chars_format::general: no leading space or '+', no hex.
template <class F>
std::from_chars_result parseFloat(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit((unsigned char)*p) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = F(0);  // "0" alone, as the standard reads it
        return {p + 1, std::errc()};
    }
    char buf[512];
    const size_t n = std::min(size_t(last - first), sizeof buf - 1);
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    if (errno == ERANGE || (std::isfinite(d) && !std::isfinite(F(d))))
        return {first + (end - buf), std::errc::result_out_of_range};
    value = F(d);
    return {first + (end - buf), std::errc()};
}

}  // namespace mf_web_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float v) {
    return mf_web_compat::shortestChars(first, last, v, 9);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return mf_web_compat::shortestChars(first, last, v, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v) {
    return mf_web_compat::parseFloat(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v) {
    return mf_web_compat::parseFloat(first, last, v);
}
}  // namespace std
#endif
