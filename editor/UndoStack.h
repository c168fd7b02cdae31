#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "editor/EditCommand.h"

namespace pomvella {

// The commands done to one table, for undo and redo, and which of its
// states is the one saved.
class UndoStack {
public:
    // Applies command to table and puts it on top, dropping what could be
    // redone; a step of the drag that made the top command joins it instead.
    void Push(std::unique_ptr<EditCommand> command, CharacterTable& table);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < commands_.size(); }
    // The command undo or redo would take; nullptr when there is none.
    const EditCommand* NextUndo() const;
    const EditCommand* NextRedo() const;
    // Each returns the command it took; logic_error when there is none.
    const EditCommand& Undo(CharacterTable& table);
    const EditCommand& Redo(CharacterTable& table);

    // The table as it is now is the saved one.
    void MarkSaved() { saved_ = done_; }
    bool IsAtSaved() const { return saved_ == done_; }

private:
    std::vector<std::unique_ptr<EditCommand>> commands_;
    std::size_t done_ = 0;                  // commands_[0, done_) are applied
    std::optional<std::size_t> saved_ = 0;  // nothing once the saved state cannot come back
};

}  // namespace pomvella
