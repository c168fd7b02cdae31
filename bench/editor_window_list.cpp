// The editor window's sources list over an archive of 65,535 records, every
// one a small texture: opening the archive into the list with the
// thumbnails of the rows in view, then filtering it and clearing the filter.
// The archive is POMVELLA_BENCH_INDEX (bench/editor_window_list.sh writes one
// and measures the peak resident set size). Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QListWidget>

#include "app/editor-window/EditorWindow.h"

namespace {

// Events are handled until every record in view has its thumbnail or its grey.
void WaitForVisibleThumbnails(pomvella::EditorWindow& window)
{
    for (;;) {
        QApplication::processEvents();
        bool pending = false;
        const QRect visible = window.sourcesList.viewport()->rect();
        for (int row = 0; row < window.sourcesList.count(); ++row) {
            QListWidgetItem* item = window.sourcesList.item(row);
            if (window.sourcesList.isRowHidden(row))
                continue;
            if (window.sourcesList.visualItemRect(item).top() > visible.bottom())
                break;
            if (item->icon().isNull() && (item->flags() & Qt::ItemIsEnabled)) {
                pending = true;
                break;
            }
        }
        if (!pending)
            return;
    }
}

void BM_OpenListFilter(benchmark::State& state)
{
    const char* index = std::getenv("POMVELLA_BENCH_INDEX");
    if (index == nullptr) {
        state.SkipWithError("POMVELLA_BENCH_INDEX is not set (bench/editor_window_list.sh sets it)");
        return;
    }
    for (auto _ : state) {
        pomvella::EditorWindow window;
        window.show();
        if (!window.OpenArchive(index)) {
            state.SkipWithError("the archive does not open");
            return;
        }
        WaitForVisibleThumbnails(window);
        window.filterBox.setText(QStringLiteral("C0021"));
        WaitForVisibleThumbnails(window);
        window.filterBox.clear();
        WaitForVisibleThumbnails(window);
        benchmark::DoNotOptimize(window.sourcesList.count());
    }
}
BENCHMARK(BM_OpenListFilter)->Unit(benchmark::kMillisecond);

}  // namespace

// The application lives on main's stack: Qt must be gone before the
// process's static objects are.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
