#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterJob.h"

namespace pomvella {

// The run command's own messages, numbered as the user's manual numbers them.
enum class RunMessage {
    IndexMissing = 1,  // the index file does not exist
    DataMissing,       // its ".001" sibling does not exist
    HostMissing,       // the host executable does not exist
    Confirm,           // all checks passed: go ahead?
    NotPackArchive,    // the conversion found no "PACK" magic
    Success,           // the set was written: start the host?
    NoEntry,           // a table file's entries are all missing from the archive: nothing was made
};

enum class RunButtons { Ok, OkCancel };
enum class RunIcon { Warning, Information };

struct RunMessageText {
    std::string_view text;  // UTF-8
    RunButtons buttons;
    RunIcon icon;
};

// Caption of every message box of the run command.
inline constexpr std::string_view kRunCaption = "Pomvella";

RunMessageText MessageTextOf(RunMessage message);

// A note above a message: a row of a table file that the run made nothing for,
// because the archive carries no record of its entry.
std::string RowWithoutEntryText(const TableRow& row);

// A message box's text: the notes, a line each, then the message's text.
// Lines break with CR LF, as the texts themselves do.
std::string MessageBoxText(RunMessage message, const std::vector<std::string>& notes);

// What pomvella-cli build says instead of the success message when it starts
// nothing (no --launch): that the run succeeded and where the set went.
std::string SuccessWithoutStartText(const std::filesystem::path& outputDir);

// How the run command talks to the user and starts the host; the window shows
// modal message boxes, tests script the answers.
class RunDialogs {
public:
    virtual ~RunDialogs() = default;
    // True only when the box was closed with OK (Cancel, Esc and the close
    // box all count as no). notes come before the message's text; there are
    // none but for a table file whose entries the archive lacks.
    virtual bool ShowMessage(RunMessage message, const std::vector<std::string>& notes) = 0;
    // Starts the host program with no arguments; a failed start is not reported.
    virtual void LaunchHost(const std::filesystem::path& host) = 0;
};

// The window's fields that one run writes and keeps until the next press.
struct RunState {
    std::string IndexPath;            // the index box's text, untrimmed
    std::filesystem::path DataPath;   // IndexPath with the extension ".001"
    std::filesystem::path OutputDir;  // the host's folder / "B"
};

enum class RunOutcome {
    Stopped,  // a check failed, the user cancelled or the archive was wrong: the window stays
    Closed,   // the conversion succeeded: the window must close
};

// What the conversion gives back: kBuildDone or kBuildNotPackArchive, and the
// rows of a table file that it made nothing for because the archive lacks
// their entry. The built-in table names none, so a run without a table file
// behaves as the window always has.
struct Conversion {
    int result = 0;
    std::vector<TableRow> rowsWithoutEntry;
    bool noRowMade = false;  // every row of the table file is one of them
};

// The conversion: BuildCharacterFiles through BuiltInConverter or ConverterFor
// (app/run/TableConversion.h) in the tool; tests pass fakes.
using Converter = std::function<Conversion(const CharacterJob&)>;

// Chooses the folder for the temporary texture files (CropFileFolder); tests
// pass their own.
using TextureFolderChoice = std::function<std::filesystem::path()>;

// One press of the run button: the two edit boxes' texts (UTF-8), the
// conversion and the choice of the folder it writes the temporary texture
// files into. The choice tries a file in the program's folder, so it is made
// only once the run is confirmed: a press that ends in a message or a cancel
// writes nothing anywhere.
struct RunRequest {
    std::string indexText;
    std::string hostText;
    Converter convert;
    TextureFolderChoice textureFolder;
    // False for a table of picture files alone: the index box is not looked
    // at, and the archive's two files are not checked.
    bool needsArchive = true;
};

// The run button's work. The message boxes are modal, so hostText is still
// the box's text when the host is started. Errors raised by the conversion
// are not caught here: they end the run, leaving what was written.
RunOutcome RunBuildCommand(const RunRequest& request, RunState& state, RunDialogs& dialogs);

// What a window's run button gets back: the outcome, or the message of the
// error that ended the run, for the default error box.
struct ButtonRun {
    RunOutcome outcome = RunOutcome::Stopped;
    std::optional<std::string> failure;
};

// RunBuildCommand as a button handler runs it: no exception leaves it. Memory
// running out anywhere gives the tool's memory text.
ButtonRun RunBuildCommandFromButton(const RunRequest& request, RunState& state, RunDialogs& dialogs);

}  // namespace pomvella
