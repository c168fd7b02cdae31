// pomvella [TABLE]: the window program. Its one argument is a character
// table file; Qt's own options are Qt's business.
#include <QApplication>
#include <QTranslator>

#include "app/qt/ApplicationSetup.h"
#include "app/qt/MessageBoxDialogs.h"
#include "app/window/StartFromArguments.h"
#include "app/window/TForm1.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<QTranslator> translator = pomvella::SetUpApplication(application);
    pomvella::MessageBoxDialogs startDialogs(nullptr);
    const auto start = pomvella::StartFromArguments(QApplication::arguments(), startDialogs);
    if (!start)
        return 1;
    pomvella::TForm1 Form1(start->convert);
    Form1.NeedsArchive = start->needsArchive;
    Form1.setWindowTitle(QString::fromUtf8(start->title));
    Form1.show();
    return QApplication::exec();
}
