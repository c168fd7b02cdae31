/*
 * Implements the undoable edits of a character table as EditCommand subclasses, each holding what
 * it needs to apply and revert itself. A row change keeps the row's value before and after, an
 * insert or removal keeps the row, a move keeps two positions, and a rename keeps the old and new
 * name. Apply and Revert expect the table in the state the other left it, and each row edit checks
 * its index first, raising logic_error rather than touching a wrong row. RowAfterApply and
 * RowAfterRevert give the row to select next, or nothing for a rename.
 */
#include "editor/EditCommand.h"

#include <stdexcept>
#include <utility>

namespace pomvella {
namespace {

// limit is the row count for an existing row, or one more for an insertion point at the end; the
// message names the table's actual row count.
void CheckIndex(const CharacterTable& table, std::size_t index, std::size_t limit)
{
    if (index >= limit)
        throw std::logic_error("edit of row " + std::to_string(index) + " in a table of " +
                               std::to_string(table.rows.size()) + " rows");
}

class RowChange : public EditCommand {
public:
    RowChange(EditKind kind, std::size_t index, TableRow before, TableRow after, DragId drag)
        : EditCommand(kind), index_(index), before_(std::move(before)), after_(std::move(after)), drag_(drag)
    {
    }

    void Apply(CharacterTable& table) const override
    {
        CheckIndex(table, index_, table.rows.size());
        table.rows[index_] = after_;
    }
    void Revert(CharacterTable& table) const override
    {
        CheckIndex(table, index_, table.rows.size());
        table.rows[index_] = before_;
    }
    // Merges a later change of the same row, kind and drag; a change made with kNoDrag never
    // absorbs anything, so each one stays its own undo step.
    bool Absorb(const EditCommand& next) override
    {
        const auto* change = dynamic_cast<const RowChange*>(&next);
        if (change == nullptr || drag_ == kNoDrag || change->drag_ != drag_ || change->Kind() != Kind() ||
            change->index_ != index_)
            return false;
        // before_ is kept, so reverting the merged command returns the row to its state before the
        // first change of the drag.
        after_ = change->after_;
        return true;
    }
    std::optional<std::size_t> RowAfterApply() const override { return index_; }
    std::optional<std::size_t> RowAfterRevert() const override { return index_; }

private:
    std::size_t index_;
    TableRow before_;
    TableRow after_;
    DragId drag_;
};

class RowInsert : public EditCommand {
public:
    RowInsert(EditKind kind, std::size_t index, TableRow row) : EditCommand(kind), index_(index), row_(std::move(row))
    {
    }

    void Apply(CharacterTable& table) const override
    {
        // Inserting at index size() appends, so the limit is one past the last row.
        CheckIndex(table, index_, table.rows.size() + 1);
        table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(index_), row_);
    }
    void Revert(CharacterTable& table) const override
    {
        CheckIndex(table, index_, table.rows.size());
        // Removes the row at the same index, which only undoes Apply when the table is as Apply
        // left it.
        table.rows.erase(table.rows.begin() + static_cast<std::ptrdiff_t>(index_));
    }
    std::optional<std::size_t> RowAfterApply() const override { return index_; }
    // The row that stood before the inserted one, or the first.
    std::optional<std::size_t> RowAfterRevert() const override { return index_ > 0 ? index_ - 1 : 0; }

private:
    std::size_t index_;
    TableRow row_;
};

class RowRemove : public EditCommand {
public:
    RowRemove(std::size_t index, TableRow row) : EditCommand(EditKind::RemoveRow), index_(index), row_(std::move(row))
    {
    }

    void Apply(CharacterTable& table) const override
    {
        CheckIndex(table, index_, table.rows.size());
        table.rows.erase(table.rows.begin() + static_cast<std::ptrdiff_t>(index_));
    }
    void Revert(CharacterTable& table) const override
    {
        // Reinserts the saved copy at its old index, which may be one past the last row.
        CheckIndex(table, index_, table.rows.size() + 1);
        table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(index_), row_);
    }
    // The row that took its place.
    std::optional<std::size_t> RowAfterApply() const override { return index_; }
    std::optional<std::size_t> RowAfterRevert() const override { return index_; }

private:
    std::size_t index_;
    TableRow row_;
};

class RowMove : public EditCommand {
public:
    RowMove(std::size_t from, std::size_t to) : EditCommand(EditKind::MoveRow), from_(from), to_(to) { }

    void Apply(CharacterTable& table) const override { Move(table, from_, to_); }
    void Revert(CharacterTable& table) const override { Move(table, to_, from_); }
    std::optional<std::size_t> RowAfterApply() const override { return to_; }
    std::optional<std::size_t> RowAfterRevert() const override { return from_; }

private:
    // Erasing first and then inserting at to shifts the rows in between. Example: moving 0 to 2 in
    // A B C gives B C A, and moving 2 back to 0 restores A B C.
    static void Move(CharacterTable& table, std::size_t from, std::size_t to)
    {
        CheckIndex(table, from, table.rows.size());
        // Both indexes are checked against the full row count, so to must be an existing position:
        // a move cannot append past the last row.
        CheckIndex(table, to, table.rows.size());
        // The row is moved out before the erase, so its contents survive and go to the new place
        // without a copy.
        TableRow row = std::move(table.rows[from]);
        table.rows.erase(table.rows.begin() + static_cast<std::ptrdiff_t>(from));
        table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
    }

    std::size_t from_;
    std::size_t to_;
};

class Rename : public EditCommand {
public:
    Rename(std::string before, std::string after)
        : EditCommand(EditKind::RenameTable), before_(std::move(before)), after_(std::move(after))
    {
    }

    // Only the name changes and the rows are untouched, so there is no row to select afterward.
    void Apply(CharacterTable& table) const override { table.name = after_; }
    void Revert(CharacterTable& table) const override { table.name = before_; }
    std::optional<std::size_t> RowAfterApply() const override { return std::nullopt; }
    std::optional<std::size_t> RowAfterRevert() const override { return std::nullopt; }

private:
    std::string before_;
    std::string after_;
};

}  // namespace

// The default refuses every merge; RowChange is the only class here that overrides it.
bool EditCommand::Absorb(const EditCommand&) { return false; }

// drag groups consecutive changes for Absorb; a change made with kNoDrag stays a step of its own.
std::unique_ptr<EditCommand> MakeRowChange(EditKind kind, std::size_t index, TableRow before, TableRow after,
                                           DragId drag)
{
    return std::make_unique<RowChange>(kind, index, std::move(before), std::move(after), drag);
}

std::unique_ptr<EditCommand> MakeRowInsert(EditKind kind, std::size_t index, TableRow row)
{
    return std::make_unique<RowInsert>(kind, index, std::move(row));
}

std::unique_ptr<EditCommand> MakeRowRemove(std::size_t index, TableRow row)
{
    return std::make_unique<RowRemove>(index, std::move(row));
}

std::unique_ptr<EditCommand> MakeRowMove(std::size_t from, std::size_t to)
{
    return std::make_unique<RowMove>(from, to);
}

std::unique_ptr<EditCommand> MakeRename(std::string before, std::string after)
{
    return std::make_unique<Rename>(std::move(before), std::move(after));
}

}  // namespace pomvella
