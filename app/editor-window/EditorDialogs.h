#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/form/FormDialogs.h"

namespace pomvella {

enum class UnsavedAnswer { Save, Discard, Cancel };

// Everything the editor asks modally: the run's boxes and error box, the
// question before unsaved changes are lost, the file choosers and notes.
// Behind a seam so that tests answer them.
class EditorDialogs : public FormDialogs {
public:
    virtual UnsavedAnswer AskSaveChanges() = 0;
    // Each chooser gives nothing when cancelled.
    virtual std::optional<std::filesystem::path> ChooseTableToOpen() = 0;
    virtual std::optional<std::filesystem::path> ChooseTableToSave(const std::filesystem::path& current) = 0;
    virtual std::optional<std::filesystem::path> ChooseArchive() = 0;
    virtual std::optional<std::filesystem::path> ChoosePicture() = 0;
    virtual std::optional<std::filesystem::path> ChooseHost() = 0;
    virtual void ShowNote(std::string_view text) = 0;
};

}  // namespace pomvella
