#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace pomvella::win32 {

// The common dialogs' filter: one entry of a description and its patterns
// ("*.png;*.jpg").
std::wstring Filter(std::string_view description, const wchar_t* patterns);

// The open or save dialog, starting in start's folder with its file name;
// nothing when cancelled. extension is added to a name typed without one.
std::optional<std::filesystem::path> AskFile(HWND owner, bool save, const std::wstring& filter,
                                             const wchar_t* extension, const std::wstring& title,
                                             const std::filesystem::path& start);

}  // namespace pomvella::win32
