/*
 * Implements EditorDialogs with Qt. Run messages, host launches and error boxes are passed to a
 * MessageBoxDialogs built with the same owner, and the remaining questions and file choices are
 * defined in the matching source file.
 */
#pragma once

#include "app/editor-window/EditorDialogs.h"
#include "app/qt/MessageBoxDialogs.h"

class QWidget;

namespace pomvella {

// EditorDialogs as Qt's message boxes and file dialogs, in the Gothic face.
class QtEditorDialogs : public EditorDialogs {
public:
    // runBoxes_ gets the same owner, so both kinds of box share one parent.
    explicit QtEditorDialogs(QWidget* owner) : owner_(owner), runBoxes_(owner) { }
    bool ShowMessage(RunMessage message, const std::vector<std::string>& notes) override
    {
        return runBoxes_.ShowMessage(message, notes);
    }
    void LaunchHost(const std::filesystem::path& host) override { runBoxes_.LaunchHost(host); }
    void ShowErrorBox(const std::string& text) override { runBoxes_.ShowErrorBox(text); }
    UnsavedAnswer AskSaveChanges() override;
    std::optional<std::filesystem::path> ChooseTableToOpen() override;
    std::optional<std::filesystem::path> ChooseTableToSave(const std::filesystem::path& current) override;
    std::optional<std::filesystem::path> ChooseArchive() override;
    std::optional<std::filesystem::path> ChoosePicture() override;
    std::optional<std::filesystem::path> ChooseHost() override;
    void ShowNote(std::string_view text) override;

private:
    // Not owned; it is used as the parent of each box and dialog.
    QWidget* owner_;
    MessageBoxDialogs runBoxes_;
};

}  // namespace pomvella
