/*
 * Converts between the program's UTF-8 strings and the UTF-16 text of Win32 controls, and reads a
 * control's text as a whole int.
 */
#include "app/editor-win32/ControlText.h"

#include <charconv>

#include "base/Platform.h"

namespace pomvella::win32 {

std::wstring Wide(std::string_view text) { return platform::WideFromUtf8(text); }

std::wstring TextOf(HWND control)
{
    // The buffer gets one extra place for the terminator GetWindowTextW writes, then is cut back
    // to the count it returns.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::optional<int> NumberIn(HWND field)
{
    const std::string shown = platform::Utf8FromWide(TextOf(field));
    int value = 0;
    const char* end = shown.data() + shown.size();
    const auto [at, error] = std::from_chars(shown.data(), end, value);
    // Empty text, overflow or trailing characters give nothing. "12" gives 12, while "12a", "" and
    // " 12" give nullopt.
    if (shown.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

}  // namespace pomvella::win32
