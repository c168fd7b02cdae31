/*
 * Keeps the table being edited, the file it belongs to and an undo stack, and hands every change
 * to the stack as one command along with the table. A row edit copies the row, lets a function
 * change the copy, and pushes a row change only when the copy differs. Inserts, removes, moves and
 * renames build their own commands. Push, Undo, Redo and SaveAs each call every listener after the
 * table or file has changed. Saving checks the table's rules, then formats it, reads it back and
 * compares, writes it, and marks the undo stack saved.
 */
#include "editor/EditorDocument.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "base/AtomicFile.h"
#include "base/Bytes.h"
#include "base/Utf8Path.h"

namespace pomvella {

EditorDocument::EditorDocument() : table_(BuiltInCharacterTable()) { }

EditorDocument::EditorDocument(CharacterTable table, std::filesystem::path file)
    : table_(std::move(table)), file_(std::move(file))
{
}

EditorDocument EditorDocument::Open(const std::filesystem::path& file)
{
    return EditorDocument(LoadCharacterTable(file), file);
}

std::string EditorDocument::TitleName() const
{
    if (!table_.name.empty())
        return table_.name;
    // Only the last component of the file is used, converted to UTF-8.
    if (!file_.empty())
        return Utf8FromPath(file_.filename());
    return {};
}

void EditorDocument::SaveAs(const std::filesystem::path& file)
{
    // Save passes file_, which is empty for a document in no file yet, so calling Save on such a
    // document ends here; the windows are expected to ask for a name first.
    if (file.empty())
        throw std::logic_error("a table is saved to a named file");
    // The rule check comes before formatting, so a table that breaks a rule throws Error with the
    // fault's text and no file is touched.
    if (const auto fault = FirstFault())
        throw Error(fault->text);
    const std::string text = FormatCharacterTable(table_);
    // A name that is not UTF-8 (an archive record's bytes) would make a file
    // that no reader takes: the file is read back before it is written, and
    // the reader's error stands for it.
    if (ParseCharacterTable(text, file) != table_)
        throw std::logic_error("a formatted table reads back as another table");
    // Writing happens only after the read-back matched. file_ and the saved mark change only once
    // the write has returned, so a write that throws leaves the document on its old file and still
    // modified.
    ReplaceFileAtomically(file, ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file_ = file;
    // IsModified reads undo_.IsAtSaved(), so this mark is what makes the document count as
    // unchanged.
    undo_.MarkSaved();
    // Listeners run after file_ is updated, so a title they redraw already shows the new file.
    for (const auto& listener : listeners_)
        listener();
}

void EditorDocument::Push(std::unique_ptr<EditCommand> command)
{
    // Listeners are called only after the stack has taken the command, so they see the changed
    // table.
    undo_.Push(std::move(command), table_);
    for (const auto& listener : listeners_)
        listener();
}

void EditorDocument::EditRow(EditKind kind, std::size_t row, const std::function<void(TableRow&)>& change, DragId drag)
{
    // Row uses at(), whose std::out_of_range is a std::logic_error, so a bad row index throws
    // before any copy or command is made.
    const TableRow& before = Row(row);
    TableRow after = before;
    change(after);
    // An edit that leaves the row equal adds no undo step and calls no listener. For example,
    // setting a row's crop to the crop it already has, with wholePicture already false, does
    // nothing.
    if (after == before)
        return;
    // before still refers into table_ and is copied into the by-value argument before Push runs.
    // With a drag number, Absorb can merge this step into the previous one.
    Push(MakeRowChange(kind, row, before, std::move(after), drag));
}

void EditorDocument::SetCrop(std::size_t row, const Rect& crop, DragId drag)
{
    EditRow(
        EditKind::SetCrop, row,
        [&crop](TableRow& r) {
            r.crop = crop;
            // Clearing wholePicture also counts as a change at the comparison above, even when the
            // crop equals the old one.
            r.wholePicture = false;
        },
        drag);
}

void EditorDocument::SetSize(std::size_t row, int width, int height, DragId drag)
{
    EditRow(
        EditKind::SetSize, row,
        [width, height](TableRow& r) {
            r.width = width;
            r.height = height;
        },
        drag);
}

void EditorDocument::AddSeed(std::size_t row, Point seed)
{
    EditRow(
        EditKind::AddSeed, row, [seed](TableRow& r) { r.seeds.push_back(seed); }, kNoDrag);
}

void EditorDocument::MoveSeed(std::size_t row, std::size_t seed, Point to, DragId drag)
{
    // at() throws for a seed past the end while only the copy is being changed, so no command
    // results.
    EditRow(
        EditKind::MoveSeed, row, [seed, to](TableRow& r) { r.seeds.at(seed) = to; }, drag);
}

void EditorDocument::RemoveSeed(std::size_t row, std::size_t seed)
{
    EditRow(
        EditKind::RemoveSeed, row,
        [seed](TableRow& r) {
            // Checked explicitly because erase with a position past the end has no defined
            // behaviour.
            if (seed >= r.seeds.size())
                throw std::logic_error("no seed " + std::to_string(seed));
            r.seeds.erase(r.seeds.begin() + static_cast<std::ptrdiff_t>(seed));
        },
        kNoDrag);
}

void EditorDocument::SetFill(std::size_t row, const Rect& fill, DragId drag)
{
    EditRow(
        EditKind::SetFill, row, [&fill](TableRow& r) { r.fill = fill; }, drag);
}

void EditorDocument::ClearFill(std::size_t row)
{
    EditRow(
        EditKind::ClearFill, row, [](TableRow& r) { r.fill.reset(); }, kNoDrag);
}

void EditorDocument::SetOutput(std::size_t row, const std::string& output)
{
    EditRow(
        EditKind::SetOutput, row, [&output](TableRow& r) { r.output = output; }, kNoDrag);
}

void EditorDocument::SetSource(std::size_t row, const RowSource& source)
{
    EditRow(
        EditKind::SetSource, row, [&source](TableRow& r) { PutSource(r, source); }, kNoDrag);
}

void EditorDocument::SetBackground(std::size_t row, Rgb background, DragId drag)
{
    EditRow(
        EditKind::SetBackground, row, [background](TableRow& r) { r.background = background; }, drag);
}

void EditorDocument::AddRow(std::size_t at, TableRow row)
{
    // at may equal the row count, which appends. With 3 rows, at 3 appends and at 4 throws.
    if (at > table_.rows.size())
        throw std::logic_error("no row position " + std::to_string(at));
    Push(MakeRowInsert(EditKind::AddRow, at, std::move(row)));
}

// The removed row is copied into the command so that undo can put it back; Row also checks the
// index.
void EditorDocument::RemoveRow(std::size_t row) { Push(MakeRowRemove(row, Row(row))); }

void EditorDocument::DuplicateRow(std::size_t row) { Push(MakeRowInsert(EditKind::DuplicateRow, row + 1, Row(row))); }

void EditorDocument::MoveRow(std::size_t from, std::size_t to)
{
    // Both calls only check bounds, so to must name an existing row: with 3 rows, 2 is the last
    // valid value.
    Row(from);
    Row(to);
    if (from != to)
        Push(MakeRowMove(from, to));
}

void EditorDocument::RenameTable(const std::string& name)
{
    if (name != table_.name)
        Push(MakeRename(table_.name, name));
}

std::optional<std::size_t> EditorDocument::Selectable(std::optional<std::size_t> row) const
{
    // Clamps because a command's row may lie past the table after a removal. Example: a row 5
    // reported for a table now holding 4 rows gives 3.
    if (!row || table_.rows.empty())
        return std::nullopt;
    return std::min(*row, table_.rows.size() - 1);
}

std::optional<std::size_t> EditorDocument::Undo()
{
    const EditCommand& command = undo_.Undo(table_);
    for (const auto& listener : listeners_)
        listener();
    return Selectable(command.RowAfterRevert());
}

std::optional<std::size_t> EditorDocument::Redo()
{
    const EditCommand& command = undo_.Redo(table_);
    for (const auto& listener : listeners_)
        listener();
    return Selectable(command.RowAfterApply());
}

TableRow NewRow(const CharacterTable& table)
{
    TableRow row;
    // Candidate outputs are compared through FoldedOutput on both sides, so a row whose output
    // folds to the same string counts as taken. If all 999 are taken, output keeps TableRow's
    // default.
    for (int number = 1; number <= 999; ++number) {
        char name[16];
        // %03d pads to three digits, for example 7 becomes "007.BMP"; 16 bytes hold any number up
        // to 999.
        std::snprintf(name, sizeof name, "%03d.BMP", number);
        const std::string folded = FoldedOutput(name);
        const bool taken = std::any_of(table.rows.begin(), table.rows.end(),
                                       [&folded](const TableRow& r) { return FoldedOutput(r.output) == folded; });
        if (!taken) {
            row.output = name;
            break;
        }
    }
    row.crop = Rect{0, 0, 160, 160};
    row.width = 160;
    row.height = 160;
    row.seeds = {{0, 0}};
    return row;
}

}  // namespace pomvella
