#include "app/editor-win32/EditorWindow.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/EditorLayout.h"
#include "app/run/TableConversion.h"
#include "app/win32-common/DpiScale.h"
#include "app/win32-common/TopWindow.h"
#include "base/CropFileFolder.h"
#include "base/Error.h"
#include "base/Platform.h"
#include "base/Utf8Path.h"
#include "character/RowPicture.h"
#include "editor/ArchiveEntryDecoder.h"
#include "editor/PictureFileDecoder.h"
#include "editor/PictureFiles.h"
#include "editor/RowPreview.h"

namespace pomvella::win32 {
namespace {

namespace text = editor_text;
using platform::WideFromUtf8;

constexpr wchar_t kWindowClass[] = L"PomvellaEditor";
constexpr UINT kWorkDone = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
constexpr std::size_t kLongestPath = 32768;

// Control ids: clear of IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Esc.
enum ControlId : int {
    kFilterLabel = 201,
    kFilter,
    kSources,
    kRows,
    kSourceView,
    kOutputView,
    kCropLabel = 211,
    kCropLeft,
    kCropTop,
    kCropRight,
    kCropBottom,
    kSizeLabel,
    kSizeWidth,
    kSizeHeight,
    kSeeds,
    kRule,
    kFillBox = 231,
    kFillLeft,
    kFillTop,
    kFillRight,
    kFillBottom,
    kBackgroundLabel,
    kBackgroundRed,
    kBackgroundGreen,
    kBackgroundBlue,
    kPickBackgroundButton,
};

// The fields whose typing is one undo step each time one takes the focus.
bool IsNumberField(int id)
{
    return (id >= kCropLeft && id <= kCropBottom) || id == kSizeWidth || id == kSizeHeight ||
           (id >= kFillLeft && id <= kFillBottom) || (id >= kBackgroundRed && id <= kBackgroundBlue);
}

// The rows list's column that shows the background in its own colour.
constexpr int kBackgroundColumn = 6;

enum CommandId : int {
    kNew = 1001,
    kOpen,
    kSave,
    kSaveAs,
    kOpenArchive,
    kAddPicture,
    kQuit,
    kUndo,
    kRedo,
    kAddRow,
    kDuplicateRow,
    kRemoveRow,
    kMoveRowUp,
    kMoveRowDown,
    kPickBackground,
    kViewFit,
    kViewZoom1,
    kViewZoom2,
    kViewZoom4,
    kViewZoom8,
    kBuild,
};

std::wstring Wide(std::string_view text) { return WideFromUtf8(text); }

// A menu item's text with its shortcut shown after a tab.
std::wstring Item(std::string_view words, const wchar_t* keys = nullptr)
{
    std::wstring shown = Wide(words);
    if (keys != nullptr)
        shown += std::wstring(L"\t") + keys;
    return shown;
}

std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::optional<int> NumberIn(HWND field)
{
    const std::string shown = platform::Utf8FromWide(TextOf(field));
    int value = 0;
    const char* end = shown.data() + shown.size();
    const auto [at, error] = std::from_chars(shown.data(), end, value);
    if (shown.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::string RectText(const Rect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

std::string ColourText(Rgb colour)
{
    return std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " + std::to_string(colour.blue);
}

std::string SeedsText(const std::vector<Point>& seeds)
{
    std::string shown;
    for (const Point& seed : seeds) {
        if (!shown.empty())
            shown += " ";
        shown += '(';
        shown += std::to_string(seed.x);
        shown += ',';
        shown += std::to_string(seed.y);
        shown += ')';
    }
    return shown;
}

// The common dialogs' filter: one entry of a description and its patterns.
std::wstring Filter(std::string_view description, const wchar_t* patterns)
{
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

// The thumbnail as a bitmap of side x side, centred on the list's colour.
HBITMAP ThumbnailBitmap(const Picture& thumbnail, int side)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, side, side};
    FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
    const PictureBitmap shown(thumbnail);
    shown.Draw(memory, (side - shown.Width()) / 2, (side - shown.Height()) / 2, shown.Width(), shown.Height());
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

EditorWindow::EditorWindow(HINSTANCE instance) : instance_(instance)
{
    CreateTopWindow(instance,
                    TopWindowKind{kWindowClass, &EditorWindow::WindowProcedure, kStyle, kExStyle,
                                  editor_layout::kClientWidth, editor_layout::kClientHeight, true},
                    Wide(text::kEditorName), this, dpi_);
    dialogs_ = std::make_unique<MessageBoxDialogs>(window_, std::string(text::kEditorName));
    work_ = std::make_unique<BackgroundWork>(window_, kWorkDone);
    CreateMenus();
    CreateControls();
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
    const auto menu = [&](std::string_view title, std::initializer_list<std::pair<int, std::wstring>> items) {
        HMENU popup = CreatePopupMenu();
        for (const auto& [id, shown] : items) {
            if (id == 0)
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(id), shown.c_str());
        }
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

    constexpr BYTE ctrl = FVIRTKEY | FCONTROL;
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
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void EditorWindow::CreateControls()
{
    face_ = GothicFace();
    const auto make = [&](const wchar_t* kind, DWORD style, DWORD exStyle, std::string_view shown, int id) {
        return CreateWindowExW(exStyle, kind, Wide(shown).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    };
    const DWORD labelStyle = SS_LEFT | SS_NOPREFIX;
    const DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    // Created in tab order.
    filterLabel_ = make(L"STATIC", labelStyle, 0, text::kLabelFilter, kFilterLabel);
    filter_ = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kFilter);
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
    column(sources_, 0, text::kColumnRecordName, 150);
    column(sources_, 1, text::kColumnRecordBytes, 60);
    const std::array<std::string_view, 7> heads{text::kColumnOutput,    text::kColumnSource, text::kColumnCrop,
                                                text::kColumnSize,      text::kColumnSeeds,  text::kColumnFill,
                                                text::kColumnBackground};
    for (std::size_t i = 0; i < heads.size(); ++i)
        column(rows_, static_cast<int>(i), heads[i], 90);
    ApplyDpi();
}

void EditorWindow::ApplyDpi()
{
    FontHandle font = MakeFont(face_, ScaleForDpi(editor_layout::kTextPixels, dpi_), false);
    FontHandle bold = MakeFont(face_, ScaleForDpi(editor_layout::kTextPixels, dpi_), true);
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    boldFont_ = std::move(bold);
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
    thumbnails_ = ImageList_Create(thumbSide_, thumbSide_, ILC_COLOR32, 64, 64);
    ListView_SetImageList(sources_, thumbnails_, LVSIL_SMALL);
    // Thumbnails still being made at the old size are dropped when they arrive.
    for (std::size_t i = 0; i < thumbState_.size(); ++i) {
        if (thumbState_[i] == Thumb::Ready)
            thumbState_[i] = Thumb::Unknown;
    }
    sourceView_->SetDpi(dpi_);
    outputView_->SetDpi(dpi_);
    Layout();
    InvalidateRect(sources_, nullptr, TRUE);
}

void EditorWindow::Layout()
{
    RECT client{};
    GetClientRect(window_, &client);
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
    focus_ = rows_;
}

bool EditorWindow::PreTranslate(MSG& message)
{
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    if (TranslateAcceleratorW(window_, accelerators_, &message))
        return true;
    if (message.message == WM_KEYDOWN && message.wParam == VK_F2 && message.hwnd == rows_ && row_) {
        ListView_EditLabel(rows_, static_cast<int>(*row_));
        return true;
    }
    // The box editing a row's name takes Enter and Esc itself.
    HWND nameEdit = ListView_GetEditControl(rows_);
    if (nameEdit != nullptr && message.hwnd == nameEdit)
        return false;
    return IsDialogMessageW(window_, &message) != FALSE;
}

void EditorWindow::ResetDocument(EditorDocument document)
{
    // The listener stays with this window's document object.
    document_ = std::move(document);
    document_.Listen([this] { DocumentChanged(); });
    row_.reset();
    pictureFiles_ = PictureFilesOf(document_.Table());
    ApplyFilter();
    // Only a file opened from disk can hold comments that saving drops.
    commentsNoted_ = document_.File().empty();
    DocumentChanged();
    SelectRow(document_.Table().rows.empty() ? std::nullopt : std::optional<std::size_t>(0));
}

void EditorWindow::DocumentChanged()
{
    if (row_ && *row_ >= document_.Table().rows.size())
        row_ = document_.Table().rows.empty() ? std::nullopt
                                              : std::optional<std::size_t>(document_.Table().rows.size() - 1);
    if (catalog_)
        used_ = catalog_->UsedBy(document_.Table());
    ListPictureFiles();
    InvalidateRect(sources_, nullptr, FALSE);
    FillRows();
    FillFields();
    UpdateTitle();
    UpdateMenus();
    RequestPicture();
    sourceView_->Refresh();
    ShowPreview();
}

void EditorWindow::SelectRow(std::optional<std::size_t> row)
{
    row_ = row;
    fillingRows_ = true;
    const int count = ListView_GetItemCount(rows_);
    for (int i = 0; i < count; ++i) {
        const bool selected = row && static_cast<std::size_t>(i) == *row;
        ListView_SetItemState(rows_, i, selected ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (row)
        ListView_EnsureVisible(rows_, static_cast<int>(*row), FALSE);
    fillingRows_ = false;
    FillFields();
    UpdateMenus();
    RequestPicture();
    ShowSourcePicture();
    ShowPreview();
}

void EditorWindow::FillRows()
{
    fillingRows_ = true;
    const auto& rows = document_.Table().rows;
    while (ListView_GetItemCount(rows_) > static_cast<int>(rows.size()))
        ListView_DeleteItem(rows_, ListView_GetItemCount(rows_) - 1);
    while (ListView_GetItemCount(rows_) < static_cast<int>(rows.size())) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = ListView_GetItemCount(rows_);
        item.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertItem(rows_, &item);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        const std::array<std::string, 7> cells{row.output,
                                               SourceOf(row).name,
                                               row.wholePicture ? std::string(text::kWholePicture) : RectText(row.crop),
                                               std::to_string(row.width) + "x" + std::to_string(row.height),
                                               SeedsText(row.seeds),
                                               row.fill ? RectText(*row.fill) : std::string(),
                                               ColourText(row.background)};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::wstring shown = Wide(cells[c]);
            ListView_SetItemText(rows_, static_cast<int>(i), static_cast<int>(c), shown.data());
        }
        const bool selected = row_ && *row_ == i;
        ListView_SetItemState(rows_, static_cast<int>(i), selected ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }
    fillingRows_ = false;
}

void EditorWindow::FillFields()
{
    fillingFields_ = true;
    const TableRow* row = row_ ? &document_.Row(*row_) : nullptr;
    struct Number {
        HWND field;
        std::optional<int> value;  // nothing: empty
        bool enabled;
    };
    std::vector<Number> numbers;
    const auto add = [&](HWND field, auto value, bool enabled) {
        numbers.push_back(Number{field, row != nullptr && enabled ? std::optional<int>(value) : std::nullopt,
                                 row != nullptr && enabled});
    };
    // A row without a crop shows its whole picture's once it is decoded.
    const Rect crop = row == nullptr ? Rect{}
                      : picture_     ? CropRectOf(*row, picture_->Width(), picture_->Height())
                                     : row->crop;
    const std::optional<Rect> fill = row != nullptr ? row->fill : std::nullopt;
    const Rgb background = row != nullptr ? row->background : kBlack;
    const std::array<int, 4> cropSides{crop.left, crop.top, crop.right, crop.bottom};
    const Rect fillRect = fill.value_or(Rect{});
    const std::array<int, 4> fillSides{fillRect.left, fillRect.top, fillRect.right, fillRect.bottom};
    for (int i = 0; i < 4; ++i)
        add(cropFields_[i], cropSides[i], true);
    add(sizeFields_[0], row != nullptr ? row->width : 0, true);
    add(sizeFields_[1], row != nullptr ? row->height : 0, true);
    for (int i = 0; i < 4; ++i)
        add(fillFields_[i], fillSides[i], fill.has_value());
    add(backgroundFields_[0], background.red, true);
    add(backgroundFields_[1], background.green, true);
    add(backgroundFields_[2], background.blue, true);
    for (const Number& number : numbers) {
        // The field being typed in keeps its text while it is no number yet.
        const std::wstring shown = number.value ? std::to_wstring(*number.value) : std::wstring();
        EnableWindow(number.field, number.enabled);
        if (GetFocus() == number.field && NumberIn(number.field) == number.value)
            continue;
        if (TextOf(number.field) != shown)
            SetWindowTextW(number.field, shown.c_str());
    }
    Button_SetCheck(fillBox_, fill ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(fillBox_, row != nullptr);
    EnableWindow(pickBackground_, row != nullptr);
    SetWindowTextW(seeds_,
                   row != nullptr ? Wide(std::string(text::kColumnSeeds) + " " + SeedsText(row->seeds)).c_str() : L"");
    std::string ruleText;
    if (row_) {
        if (const auto fault = document_.RowFault(*row_))
            ruleText = fault->text;
    } else if (const auto fault = document_.FirstFault()) {
        ruleText = fault->text;
    }
    if (ruleText.empty() && !pictureError_.empty())
        ruleText = pictureError_;
    SetWindowTextW(rule_, Wide(ruleText).c_str());
    fillingFields_ = false;
}

void EditorWindow::UpdateTitle()
{
    SetWindowTextW(window_, Wide(text::EditorTitle(document_.TitleName(), document_.IsModified())).c_str());
}

void EditorWindow::UpdateMenus()
{
    HMENU bar = GetMenu(window_);
    const auto enable = [&](int id, bool on) {
        EnableMenuItem(bar, static_cast<UINT>(id), on ? MF_ENABLED : MF_GRAYED);
    };
    enable(kUndo, document_.CanUndo());
    enable(kRedo, document_.CanRedo());
    enable(kDuplicateRow, row_.has_value());
    enable(kRemoveRow, row_.has_value());
    enable(kMoveRowUp, row_ && *row_ > 0);
    enable(kMoveRowDown, row_ && *row_ + 1 < document_.Table().rows.size());
    enable(kPickBackground, row_.has_value());
}

void EditorWindow::RequestPicture()
{
    const std::optional<RowSource> wanted =
        row_ ? std::optional<RowSource>(SourceOf(document_.Row(*row_))) : std::nullopt;
    const std::filesystem::path folder = TableFolder();
    if (wanted == pictureSource_ && folder == pictureFolder_ && (pictureAsked_ || picture_ || !pictureError_.empty()))
        return;
    pictureSource_ = wanted;
    pictureFolder_ = folder;
    picture_.reset();
    pictureError_.clear();
    pictureAsked_ = false;
    ShowSourcePicture();
    if (!wanted || (wanted->kind == SourceKind::ArchiveEntry && !catalog_))
        return;
    pictureAsked_ = true;
    // The archive's decoder holds its own handle of the data file, on the
    // work's thread; a picture file is read there too.
    auto reader = reader_;
    const unsigned generation = generation_;
    work_->PostUrgent([this, reader, source = *wanted, folder, generation]() -> BackgroundWork::Finish {
        std::shared_ptr<const Picture> picture;
        std::string failure;
        try {
            SourceDecoders decoders;
            if (reader)
                decoders.Add(reader->decoder);
            PictureFileDecoder files(folder);
            decoders.Add(files);
            if (auto decoded = decoders.Decode(source))
                picture = std::make_shared<const Picture>(std::move(*decoded));
        } catch (const std::bad_alloc&) {
            failure = OutOfMemoryError().what();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        return [this, source, folder, picture, failure, generation] {
            if (generation != generation_ || pictureSource_ != source || pictureFolder_ != folder)
                return;
            pictureAsked_ = false;
            picture_ = picture;
            pictureError_ = failure;
            ShowSourcePicture();
            ShowPreview();
            FillFields();
        };
    });
}

void EditorWindow::ShowSourcePicture() { sourceView_->Show(row_, picture_.get()); }

void EditorWindow::ShowPreview()
{
    std::optional<RowPreview> preview;
    if (row_ && picture_)
        preview = MakeRowPreview(*picture_, document_.Row(*row_));
    const std::optional<Picture> shown = preview ? std::optional<Picture>(preview->Shown()) : std::nullopt;
    outputView_->Show(row_, shown ? &*shown : nullptr);
}

void EditorWindow::OpenPath(const std::filesystem::path& path)
{
    if (ArchiveCatalog::Open(path))
        OpenArchive(path);
    else if (IsPictureFileName(path))
        AddPicture(path);
    else
        OpenTable(path);
}

std::filesystem::path EditorWindow::TableFolder() const
{
    return document_.File().empty() ? std::filesystem::path() : document_.File().parent_path();
}

void EditorWindow::ListPictureFiles()
{
    const std::size_t listed = pictureFiles_.size();
    for (std::string& file : PictureFilesOf(document_.Table())) {
        if (std::find(pictureFiles_.begin(), pictureFiles_.end(), file) == pictureFiles_.end())
            pictureFiles_.push_back(std::move(file));
    }
    if (pictureFiles_.size() != listed)
        ApplyFilter();
}

const std::string* EditorWindow::PictureFileAt(std::size_t item) const
{
    if (item < shown_.size() || item - shown_.size() >= pictureFiles_.size())
        return nullptr;
    return &pictureFiles_[item - shown_.size()];
}

void EditorWindow::AddPicture(const std::filesystem::path& file)
{
    const std::string name = PictureFileNameFor(file, document_.File());
    auto listed = std::find(pictureFiles_.begin(), pictureFiles_.end(), name);
    if (listed == pictureFiles_.end()) {
        pictureFiles_.push_back(name);
        ApplyFilter();
        listed = pictureFiles_.end() - 1;
    }
    const int item = static_cast<int>(shown_.size() + static_cast<std::size_t>(listed - pictureFiles_.begin()));
    ListView_SetItemState(sources_, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(sources_, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(sources_, item, FALSE);
    PickSource();
}

void EditorWindow::OpenTable(const std::filesystem::path& file) { ResetDocument(EditorDocument::Open(file)); }

void EditorWindow::OpenArchive(const std::filesystem::path& index)
{
    std::optional<ArchiveCatalog> catalog = ArchiveCatalog::Open(index);
    if (!catalog)
        throw Error(std::string(MessageTextOf(RunMessage::NotPackArchive).text));
    work_->DropPending();
    ++generation_;
    catalog_ = std::make_shared<const ArchiveCatalog>(std::move(*catalog));
    reader_ = std::make_shared<ArchiveReader>(catalog_);
    const std::size_t count = catalog_->Records().size();
    thumbState_.assign(count, Thumb::Unknown);
    thumbImage_.assign(count, -1);
    used_ = catalog_->UsedBy(document_.Table());
    ImageList_RemoveAll(thumbnails_);
    ApplyFilter();
    pictureSource_.reset();
    RequestPicture();
    if (catalog_->DirectoryError())
        ShowError(ErrorBoxText(catalog_->DirectoryError()->what()));
}

void EditorWindow::ApplyFilter()
{
    shown_ = catalog_ ? catalog_->Filter(platform::Utf8FromWide(TextOf(filter_))) : std::vector<std::size_t>();
    // The picture files follow the records the filter keeps.
    ListView_SetItemCountEx(sources_, static_cast<int>(shown_.size() + pictureFiles_.size()), 0);
    InvalidateRect(sources_, nullptr, TRUE);
}

void EditorWindow::RequestThumbnail(std::size_t record)
{
    thumbState_[record] = Thumb::Asked;
    auto catalog = catalog_;
    auto reader = reader_;
    const unsigned generation = generation_;
    const int side = thumbSide_;
    work_->Post([this, catalog, reader, record, generation, side]() -> BackgroundWork::Finish {
        std::optional<Picture> thumbnail;
        try {
            if (!reader->data)
                reader->data.emplace(catalog->DataPath());
            thumbnail = MakeRecordThumbnail(*reader->data, catalog->Records()[record], side);
        } catch (const std::exception&) {
            // A data file that cannot be read shows no thumbnails.
        }
        return [this, record, generation, side, thumbnail = std::move(thumbnail)] {
            if (generation != generation_ || record >= thumbState_.size())
                return;
            if (side != thumbSide_) {
                thumbState_[record] = Thumb::Unknown;
            } else if (!thumbnail) {
                thumbState_[record] = Thumb::None;
            } else {
                const GdiHandle<HBITMAP> bitmap(ThumbnailBitmap(*thumbnail, thumbSide_));
                thumbImage_[record] = ImageList_Add(thumbnails_, bitmap.get(), nullptr);
                thumbState_[record] = Thumb::Ready;
            }
            const auto at = std::lower_bound(shown_.begin(), shown_.end(), record);
            if (at != shown_.end() && *at == record) {
                const int item = static_cast<int>(at - shown_.begin());
                ListView_RedrawItems(sources_, item, item);
            }
        };
    });
}

bool EditorWindow::ThumbnailsPending() const
{
    return std::find(thumbState_.begin(), thumbState_.end(), Thumb::Asked) != thumbState_.end();
}

void EditorWindow::SourceItemText(NMLVDISPINFOW& info)
{
    const auto item = static_cast<std::size_t>(info.item.iItem);
    if (const std::string* file = PictureFileAt(item)) {
        if ((info.item.mask & LVIF_TEXT) != 0) {
            const std::wstring shown =
                info.item.iSubItem == 0 ? Wide(std::string(text::kPictureFileMark) + *file) : L"";
            lstrcpynW(info.item.pszText, shown.c_str(), info.item.cchTextMax);
        }
        if ((info.item.mask & LVIF_IMAGE) != 0)
            info.item.iImage = I_IMAGENONE;
        return;
    }
    if (item >= shown_.size() || !catalog_)
        return;
    const std::size_t record = shown_[item];
    const PackEntry& entry = catalog_->Records()[record];
    if ((info.item.mask & LVIF_TEXT) != 0) {
        const std::wstring shown = info.item.iSubItem == 0 ? Wide(entry.name) : std::to_wstring(entry.size);
        lstrcpynW(info.item.pszText, shown.c_str(), info.item.cchTextMax);
    }
    if ((info.item.mask & LVIF_IMAGE) != 0) {
        if (thumbState_[record] == Thumb::Unknown)
            RequestThumbnail(record);
        info.item.iImage = thumbState_[record] == Thumb::Ready ? thumbImage_[record] : I_IMAGENONE;
    }
}

LRESULT EditorWindow::DrawSourceItem(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto item = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (const std::string* file = PictureFileAt(item)) {
            const auto& rows = document_.Table().rows;
            if (std::any_of(rows.begin(), rows.end(), [file](const TableRow& row) { return row.file == *file; })) {
                SelectObject(draw.nmcd.hdc, boldFont_.get());
                return CDRF_NEWFONT;
            }
            return CDRF_DODEFAULT;
        }
        if (item >= shown_.size())
            return CDRF_DODEFAULT;
        const std::size_t record = shown_[item];
        // Records that are no texture are greyed; those the table uses are bold.
        if (thumbState_[record] == Thumb::None)
            draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        if (record < used_.size() && used_[record]) {
            SelectObject(draw.nmcd.hdc, boldFont_.get());
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT EditorWindow::DrawRowItem(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // A row that breaks a rule is marked red; the background column is
        // drawn in the row's background colour. Each cell sets both, as the
        // list keeps the last cell's colours.
        const auto item = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        const auto& rows = document_.Table().rows;
        draw.clrText = item < rows.size() && document_.RowFault(item) ? RGB(192, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = GetSysColor(COLOR_WINDOW);
        if (draw.iSubItem == kBackgroundColumn && item < rows.size()) {
            const Rgb colour = rows[item].background;
            draw.clrTextBk = RGB(colour.red, colour.green, colour.blue);
            const bool light = colour.red * 299 + colour.green * 587 + colour.blue * 114 >= 128000;
            draw.clrText = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
        }
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void EditorWindow::PickSource()
{
    const int item = ListView_GetNextItem(sources_, -1, LVNI_SELECTED);
    if (!row_ || item < 0)
        return;
    const Rgb background = document_.Row(*row_).background;
    if (const std::string* file = PictureFileAt(static_cast<std::size_t>(item)))
        document_.SetSource(*row_, RowSource{SourceKind::PictureFile, *file, background});
    else if (catalog_ && static_cast<std::size_t>(item) < shown_.size())
        document_.SetSource(*row_, RowSource{SourceKind::ArchiveEntry, catalog_->Records()[shown_[item]].name});
}

void EditorWindow::FieldsEdited(int id)
{
    if (fillingFields_ || !row_)
        return;
    // The edit is taken once every field of its group holds a number.
    const auto numbers = [](const HWND* fields, std::size_t count) {
        std::vector<int> values;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = NumberIn(fields[i]);
            if (!value)
                return std::vector<int>();
            values.push_back(*value);
        }
        return values;
    };
    if (id >= kCropLeft && id <= kCropBottom) {
        if (const auto v = numbers(cropFields_, 4); !v.empty())
            document_.SetCrop(*row_, Rect{v[0], v[1], v[2], v[3]}, fieldEdit_);
    } else if (id == kSizeWidth || id == kSizeHeight) {
        if (const auto v = numbers(sizeFields_, 2); !v.empty())
            document_.SetSize(*row_, v[0], v[1], fieldEdit_);
    } else if (id >= kFillLeft && id <= kFillBottom) {
        if (const auto v = numbers(fillFields_, 4); !v.empty() && document_.Row(*row_).fill)
            document_.SetFill(*row_, Rect{v[0], v[1], v[2], v[3]}, fieldEdit_);
    } else if (id >= kBackgroundRed && id <= kBackgroundBlue) {
        const auto v = numbers(backgroundFields_, 3);
        if (!v.empty() && std::all_of(v.begin(), v.end(), [](int c) { return c <= 255; }))
            document_.SetBackground(
                *row_,
                Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2])},
                fieldEdit_);
    }
}

void EditorWindow::FillToggled()
{
    if (fillingFields_ || !row_)
        return;
    const bool on = Button_GetCheck(fillBox_) == BST_CHECKED;
    const TableRow& row = document_.Row(*row_);
    if (on && !row.fill)
        document_.SetFill(*row_, NewFill(row));
    else if (!on && row.fill)
        document_.ClearFill(*row_);
}

// The next click on the source view takes that pixel's colour as the row's
// background.
void EditorWindow::PickBackground()
{
    if (!row_)
        return;
    sourceView_->PickOnce([this](PicturePoint at) {
        if (!row_ || !picture_)
            return;
        const double x = std::floor(at.x);
        const double y = std::floor(at.y);
        if (x < 0 || y < 0 || x >= picture_->Width() || y >= picture_->Height())
            return;
        document_.SetBackground(*row_, picture_->PixelAt(static_cast<int>(x), static_cast<int>(y)));
    });
}

bool EditorWindow::AskToKeepChanges()
{
    if (!document_.IsModified())
        return true;
    const int answer = MessageBoxW(window_, Wide(text::kAskSaveChanges).c_str(), Wide(text::kEditorName).c_str(),
                                   MB_YESNOCANCEL | MB_ICONWARNING);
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

void EditorWindow::AddPictureByDialog()
{
    if (const auto file = AskFile(window_, false, Filter(text::kPictureFilesFilter, L"*.png;*.jpg;*.jpeg;*.bmp"),
                                  nullptr, L"", TableFolder() / ""))
        AddPicture(*file);
}

void EditorWindow::OpenArchiveByDialog()
{
    const std::filesystem::path start = catalog_ ? catalog_->IndexPath() : std::filesystem::path();
    if (const auto index = AskFile(window_, false, Filter(text::kIndexFilesFilter, L"*.000"), nullptr, L"", start))
        OpenArchive(*index);
}

bool EditorWindow::Save()
{
    if (document_.File().empty())
        return SaveAs();
    NoteComments();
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

void EditorWindow::Undo()
{
    if (!document_.CanUndo())
        return;
    if (const auto row = document_.Undo())
        SelectRow(*row);
}

void EditorWindow::Redo()
{
    if (!document_.CanRedo())
        return;
    if (const auto row = document_.Redo())
        SelectRow(*row);
}

void EditorWindow::AddRow()
{
    const std::size_t at = row_ ? *row_ + 1 : document_.Table().rows.size();
    document_.AddRow(at, NewRow(document_.Table()));
    SelectRow(at);
}

void EditorWindow::DuplicateRow()
{
    if (!row_)
        return;
    document_.DuplicateRow(*row_);
    SelectRow(*row_ + 1);
}

void EditorWindow::RemoveRow()
{
    if (!row_)
        return;
    const std::size_t removed = *row_;
    document_.RemoveRow(removed);
    const std::size_t count = document_.Table().rows.size();
    SelectRow(count == 0 ? std::nullopt : std::optional<std::size_t>(std::min(removed, count - 1)));
}

void EditorWindow::MoveRow(bool up)
{
    if (!row_ || (up && *row_ == 0) || (!up && *row_ + 1 >= document_.Table().rows.size()))
        return;
    const std::size_t to = up ? *row_ - 1 : *row_ + 1;
    document_.MoveRow(*row_, to);
    SelectRow(to);
}

void EditorWindow::Build()
{
    // A table that breaks a rule is not built: the rule says why.
    if (const auto fault = document_.FirstFault()) {
        ShowError(ErrorBoxText(fault->text));
        return;
    }
    const auto host = AskFile(window_, false, Filter(text::kHostFilesFilter, L"*.exe"), nullptr,
                              Wide(text::kAskHostExecutable), hostPath_);
    if (!host)
        return;
    hostPath_ = *host;
    const std::string indexText = catalog_ ? Utf8FromPath(catalog_->IndexPath()) : std::string();
    const ButtonRun run =
        RunBuildCommandFromButton(RunRequest{indexText, Utf8FromPath(hostPath_), ConverterFor(document_.Table()),
                                             &CropFileFolder, document_.Table().HasEntryRows()},
                                  runState_, *dialogs_);
    // The editor stays open after a run, whatever its outcome.
    if (run.failure)
        ShowError(ErrorBoxText(*run.failure));
}

void EditorWindow::ShowError(const std::string& text) { dialogs_->ShowErrorBox(text); }

void EditorWindow::OnCommand(int id, int code, HWND control)
{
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
            SourceItemText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case NM_CUSTOMDRAW:
            return DrawSourceItem(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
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

LRESULT CALLBACK EditorWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<EditorWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // No exception may cross the system's callback.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        self->ShowError(ErrorBoxText(OutOfMemoryError().what()));
        return 0;
    } catch (const std::exception& error) {
        if (self->dialogs_)
            self->ShowError(ErrorBoxText(error.what()));
        return 0;
    }
}

// Moved to a monitor of another scale: take the system's rectangle and lay
// out again at the new scale.
void EditorWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    dpi_ = HIWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi();
}

// Dropped files: an archive index opens as the archive, pictures are added
// to the sources, any other file opens as a table.
void EditorWindow::OnDropFiles(WPARAM wParam)
{
    const auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::filesystem::path> dropped;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        dropped.emplace_back(path);
    }
    DragFinish(drop);
    for (const std::filesystem::path& file : dropped) {
        if (ArchiveCatalog::Open(file))
            OpenArchive(file);
        else if (IsPictureFileName(file))
            AddPicture(file);
        else if (AskToKeepChanges())
            OpenTable(file);
    }
}

// Gives the focus back to the control that had it when the window comes back.
void EditorWindow::OnActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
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
        if (work_)
            work_->RunFinished();
        return 0;
    case WM_SIZE:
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
        if (AskToKeepChanges())
            DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        HWND window = std::exchange(window_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
