#include "app/window/QtFileOpenDialog.h"

#include <QDir>
#include <QFileDialog>

namespace pomvella {

std::optional<QString> QtFileOpenDialog::Execute(const QString& fileName, const QString& startFolder)
{
    // Named even when it is the working folder: Qt would otherwise open
    // the folder of the previous dialog.
    QFileDialog dialog(owner_, QString(), startFolder.isEmpty() ? QDir::currentPath() : startFolder);
    // Qt's own dialog matches name filters without regard to letter case on
    // every system; some native ones do not, and "Ruvelle.exe" must be listed
    // under "RUVELLE.EXE".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(fileName + QStringLiteral(" (") + fileName + QStringLiteral(")"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen.front());
}

}  // namespace pomvella
