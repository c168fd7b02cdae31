// The editor window's files: tables opened, saved and built, and files
// dropped on the window.
#include <exception>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/ControlText.h"
#include "app/editor-win32/EditorWindow.h"
#include "app/editor-win32/FileDialog.h"
#include "app/run/TableConversion.h"
#include "base/CropFileFolder.h"
#include "base/Error.h"
#include "base/Utf8Path.h"
#include "editor/PictureFiles.h"

namespace pomvella::win32 {
namespace {

namespace text = editor_text;

}  // namespace

void EditorWindow::OpenPath(const std::filesystem::path& path)
{
    // The file is tried as an archive first, then judged by its name as a picture, and anything
    // else is read as a table. No unsaved-changes question is asked here.
    if (ArchiveCatalog::Open(path))
        OpenArchive(path);
    else if (IsPictureFileName(path))
        AddPicture(path);
    else
        OpenTable(path);
}

std::filesystem::path EditorWindow::TableFolder() const
{
    // An unsaved table has no folder. Otherwise this is the table's directory, which
    // RequestPicture uses to read picture files.
    return document_.File().empty() ? std::filesystem::path() : document_.File().parent_path();
}

// The document is replaced without asking about unsaved changes; the callers that need it ask
// first.
void EditorWindow::OpenTable(const std::filesystem::path& file) { ResetDocument(EditorDocument::Open(file)); }

bool EditorWindow::AskToKeepChanges()
{
    if (!document_.IsModified())
        return true;
    const int answer = MessageBoxW(window_, Wide(text::kAskSaveChanges).c_str(), Wide(text::kEditorName).c_str(),
                                   MB_YESNOCANCEL | MB_ICONWARNING);
    // Yes returns whatever the save returns, so a failed or cancelled save stops the caller. No
    // discards the changes. Cancel, or closing the box, returns false.
    if (answer == IDYES)
        return Save();
    return answer == IDNO;
}

void EditorWindow::NewTable()
{
    if (AskToKeepChanges())
        ResetDocument(EditorDocument());
}

void EditorWindow::OpenTableByDialog()
{
    if (!AskToKeepChanges())
        return;
    if (const auto file =
            AskFile(window_, false, Filter(text::kTableFilesFilter, L"*.toml"), L"toml", L"", document_.File()))
        OpenTable(*file);
}

bool EditorWindow::Save()
{
    // A table never saved has no file, so Save goes through the Save As dialog.
    if (document_.File().empty())
        return SaveAs();
    NoteComments();
    // A failed save shows the error, leaves the title as it is and returns false.
    try {
        document_.Save();
    } catch (const std::exception& error) {
        ShowError(ErrorBoxText(error.what()));
        return false;
    }
    UpdateTitle();
    return true;
}

void EditorWindow::NoteComments()
{
    // The notice is shown at most once per document. ResetDocument sets the flag up front for a
    // table that has no file.
    if (commentsNoted_)
        return;
    commentsNoted_ = true;
    MessageBoxW(window_, Wide(text::kCommentsMayBeLost).c_str(), Wide(text::kEditorName).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

bool EditorWindow::SaveAs()
{
    const auto file =
        AskFile(window_, true, Filter(text::kTableFilesFilter, L"*.toml"), L"toml", L"", document_.File());
    if (!file)
        return false;
    NoteComments();
    try {
        document_.SaveAs(*file);
    } catch (const std::exception& error) {
        ShowError(ErrorBoxText(error.what()));
        return false;
    }
    UpdateTitle();
    return true;
}

void EditorWindow::Build()
{
    // A table that breaks a rule is not built: the rule says why.
    if (const auto fault = document_.FirstFault()) {
        ShowError(ErrorBoxText(fault->text));
        return;
    }
    // The host executable chosen last time is offered again as the starting file.
    const auto host = AskFile(window_, false, Filter(text::kHostFilesFilter, L"*.exe"), nullptr,
                              Wide(text::kAskHostExecutable), hostPath_);
    if (!host)
        return;
    hostPath_ = *host;
    // With no archive open, the index path is passed as an empty string.
    const std::string indexText = catalog_ ? Utf8FromPath(catalog_->IndexPath()) : std::string();
    const ButtonRun run =
        RunBuildCommandFromButton(RunRequest{indexText, Utf8FromPath(hostPath_), ConverterFor(document_.Table()),
                                             &CropFileFolder, document_.Table().HasEntryRows()},
                                  runState_, *dialogs_);
    // The editor stays open after a run, whatever its outcome.
    if (run.failure)
        ShowError(ErrorBoxText(*run.failure));
}

// Dropped files: an archive index opens as the archive, pictures are added
// to the sources, any other file opens as a table.
void EditorWindow::OnDropFiles(WPARAM wParam)
{
    const auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::filesystem::path> dropped;
    // An index of 0xFFFFFFFF asks for the number of dropped files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Called without a buffer, this returns the length without the terminator. The buffer
        // therefore gets one more place, and the string is then cut back.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        dropped.emplace_back(path);
    }
    // The paths are copied out first, so the drop handle is released before any file is opened.
    DragFinish(drop);
    // Files are handled in drop order, so of several tables the last one stays open. Only a table
    // is preceded by the unsaved-changes question.
    for (const std::filesystem::path& file : dropped) {
        if (ArchiveCatalog::Open(file))
            OpenArchive(file);
        else if (IsPictureFileName(file))
            AddPicture(file);
        else if (AskToKeepChanges())
            OpenTable(file);
    }
}

}  // namespace pomvella::win32
