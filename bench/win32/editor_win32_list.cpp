// The Win32 editor's sources list over an archive of many records:
//   bench_editor_win32_list.exe INDEX
// opens the archive into the window's list until every row in view has its
// thumbnail (or its grey), filters the list by "C0021", clears the filter,
// and prints the wall and CPU time of each step and the process's peak
// working set. bench/editor_win32_list.sh runs it under Wine.
#include <cstdio>
#include <exception>
#include <filesystem>

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include "app/editor-win32/EditorWindow.h"

namespace {

double WallSeconds()
{
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double CpuSeconds()
{
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

// Paints the window and its children now, so that the list asks for the
// thumbnails of the rows in view, then handles messages until none is
// asked for any more.
void SettleList(pomvella::win32::EditorWindow& editor)
{
    RedrawWindow(editor.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (editor.PreTranslate(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!editor.ThumbnailsPending())
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

struct Step {
    const char* what;
    double wall;
    double cpu;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_editor_win32_list.exe INDEX\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        pomvella::win32::EditorWindow editor(GetModuleHandleW(nullptr));
        editor.Show(SW_SHOWNORMAL);
        SettleList(editor);
        const auto timed = [&](const char* what, auto action) {
            const double wall = WallSeconds();
            const double cpu = CpuSeconds();
            action();
            SettleList(editor);
            return Step{what, WallSeconds() - wall, CpuSeconds() - cpu};
        };
        const Step steps[] = {
            timed("open", [&] { editor.OpenArchive(std::filesystem::path(argv[1])); }),
            timed("filter", [&] { SetWindowTextW(editor.FilterBox(), L"C0021"); }),
            timed("clear", [&] { SetWindowTextW(editor.FilterBox(), L""); }),
        };
        double wall = 0;
        double cpu = 0;
        for (const Step& step : steps) {
            std::printf("%s: %.1f ms wall, %.1f ms CPU\n", step.what, step.wall * 1e3, step.cpu * 1e3);
            wall += step.wall;
            cpu += step.cpu;
        }
        std::printf("all: %.1f ms wall, %.1f ms CPU\n", wall * 1e3, cpu * 1e3);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof(memory);
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
        std::printf("peak working set: %.1f MB\n", static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_editor_win32_list: %s\n", error.what());
        return 3;
    }
}
