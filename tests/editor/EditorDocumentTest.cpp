// The document: every edit, its undo and redo, the steps of one drag as one
// undo step, the saved state, and the table written and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/InputFile.h"
#include "editor/EditorDocument.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::ErrorText;
using testing::TempFolder;

// One edit, driven through the document and also made by hand on a copy of the table. kind is what
// NextUndo reports. The two selections are the row index that Redo and Undo return, nullopt for a
// table-wide edit.
struct EditCase {
    const char* what;
    std::function<void(EditorDocument&)> edit;
    std::function<void(CharacterTable&)> expected;  // the same change, made by hand
    EditKind kind;
    std::optional<std::size_t> selectedAfterRedo;
    std::optional<std::size_t> selectedAfterUndo;
};

TEST(EditorDocumentTest, EveryEditChangesTheTableAndUndoesAndRedoes)
{
    // The extra row comes from NewRow, so adding it keeps the table's rules.
    const TableRow extra = NewRow(BuiltInCharacterTable());
    // The selections follow the rows. Adding row 4 selects 4 on redo and 3 on undo, because row 4
    // is gone after undo. Removing the last row selects the new last row, 2, on redo and the
    // restored row 3 on undo. Duplicating row 1 puts the copy at 2.
    const EditCase cases[] = {
        {"set crop",
         [](EditorDocument& d) {
             // A negative crop origin is accepted as it stands.
             d.SetCrop(1, Rect{-3, 4, 300, 310});
         },
         [](CharacterTable& t) {
             t.rows[1].crop = Rect{-3, 4, 300, 310};
         },
         EditKind::SetCrop, 1, 1},
        {"set size", [](EditorDocument& d) { d.SetSize(0, 120, 90); },
         [](CharacterTable& t) {
             t.rows[0].width = 120;
             t.rows[0].height = 90;
         },
         EditKind::SetSize, 0, 0},
        {"add seed",
         [](EditorDocument& d) {
             d.AddSeed(2, Point{7, 9});
         },
         [](CharacterTable& t) {
             t.rows[2].seeds.push_back({7, 9});
         },
         EditKind::AddSeed, 2, 2},
        {"move seed",
         [](EditorDocument& d) {
             d.MoveSeed(1, 2, Point{1, 2});
         },
         [](CharacterTable& t) {
             // Row 1 has at least three seeds for index 2 to exist.
             t.rows[1].seeds[2] = {1, 2};
         },
         EditKind::MoveSeed, 1, 1},
        {"remove the first seed", [](EditorDocument& d) { d.RemoveSeed(0, 0); },
         [](CharacterTable& t) { t.rows[0].seeds.erase(t.rows[0].seeds.begin()); }, EditKind::RemoveSeed, 0, 0},
        {"remove the last seed", [](EditorDocument& d) { d.RemoveSeed(3, 3); },
         [](CharacterTable& t) { t.rows[3].seeds.pop_back(); }, EditKind::RemoveSeed, 3, 3},
        {"set a fill",
         [](EditorDocument& d) {
             // Row 0 starts without a fill, while row 3 already has one. That is why "change" and
             // "clear" use row 3.
             d.SetFill(0, Rect{1, 2, 3, 4});
         },
         [](CharacterTable& t) {
             t.rows[0].fill = Rect{1, 2, 3, 4};
         },
         EditKind::SetFill, 0, 0},
        {"change a fill",
         [](EditorDocument& d) {
             d.SetFill(3, Rect{0, 0, 5, 5});
         },
         [](CharacterTable& t) {
             t.rows[3].fill = Rect{0, 0, 5, 5};
         },
         EditKind::SetFill, 3, 3},
        {"clear the fill", [](EditorDocument& d) { d.ClearFill(3); }, [](CharacterTable& t) { t.rows[3].fill.reset(); },
         EditKind::ClearFill, 3, 3},
        {"set output", [](EditorDocument& d) { d.SetOutput(2, "ポーズ.bmp"); },
         [](CharacterTable& t) { t.rows[2].output = "ポーズ.bmp"; }, EditKind::SetOutput, 2, 2},
        {"set source",
         [](EditorDocument& d) {
             d.SetSource(0, RowSource{SourceKind::ArchiveEntry, "X.BM2"});
         },
         [](CharacterTable& t) { t.rows[0].entry = "X.BM2"; }, EditKind::SetSource, 0, 0},
        {"a picture file for the source",
         [](EditorDocument& d) {
             d.SetSource(2, RowSource{SourceKind::PictureFile, "pictures/pose.png"});
         },
         [](CharacterTable& t) {
             // The source is either an entry or a file: setting a picture file clears the entry.
             t.rows[2].entry.clear();
             t.rows[2].file = "pictures/pose.png";
         },
         EditKind::SetSource, 2, 2},
        {"set background",
         [](EditorDocument& d) {
             // An all-255 colour compares equal to kWhite.
             d.SetBackground(1, Rgb{255, 255, 255});
         },
         [](CharacterTable& t) { t.rows[1].background = kWhite; }, EditKind::SetBackground, 1, 1},
        {"add a row at the end", [&extra](EditorDocument& d) { d.AddRow(4, extra); },
         [&extra](CharacterTable& t) { t.rows.push_back(extra); }, EditKind::AddRow, 4, 3},
        {"add a row first", [&extra](EditorDocument& d) { d.AddRow(0, extra); },
         [&extra](CharacterTable& t) { t.rows.insert(t.rows.begin(), extra); }, EditKind::AddRow, 0, 0},
        {"remove a middle row", [](EditorDocument& d) { d.RemoveRow(1); },
         [](CharacterTable& t) { t.rows.erase(t.rows.begin() + 1); }, EditKind::RemoveRow, 1, 1},
        {"remove the last row", [](EditorDocument& d) { d.RemoveRow(3); }, [](CharacterTable& t) { t.rows.pop_back(); },
         EditKind::RemoveRow, 2, 3},
        {"duplicate a row", [](EditorDocument& d) { d.DuplicateRow(1); },
         [](CharacterTable& t) { t.rows.insert(t.rows.begin() + 2, t.rows[1]); }, EditKind::DuplicateRow, 2, 1},
        {"move a row down", [](EditorDocument& d) { d.MoveRow(0, 2); },
         [](CharacterTable& t) {
             // MoveRow(0, 2) takes row 0 out and reinserts it at index 2, so rows 1 and 2 move up
             // one place.
             t.rows = {t.rows[1], t.rows[2], t.rows[0], t.rows[3]};
         },
         EditKind::MoveRow, 2, 0},
        {"move a row up", [](EditorDocument& d) { d.MoveRow(3, 0); },
         [](CharacterTable& t) {
             t.rows = {t.rows[3], t.rows[0], t.rows[1], t.rows[2]};
         },
         EditKind::MoveRow, 0, 3},
        {"rename the table", [](EditorDocument& d) { d.RenameTable("ささら"); },
         [](CharacterTable& t) { t.name = "ささら"; }, EditKind::RenameTable, std::nullopt, std::nullopt},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument document;
        const CharacterTable before = document.Table();
        CharacterTable expected = before;
        c.expected(expected);
        // Each case must really change the table; an edit that changes nothing records no step,
        // and the undo checks would fail.
        ASSERT_NE(expected, before);

        c.edit(document);
        EXPECT_EQ(document.Table(), expected);
        EXPECT_TRUE(document.IsModified());
        ASSERT_NE(document.NextUndo(), nullptr);
        EXPECT_EQ(document.NextUndo()->Kind(), c.kind);
        EXPECT_FALSE(document.CanRedo());

        // Undo is tried before Redo, so Redo also proves that the step stays redoable after
        // undoing.
        EXPECT_EQ(document.Undo(), c.selectedAfterUndo);
        EXPECT_EQ(document.Table(), before);
        // A new document counts its first table as the saved state, so undoing back to it clears
        // IsModified.
        EXPECT_FALSE(document.IsModified());
        EXPECT_FALSE(document.CanUndo());

        EXPECT_EQ(document.Redo(), c.selectedAfterRedo);
        EXPECT_EQ(document.Table(), expected);
        EXPECT_TRUE(document.IsModified());
    }
}

TEST(EditorDocumentTest, AnEditThatChangesNothingIsNoStep)
{
    EditorDocument document;
    const Rect crop = document.Row(0).crop;
    // Every call here sets a value the built-in table already holds. Row 3 is already 200 by 186,
    // row 0 has no fill, the name is already empty and row 1 already uses that entry.
    document.SetCrop(0, crop);
    document.SetSize(3, 200, 186);
    document.ClearFill(0);
    document.MoveRow(2, 2);
    document.RenameTable("");
    document.SetSource(1, RowSource{SourceKind::ArchiveEntry, "C00210071.BM2"});
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
}

TEST(EditorDocumentTest, TheStepsOfOneDragAreOneUndoStep)
{
    EditorDocument document;
    const Rect start = document.Row(0).crop;
    // Edits carrying the same DragId on the same row and of the same kind merge into one step.
    // Undoing it returns to the value from before the first step.
    const DragId drag = document.BeginDrag();
    for (int step = 1; step <= 5; ++step)
        document.SetCrop(0, Rect{step, 0, 355, 355}, drag);
    EXPECT_EQ(document.Row(0).crop, (Rect{5, 0, 355, 355}));
    document.Undo();
    EXPECT_EQ(document.Row(0).crop, start);
    EXPECT_FALSE(document.CanUndo());
    document.Redo();
    EXPECT_EQ(document.Row(0).crop, (Rect{5, 0, 355, 355}));

    // Another drag, another row, another kind or no drag: steps apart.
    struct Apart {
        const char* what;
        std::function<void(EditorDocument&, DragId first)> second;
    };
    // Each of these second edits differs from the first in exactly one way, and each must start a
    // step of its own.
    const Apart apart[] = {
        {"a new drag",
         [](EditorDocument& d, DragId) {
             d.SetCrop(0, Rect{9, 9, 99, 99}, d.BeginDrag());
         }},
        {"another row",
         [](EditorDocument& d, DragId first) {
             d.SetCrop(1, Rect{9, 9, 99, 99}, first);
         }},
        {"the fill",
         [](EditorDocument& d, DragId first) {
             d.SetFill(0, Rect{9, 9, 99, 99}, first);
         }},
        {"no drag",
         [](EditorDocument& d, DragId) {
             d.SetCrop(0, Rect{9, 9, 99, 99});
         }},
        {"a seed of the row",
         [](EditorDocument& d, DragId first) {
             d.MoveSeed(0, 1, Point{3, 3}, first);
         }},
    };
    for (const Apart& a : apart) {
        SCOPED_TRACE(a.what);
        EditorDocument d;
        const CharacterTable original = d.Table();
        const DragId first = d.BeginDrag();
        d.SetCrop(0, Rect{1, 1, 100, 100}, first);
        const CharacterTable between = d.Table();
        a.second(d, first);
        d.Undo();
        // The first undo removes only the second edit, which proves it was not merged into the
        // drag.
        EXPECT_EQ(d.Table(), between);
        d.Undo();
        EXPECT_EQ(d.Table(), original);
    }
}

// Typing "255" in a field is three edits of one value, undone as one.
TEST(EditorDocumentTest, TheDigitsTypedInOneFieldAreOneUndoStep)
{
    // Typing 2, then 25, then 255 applies each partial value with one DragId, so no half-typed
    // value is left on the undo stack.
    struct Field {
        const char* what;
        std::function<void(EditorDocument&, int typed, DragId)> type;
    };
    const Field fields[] = {
        {"size", [](EditorDocument& d, int typed, DragId drag) { d.SetSize(0, typed, typed, drag); }},
        {"background",
         [](EditorDocument& d, int typed, DragId drag) {
             d.SetBackground(0, Rgb{static_cast<std::uint8_t>(typed), 0, 0}, drag);
         }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.what);
        EditorDocument d;
        const CharacterTable original = d.Table();
        const DragId typing = d.BeginDrag();
        for (const int typed : {2, 25, 255})
            field.type(d, typed, typing);
        const CharacterTable typed = d.Table();
        d.Undo();
        EXPECT_EQ(d.Table(), original);
        EXPECT_FALSE(d.CanUndo());
        d.Redo();
        EXPECT_EQ(d.Table(), typed);
    }
}

TEST(EditorDocumentTest, TheSavedStateIsKnownAcrossUndoRedoAndDrags)
{
    TempFolder folder;
    const auto file = folder / "t.toml";
    EditorDocument document;
    document.SetSize(0, 160, 150);
    document.SaveAs(file);
    EXPECT_FALSE(document.IsModified());
    document.SetSize(0, 150, 150);
    EXPECT_TRUE(document.IsModified());
    // One undo returns to the saved 160 by 150. A second undo goes past the save point to the
    // built-in table, which counts as modified.
    document.Undo();
    EXPECT_FALSE(document.IsModified());
    document.Undo();
    EXPECT_TRUE(document.IsModified());
    // A new edit where the saved state was redoable leaves it out of reach.
    document.RenameTable("x");
    EXPECT_TRUE(document.IsModified());
    document.Undo();
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.CanUndo());
    // What could be redone before the rename is gone: the rename is all there is.
    ASSERT_NE(document.NextRedo(), nullptr);
    EXPECT_EQ(document.NextRedo()->Kind(), EditKind::RenameTable);

    // A drag saved midway and then continued is a change; undone it is not the saved state either.
    EditorDocument dragged;
    const DragId drag = dragged.BeginDrag();
    dragged.SetCrop(0, Rect{1, 0, 355, 355}, drag);
    dragged.SaveAs(file);
    // The continued drag merges into the step begun before the save. Its undo goes to the crop
    // from before the drag, not to the saved crop of 1, so the document stays modified.
    dragged.SetCrop(0, Rect{2, 0, 355, 355}, drag);
    EXPECT_TRUE(dragged.IsModified());
    dragged.Undo();
    EXPECT_TRUE(dragged.IsModified());
}

TEST(EditorDocumentTest, ASavedTableReadsBackEqual)
{
    TempFolder folder;
    EditorDocument document;
    // A name with quotes and non-ASCII text checks that the saved form escapes it and reads it
    // back unchanged.
    document.RenameTable("ささら \"2\"");
    document.SetCrop(0, Rect{-10, -20, 400, 380});
    document.AddSeed(0, Point{159, 159});
    document.SetFill(1, Rect{0, 150, 160, 160});
    document.DuplicateRow(2);
    document.SetOutput(3, "004.bmp");
    // After DuplicateRow there are five rows, so row 4 exists to be moved first.
    document.MoveRow(4, 0);
    const auto file = folder / "表.toml";
    document.SaveAs(file);
    EXPECT_EQ(document.File(), file);
    EXPECT_EQ(LoadCharacterTable(file), document.Table());
    // A freshly opened document starts unmodified, with the file's table as its saved state.
    EXPECT_EQ(EditorDocument::Open(file).Table(), document.Table());
    EXPECT_FALSE(EditorDocument::Open(file).IsModified());

    // Save writes again to the same file.
    document.RenameTable("");
    // Save reuses the path remembered by SaveAs, even after the table's name is emptied.
    document.Save();
    EXPECT_EQ(LoadCharacterTable(file), document.Table());
    EXPECT_FALSE(document.IsModified());
}

TEST(EditorDocumentTest, ATableThatBreaksARuleIsNotSaved)
{
    TempFolder folder;
    const auto file = folder / "t.toml";
    EditorDocument document;
    // The new output clashes with another row's only by case, so the rules refuse the table.
    document.SetOutput(2, "001.BMP");
    EXPECT_EQ(ErrorText([&] { document.SaveAs(file); }),
              "出力ファイル名 \"001.BMP\" は 1 行目の出力と同じです (大文字と小文字は区別しません)");
    // A refused save writes nothing, leaves the document modified and sets no file. Only the
    // offending row, 2, reports a fault.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.File().empty());
    ASSERT_TRUE(document.RowFault(2).has_value());
    EXPECT_FALSE(document.RowFault(1).has_value());

    // Every row removed: the rule of having one.
    EditorDocument empty;
    // Removing row 0 again and again empties the built-in table.
    for (int i = 0; i < 4; ++i)
        empty.RemoveRow(0);
    EXPECT_EQ(ErrorText([&] { empty.SaveAs(file); }), "[[picture]] が一つもありません");
    // An entry name of bytes that are not UTF-8 keeps every rule but no file could hold it.
    EditorDocument latin;
    // The 0xC9 bytes are not valid UTF-8. The row rules accept them, so FirstFault is empty, but
    // writing the file fails with an error naming it.
    latin.SetSource(0, RowSource{SourceKind::ArchiveEntry, "C\xC9T\xC9.BM2"});
    EXPECT_FALSE(latin.FirstFault().has_value());
    const std::string refused = ErrorText([&] { latin.SaveAs(file); });
    EXPECT_EQ(refused.rfind("キャラクタ表 " + PathText(file) + " の ", 0), 0u) << refused;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(latin.IsModified());
    // A folder that cannot hold the file: the create error, and the document stays unsaved.
    EditorDocument unwritable;
    unwritable.SetCrop(0, Rect{0, 0, 10, 10});
    const auto missing = folder / "no-such-folder" / "t.toml";
    // Only checks that some error text is produced; its wording comes from the file system.
    EXPECT_NE(ErrorText([&] { unwritable.SaveAs(missing); }), "(no error)");
    EXPECT_TRUE(unwritable.IsModified());
}

TEST(EditorDocumentTest, TitlesListenersAndRowsOutOfRange)
{
    TempFolder folder;
    EditorDocument document;
    EXPECT_EQ(document.TitleName(), "");
    int changes = 0;
    document.Listen([&changes] { ++changes; });
    document.SaveAs(folder / "ささら.toml");
    EXPECT_EQ(document.TitleName(), "ささら.toml");
    document.RenameTable("名前");
    EXPECT_EQ(document.TitleName(), "名前");
    document.Undo();
    document.Redo();
    // The listener fires once for each change of the document: the save, the edit, the undo and
    // the redo.
    EXPECT_EQ(changes, 4);  // the save, the edit, the undo, the redo

    // Out-of-range rows, seeds and positions throw logic_error, and so does Redo with nothing to
    // redo. The name check afterwards shows that none of these calls changed the table.
    EXPECT_THROW(document.SetCrop(4, Rect{0, 0, 1, 1}), std::logic_error);
    EXPECT_THROW(document.RemoveSeed(0, 3), std::logic_error);
    EXPECT_THROW(document.MoveSeed(0, 3, Point{}), std::logic_error);
    EXPECT_THROW(document.AddRow(5, TableRow{}), std::logic_error);
    EXPECT_THROW(document.MoveRow(0, 4), std::logic_error);
    EXPECT_THROW(document.Redo(), std::logic_error);
    EXPECT_EQ(document.Table().name, "名前");
}

TEST(EditorDocumentTest, ANewRowTakesTheFirstFreeOutputAndKeepsEveryRule)
{
    CharacterTable table = BuiltInCharacterTable();
    // The built-in table's first free output is 004.BMP.
    EXPECT_EQ(NewRow(table).output, "004.BMP");
    table.rows[0].output = "001.bmp";
    table.rows.erase(table.rows.begin() + 1);
    // After row 1 is removed, the first free output is 002.BMP. The lowercase 001.bmp still counts
    // as taken, or 001.BMP would be chosen.
    EXPECT_EQ(NewRow(table).output, "002.BMP");
    table.rows.push_back(NewRow(table));
    // Appending the new row keeps every table rule, so FirstTableFault finds nothing.
    EXPECT_FALSE(FirstTableFault(table).has_value());
}

}  // namespace
}  // namespace pomvella
