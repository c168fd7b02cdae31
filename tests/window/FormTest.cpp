// The window as it opens: layout, fonts, frame, keyboard, browse buttons.
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QUrl>

#include "app/window/TForm1.h"
#include "base/Error.h"
#include "tests/support/TempFolder.h"
#include "tests/window/ScriptedFormDialogs.h"

namespace pomvella {

using testing::ScriptedFileOpenDialog;
using testing::ScriptedFormDialogs;

// Each test slot gets a fresh window from init and loses it in cleanup, so no scripted answer,
// typed text or count carries over from one test to the next.
class FormTest : public QObject {
    Q_OBJECT

private:
    // A window whose conversion, dialogs and browse dialog are all scripted.
    void MakeForm()
    {
        // The scripted dialogs are created here and raw pointers are kept before ownership moves
        // into the window, so tests can script and inspect them afterwards; the pointers stay
        // valid only while form_ holds the window.
        auto openDialog = std::make_unique<ScriptedFileOpenDialog>();
        auto dialogs = std::make_unique<ScriptedFormDialogs>();
        openDialog_ = openDialog.get();
        dialogs_ = dialogs.get();
        conversions_ = 0;
        form_ = std::make_unique<TForm1>(
            [this](const CharacterJob&) {
                ++conversions_;
                return Conversion{};
            },
            std::move(openDialog), std::move(dialogs));
    }

    // Maps an object name from a data row to the window's widget, so the data-driven test can
    // address controls by string; an unknown name gives nullptr, which the caller turns into a
    // test failure.
    QWidget* Control(const QString& name)
    {
        // Only these seven controls can be looked up; a data row naming anything else fails at the
        // nullptr check rather than comparing the wrong widget.
        const std::pair<const char*, QWidget*> controls[] = {
            {"edSrc", &form_->edSrc},   {"Label1", &form_->Label1}, {"btSrc", &form_->btSrc},
            {"edDst", &form_->edDst},   {"Label2", &form_->Label2}, {"btDst", &form_->btDst},
            {"btExec", &form_->btExec},
        };
        for (const auto& [controlName, control] : controls) {
            if (name == QLatin1String(controlName))
                return control;
        }
        return nullptr;
    }

    // Owns the window, and through it both scripted dialogs.
    std::unique_ptr<TForm1> form_;
    // Non-owning views into the dialogs owned by form_; they dangle between cleanup and the next
    // init.
    ScriptedFileOpenDialog* openDialog_ = nullptr;
    ScriptedFormDialogs* dialogs_ = nullptr;
    // Number of times the conversion callback ran for the current window.
    int conversions_ = 0;

private slots:
    // Qt Test calls init before every test slot, so each test starts with an unshown window and
    // empty scripts.
    void init() { MakeForm(); }
    // Destroying the window also destroys the scripted dialogs it owns.
    void cleanup() { form_.reset(); }

    void TheWindowIsFixedAndCentred()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Pomvella - キャラクタ画像作成ツール for Ruvelle"));
        // Size, minimum and maximum are all equal, which is what keeps the window from being
        // resized.
        QCOMPARE(form_->size(), QSize(514, 168));
        QCOMPARE(form_->minimumSize(), QSize(514, 168));
        QCOMPARE(form_->maximumSize(), QSize(514, 168));
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);

        // Centring is measured only after the window is shown and exposed, using the frame
        // geometry, which includes the window decorations.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        const QPoint screenCentre = form_->screen()->geometry().center();
        const QPoint windowCentre = form_->frameGeometry().center();
        // The manhattan length adds the x and y offsets: a frame centre 12 pixels across and 25
        // down from the screen centre gives 37 and passes, while 30 across and 15 down gives 45
        // and fails.
        QVERIFY2((screenCentre - windowCentre).manhattanLength() <= 40,
                 qPrintable(QStringLiteral("window centre %1,%2").arg(windowCentre.x()).arg(windowCentre.y())));
    }

    // Qt Test runs the test below once per row; the columns are the object name, its geometry
    // inside the window, its text property, its font's pixel size and whether it is bold.
    void EveryControlHasItsPlaceTextAndFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Label1") << "Label1" << QRect(8, 8, 369, 17) << "ToHeart2 データファイルのあるパス" << 17
                                << false;
        // The source box starts empty, while the destination box starts with a preset path.
        QTest::newRow("edSrc") << "edSrc" << QRect(8, 32, 457, 25) << "" << 17 << false;
        QTest::newRow("btSrc") << "btSrc" << QRect(472, 32, 33, 25) << "..." << 15 << false;
        QTest::newRow("Label2") << "Label2" << QRect(8, 64, 369, 17) << "Ruvelle実行ファイルのあるパス" << 17 << false;
        QTest::newRow("edDst") << "edDst" << QRect(8, 88, 457, 25) << "C:\\Program FIles\\Ruvelle\\Ruvelle.exe" << 17
                               << false;
        QTest::newRow("btDst") << "btDst" << QRect(472, 88, 33, 25) << "..." << 15 << false;
        // The run button is the only bold control and the only one at 18 pixels; its text puts two
        // ideographic spaces (U+3000) between its characters.
        QTest::newRow("btExec") << "btExec" << QRect(200, 128, 113, 33) << "実\u3000\u3000行" << 18 << true;
    }

    // Reading "text" through the property system covers labels, line edits and buttons with one
    // comparison; a widget without that property would yield an empty string.
    void EveryControlHasItsPlaceTextAndFont()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QWidget* control = Control(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->property("text").toString(), text);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        // Only the first family of each control's list is compared here; the fallbacks are checked
        // on the window font in the next test.
        QCOMPARE(control->font().families().value(0), QStringLiteral("MS PGothic"));
    }

    void AJapaneseGothicFaceIsUsedAtTheWindowsSize()
    {
        // The window font sets 15 pixels and an ordered family list; QStringList comparison is
        // element by element, so the fallback order is part of what is tested.
        QCOMPARE(form_->font().pixelSize(), 15);
        const QStringList gothic{QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                 QStringLiteral("Noto Sans CJK JP")};
        QCOMPARE(form_->font().families(), gothic);
        // The face actually used is one of them (the set-up installs IPAPGothic).
        const QString used = QFontInfo(form_->Label1.font()).family();
        // QFontInfo reports the face the font system actually resolved on this machine, which may
        // be any of the listed fallbacks.
        QVERIFY2(gothic.contains(used), qPrintable(used));
    }

    // Focus starts in the source box, and five Tab presses visit the browse button, the
    // destination box, its browse button, the run button and then wrap back to the source box,
    // never stopping on a label.
    void TabOrderRunsThroughTheBoxesAndButtonsFromEdSrc()
    {
        form_->show();
        QApplication::setActiveWindow(form_.get());
        // focusWidget is only meaningful for an active window, so the test waits for activation
        // before reading it.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QCOMPARE(QApplication::focusWidget(), &form_->edSrc);
        const QWidget* expected[] = {&form_->btSrc, &form_->edDst, &form_->btDst, &form_->btExec, &form_->edSrc};
        for (const QWidget* next : expected) {
            // Each key goes to whatever currently has focus, so every step depends on the step
            // before it having moved focus correctly.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // No push button may be default or auto-default, otherwise Return in a line edit would click
    // it.
    void EnterAndEscDoNothing()
    {
        for (QPushButton* button : {&form_->btSrc, &form_->btDst, &form_->btExec}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        for (QWidget* box : {static_cast<QWidget*>(&form_->edSrc), static_cast<QWidget*>(&form_->edDst)}) {
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter);
            QTest::keyClick(box, Qt::Key_Escape);
        }
        // Escape is also sent to the window itself; a dialog-style close on Escape would make the
        // visibility check below fail.
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        // Together these prove that none of the keys reached a run message, a browse dialog or a
        // conversion.
        QVERIFY(dialogs_->run.shown.empty());
        QVERIFY(openDialog_->asked.isEmpty());
        QCOMPARE(conversions_, 0);
    }

    // The run state is filled only by a press of the run button (see the run tests), so a new
    // window has an empty index path.
    void TheRunStateStartsEmpty() { QVERIFY(form_->IndexPath.empty()); }

    // The icon must offer 32x32; once converted to ARGB32, every pixel must be fully transparent
    // or fully opaque, and the opaque pixels may use between 2 and 16 distinct colours.
    void TheIconIsOne32PixelPictureInSixteenColours()
    {
        const QIcon icon = form_->windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        // Only opaque pixels are inserted, so all share alpha 255 and the set counts distinct RGB
        // colours.
        QSet<QRgb> opaque;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY(qAlpha(pixel) == 0 || qAlpha(pixel) == 255);  // a mask, not blending
                if (qAlpha(pixel) == 255)
                    opaque.insert(pixel);
            }
        }
        QVERIFY(opaque.size() >= 2);
        QVERIFY(opaque.size() <= 16);
    }

    void BrowseFillsTheBoxOrLeavesItAsTyped()
    {
        // Typing with key clicks, rather than setText, makes the preserved text come from real
        // user input.
        QTest::keyClicks(&form_->edSrc, QStringLiteral("typed by hand"));
        // The four answers are consumed in click order: cancel, a file, cancel, a file.
        openDialog_->answers = {std::nullopt, QStringLiteral("/games/TH2Data.000"), std::nullopt,
                                QStringLiteral("/opt/ソ/Ruvelle.exe")};
        form_->btSrc.click();  // cancelled
        QCOMPARE(form_->edSrc.text(), QStringLiteral("typed by hand"));
        form_->btSrc.click();
        QCOMPARE(form_->edSrc.text(), QStringLiteral("/games/TH2Data.000"));
        form_->btDst.click();  // cancelled
        QCOMPARE(form_->edDst.text(), QStringLiteral("C:\\Program FIles\\Ruvelle\\Ruvelle.exe"));
        form_->btDst.click();
        QCOMPARE(form_->edDst.text(), QStringLiteral("/opt/ソ/Ruvelle.exe"));
        // Every click records one request, cancelled or not: the source button asks for the index
        // file name, the destination button for the host executable name in upper case.
        QCOMPARE(openDialog_->asked, (QStringList{"TH2Data.000", "TH2Data.000", "RUVELLE.EXE", "RUVELLE.EXE"}));
        QVERIFY(dialogs_->run.shown.empty());  // browsing checks nothing
    }

    // The start folder is the folder part of the box's path, in native separators, when that
    // folder exists; otherwise it is empty, which means the working folder.
    void BrowseOpensInTheFolderOfThePathInTheBox()
    {
        testing::TempFolder folder;
        std::filesystem::create_directories(folder / "ゲーム");
        // The expected folder is compared as text, so it is built with the platform's native
        // separators.
        const QString games = QDir::toNativeSeparators(QString::fromStdString(PathText(folder / "ゲーム")));
        struct Case {
            const char* what;
            QString boxText;
            QString expected;  // "" is the working folder
        };
        const Case cases[] = {
            {"a file in an existing folder", games + QDir::separator() + "TH2Data.000", games},
            {"an existing folder with a trailing separator", games + QDir::separator(), games},
            {"a file in a missing folder", games + QDir::separator() + "gone" + QDir::separator() + "x", ""},
            {"a bare file name", QStringLiteral("TH2Data.000"), ""},
            {"an empty box", QString(), ""},
        };
        // No answers are scripted, so both dialogs behave as cancelled and leave the box text in
        // place for the next button.
        for (const Case& c : cases) {
            form_->edSrc.setText(c.boxText);
            form_->edDst.setText(c.boxText);
            // Clearing per case leaves exactly two entries afterwards: the source button's start
            // folder first, then the destination button's.
            openDialog_->startFolders.clear();
            form_->btSrc.click();
            form_->btDst.click();
            QVERIFY2(openDialog_->startFolders == QStringList({c.expected, c.expected}),
                     qPrintable(QString::fromUtf8(c.what) + ": " + openDialog_->startFolders.join(" | ")));
        }
    }

    void DroppingAFileOntoABoxPutsItsPathThere()
    {
        // The box's text is replaced, not added to at the drop point.
        const QString file = QDir::temp().absoluteFilePath(QStringLiteral("ソ/Ruvelle.exe"));
        // Two files are dropped; only the first ends up in the box, and the other box stays empty.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(QStringLiteral("/second/file"))});
        const QPoint centre = form_->edDst.rect().center();
        // The box must accept the drag-enter event before the drop is delivered; both events are
        // sent directly, without a real drag.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form_->edDst, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form_->edDst, &drop);
        QVERIFY(drop.isAccepted());
        // The dropped path is shown with the platform's native separators.
        QCOMPARE(form_->edDst.text(), QDir::toNativeSeparators(file));
        QCOMPARE(form_->edSrc.text(), QString());
    }
};

}  // namespace pomvella

QTEST_MAIN(pomvella::FormTest)
#include "FormTest.moc"
