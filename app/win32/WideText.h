#pragma once

#include <string>
#include <string_view>

// UTF-8 text (what the run command and the core take) to and from the UTF-16
// text of the wide Win32 functions.
namespace pomvella::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace pomvella::win32
