/*
 * Creates and runs the editor's main window: the constructor makes the top window, message boxes,
 * background work, menus with their keys and all child controls, then starts from an empty
 * document. OnMessage routes commands to OnCommand, list notifications to OnNotify (split between
 * the sources list and the rows list), finished background jobs to their finishers, and scale
 * changes to ApplyDpi, which remakes fonts, column widths and the thumbnail list before laying out
 * again. The message loop is expected to pass each message through PreTranslate before dispatching
 * it, which is what makes the keys, F2 renaming and Tab movement between controls work. The
 * thumbnail state, fonts and lists made here are also used by the sources code.
 */
#include "app/editor-win32/EditorWindow.h"

#include <array>
#include <exception>
#include <new>
#include <utility>

#include <commctrl.h>
#include <shellapi.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/ControlText.h"
#include "app/editor-win32/EditorIds.h"
#include "app/editor-win32/EditorLayout.h"
#include "app/win32-common/DpiScale.h"
#include "app/win32-common/TopWindow.h"
#include "base/Error.h"
#include "base/Platform.h"

// The window itself: its parts, menus and keys, layout at each scale, and
// the messages, each handed to the part of the editor it concerns (the
// rows in EditorRows.cpp, the sources in EditorSources.cpp, the files in
// EditorFiles.cpp).
namespace pomvella::win32 {
namespace {

namespace text = editor_text;

constexpr wchar_t kWindowClass[] = L"PomvellaEditor";
// Sent to the window by BackgroundWork when a job is done; OnMessage then runs the finished jobs.
constexpr UINT kWorkDone = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets Tab move into the child controls, and WS_EX_ACCEPTFILES brings
// WM_DROPFILES for dropped files.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

// A menu item's text with its shortcut shown after a tab.
std::wstring Item(std::string_view words, const wchar_t* keys = nullptr)
{
    // For example ("Save", L"Ctrl+S") gives "Save\tCtrl+S"; the tab makes the menu show the keys
    // aligned to the right.
    std::wstring shown = Wide(words);
    if (keys != nullptr)
        shown += std::wstring(L"\t") + keys;
    return shown;
}

}  // namespace

EditorWindow::EditorWindow(HINSTANCE instance) : instance_(instance)
{
    // The steps after this hand window_ on to other parts, so the top window is made first.
    CreateTopWindow(instance,
                    TopWindowKind{kWindowClass, &OwnerProcedure<EditorWindow>, kStyle, kExStyle,
                                  editor_layout::kClientWidth, editor_layout::kClientHeight, true},
                    Wide(text::kEditorName), this, dpi_);
    // Made before anything else can fail in a way ShowFailure reports, since ShowFailure shows
    // nothing while dialogs_ is empty.
    dialogs_ = std::make_unique<MessageBoxDialogs>(window_, std::string(text::kEditorName));
    work_ = std::make_unique<BackgroundWork>(window_, kWorkDone);
    CreateMenus();
    CreateControls();
    // The window starts with a new, empty document.
    ResetDocument(EditorDocument());
}

EditorWindow::~EditorWindow()
{
    work_.reset();  // no job runs once the window's parts go
    if (thumbnails_ != nullptr)
        ImageList_Destroy(thumbnails_);
    if (accelerators_ != nullptr)
        DestroyAcceleratorTable(accelerators_);
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void EditorWindow::CreateMenus()
{
    HMENU bar = CreateMenu();
    // An id of 0 stands for a separator line; every other entry becomes a string item sending that
    // id.
    const auto menu = [&](std::string_view title, std::initializer_list<std::pair<int, std::wstring>> items) {
        HMENU popup = CreatePopupMenu();
        for (const auto& [id, shown] : items) {
            if (id == 0)
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(id), shown.c_str());
        }
        // For MF_POPUP the submenu handle is passed in place of an item id.
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
    };
    menu(text::kMenuFile, {{kNew, Item(text::kFileNew, L"Ctrl+N")},
                           {kOpen, Item(text::kFileOpen, L"Ctrl+O")},
                           {kSave, Item(text::kFileSave, L"Ctrl+S")},
                           {kSaveAs, Item(text::kFileSaveAs, L"Ctrl+Shift+S")},
                           {0, L""},
                           {kOpenArchive, Item(text::kFileOpenArchive, L"Ctrl+R")},
                           {kAddPicture, Item(text::kFileAddPicture)},
                           {0, L""},
                           {kQuit, Item(text::kFileQuit)}});
    menu(text::kMenuEdit, {{kUndo, Item(text::kEditUndo, L"Ctrl+Z")},
                           {kRedo, Item(text::kEditRedo, L"Ctrl+Y")},
                           {0, L""},
                           {kAddRow, Item(text::kEditAddRow, L"Ctrl+Ins")},
                           {kDuplicateRow, Item(text::kEditDuplicateRow, L"Ctrl+D")},
                           {kRemoveRow, Item(text::kEditRemoveRow, L"Ctrl+Del")},
                           {kMoveRowUp, Item(text::kEditMoveRowUp, L"Alt+Up")},
                           {kMoveRowDown, Item(text::kEditMoveRowDown, L"Alt+Down")},
                           {0, L""},
                           {kPickBackground, Item(text::kEditPickBackground, L"Ctrl+G")}});
    menu(text::kMenuView, {{kViewFit, Item(text::kViewFit, L"Ctrl+0")},
                           {kViewZoom1, Item(text::kViewZoom1, L"Ctrl+1")},
                           {kViewZoom2, Item(text::kViewZoom2, L"Ctrl+2")},
                           {kViewZoom4, Item(text::kViewZoom4, L"Ctrl+3")},
                           {kViewZoom8, Item(text::kViewZoom8, L"Ctrl+4")}});
    menu(text::kMenuBuild, {{kBuild, Item(text::kBuildIntoHost, L"F5")}});
    SetMenu(window_, bar);

    // The menu text only shows the keys; the keys themselves come from this table, so both must
    // change together.
    constexpr BYTE ctrl = FVIRTKEY | FCONTROL;
    // The array size must match the entries: a larger size leaves empty entries, and Ctrl+Shift+Z
    // is a second key for Redo with no menu text of its own.
    std::array<ACCEL, 20> keys{{
        {ctrl, 'N', kNew},
        {ctrl, 'O', kOpen},
        {ctrl, 'S', kSave},
        {ctrl | FSHIFT, 'S', kSaveAs},
        {ctrl, 'R', kOpenArchive},
        {ctrl, 'Z', kUndo},
        {ctrl, 'Y', kRedo},
        {ctrl | FSHIFT, 'Z', kRedo},
        {ctrl, VK_INSERT, kAddRow},
        {ctrl, 'D', kDuplicateRow},
        {ctrl, VK_DELETE, kRemoveRow},
        {FVIRTKEY | FALT, VK_UP, kMoveRowUp},
        {FVIRTKEY | FALT, VK_DOWN, kMoveRowDown},
        {ctrl, 'G', kPickBackground},
        {ctrl, '0', kViewFit},
        {ctrl, '1', kViewZoom1},
        {ctrl, '2', kViewZoom2},
        {ctrl, '3', kViewZoom4},
        {ctrl, '4', kViewZoom8},
        {FVIRTKEY, VK_F5, kBuild},
    }};
    // The table is used by PreTranslate and destroyed in the destructor.
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void EditorWindow::UpdateMenus()
{
    HMENU bar = GetMenu(window_);
    const auto enable = [&](int id, bool on) {
        EnableMenuItem(bar, static_cast<UINT>(id), on ? MF_ENABLED : MF_GRAYED);
    };
    // Called so the menu matches the document and the selected row, greying what cannot run.
    enable(kUndo, document_.CanUndo());
    enable(kRedo, document_.CanRedo());
    enable(kDuplicateRow, row_.has_value());
    enable(kRemoveRow, row_.has_value());
    enable(kMoveRowUp, row_ && *row_ > 0);
    // Example: with 3 rows, row 2 is the last, and 3 < 3 fails, so moving down is greyed.
    enable(kMoveRowDown, row_ && *row_ + 1 < document_.Table().rows.size());
    enable(kPickBackground, row_.has_value());
}

void EditorWindow::CreateControls()
{
    face_ = GothicFace();
    // Controls are made at zero size; Layout gives them their places. The id goes in the menu
    // argument, as child windows take it, and comes back in WM_COMMAND and WM_NOTIFY.
    const auto make = [&](const wchar_t* kind, DWORD style, DWORD exStyle, std::string_view shown, int id) {
        return CreateWindowExW(exStyle, kind, Wide(shown).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    };
    const DWORD labelStyle = SS_LEFT | SS_NOPREFIX;
    const DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    // Created in tab order.
    filterLabel_ = make(L"STATIC", labelStyle, 0, text::kLabelFilter, kFilterLabel);
    filter_ = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kFilter);
    // An owner-data list keeps no items itself; every name, size and thumbnail is asked for
    // through LVN_GETDISPINFO.
    sources_ = make(WC_LISTVIEWW,
                    WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                    WS_EX_CLIENTEDGE, "", kSources);
    // F2 or a slow second click on a row edits its output's name.
    rows_ = make(WC_LISTVIEWW,
                 WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_EDITLABELS,
                 WS_EX_CLIENTEDGE, "", kRows);
    sourceView_ = std::make_unique<SourceView>(instance_, window_, kSourceView, document_);
    outputView_ = std::make_unique<OutputView>(instance_, window_, kOutputView, document_);
    cropLabel_ = make(L"STATIC", labelStyle, 0, text::kLabelCrop, kCropLabel);
    // The field ids are taken as kCropLeft + i, so each group's ids must stay consecutive; the
    // same holds for the size, fill and background fields.
    for (int i = 0; i < 4; ++i)
        cropFields_[i] = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kCropLeft + i);
    sizeLabel_ = make(L"STATIC", labelStyle, 0, text::kLabelSize, kSizeLabel);
    for (int i = 0; i < 2; ++i)
        sizeFields_[i] = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kSizeWidth + i);
    seeds_ = make(L"STATIC", labelStyle | SS_ENDELLIPSIS, 0, "", kSeeds);
    fillBox_ = make(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, text::kLabelFill, kFillBox);
    for (int i = 0; i < 4; ++i)
        fillFields_[i] = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kFillLeft + i);
    backgroundLabel_ = make(L"STATIC", labelStyle, 0, text::kLabelBackground, kBackgroundLabel);
    for (int i = 0; i < 3; ++i)
        backgroundFields_[i] = make(L"EDIT", editStyle | ES_NUMBER, WS_EX_CLIENTEDGE, "", kBackgroundRed + i);
    pickBackground_ = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, text::kEditPickBackground, kPickBackgroundButton);
    rule_ = make(L"STATIC", labelStyle | SS_ENDELLIPSIS, 0, "", kRule);

    for (HWND list : {sources_, rows_})
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const auto column = [](HWND list, int at, std::string_view head, int width) {
        const std::wstring shown = Wide(head);
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        info.pszText = const_cast<wchar_t*>(shown.c_str());
        info.cx = width;
        info.iSubItem = at;
        ListView_InsertColumn(list, at, &info);
    };
    // Starting widths only; ApplyDpi sets scaled widths straight after.
    column(sources_, 0, text::kColumnRecordName, 150);
    column(sources_, 1, text::kColumnRecordBytes, 60);
    const std::array<std::string_view, 7> heads{text::kColumnOutput,    text::kColumnSource, text::kColumnCrop,
                                                text::kColumnSize,      text::kColumnSeeds,  text::kColumnFill,
                                                text::kColumnBackground};
    for (std::size_t i = 0; i < heads.size(); ++i)
        column(rows_, static_cast<int>(i), heads[i], 90);
    // Makes the fonts and thumbnail list and places the controls for the first time.
    ApplyDpi();
}

void EditorWindow::ApplyDpi()
{
    // Both fonts are made before any is applied, and the old ones are freed only when font_ and
    // boldFont_ are replaced below, after every child has been given the new font.
    FontHandle font = MakeFont(face_, ScaleForDpi(editor_layout::kTextPixels, dpi_), false);
    FontHandle bold = MakeFont(face_, ScaleForDpi(editor_layout::kTextPixels, dpi_), true);
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    boldFont_ = std::move(bold);
    // The widths are given at the base scale and scaled for the current dpi, in column order.
    const auto widths = [&](HWND list, std::initializer_list<int> pixels) {
        int at = 0;
        for (const int width : pixels)
            ListView_SetColumnWidth(list, at++, ScaleForDpi(width, dpi_));
    };
    widths(sources_, {150, 60});
    widths(rows_, {80, 130, 120, 80, 150, 100, 60});
    // The thumbnails are made again at the new size.
    thumbSide_ = ScaleForDpi(32, dpi_);
    if (thumbnails_ != nullptr)
        ImageList_Destroy(thumbnails_);
    // Starts with room for 64 images and grows by 64 at a time.
    thumbnails_ = ImageList_Create(thumbSide_, thumbSide_, ILC_COLOR32, 64, 64);
    ListView_SetImageList(sources_, thumbnails_, LVSIL_SMALL);
    // Thumbnails still being made at the old size are dropped when they arrive.
    for (std::size_t i = 0; i < thumbState_.size(); ++i) {
        // Ready images lived in the list just destroyed, so their indices are of no use and they
        // are asked for again; None stays as it is.
        if (thumbState_[i] == Thumb::Ready)
            thumbState_[i] = Thumb::Unknown;
    }
    // Both views get the new scale before Layout places them.
    sourceView_->SetDpi(dpi_);
    outputView_->SetDpi(dpi_);
    Layout();
    InvalidateRect(sources_, nullptr, TRUE);
}

void EditorWindow::Layout()
{
    RECT client{};
    GetClientRect(window_, &client);
    // Each control's rectangle comes from the client size and the current dpi; changing the layout
    // means changing PlacesFor.
    const editor_layout::Places places = editor_layout::PlacesFor(client.right, client.bottom, dpi_);
    const auto put = [](HWND control, const RECT& place) {
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    put(filterLabel_, places.filterLabel);
    put(filter_, places.filter);
    put(sources_, places.sources);
    put(rows_, places.rows);
    put(sourceView_->Handle(), places.sourceView);
    put(outputView_->Handle(), places.outputView);
    put(cropLabel_, places.cropLabel);
    for (int i = 0; i < 4; ++i)
        put(cropFields_[i], places.cropFields[i]);
    put(sizeLabel_, places.sizeLabel);
    for (int i = 0; i < 2; ++i)
        put(sizeFields_[i], places.sizeFields[i]);
    put(seeds_, places.seeds);
    put(fillBox_, places.fillBox);
    for (int i = 0; i < 4; ++i)
        put(fillFields_[i], places.fillFields[i]);
    put(backgroundLabel_, places.backgroundLabel);
    for (int i = 0; i < 3; ++i)
        put(backgroundFields_[i], places.backgroundFields[i]);
    put(pickBackground_, places.pickBackground);
    put(rule_, places.rule);
}

void EditorWindow::Show(int showCommand)
{
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(rows_);
    // focus_ is where OnActivate puts the focus back.
    focus_ = rows_;
}

bool EditorWindow::PreTranslate(MSG& message)
{
    // Only messages for this window or one of its children are handled here; the rest are left to
    // the loop.
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    // The keys are tried first, so the shortcuts work even when an edit field has the focus.
    if (TranslateAcceleratorW(window_, accelerators_, &message))
        return true;
    // F2 in the rows list starts editing the selected row's output name.
    if (message.message == WM_KEYDOWN && message.wParam == VK_F2 && message.hwnd == rows_ && row_) {
        ListView_EditLabel(rows_, static_cast<int>(*row_));
        return true;
    }
    // The box editing a row's name takes Enter and Esc itself.
    HWND nameEdit = ListView_GetEditControl(rows_);
    if (nameEdit != nullptr && message.hwnd == nameEdit)
        return false;
    // IsDialogMessageW handles Tab and the arrow keys between the controls, as in a dialog.
    return IsDialogMessageW(window_, &message) != FALSE;
}

void EditorWindow::ShowError(const std::string& text) { dialogs_->ShowErrorBox(text); }

void EditorWindow::ShowFailure(const std::string& text)
{
    // A failure while the window is being made has no box to show it in
    // yet: the program's start reports what the constructor raises.
    if (dialogs_)
        ShowError(text);
}

void EditorWindow::OnCommand(int id, int code, HWND control)
{
    // With a control the message is a control's notification; without one it comes from the menu
    // or a key.
    if (control != nullptr) {
        if (id == kFilter && code == EN_CHANGE)
            ApplyFilter();
        else if (IsNumberField(id) && code == EN_SETFOCUS)
            fieldEdit_ = document_.BeginDrag();
        else if (IsNumberField(id) && code == EN_CHANGE)
            FieldsEdited(id);
        else if (id == kFillBox && code == BN_CLICKED)
            FillToggled();
        else if (id == kPickBackgroundButton && code == BN_CLICKED)
            PickBackground();
        return;
    }
    // kViewZoom1 to kViewZoom8 are used as indices into kZoomSteps, so these ids must stay
    // consecutive and in the same order as the steps.
    if (id >= kViewZoom1 && id <= kViewZoom8) {
        sourceView_->ZoomTo(kZoomSteps[id - kViewZoom1]);
        return;
    }
    if (id == kMoveRowUp || id == kMoveRowDown) {
        MoveRow(id == kMoveRowUp);
        return;
    }
    // The menu's other commands, each one call.
    using Action = void (*)(EditorWindow&);
    // Lambdas with no captures turn into plain function pointers, so the table needs no
    // allocation.
    const std::pair<int, Action> actions[] = {
        {kNew, [](EditorWindow& w) { w.NewTable(); }},
        {kOpen, [](EditorWindow& w) { w.OpenTableByDialog(); }},
        {kSave, [](EditorWindow& w) { w.Save(); }},
        {kSaveAs, [](EditorWindow& w) { w.SaveAs(); }},
        {kOpenArchive, [](EditorWindow& w) { w.OpenArchiveByDialog(); }},
        {kAddPicture, [](EditorWindow& w) { w.AddPictureByDialog(); }},
        {kPickBackground, [](EditorWindow& w) { w.PickBackground(); }},
        {kUndo, [](EditorWindow& w) { w.Undo(); }},
        {kRedo, [](EditorWindow& w) { w.Redo(); }},
        {kAddRow, [](EditorWindow& w) { w.AddRow(); }},
        {kDuplicateRow, [](EditorWindow& w) { w.DuplicateRow(); }},
        {kRemoveRow, [](EditorWindow& w) { w.RemoveRow(); }},
        {kBuild, [](EditorWindow& w) { w.Build(); }},
    };
    for (const auto& [command, action] : actions) {
        if (command == id) {
            action(*this);
            return;
        }
    }
    if (id == kViewFit)
        sourceView_->Fit();
    else if (id == kQuit)
        PostMessageW(window_, WM_CLOSE, 0, 0);
}

LRESULT EditorWindow::OnNotify(const NMHDR& header)
{
    if (header.hwndFrom == sources_) {
        switch (header.code) {
        case LVN_GETDISPINFOW:
            // The list expects the answer written into the structure it sent, hence const_cast.
            SourceItemText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case NM_CUSTOMDRAW:
            return DrawSourceItem(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        // Enter or a double click on a source sets it for the selected row.
        case LVN_ITEMACTIVATE:
            PickSource();
            return 0;
        default:
            return 0;
        }
    }
    if (header.hwndFrom == rows_) {
        switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            // Acts only when an item becomes newly selected, and not while fillingRows_ is set, so
            // filling the list does not select rows again.
            if (!fillingRows_ && (change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0 &&
                (change.uOldState & LVIS_SELECTED) == 0 && change.iItem >= 0)
                SelectRow(static_cast<std::size_t>(change.iItem));
            return 0;
        }
        case NM_CUSTOMDRAW:
            return DrawRowItem(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        case LVN_ENDLABELEDITW: {
            // The list shows the document's name again either way: FillRows.
            const auto& edited = reinterpret_cast<const NMLVDISPINFOW&>(header);
            const auto row = static_cast<std::size_t>(edited.item.iItem);
            // pszText is null when the edit was cancelled, and the document is then left alone.
            if (edited.item.pszText != nullptr && row < document_.Table().rows.size())
                document_.SetOutput(row, platform::Utf8FromWide(edited.item.pszText));
            return FALSE;
        }
        default:
            return 0;
        }
    }
    return 0;
}

// Moved to a monitor of another scale: take the system's rectangle and lay
// out again at the new scale.
void EditorWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    // The new dpi is in the high word; the window takes it as its one scale.
    dpi_ = HIWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    // The system's rectangle keeps the window at a matching size on the new monitor.
    SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi();
}

// Gives the focus back to the control that had it when the window comes back.
void EditorWindow::OnActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        // On losing activation the focused child is remembered, so it gets the focus back later.
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(window_, focused))
            focus_ = focused;
    } else if (focus_ != nullptr) {
        SetFocus(focus_);
    }
}

LRESULT EditorWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case kWorkDone:
        // work_ may be empty during construction or after the destructor has reset it, and the
        // message is then ignored.
        if (work_)
            work_->RunFinished();
        return 0;
    case WM_SIZE:
        // WM_SIZE can come while the top window is being made, before CreateControls has made the
        // controls, which Layout needs.
        if (sourceView_)
            Layout();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(wParam, lParam);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(wParam);
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_CLOSE:
        // The window closes only if AskToKeepChanges lets it.
        if (AskToKeepChanges())
            DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // Ends the message loop when the window goes.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
