/*
 * Converts between UTF-8 and UTF-16 in two passes each: a call without a buffer sizes the result,
 * and a second call fills exactly that many units.
 */
#include "app/win32/WideText.h"

#include <climits>

#include <windows.h>

namespace pomvella::win32 {

std::wstring WideFromUtf8(std::string_view text)
{
    // Empty or over-INT_MAX input, which the int-length API cannot take, gives an empty string.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), wide);
    return result;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
    return result;
}

}  // namespace pomvella::win32
