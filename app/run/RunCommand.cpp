/*
 * Carries one press of the run button from the two boxes' texts to the conversion and the message
 * boxes. RunBuildCommand checks the index, its data file and the host in that order, asks for
 * confirmation, makes the output folder, runs the request's converter and reports through
 * RunDialogs; each failed check shows its message and stops. RunState is written as the run goes,
 * so it keeps whatever the last press reached. RunBuildCommandFromButton wraps the run so that no
 * exception reaches the window.
 */
#include "app/run/RunCommand.h"

#include <new>
#include <system_error>

#include "app/run/PathRules.h"
#include "archive/DataPath.h"
#include "base/Error.h"
#include "character/BuildCharacterFiles.h"

namespace pomvella {

RunMessageText MessageTextOf(RunMessage message)
{
    // Every text ends in two ideographic spaces (U+3000).
    switch (message) {
    case RunMessage::IndexMissing:
        return {"指定されたToHeart2インデクスが見つかりません　　", RunButtons::Ok, RunIcon::Warning};
    case RunMessage::DataMissing:
        return {"関連するToHeart2データが見つかりません　　", RunButtons::Ok, RunIcon::Warning};
    case RunMessage::HostMissing:
        return {"Ruvelle実行ファイルが見つかりません　　", RunButtons::Ok, RunIcon::Warning};
    case RunMessage::Confirm:
        return {"実行しますか？\r\n\r\n（実行前にRuvelleが実行中なら終了してください）　　", RunButtons::OkCancel,
                RunIcon::Warning};
    case RunMessage::NotPackArchive:
        return {"ToHeart2ファイルではありませんでした　　", RunButtons::Ok, RunIcon::Warning};
    case RunMessage::Success:
        return {"成功した模様です。Ruvelleを起動します　　", RunButtons::OkCancel, RunIcon::Information};
    case RunMessage::NoEntry:
        return {"キャラクタ表の画像は一つも作成できませんでした　　", RunButtons::Ok, RunIcon::Warning};
    }
    // Reached only for a value outside the enumeration: an empty text with an OK button.
    return {"", RunButtons::Ok, RunIcon::Warning};
}

std::string RowWithoutEntryText(const TableRow& row)
{
    return "ToHeart2ファイルに " + row.entry + " がないため " + row.output + " は作成していません";
}

std::string MessageBoxText(RunMessage message, const std::vector<std::string>& notes)
{
    // Example: notes {"a", "b"} give "a\r\nb\r\n\r\n" followed by the message's text; no notes
    // give the text alone.
    std::string text;
    for (const std::string& note : notes)
        text += note + "\r\n";
    if (!notes.empty())
        text += "\r\n";
    return text + std::string(MessageTextOf(message).text);
}

std::string SuccessWithoutStartText(const std::filesystem::path& outputDir)
{
    return "成功した模様です。キャラクタセットを " + PathText(outputDir) + " に書き込みました　　";
}

RunOutcome RunBuildCommand(const RunRequest& request, RunState& state, RunDialogs& dialogs)
{
    // Kept before any check, so the box's text survives a press that stops.
    state.IndexPath = request.indexText;
    std::filesystem::path indexPath;
    if (request.needsArchive) {
        indexPath = RunPathFromText(state.IndexPath);
        if (!FileExists(indexPath)) {
            dialogs.ShowMessage(RunMessage::IndexMissing, {});
            return RunOutcome::Stopped;
        }
        state.DataPath = DataPathForIndex(indexPath);
        if (!FileExists(state.DataPath)) {
            dialogs.ShowMessage(RunMessage::DataMissing, {});
            return RunOutcome::Stopped;
        }
    } else {
        // Cleared so that a run without an archive does not carry the last press's data path into
        // the job.
        state.DataPath.clear();
    }
    const std::filesystem::path hostPath = RunPathFromText(request.hostText);
    if (!FileExists(hostPath)) {
        dialogs.ShowMessage(RunMessage::HostMissing, {});
        return RunOutcome::Stopped;
    }
    // Set before the confirmation, so it holds even when the user cancels.
    state.OutputDir = FolderOf(hostPath) / "B";
    if (!dialogs.ShowMessage(RunMessage::Confirm, {}))
        return RunOutcome::Stopped;

    // A folder that cannot be made is not reported here: the conversion's
    // first write into it fails with the file's own error.
    std::error_code ignored;
    std::filesystem::create_directories(state.OutputDir, ignored);

    CharacterJob job;
    // Empty when no archive is needed, since indexPath is only filled in that branch.
    job.indexPath = indexPath;
    job.dataPath = state.DataPath;
    job.outputDir = state.OutputDir;
    job.textureFolder = request.textureFolder();
    const Conversion conversion = request.convert(job);
    if (conversion.result != kBuildDone) {
        dialogs.ShowMessage(RunMessage::NotPackArchive, {});
        return RunOutcome::Stopped;
    }
    // A table file's rows that the archive lacks are named; when none could be
    // made, the run did nothing and says so instead of reporting success.
    std::vector<std::string> notes;
    // The notes are built before the NoEntry check so that box lists them too.
    for (const TableRow& row : conversion.rowsWithoutEntry)
        notes.push_back(RowWithoutEntryText(row));
    if (conversion.noRowMade) {
        dialogs.ShowMessage(RunMessage::NoEntry, notes);
        return RunOutcome::Stopped;
    }
    // Closed whatever the answer: a cancel only skips starting the host.
    if (dialogs.ShowMessage(RunMessage::Success, notes))
        dialogs.LaunchHost(hostPath);
    return RunOutcome::Closed;
}

ButtonRun RunBuildCommandFromButton(const RunRequest& request, RunState& state, RunDialogs& dialogs)
{
    ButtonRun run;
    try {
        run.outcome = RunBuildCommand(request, state, dialogs);
    } catch (const Error& error) {
        run.failure = error.what();
    } catch (const std::bad_alloc&) {
        run.failure = OutOfMemoryError().what();
    } catch (const std::exception& error) {
        // Not one of the tool's own errors: still shown, never the end of the program.
        run.failure = error.what();
    }
    return run;
}

}  // namespace pomvella
