#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pomvella {

// Letter case the way Windows compares file names of ASCII letters: only
// 'a' to 'z' fold, whatever the locale; every other unit (UTF-8 bytes, wide
// characters) stays as it is.
template <typename Char> constexpr Char UpperAsciiLetter(Char c)
{
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

inline std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return UpperAsciiLetter(c); });
    return upper;
}

// text (of any character type) equals ascii with the case of ASCII letters ignored.
template <typename Char>
constexpr bool EqualIgnoringAsciiCase(std::basic_string_view<Char> text, std::string_view ascii)
{
    return std::equal(text.begin(), text.end(), ascii.begin(), ascii.end(), [](Char a, char b) {
        return UpperAsciiLetter(a) == static_cast<Char>(UpperAsciiLetter(static_cast<unsigned char>(b)));
    });
}

}  // namespace pomvella
