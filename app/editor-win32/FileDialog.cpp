/*
 * Builds the filter strings the common file dialogs take, and runs the open or save dialog over a
 * fixed buffer seeded with a starting file name, giving the chosen path or nothing when the dialog
 * returns false.
 */
#include "app/editor-win32/FileDialog.h"

#include <algorithm>
#include <vector>

#include <commdlg.h>

#include "app/editor-win32/ControlText.h"

namespace pomvella::win32 {
namespace {

// Room for the longest path the system takes.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::wstring Filter(std::string_view description, const wchar_t* patterns)
{
    // The dialog reads pairs of null-ended strings and stops at an empty one; the two nulls added
    // here end the description and the patterns, and the string's own terminator then closes the
    // list.
    std::wstring filter = Wide(description);
    filter += L'\0';
    filter += patterns;
    filter += L'\0';
    return filter;
}

std::optional<std::filesystem::path> AskFile(HWND owner, bool save, const std::wstring& filter,
                                             const wchar_t* extension, const std::wstring& title,
                                             const std::filesystem::path& start)
{
    std::vector<wchar_t> chosen(kLongestPath, L'\0');
    const std::wstring startName = start.filename().wstring();
    // The copy stops one short of the buffer, so at least one null follows even a name too long to
    // fit.
    std::copy_n(startName.c_str(), std::min(startName.size(), chosen.size() - 1), chosen.begin());
    const std::wstring folder = start.parent_path().wstring();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension;
    dialog.Flags =
        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL done = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!done)
        return std::nullopt;
    return std::filesystem::path(chosen.data());
}

}  // namespace pomvella::win32
