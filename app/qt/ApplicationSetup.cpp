/*
 * Sets the application's name, desktop file name and icon, makes Japanese the default locale, and
 * installs Qt's Japanese qtbase translation when it can be loaded.
 */
#include "app/qt/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/qt/ProgramIcon.h"

namespace pomvella {

std::unique_ptr<QTranslator> SetUpApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Pomvella"));
    QApplication::setDesktopFileName(QStringLiteral("pomvella"));
    QApplication::setWindowIcon(MakeProgramIcon());

    // The default locale is set whatever the system's locale.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto translator = std::make_unique<QTranslator>();
    // Looks for qtbase_ plus the Japanese locale's name in Qt's translations folder; when that
    // fails nothing is installed and null is returned.
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    application.installTranslator(translator.get());
    return translator;
}

}  // namespace pomvella
