#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "character/CharacterTable.h"

namespace pomvella {

// What an edit does, for the windows' undo texts and for merging the steps
// of one drag.
enum class EditKind {
    SetCrop,
    SetSize,
    AddSeed,
    MoveSeed,
    RemoveSeed,
    SetFill,
    ClearFill,
    SetOutput,
    SetSource,
    SetBackground,
    AddRow,
    RemoveRow,
    DuplicateRow,
    MoveRow,
    RenameTable,
};

// The steps of one drag carry the same number (from 1); 0 is an edit of its own.
using DragId = std::uint64_t;
inline constexpr DragId kNoDrag = 0;

// A change of the table that knows how to undo itself.
class EditCommand {
public:
    explicit EditCommand(EditKind kind) : kind_(kind) { }
    virtual ~EditCommand() = default;
    EditCommand(const EditCommand&) = delete;
    EditCommand& operator=(const EditCommand&) = delete;

    EditKind Kind() const { return kind_; }
    // Does the change, and does it again after an undo.
    virtual void Apply(CharacterTable& table) const = 0;
    virtual void Revert(CharacterTable& table) const = 0;
    // Takes next, already applied, into this command when both are steps of
    // the same drag: this command then leads from its own start to next's
    // end. False when they stay two steps.
    virtual bool Absorb(const EditCommand& next);
    // The row the windows select once the command is done or undone (past
    // the last row: the last); nothing for a change of the table's name.
    virtual std::optional<std::size_t> RowAfterApply() const = 0;
    virtual std::optional<std::size_t> RowAfterRevert() const = 0;

private:
    EditKind kind_;
};

// Row index's values become after (every edit of one row: crop, size, seeds,
// fill, output, source, background).
std::unique_ptr<EditCommand> MakeRowChange(EditKind kind, std::size_t index, TableRow before, TableRow after,
                                           DragId drag);
// row is inserted at index (add, duplicate).
std::unique_ptr<EditCommand> MakeRowInsert(EditKind kind, std::size_t index, TableRow row);
std::unique_ptr<EditCommand> MakeRowRemove(std::size_t index, TableRow row);
// The row at from goes to position to, the rows between move up or down by one.
std::unique_ptr<EditCommand> MakeRowMove(std::size_t from, std::size_t to);
std::unique_ptr<EditCommand> MakeRename(std::string before, std::string after);

}  // namespace pomvella
