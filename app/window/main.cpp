// pomvella: the window program. It reads no arguments; Qt's own options are
// Qt's business.
#include <QApplication>
#include <QTranslator>

#include "app/window/ApplicationSetup.h"
#include "app/window/TForm1.h"
#include "character/BuildCharacterFiles.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<QTranslator> translator = pomvella::SetUpApplication(application);
    pomvella::TForm1 Form1(&pomvella::BuildCharacterFiles);
    Form1.show();
    return QApplication::exec();
}
