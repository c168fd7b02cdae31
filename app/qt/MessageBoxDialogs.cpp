/*
 * Shows the run's messages and the error box as modal QMessageBoxes over owner_, all in the Gothic
 * window font, and starts the host through StartHost.
 */
#include "app/qt/MessageBoxDialogs.h"

#include <QMessageBox>

#include "app/form/ApplicationTitle.h"
#include "app/qt/GothicFont.h"
#include "app/qt/QtPathText.h"
#include "app/run/HostLauncher.h"

namespace pomvella {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool MessageBoxDialogs::ShowMessage(RunMessage message, const std::vector<std::string>& notes)
{
    const RunMessageText shown = MessageTextOf(message);
    // Information keeps its icon; every other RunIcon is shown as a warning.
    const QMessageBox::Icon icon = shown.icon == RunIcon::Information ? QMessageBox::Information : QMessageBox::Warning;
    const QMessageBox::StandardButtons buttons =
        shown.buttons == RunButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QString text = FromUtf8(MessageBoxText(message, notes));
    // The confirmation and the notes break their lines with CR LF; Qt's labels break at LF
    // and would show the CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, FromUtf8(kRunCaption), text, buttons, owner_);
    box.setFont(GothicFont(kWindowTextPixels));
    box.setDefaultButton(QMessageBox::Ok);
    // Only Ok counts as agreement; Cancel, or closing the box, returns false.
    return box.exec() == QMessageBox::Ok;
}

void MessageBoxDialogs::LaunchHost(const std::filesystem::path& host) { StartHost(host); }

void MessageBoxDialogs::ShowErrorBox(const std::string& text)
{
    // The error box is captioned with the program's title and has the Ok button alone.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), FromUtf8(text), QMessageBox::Ok,
                    owner_);
    box.setFont(GothicFont(kWindowTextPixels));
    box.exec();
}

}  // namespace pomvella
