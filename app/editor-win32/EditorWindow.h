#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "app/editor-win32/BackgroundWork.h"
#include "app/editor-win32/OutputView.h"
#include "app/editor-win32/PictureBitmap.h"
#include "app/editor-win32/SourceView.h"
#include "app/run/RunCommand.h"
#include "app/win32-common/GothicFont.h"
#include "app/win32-common/MessageBoxDialogs.h"
#include "app/win32-common/TopWindow.h"
#include "base/InputFile.h"
#include "editor/ArchiveCatalog.h"
#include "editor/ArchiveEntryDecoder.h"
#include "editor/EditorDocument.h"

namespace pomvella::win32 {

// What reads one archive's data file: touched only on the work's thread,
// which keeps its handles open from one job to the next.
struct ArchiveReader {
    explicit ArchiveReader(std::shared_ptr<const ArchiveCatalog> opened) : catalog(std::move(opened)), decoder(*catalog)
    {
    }
    std::shared_ptr<const ArchiveCatalog> catalog;
    ArchiveEntryDecoder decoder;    // the rows' pictures
    std::optional<InputFile> data;  // the thumbnails
};

// The character editor's window: menus, the sources (the archive's records
// with thumbnails, filtered by name), the table's rows, the source view with
// the crop, the output view with the seeds and the numeric fields. A thin
// view: every change goes through the document, and the window redraws when
// it hears of one. Its functions are in EditorWindow.cpp (the window, menus
// and messages), EditorRows.cpp, EditorSources.cpp and EditorFiles.cpp.
class EditorWindow {
public:
    explicit EditorWindow(HINSTANCE instance);
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    HWND Handle() const { return window_; }
    void Show(int showCommand);
    // Accelerators and keyboard navigation; true when the message was used up.
    bool PreTranslate(MSG& message);
    // The sources' filter box, and whether thumbnails asked for by the list
    // are still being made (the list's benchmark waits on both).
    HWND FilterBox() const { return filter_; }
    bool ThumbnailsPending() const;

    // Opens a table file or an archive's index, told apart by what the file is.
    void OpenPath(const std::filesystem::path& path);
    void OpenTable(const std::filesystem::path& file);
    void OpenArchive(const std::filesystem::path& index);
    // Lists a picture file among the sources and makes it the selected
    // row's source.
    void AddPicture(const std::filesystem::path& file);

private:
    friend LRESULT CALLBACK OwnerProcedure<EditorWindow>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // An error that reached the window's procedure, in the default error box.
    void ShowFailure(const std::string& text);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code, HWND control);
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(WPARAM wParam);
    void OnActivate(WPARAM wParam);
    LRESULT OnNotify(const NMHDR& header);
    LRESULT DrawSourceItem(NMLVCUSTOMDRAW& draw);
    LRESULT DrawRowItem(NMLVCUSTOMDRAW& draw);
    void SourceItemText(NMLVDISPINFOW& info);

    void CreateMenus();
    void CreateControls();
    void ApplyDpi();
    void Layout();

    // The document changed (an edit, undo, redo, a new document).
    void DocumentChanged();
    void ResetDocument(EditorDocument document);
    void SelectRow(std::optional<std::size_t> row);
    void FillRows();
    void FillFields();
    void UpdateTitle();
    void UpdateMenus();
    void ShowSourcePicture();
    void ShowPreview();
    void RequestPicture();
    void ApplyFilter();
    void RequestThumbnail(std::size_t record);
    void PickSource();
    void FieldsEdited(int id);
    void FillToggled();
    void PickBackground();
    // The table's picture files joined to those listed; the list's length
    // follows.
    void ListPictureFiles();
    // The picture file at a place of the sources' list, if it shows one.
    const std::string* PictureFileAt(std::size_t item) const;
    std::filesystem::path TableFolder() const;

    void NewTable();
    void OpenTableByDialog();
    void OpenArchiveByDialog();
    void AddPictureByDialog();
    bool Save();
    bool SaveAs();
    // Says once, before the first save of a table opened from a file, that
    // its comments may be lost.
    void NoteComments();
    // True when the changes are saved, or may be lost.
    bool AskToKeepChanges();
    void Undo();
    void Redo();
    void AddRow();
    void DuplicateRow();
    void RemoveRow();
    void MoveRow(bool up);
    void Build();
    void ShowError(const std::string& text);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND focus_ = nullptr;  // restored when the window is activated again
    HACCEL accelerators_ = nullptr;
    std::unique_ptr<MessageBoxDialogs> dialogs_;
    std::unique_ptr<BackgroundWork> work_;
    EditorDocument document_;
    std::optional<std::size_t> row_;
    UINT dpi_ = 96;
    std::wstring face_;
    FontHandle font_;
    FontHandle boldFont_;

    HWND filterLabel_ = nullptr;
    HWND filter_ = nullptr;
    HWND sources_ = nullptr;
    HWND rows_ = nullptr;
    std::unique_ptr<SourceView> sourceView_;
    std::unique_ptr<OutputView> outputView_;
    HWND cropLabel_ = nullptr;
    HWND cropFields_[4] = {};
    HWND sizeLabel_ = nullptr;
    HWND sizeFields_[2] = {};
    HWND seeds_ = nullptr;
    HWND fillBox_ = nullptr;
    HWND fillFields_[4] = {};
    HWND backgroundLabel_ = nullptr;
    HWND backgroundFields_[3] = {};
    HWND pickBackground_ = nullptr;
    HWND rule_ = nullptr;
    bool fillingFields_ = false;
    bool fillingRows_ = false;
    DragId fieldEdit_ = kNoDrag;  // the typing in one field is one undo step

    // The archive open (shared with the jobs that decode from it), the
    // records the filter keeps, which the table uses, and the thumbnails.
    std::shared_ptr<const ArchiveCatalog> catalog_;
    std::shared_ptr<ArchiveReader> reader_;
    std::vector<std::size_t> shown_;
    std::vector<bool> used_;
    enum class Thumb : unsigned char { Unknown, Asked, None, Ready };
    std::vector<Thumb> thumbState_;
    std::vector<int> thumbImage_;
    HIMAGELIST thumbnails_ = nullptr;
    int thumbSide_ = 32;
    unsigned generation_ = 0;  // counts archives opened: stale results are dropped
    // The picture files listed after the records, as the table names them.
    std::vector<std::string> pictureFiles_;

    // The decoded picture of the shown row's source; a picture file's
    // relative name starts from the table's folder then.
    std::optional<RowSource> pictureSource_;
    std::filesystem::path pictureFolder_;
    std::shared_ptr<const Picture> picture_;
    std::string pictureError_;
    bool pictureAsked_ = false;

    bool commentsNoted_ = true;
    std::filesystem::path hostPath_;
    RunState runState_;
};

}  // namespace pomvella::win32
