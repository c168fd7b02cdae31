// The real dialogs: message boxes, the error box, the file dialog and the
// host's start, each answered the way a person would.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include "app/qt/MessageBoxDialogs.h"
#include "app/window/QtFileOpenDialog.h"
#include "app/window/TForm1.h"
#include "base/Error.h"
#include "tests/support/TempFolder.h"

namespace pomvella {

namespace {

// Calls answer with the modal dialog of type T as soon as one is open; the
// caller then opens it and blocks in its loop until answer closes it. A
// dialog that answer left open (a failed check returns early) is rejected,
// so a failure never hangs the test.
template <class T> class WhenModal {
public:
    // Polling starts at once, so a WhenModal must be constructed before the call that opens its
    // dialog.
    explicit WhenModal(std::function<void(T&)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A modal widget of another type is ignored and the timer keeps polling until one of
            // type T appears.
            if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer_.stop();
                answered_ = true;
                // QPointer turns null if answer destroyed the dialog, so only a dialog that still
                // exists and is still visible is rejected.
                const QPointer<T> open(dialog);
                answer_(*dialog);
                if (open && open->isVisible())
                    open->reject();
            }
        });
        timer_.start(10);
    }
    bool Answered() const { return answered_; }

private:
    std::function<void(T&)> answer_;
    QTimer timer_;
    bool answered_ = false;
};

// The length is passed explicitly, so text need not end with a null character.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Touch(const std::filesystem::path& path)
{
    // Parent folders are created first, so nested names such as a subfolder's file work.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

QString QtText(const std::filesystem::path& path) { return QString::fromStdString(PathText(path)); }

// The names that the file dialog lists in its current folder, once loaded.
QStringList ListedNames(QFileDialog& dialog)
{
    // "listView" is the object name of the list inside Qt's widget-based file dialog; if it is
    // absent, an empty list is returned and the callers' checks fail.
    QListView* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr)
        return {};
    QAbstractItemModel& model = *list->model();
    QStringList names;
    for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
        names.append(model.index(row, 0, list->rootIndex()).data().toString());
    // Sorting is case-sensitive by character code, so "RUVELLE.EXE" comes before "Ruvelle.exe",
    // and both come before "sub".
    names.sort();
    return names;
}

// Types the file's path into the name box and confirms, as a person would.
void Choose(QFileDialog& dialog, const std::filesystem::path& file)
{
    QLineEdit* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameBox != nullptr);
    nameBox->setText(QtText(file));
    static_cast<QDialog&>(dialog).accept();  // public in QDialog
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void TheRunMessagesAreModalBoxesOfTheWindow_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("button");  // what the person presses
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("notes");  // lines above the message's text
        // Every message from 1 to 7 gets an OK row; only OK/Cancel messages also get Cancel, Esc
        // and Enter rows, since a single-button box has nothing else to press.
        for (int number = 1; number <= 7; ++number) {
            const QByteArray name = QByteArray::number(number);
            QTest::newRow(name + " OK") << number << "OK" << true << QStringList{};
            if (MessageTextOf(static_cast<RunMessage>(number)).buttons == RunButtons::OkCancel) {
                QTest::newRow(name + " Cancel") << number << "Cancel" << false << QStringList{};
                QTest::newRow(name + " Esc") << number << "Esc" << false << QStringList{};
                QTest::newRow(name + " Enter") << number << "Enter" << true << QStringList{};  // OK is the default
            }
        }
        // A table file's rows without their entry, above success and above "none made".
        const QStringList notes{QStringLiteral("ToHeart2ファイルに A.BM2 がないため 001.BMP は作成していません"),
                                QStringLiteral("ToHeart2ファイルに B.BM2 がないため 002.BMP は作成していません")};
        // Notes appear both above a two-button message, answered with Cancel, and above a
        // one-button one.
        QTest::newRow("6 Cancel, notes") << int(RunMessage::Success) << "Cancel" << false << notes;
        QTest::newRow("7 OK, notes") << int(RunMessage::NoEntry) << "OK" << true << notes;
    }

    void TheRunMessagesAreModalBoxesOfTheWindow()
    {
        QFETCH(int, number);
        QFETCH(QString, button);
        QFETCH(bool, yes);
        QFETCH(QStringList, notes);
        const auto message = static_cast<RunMessage>(number);
        // Notes come first, one per line and then a blank line, so two notes A and B give
        // "A\nB\n\n" followed by the message's own text.
        const QString noteLines = notes.isEmpty() ? QString() : notes.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
        std::vector<std::string> noteTexts;
        for (const QString& note : notes)
            noteTexts.push_back(note.toStdString());
        const RunMessageText expected = MessageTextOf(message);

        QWidget owner;
        owner.show();
        MessageBoxDialogs dialogs(&owner);
        WhenModal<QMessageBox> answer([&](QMessageBox& box) {
            QCOMPARE(box.parentWidget(), &owner);
            QCOMPARE(box.windowTitle(), QStringLiteral("Pomvella"));
            QCOMPARE(box.text(),
                     noteLines + FromUtf8(expected.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QCOMPARE(box.icon(),
                     expected.icon == RunIcon::Information ? QMessageBox::Information : QMessageBox::Warning);
            const QMessageBox::StandardButtons buttons =
                expected.buttons == RunButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
            QCOMPARE(box.standardButtons(), buttons);
            // OK is the default button, which is why Enter answers yes in the table above.
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::Ok));
            if (button == QLatin1String("OK"))
                box.button(QMessageBox::Ok)->click();
            else if (button == QLatin1String("Cancel"))
                box.button(QMessageBox::Cancel)->click();
            else if (button == QLatin1String("Esc"))
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                QTest::keyClick(&box, Qt::Key_Return);
        });
        // OK and Enter must give true, while Cancel and Esc give false.
        QCOMPARE(dialogs.ShowMessage(message, noteTexts), yes);
        // Fails the row if the box never opened, since ShowMessage would then have returned
        // without anything being checked.
        QVERIFY(answer.Answered());
    }

    void TheErrorBoxCarriesTheApplicationTitle()
    {
        QWidget owner;
        MessageBoxDialogs dialogs(&owner);
        // ErrorBoxText wraps the read error's message; the box text must end with an added period.
        const std::string text = ErrorBoxText(ReadError().what());
        WhenModal<QMessageBox> answer([&](QMessageBox& box) {
            // The error box's title is the long application name, not the run messages'
            // "Pomvella".
            QCOMPARE(box.windowTitle(), QStringLiteral("Pomvella - キャラクタ画像作成ツール for Ruvelle"));
            QCOMPARE(box.text(), QStringLiteral("ｽﾄﾘｰﾑからの読み込みｴﾗｰ."));
            QCOMPARE(box.icon(), QMessageBox::Critical);
            QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.ShowErrorBox(text);
        QVERIFY(answer.Answered());
    }

    void TheRunButtonAsksThroughARealMessageBox()
    {
        // The converter is never reached here: the check on the empty index field stops the run
        // first.
        TForm1 form([](const CharacterJob&) { return Conversion{}; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WhenModal<QMessageBox> answer([](QMessageBox& box) {
            // The warning's two trailing ideographic spaces are part of the expected text.
            QCOMPARE(box.text(), QStringLiteral("指定されたToHeart2インデクスが見つかりません\u3000\u3000"));
            box.button(QMessageBox::Ok)->click();
        });
        form.btExec.click();  // edSrc is empty
        QVERIFY(answer.Answered());
        // After the warning the form stays open and usable.
        QVERIFY(form.isVisible());
    }

    void TheFileDialogListsOnlyTheWantedNameInAnyCase()
    {
        testing::TempFolder folder;
        // Only the two exact names match, each in a different case; the .bak file, the other
        // program and the index must stay hidden, while the subfolder is still listed for
        // navigation.
        for (const char* name : {"Ruvelle.exe", "RUVELLE.EXE", "ruvelle.exe.bak", "Other.exe", "TH2Data.000"})
            Touch(folder / name);
        std::filesystem::create_directory(folder / "sub");
        const QString before = QDir::currentPath();

        QWidget owner;
        QtFileOpenDialog dialog(&owner);
        QStringList listed;
        WhenModal<QFileDialog> answer([&](QFileDialog& shown) {
            QCOMPARE(shown.nameFilters(), QStringList{QStringLiteral("RUVELLE.EXE (RUVELLE.EXE)")});
            QCOMPARE(shown.fileMode(), QFileDialog::ExistingFile);
            shown.setDirectory(QtText(folder.Path()));
            // The file model fills the folder asynchronously, so this waits up to five seconds for
            // at least the three expected entries.
            QVERIFY(QTest::qWaitFor([&] { return ListedNames(shown).size() >= 3; }, 5000));
            listed = ListedNames(shown);
            Choose(shown, folder / "Ruvelle.exe");
        });
        // An empty start folder is passed; the answer points the dialog at the temporary folder
        // itself.
        const std::optional<QString> chosen = dialog.Execute(QStringLiteral("RUVELLE.EXE"), QString());
        QVERIFY(answer.Answered());
        QCOMPARE(listed, (QStringList{"RUVELLE.EXE", "Ruvelle.exe", "sub"}));
        QVERIFY(chosen.has_value());
        // The chosen path comes back with the platform's native separators.
        QCOMPARE(*chosen, QDir::toNativeSeparators(QtText(folder / "Ruvelle.exe")));
        // Browsing must leave the process's working directory unchanged.
        QCOMPARE(QDir::currentPath(), before);
    }

    void TheFileDialogOpensInTheGivenFolderOrTheWorkingOne()
    {
        testing::TempFolder folder;
        QWidget owner;
        QtFileOpenDialog dialog(&owner);
        // First a given folder, then an empty string, which must open in the working folder.
        for (const QString& start : {QtText(folder.Path()), QString()}) {
            QString opened;
            WhenModal<QFileDialog> answer([&](QFileDialog& shown) {
                opened = shown.directory().absolutePath();
                shown.reject();
            });
            // A rejected dialog yields an empty optional.
            QVERIFY(!dialog.Execute(QStringLiteral("TH2Data.000"), start).has_value());
            QVERIFY(answer.Answered());
            QCOMPARE(opened, start.isEmpty() ? QDir::currentPath() : start);
        }
    }

    void EachBrowseStartsEmptyWithItsOwnFilter()
    {
        testing::TempFolder folder;
        Touch(folder / "TH2Data.000");
        TForm1 form([](const CharacterJob&) { return Conversion{}; });
        form.show();
        struct Seen {
            QStringList filters;
            QString nameBox;
        };
        std::vector<Seen> seen;
        auto look = [&](QFileDialog& shown) {
            const QLineEdit* nameBox = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen.push_back({shown.nameFilters(), nameBox != nullptr ? nameBox->text() : QStringLiteral("?")});
        };
        {
            WhenModal<QFileDialog> answer([&](QFileDialog& shown) {
                look(shown);
                Choose(shown, folder / "TH2Data.000");
            });
            // The first browse picks the index file, filling edSrc with its native path.
            form.btSrc.click();
        }
        QCOMPARE(form.edSrc.text(), QDir::toNativeSeparators(QtText(folder / "TH2Data.000")));
        // Both browse buttons are opened again and cancelled; cancelling must leave each field's
        // text as it was.
        for (QPushButton* button : {&form.btSrc, &form.btDst}) {
            WhenModal<QFileDialog> answer([&](QFileDialog& shown) {
                look(shown);
                shown.reject();
            });
            button->click();
        }
        QCOMPARE(form.edSrc.text(), QDir::toNativeSeparators(QtText(folder / "TH2Data.000")));
        // edDst never had a dialog accepted, so it keeps its initial text exactly.
        QCOMPARE(form.edDst.text(), QStringLiteral("C:\\Program FIles\\Ruvelle\\Ruvelle.exe"));
        QCOMPARE(seen.size(), std::size_t{3});
        const QStringList index{QStringLiteral("TH2Data.000 (TH2Data.000)")};
        const QStringList host{QStringLiteral("RUVELLE.EXE (RUVELLE.EXE)")};
        // The first two dialogs came from btSrc and the third from btDst, so each button keeps its
        // own filter.
        QCOMPARE(seen[0].filters, index);
        QCOMPARE(seen[1].filters, index);
        QCOMPARE(seen[2].filters, host);
        // The name box starts empty every time, even when edSrc already holds a path.
        for (const Seen& one : seen)
            QCOMPARE(one.nameBox, QString());
    }

    void TheHostIsStartedAsOneProgramDespiteSpaces()
    {
        // The host here is a shell script, which Windows cannot start this way.
        if (QSysInfo::kernelType() == QStringLiteral("winnt"))
            QSKIP("starts a shell script");
        testing::TempFolder folder;
        // Spaces in both a folder name and the file name check that the path is started as one
        // program and not split at the spaces.
        const std::filesystem::path host = folder / "Program FIles" / "Ruvelle" / "run me";
        const std::filesystem::path marker = folder / "started";
        std::filesystem::create_directories(host.parent_path());
        // The script writes its argument count into the marker file.
        std::ofstream(host) << "#!/bin/sh\necho \"$#\" > '" << PathText(marker) << "'\n";
        std::filesystem::permissions(host, std::filesystem::perms::owner_all);

        QWidget owner;
        MessageBoxDialogs(&owner).LaunchHost(host);
        // Launching does not wait for the program, so this polls up to five seconds for the marker
        // to get content.
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0, 5000);
        std::ifstream started(marker);
        int argumentCount = -1;
        started >> argumentCount;
        // Zero arguments means the path was not split and no arguments were added.
        QCOMPARE(argumentCount, 0);
    }
};

}  // namespace pomvella

QTEST_MAIN(pomvella::DialogsTest)
#include "DialogsTest.moc"
