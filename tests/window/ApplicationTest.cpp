// The application as the window program sets it up: its names, and Qt's own
// words in Japanese in the real message boxes, in the window's Gothic face.
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "app/qt/ApplicationSetup.h"
#include "app/qt/GothicFont.h"
#include "app/qt/MessageBoxDialogs.h"

namespace pomvella {

namespace {

// What a shown box offered: its standard buttons' texts and the font of its message label.
struct SeenBox {
    QStringList buttons;  // in the order of their roles: accept first
    QStringList labelFamilies;
    int labelPixels = 0;
};

// Opens message through the real message boxes, notes what the box shows
// and presses its OK button.
SeenBox ShowAndLook(RunMessage message)
{
    // The box is given a shown owner, as in the window program; owner must outlive the box, so it
    // lives for the whole call.
    QWidget owner;
    owner.show();
    MessageBoxDialogs dialogs(&owner);
    SeenBox seen;
    bool answered = false;
    QTimer timer;
    // ShowMessage blocks in the box's own event loop, so this 10 ms poll runs inside that loop,
    // finds the box once it is the active modal widget, records it and clicks OK so ShowMessage
    // can return.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer.stop();
        answered = true;
        // Asked for OK then Cancel, so the list follows roles rather than screen order; a button
        // the box lacks is skipped, which is how a warning yields only OK.
        for (QMessageBox::StandardButton button : {QMessageBox::Ok, QMessageBox::Cancel}) {
            if (QAbstractButton* shown = box->button(button))
                seen.buttons.append(shown->text());
        }
        // The label is found by Qt's own object name for it; if it is missing, the families stay
        // empty and the font checks fail.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelFamilies = label->font().families();
            seen.labelPixels = label->font().pixelSize();
        }
        box->button(QMessageBox::Ok)->click();
    });
    timer.start(10);
    dialogs.ShowMessage(message, {});
    // A box that never appeared shows as "(no box)", so the button comparison fails instead of
    // passing on an empty list.
    if (!answered)
        seen.buttons.append(QStringLiteral("(no box)"));
    return seen;
}

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The returned translator is kept in translator_ for the whole run so Qt's Japanese texts
        // stay installed for every test; null means the translations could not be loaded.
        translator_ = SetUpApplication(*qApp);
        QVERIFY2(translator_ != nullptr, "Qt's Japanese translations (qt6-translations-l10n) are not installed");
    }

    void TheApplicationIsNamedForItsDesktopEntry()
    {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Pomvella"));
        QCOMPARE(QApplication::desktopFileName(), QStringLiteral("pomvella"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void TheBoxesSpeakJapaneseInTheWindowsFace_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<QStringList>("buttons");
        // Confirmation and success offer OK and Cancel, the latter in Qt's Japanese; the index
        // warning offers OK alone.
        QTest::newRow("confirmation") << int(RunMessage::Confirm) << QStringList{"OK", "キャンセル"};
        QTest::newRow("success") << int(RunMessage::Success) << QStringList{"OK", "キャンセル"};
        QTest::newRow("warning") << int(RunMessage::IndexMissing) << QStringList{"OK"};
    }

    void TheBoxesSpeakJapaneseInTheWindowsFace()
    {
        QFETCH(int, message);
        QFETCH(QStringList, buttons);
        const SeenBox seen = ShowAndLook(static_cast<RunMessage>(message));
        QCOMPARE(seen.buttons, buttons);
        // The label must use the window's Gothic face at kWindowTextPixels, compared family by
        // family and as a pixel size.
        QCOMPARE(seen.labelFamilies, GothicFont(kWindowTextPixels).families());
        QCOMPARE(seen.labelPixels, kWindowTextPixels);
    }

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace pomvella

QTEST_MAIN(pomvella::ApplicationTest)
#include "ApplicationTest.moc"
