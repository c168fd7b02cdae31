/*
 * Puts the editor's questions and file choices into modal Qt boxes in the Gothic face, all
 * parented to the owner. Every file choice goes through ChooseFile, which differs only in mode,
 * filter, start path and caption.
 */
#include "app/editor-window/QtEditorDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/editor-form/EditorTexts.h"
#include "app/qt/GothicFont.h"
#include "app/qt/QtPathText.h"

namespace pomvella {

namespace {

// The size is passed explicitly because a string_view need not end in a null.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::optional<std::filesystem::path> ChooseFile(QWidget* owner, QFileDialog::AcceptMode mode, std::string_view filter,
                                                const std::filesystem::path& start, std::string_view caption = {})
{
    QFileDialog dialog(owner, FromUtf8(caption), QStringFromPath(start));
    // The non-native dialog is a Qt widget, so the Gothic font set next applies to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFont(GothicFont(kWindowTextPixels));
    dialog.setAcceptMode(mode);
    // Opening needs an existing file, while saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(FromUtf8(filter));
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("toml"));
    // Cancelling, or accepting with nothing selected, gives no path; otherwise the first selected
    // file is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace

UnsavedAnswer QtEditorDialogs::AskSaveChanges()
{
    QMessageBox box(QMessageBox::Question, FromUtf8(editor_text::kEditorName), FromUtf8(editor_text::kAskSaveChanges),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner_);
    box.setFont(GothicFont(kWindowTextPixels));
    box.setDefaultButton(QMessageBox::Save);
    // Closing the box, or any answer other than Save or Discard, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

std::optional<std::filesystem::path> QtEditorDialogs::ChooseTableToOpen()
{
    // The empty start path leaves the choice of starting folder to the dialog.
    return ChooseFile(owner_, QFileDialog::AcceptOpen, editor_text::kTableFilesFilter, {});
}

std::optional<std::filesystem::path> QtEditorDialogs::ChooseTableToSave(const std::filesystem::path& current)
{
    // Saving starts at the current path, so the table's name and folder come up first.
    return ChooseFile(owner_, QFileDialog::AcceptSave, editor_text::kTableFilesFilter, current);
}

std::optional<std::filesystem::path> QtEditorDialogs::ChooseArchive()
{
    return ChooseFile(owner_, QFileDialog::AcceptOpen, editor_text::kIndexFilesFilter, {});
}

std::optional<std::filesystem::path> QtEditorDialogs::ChoosePicture()
{
    return ChooseFile(owner_, QFileDialog::AcceptOpen, editor_text::kPictureFilesFilter, {});
}

std::optional<std::filesystem::path> QtEditorDialogs::ChooseHost()
{
    return ChooseFile(owner_, QFileDialog::AcceptOpen, editor_text::kHostFilesFilter, {},
                      editor_text::kAskHostExecutable);
}

void QtEditorDialogs::ShowNote(std::string_view text)
{
    QMessageBox box(QMessageBox::Information, FromUtf8(editor_text::kEditorName), FromUtf8(text), QMessageBox::Ok,
                    owner_);
    box.setFont(GothicFont(kWindowTextPixels));
    box.exec();
}

}  // namespace pomvella
