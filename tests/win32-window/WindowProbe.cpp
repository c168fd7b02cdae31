// pomvella-window-probe.exe: reports what a person sees of the running
// Win32 window, for the window test under Wine. Usage:
//   form  the window's title, client size, frame style, focused control and
//         each control's id, place in the client area and text
//   copy TEXT  puts TEXT on the clipboard
//   box   the message box or file dialog that the window owns (with no
//         window, a box that has no owner): caption,
//         text, buttons with the screen centre of each, the text of each edit
//         and combo box ("field" and its id), or "none"
// Output is UTF-8, one "key=value" per line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::wstring TextOf(HWND window)
{
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &copied);
    return std::wstring(buffer);
}

// CR and LF written as \r and \n so that each report stays one line.
void Line(const char* key, const std::string& value)
{
    std::string escaped;
    for (const char c : value) {
        if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    std::printf("%s=%s\n", key, escaped.c_str());
}

// The main window, or the window of the class POMVELLA_PROBE_CLASS names
// (the editor's test).
HWND FindForm()
{
    const wchar_t* other = _wgetenv(L"POMVELLA_PROBE_CLASS");
    return FindWindowW(other != nullptr && *other != L'\0' ? other : L"PomvellaForm1", nullptr);
}

int ReportForm(HWND form)
{
    RECT client{};
    GetClientRect(form, &client);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    Line("title", Utf8(TextOf(form)));
    Line("client", std::to_string(client.right) + "x" + std::to_string(client.bottom));
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    Line("origin", std::to_string(origin.x) + "," + std::to_string(origin.y));
    Line("sysmenu", std::to_string((style & WS_SYSMENU) != 0));
    Line("maximizebox", std::to_string((style & WS_MAXIMIZEBOX) != 0));
    Line("minimizebox", std::to_string((style & WS_MINIMIZEBOX) != 0));
    Line("sizing", std::to_string((style & WS_THICKFRAME) != 0));
    // Centred: the window's middle against the screen's.
    RECT frame{};
    GetWindowRect(form, &frame);
    Line("offcentre", std::to_string((frame.left + frame.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) + "," +
                          std::to_string((frame.top + frame.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    Line("focus", std::to_string(thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0));
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
        const std::string key = "control" + std::to_string(GetDlgCtrlID(child));
        Line(key.c_str(), std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                              std::to_string(place.right - place.left) + "," +
                              std::to_string(place.bottom - place.top) + " " + Utf8(TextOf(child)));
    }
    return 0;
}

struct BoxSearch {
    HWND owner;
    HWND box;
};

BOOL CALLBACK NoteBox(HWND window, LPARAM found)
{
    auto* search = reinterpret_cast<BoxSearch*>(found);
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (std::wstring(kind) == L"#32770" && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

int ReportBox(HWND form)
{
    BoxSearch search{form, nullptr};
    EnumWindows(&NoteBox, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) {
        Line("box", "none");
        return 0;
    }
    Line("caption", Utf8(TextOf(search.box)));
    std::string buttons;
    for (HWND child = GetWindow(search.box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        const int id = GetDlgCtrlID(child);
        if (std::wstring(kind) == L"Static" && id == 0xFFFF)
            Line("text", Utf8(TextOf(child)));
        if (std::wstring(kind) == L"Edit" || std::wstring(kind) == L"ComboBox" || std::wstring(kind) == L"ComboBoxEx32")
            Line(("field" + std::to_string(id)).c_str(), Utf8(TextOf(child)));
        if (std::wstring(kind) == L"Button" && IsWindowVisible(child)) {
            RECT place{};
            GetWindowRect(child, &place);
            const std::string name = id == IDOK ? "ok" : id == IDCANCEL ? "cancel" : std::to_string(id);
            buttons += buttons.empty() ? name : "," + name;
            Line((name + "_at").c_str(),
                 std::to_string((place.left + place.right) / 2) + "," + std::to_string((place.top + place.bottom) / 2));
        }
    }
    Line("buttons", buttons);
    return 0;
}

// Puts text on the clipboard, for a paste into the window.
int CopyToClipboard(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr || !OpenClipboard(nullptr))
        return 1;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    EmptyClipboard();
    const bool copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return copied ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Places in the screen's own pixels whatever the display scale: a probe
    // unaware of it would be given them scaled to 96 dots per inch.
    SetProcessDPIAware();
    const std::wstring mode = argc >= 2 ? argv[1] : L"";
    if (mode == L"copy" && argc == 3)
        return CopyToClipboard(argv[2]);
    HWND form = FindForm();
    if (form == nullptr) {
        // A box shown before any window (a table that does not load) has no owner.
        if (mode == L"box")
            return ReportBox(nullptr);
        Line("form", "none");
        return mode == L"form" ? 0 : 2;
    }
    if (mode == L"form")
        return ReportForm(form);
    if (mode == L"box")
        return ReportBox(form);
    std::fputs("usage: pomvella-window-probe form|box|copy TEXT\n", stderr);
    return 2;
}
