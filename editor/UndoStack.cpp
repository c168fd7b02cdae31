/*
 * Keeps commands_ and the done_ cursor in step with the table: Push applies a command and cuts the
 * redo tail, while Undo and Redo revert or apply the command at the cursor and move done_ by one.
 */
#include "editor/UndoStack.h"

#include <stdexcept>

namespace pomvella {

void UndoStack::Push(std::unique_ptr<EditCommand> command, CharacterTable& table)
{
    command->Apply(table);
    commands_.resize(done_);
    // A saved state inside the dropped redo tail can never come back, so saved_ is forgotten.
    if (saved_ && *saved_ > done_)
        saved_.reset();
    if (done_ > 0 && commands_.back()->Absorb(*command)) {
        // The state between the steps of a drag is gone.
        if (saved_ == done_)
            saved_.reset();
        return;
    }
    commands_.push_back(std::move(command));
    ++done_;
}

const EditCommand* UndoStack::NextUndo() const { return CanUndo() ? commands_[done_ - 1].get() : nullptr; }

const EditCommand* UndoStack::NextRedo() const { return CanRedo() ? commands_[done_].get() : nullptr; }

const EditCommand& UndoStack::Undo(CharacterTable& table)
{
    if (!CanUndo())
        throw std::logic_error("nothing to undo");
    const EditCommand& command = *commands_[done_ - 1];
    command.Revert(table);
    --done_;
    return command;
}

const EditCommand& UndoStack::Redo(CharacterTable& table)
{
    if (!CanRedo())
        throw std::logic_error("nothing to redo");
    const EditCommand& command = *commands_[done_];
    command.Apply(table);
    ++done_;
    return command;
}

}  // namespace pomvella
