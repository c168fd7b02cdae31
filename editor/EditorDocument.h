#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "character/CharacterTable.h"
#include "character/TableRules.h"
#include "editor/EditCommand.h"
#include "editor/RowSource.h"
#include "editor/UndoStack.h"

namespace pomvella {

// The table being edited, the file it is kept in and whether it has changed
// since it was last opened or saved. The table changes only through the
// edits below, each one command on the undo stack; an edit that changes
// nothing is no command. Row and seed positions count from 0; a position
// past the end is a programming error (std::logic_error), as the windows
// only offer what exists.
class EditorDocument {
public:
    // The built-in table, in no file yet, unchanged.
    EditorDocument();
    EditorDocument(CharacterTable table, std::filesystem::path file);
    // Reads a table file (LoadCharacterTable: its errors with line and column).
    static EditorDocument Open(const std::filesystem::path& file);

    const CharacterTable& Table() const { return table_; }
    const TableRow& Row(std::size_t index) const { return table_.rows.at(index); }
    // Empty for a table in no file yet.
    const std::filesystem::path& File() const { return file_; }
    bool IsModified() const { return !undo_.IsAtSaved(); }
    // What a title names: the table's name, else its file's name, else nothing.
    std::string TitleName() const;

    // The first rule the table breaks, in the file errors' words.
    std::optional<TableFault> FirstFault() const { return FirstTableFault(table_); }
    std::optional<TableFault> RowFault(std::size_t index) const { return FirstRowFault(table_, index); }

    // Writes the table to file atomically, as LoadCharacterTable reads it
    // back; the document then keeps that file and counts as unchanged.
    // A table that breaks a rule is not written: the rule's text is the
    // Error; nor is one the reader would refuse (a name that is not UTF-8):
    // the reader's error. Write errors as ReplaceFileAtomically raises them.
    void SaveAs(const std::filesystem::path& file);
    void Save() { SaveAs(file_); }

    // Called after every change of the table (edit, undo, redo).
    void Listen(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // A fresh number for the steps of one drag: edits of the same kind and
    // row with it become one undo step.
    DragId BeginDrag() { return ++lastDrag_; }

    // A file row's whole picture becomes this crop. A drag here is also the
    // typing in one field, digit by digit.
    void SetCrop(std::size_t row, const Rect& crop, DragId drag = kNoDrag);
    void SetSize(std::size_t row, int width, int height, DragId drag = kNoDrag);
    void AddSeed(std::size_t row, Point seed);
    void MoveSeed(std::size_t row, std::size_t seed, Point to, DragId drag = kNoDrag);
    void RemoveSeed(std::size_t row, std::size_t seed);
    void SetFill(std::size_t row, const Rect& fill, DragId drag = kNoDrag);
    void ClearFill(std::size_t row);
    void SetOutput(std::size_t row, const std::string& output);
    void SetSource(std::size_t row, const RowSource& source);
    // The colour the seeds fill and a picture file is composed onto.
    void SetBackground(std::size_t row, Rgb background, DragId drag = kNoDrag);
    // Inserts row at position at (0 to the row count).
    void AddRow(std::size_t at, TableRow row);
    void RemoveRow(std::size_t row);
    // The copy goes right after the row.
    void DuplicateRow(std::size_t row);
    void MoveRow(std::size_t from, std::size_t to);
    void RenameTable(const std::string& name);

    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    const EditCommand* NextUndo() const { return undo_.NextUndo(); }
    const EditCommand* NextRedo() const { return undo_.NextRedo(); }
    // Each returns the row to select afterwards (see EditCommand).
    std::optional<std::size_t> Undo();
    std::optional<std::size_t> Redo();

private:
    void Push(std::unique_ptr<EditCommand> command);
    void EditRow(EditKind kind, std::size_t row, const std::function<void(TableRow&)>& change, DragId drag);
    std::optional<std::size_t> Selectable(std::optional<std::size_t> row) const;

    CharacterTable table_;
    std::filesystem::path file_;
    UndoStack undo_;
    DragId lastDrag_ = kNoDrag;
    std::vector<std::function<void()>> listeners_;
};

// A row to add to table: the first output "001.BMP" … "999.BMP" that no row
// names, a crop of 160 x 160 from the corner, scaled to the same size, one
// seed in the corner, no source yet.
TableRow NewRow(const CharacterTable& table);

}  // namespace pomvella
