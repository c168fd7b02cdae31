#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace pomvella::win32 {

// UTF-8 words as the controls take them.
std::wstring Wide(std::string_view text);

// A control's text.
std::wstring TextOf(HWND control);

// The whole number a field holds, if its whole text is one.
std::optional<int> NumberIn(HWND field);

}  // namespace pomvella::win32
