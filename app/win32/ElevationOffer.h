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

// After a run ended with an error: when this process is not elevated already
// and characterFolder cannot be created or written for lack of rights (the
// decision of app/run/Elevation.h), asks whether to run again as
// administrator and, on OK, starts this program again with "runas", handing
// it indexText, hostText and the table file (when there is one). Any other
// failure makes no offer.
void OfferElevatedRun(HWND owner, const std::filesystem::path& characterFolder, const std::string& indexText,
                      const std::string& hostText, const std::filesystem::path& tableFile);

// The two texts that an elevated restart was given on its command line.
struct ElevatedRun {
    std::wstring indexText;
    std::wstring hostText;
};

// What the command line asks for: "pomvella.exe [TABLE]" (a file dropped on
// the program in Explorer), or "pomvella.exe --elevated-run INDEX HOST
// [TABLE]" from OfferElevatedRun.
struct ProgramArguments {
    std::optional<std::filesystem::path> tableFile;
    std::optional<ElevatedRun> run;
};
ProgramArguments ProgramArgumentsFromCommandLine();

}  // namespace pomvella::win32
