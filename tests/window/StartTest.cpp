// The window program's argument: none opens the window as it always was, a
// table file adds its name to the title, a bad table is an error box and no
// window.
#include <fstream>

#include <QTest>

#include "app/form/ApplicationTitle.h"
#include "app/window/StartFromArguments.h"
#include "base/Error.h"
#include "tests/support/TempFolder.h"
#include "tests/window/ScriptedFormDialogs.h"

namespace pomvella {

using testing::ScriptedFormDialogs;

// StartFromArguments takes the program's arguments, with the program name first and an optional
// table path second; an empty result means no window is opened.
class StartTest : public QObject {
    Q_OBJECT

private slots:
    void WithoutArgumentsTheTitleIsAsEver()
    {
        ScriptedFormDialogs dialogs;
        const auto start = StartFromArguments({QStringLiteral("pomvella")}, dialogs);
        QVERIFY(start.has_value());
        // Without a table, the title is exactly the application title.
        QCOMPARE(QString::fromStdString(start->title), QString::fromUtf8(kApplicationTitle));
        QVERIFY(dialogs.errorBoxes.empty());
    }

    void ATableAddsItsNameToTheTitle()
    {
        testing::TempFolder folder;
        // A table with a name field: the title becomes the application title, an em dash with
        // spaces around it, and then that name.
        std::ofstream(folder / "t.toml") << "name = \"柚原 このみ\"\n"
                                            "[[picture]]\noutput = \"1.bmp\"\nentry = \"E\"\n"
                                            "crop = [0, 0, 1, 1]\nsize = [1, 1]\nseeds = [[0, 0]]\n";
        ScriptedFormDialogs dialogs;
        const QString file = QString::fromStdString(PathText(folder / "t.toml"));
        const auto start = StartFromArguments({QStringLiteral("pomvella"), file}, dialogs);
        QVERIFY(start.has_value());
        QCOMPARE(QString::fromStdString(start->title),
                 QString::fromUtf8(kApplicationTitle) + QString::fromUtf8(" — 柚原 このみ"));
        QVERIFY(dialogs.errorBoxes.empty());
    }

    void ATableThatDoesNotLoadIsAnErrorBoxAndNoWindow()
    {
        testing::TempFolder folder;
        // A picture with neither entry nor file makes the table fail to load.
        std::ofstream(folder / "t.toml") << "[[picture]]\noutput = \"1.bmp\"\n";
        ScriptedFormDialogs dialogs;
        const QString file = QString::fromStdString(PathText(folder / "t.toml"));
        QVERIFY(!StartFromArguments({QStringLiteral("pomvella"), file}, dialogs).has_value());
        // Exactly one error box is shown, with the full expected text including the table's path.
        QCOMPARE(dialogs.errorBoxes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs.errorBoxes.front()),
                 QString::fromStdString("キャラクタ表 " + PathText(folder / "t.toml") +
                                        " の 1 行 1 桁目: [[picture]] に entry も file もありません."));
    }
};

}  // namespace pomvella

QTEST_MAIN(pomvella::StartTest)
#include "StartTest.moc"
