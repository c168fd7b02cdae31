// pomvella-editor [TABLE] [INDEX]: the character editor. Its arguments are
// a table file and a pack index, in either order; Qt's own options are Qt's.
#include <vector>

#include <QApplication>
#include <QTranslator>

#include "app/editor-form/EditorStart.h"
#include "app/editor-window/EditorWindow.h"
#include "app/qt/ApplicationSetup.h"
#include "app/qt/MessageBoxDialogs.h"
#include "app/qt/QtPathText.h"
#include "base/Error.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<QTranslator> translator = pomvella::SetUpApplication(application);
    QApplication::setDesktopFileName(QStringLiteral("pomvella-editor"));

    std::vector<std::filesystem::path> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(pomvella::PathFromQString(argument));
    const pomvella::EditorStartFiles start = pomvella::ClassifyStartFiles(arguments);

    pomvella::EditorWindow window;
    if (start.table) {
        try {
            window.SetDocument(
                std::make_unique<pomvella::EditorDocument>(pomvella::EditorDocument::Open(*start.table)));
        } catch (const pomvella::Error& error) {
            // As the main window: a table that does not load ends the program.
            pomvella::MessageBoxDialogs(nullptr).ShowErrorBox(pomvella::ErrorBoxText(error.what()));
            return 1;
        }
    }
    window.show();
    if (start.index)
        window.OpenArchive(*start.index);
    return QApplication::exec();
}
