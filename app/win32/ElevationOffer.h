#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <windows.h>

// A standard user cannot write under "C:\Program Files\", and a 64-bit program
// is never redirected to the per-user VirtualStore. When a run fails because
// the character folder cannot be created or written for lack of rights, the
// window offers to run the conversion again elevated.
namespace pomvella::win32 {

// Asked after the error box, with OK and Cancel.
inline constexpr char kElevationOfferText[] =
    "Ruvelleのフォルダに書き込む権限がありません。管理者として実行し直しますか？　　";

// True when this process is not elevated and outputDir cannot be created or
// written because access is denied. Any other failure (a full disk, a bad
// archive) is not helped by elevation.
bool ElevationWouldHelp(const std::filesystem::path& outputDir);

// Starts this program again with "runas", asking it to fill its two boxes with
// indexText and hostText and to press the run button. False when the user
// declined or the start failed.
bool RestartElevated(HWND owner, const std::string& indexText, const std::string& hostText);

// The two texts that an elevated restart was given on its command line.
struct ElevatedRun {
    std::wstring indexText;
    std::wstring hostText;
};
std::optional<ElevatedRun> ElevatedRunFromCommandLine();

}  // namespace pomvella::win32
