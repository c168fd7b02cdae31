// pomvella-editor-preview: the editor over a sample archive written into a
// temporary folder, with the built-in table and its first row chosen, for
// screenshots.
//   pomvella-editor-preview               shows the window until it is closed
//   pomvella-editor-preview --grab FILE   saves the window once its pictures are in, and quits
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include "app/editor-window/EditorWindow.h"
#include "app/qt/ApplicationSetup.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<QTranslator> translator = pomvella::SetUpApplication(application);
    const pomvella::testing::TempFolder folder;
    const std::filesystem::path index = folder / "TH2Data.000";
    pomvella::sample::SampleArchiveOptions options;
    options.recordCount = 200;
    options.smallTextures = true;
    pomvella::sample::WriteSampleArchive(pomvella::sample::MakeSampleArchive(options), index, folder / "TH2Data.001");

    pomvella::EditorWindow window;
    window.resize(1200, 720);
    window.show();
    window.OpenArchive(index);
    window.SelectRow(0);

    if (argc == 3 && std::strcmp(argv[1], "--grab") == 0) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        QTimer poll;
        int waited = 0;
        // The picture and the thumbnails come from the loader's thread;
        // the window system also needs time to map and paint the window.
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            waited += 100;
            if ((!window.SourceReady() || waited < 1500) && waited < 20000)
                return;
            poll.stop();
            const bool saved = window.grab().save(file);
            if (!saved)
                std::fprintf(stderr, "pomvella-editor-preview: cannot write %s\n", qPrintable(file));
            QApplication::exit(saved ? 0 : 1);
        });
        poll.start(100);
        return QApplication::exec();
    }
    return QApplication::exec();
}
