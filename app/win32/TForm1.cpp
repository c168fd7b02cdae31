/*
 * Runs the program's one form as a raw Win32 window: OnMessage turns button clicks into the browse
 * and run handlers, and PreTranslate filters keys in the message loop before dispatch. The
 * constructor creates the top window, then the message-box dialogs that keep its handle, then the
 * child controls, which ApplyDpi places and gives fonts at start and on every WM_DPICHANGED. A run
 * copies IndexPath, DataPath and OutputDir into a RunState and back, so each run starts from what
 * the last one left.
 */
#include "app/win32/TForm1.h"

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include "app/form/ApplicationTitle.h"
#include "app/form/FormLayout.h"
#include "app/run/PathRules.h"
#include "app/win32-common/DpiScale.h"
#include "app/win32-common/GothicFont.h"
#include "app/win32-common/MessageBoxDialogs.h"
#include "app/win32-common/TopWindow.h"
#include "app/win32/ElevationOffer.h"
#include "base/CropFileFolder.h"
#include "base/Error.h"
#include "base/Platform.h"

namespace pomvella::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"PomvellaForm1";

// Control ids stay clear of IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Esc.
enum ControlId : int { kEdSrc = 101, kBtSrc, kEdDst, kBtDst, kBtExec, kLabel1, kLabel2 };

// A fixed single frame with the system menu and a maximise box, no minimise box.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
// Makes the dialog manager step into the form's children, so IsDialogMessageW in PreTranslate can
// move Tab between them.
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Paths of any length fit the file dialog's name buffer.
constexpr std::size_t kLongestPath = 32768;

// The buffer holds the length plus the terminating null and is then cut to the count actually
// copied: an edit holding "abc" gives a length of 3, a buffer of 4 and the result "abc".
std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A file dropped on an edit box puts its path there.
LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    // Only the first of several dropped files is taken; the call without a buffer returns its
    // length in characters without the null, so the buffer gets one more, and DragFinish frees the
    // drop once the path is copied.
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, 0, path.data(), length + 1);
        DragFinish(drop);
        path.resize(length);
        SetWindowTextW(edit, path.c_str());
        return 0;
    }
    // This is the last message a window gets, so the subclass is removed before the edit is gone.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, &EditProcedure, id);
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

// dialogs_ is made only after CreateTopWindow, since MessageBoxDialogs keeps its own copy of
// window_ as owner; the controls come last because they are children of that window.
TForm1::TForm1(HINSTANCE instance, Converter convert) : instance_(instance), convert_(std::move(convert))
{
    CreateTopWindow(
        instance,
        TopWindowKind{kWindowClass, &OwnerProcedure<TForm1>, kFormStyle, kFormExStyle, kClientWidth, kClientHeight},
        platform::WideFromUtf8(kApplicationTitle), this, dpi_);
    dialogs_ = std::make_unique<MessageBoxDialogs>(window_);
    CreateControls();
}

TForm1::~TForm1()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void TForm1::CreateControls()
{
    face_ = GothicFace();
    // Every control starts at zero position and size; ApplyDpi places them once all seven exist.
    const auto make = [&](const wchar_t* kind, DWORD style, DWORD exStyle, const char* text, ControlId id) {
        return CreateWindowExW(exStyle, kind, platform::WideFromUtf8(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                               0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    };
    const DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    const DWORD buttonStyle = WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD labelStyle = SS_LEFT | SS_NOPREFIX;
    // Created in tab order; the labels take no focus.
    edSrc = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, "", kEdSrc);
    btSrc = make(L"BUTTON", buttonStyle, 0, kBrowseText, kBtSrc);
    edDst = make(L"EDIT", editStyle, WS_EX_CLIENTEDGE, kDefaultHostPath, kEdDst);
    btDst = make(L"BUTTON", buttonStyle, 0, kBrowseText, kBtDst);
    btExec = make(L"BUTTON", buttonStyle, 0, kExecText, kBtExec);
    Label1 = make(L"STATIC", labelStyle, 0, kLabel1Text, kLabel1);
    Label2 = make(L"STATIC", labelStyle, 0, kLabel2Text, kLabel2);
    ApplyDpi();

    for (HWND box : {edSrc, edDst}) {
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0);  // no limit below the system's own
        // Lets Explorer drops land on each box itself, where EditProcedure handles the
        // WM_DROPFILES.
        DragAcceptFiles(box, TRUE);
        SetWindowSubclass(box, &EditProcedure, 1, 0);
    }
}

void TForm1::ApplyDpi()
{
    // The new fonts are set before the old ones are deleted with their handles.
    FontHandle formFont = MakeFont(face_, ScaleForDpi(kWindowTextPixels, dpi_), false);
    FontHandle labelFont = MakeFont(face_, ScaleForDpi(kLabel1Place.fontPixels, dpi_), false);
    FontHandle execFont = MakeFont(face_, ScaleForDpi(kBtExecPlace.fontPixels, dpi_), kBtExecPlace.bold);
    const auto fontOf = [&](const ControlPlace& place) {
        if (place.bold)
            return execFont.get();
        return place.fontPixels == kWindowTextPixels ? formFont.get() : labelFont.get();
    };
    const std::array<std::pair<HWND, const ControlPlace*>, 7> controls{{{edSrc, &kEdSrcPlace},
                                                                        {btSrc, &kBtSrcPlace},
                                                                        {edDst, &kEdDstPlace},
                                                                        {btDst, &kBtDstPlace},
                                                                        {btExec, &kBtExecPlace},
                                                                        {Label1, &kLabel1Place},
                                                                        {Label2, &kLabel2Place}}};
    for (const auto& [control, place] : controls) {
        // SetWindowPos wants a width and a height, so the scaled rectangle's right and bottom are
        // turned into sizes.
        const RECT scaled = ScaledPlace(*place, dpi_);
        SetWindowPos(control, nullptr, scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(*place)), TRUE);
    }
    formFont_ = std::move(formFont);
    labelFont_ = std::move(labelFont);
    execFont_ = std::move(execFont);
}

void TForm1::Show(int showCommand)
{
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(edSrc);
    // focus_ starts at edSrc so that WM_ACTIVATE has a control to restore before any deactivation
    // has recorded one.
    focus_ = edSrc;
}

bool TForm1::PreTranslate(MSG& message)
{
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    if (key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        // No default or cancel button: only a focused button takes Enter.
        const bool onButton = message.hwnd == btSrc || message.hwnd == btDst || message.hwnd == btExec;
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && onButton)
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        // The key's other messages are swallowed too, so neither the controls nor IsDialogMessageW
        // act on Enter or Esc; a focused button is clicked once, on key down.
        return true;
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

void TForm1::RunWith(const std::wstring& indexText, const std::wstring& hostText)
{
    SetWindowTextW(edSrc, indexText.c_str());
    SetWindowTextW(edDst, hostText.c_str());
    // Posting the click rather than calling btExecClick lets the run start from the message loop,
    // after main has shown the window and entered the loop.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kBtExec, BN_CLICKED), reinterpret_cast<LPARAM>(btExec));
}

void TForm1::btSrcClick() { Browse(edSrc, kIndexFileName); }

void TForm1::btDstClick() { Browse(edDst, kHostFileName); }

// Cancel or a failed dialog leaves the box as it was; only a chosen file replaces its text.
void TForm1::Browse(HWND box, const char* fileName)
{
    // One filter entry whose description and pattern are both the file name.
    const std::wstring name = platform::WideFromUtf8(fileName);
    // The filter must end in two nulls: the explicit one after the pattern plus the string's own
    // terminator, so a name X gives X, null, X, null, null.
    std::wstring filter = name + L'\0' + name + L'\0';
    std::vector<wchar_t> chosen(kLongestPath, L'\0');  // an empty name box every time
    // The folder of the path in the box when it exists, else the working folder.
    const std::filesystem::path folder = FolderOf(PathFromText(platform::Utf8FromWide(TextOf(box))));
    std::error_code error;
    const bool inFolder = !folder.empty() && std::filesystem::is_directory(folder, error);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = inFolder ? folder.c_str() : nullptr;
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (GetOpenFileNameW(&dialog))
        SetWindowTextW(box, chosen.data());
}

// The run works on a copy of the three fields, which is moved back whether the run failed or not,
// so a later run starts from what this one left.
void TForm1::btExecClick()
{
    const std::string indexText = platform::Utf8FromWide(TextOf(edSrc));
    const std::string hostText = platform::Utf8FromWide(TextOf(edDst));
    RunState state{IndexPath, DataPath, OutputDir};
    // An error ends the run and is shown in the default error box; the window
    // stays and the button works again.
    const ButtonRun run = RunBuildCommandFromButton(
        RunRequest{indexText, hostText, convert_, &CropFileFolder, NeedsArchive}, state, *dialogs_);
    IndexPath = std::move(state.IndexPath);
    DataPath = std::move(state.DataPath);
    OutputDir = std::move(state.OutputDir);
    if (run.failure) {
        dialogs_->ShowErrorBox(ErrorBoxText(*run.failure));
        // The offer follows the error box and gets OutputDir as the run just left it, with the
        // texts read at the start, so an elevated restart repeats the same run.
        OfferElevatedRun(window_, OutputDir, indexText, hostText, TableFile);
        return;
    }
    // Destroying the window posts the quit message from WM_DESTROY, which ends the message loop.
    if (run.outcome == RunOutcome::Closed)
        DestroyWindow(window_);
}

// dialogs_ is null until the constructor has made it, so a failure raised while CreateTopWindow is
// still running has no box to show in.
void TForm1::ShowFailure(const std::string& text)
{
    if (dialogs_)
        dialogs_->ShowErrorBox(text);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case kBtSrc:
                btSrcClick();
                return 0;
            case kBtDst:
                btDstClick();
                return 0;
            case kBtExec:
                btExecClick();
                return 0;
            default:
                break;  // IDOK and IDCANCEL from Enter and Esc: nothing
            }
        }
        return 0;
    case WM_ACTIVATE:
        // Give the focus back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focused = GetFocus();
            if (focused != nullptr && IsChild(window_, focused))
                focus_ = focused;
        } else if (focus_ != nullptr) {
            SetFocus(focus_);
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the system's suggested
        // rectangle keeps the client area scaled, the controls follow.
        dpi_ = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyDpi();
        return 0;
    }
    case WM_DESTROY:
        // Quit code 0 ends GetMessageW's loop in main, which returns it as the exit code.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
