// The editor window's rows: the list, the fields below the views, the
// source picture and preview of the chosen row, and the row edits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/ControlText.h"
#include "app/editor-win32/EditorIds.h"
#include "app/editor-win32/EditorWindow.h"
#include "base/Error.h"
#include "character/RowPicture.h"
#include "editor/PictureFileDecoder.h"
#include "editor/PictureFiles.h"
#include "editor/RowPreview.h"

namespace pomvella::win32 {
namespace {

namespace text = editor_text;

}  // namespace

void EditorWindow::ResetDocument(EditorDocument document)
{
    // The listener stays with this window's document object.
    document_ = std::move(document);
    // Every change the document reports then runs DocumentChanged, which refreshes the lists,
    // fields, title, menus and both views.
    document_.Listen([this] { DocumentChanged(); });
    // The old selection is dropped before DocumentChanged, so it cannot index past the new table's
    // rows.
    row_.reset();
    pictureFiles_ = PictureFilesOf(document_.Table());
    ApplyFilter();
    // Only a file opened from disk can hold comments that saving drops.
    commentsNoted_ = document_.File().empty();
    DocumentChanged();
    // The first row is selected when there is one, which also requests its picture and preview.
    SelectRow(document_.Table().rows.empty() ? std::nullopt : std::optional<std::size_t>(0));
}

void EditorWindow::DocumentChanged()
{
    // When a removal or undo shrinks the table, a selection past the end moves to the last row, or
    // to none if the table is empty. For example, row 5 in a table now 3 rows long becomes row 2.
    if (row_ && *row_ >= document_.Table().rows.size())
        row_ = document_.Table().rows.empty() ? std::nullopt
                                              : std::optional<std::size_t>(document_.Table().rows.size() - 1);
    // The used set is recomputed only while an archive is open. The sources list is then repainted
    // without erasing.
    if (catalog_)
        used_ = catalog_->UsedBy(document_.Table());
    ListPictureFiles();
    InvalidateRect(sources_, nullptr, FALSE);
    FillRows();
    FillFields();
    UpdateTitle();
    UpdateMenus();
    RequestPicture();
    sourceView_->Refresh();
    ShowPreview();
}

void EditorWindow::SelectRow(std::optional<std::size_t> row)
{
    row_ = row;
    // fillingRows_ is true only while this code is changing the list's selection states.
    fillingRows_ = true;
    const int count = ListView_GetItemCount(rows_);
    for (int i = 0; i < count; ++i) {
        const bool selected = row && static_cast<std::size_t>(i) == *row;
        ListView_SetItemState(rows_, i, selected ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (row)
        ListView_EnsureVisible(rows_, static_cast<int>(*row), FALSE);
    fillingRows_ = false;
    FillFields();
    UpdateMenus();
    RequestPicture();
    ShowSourcePicture();
    ShowPreview();
}

void EditorWindow::FillRows()
{
    fillingRows_ = true;
    const auto& rows = document_.Table().rows;
    // The list is brought to the row count by deleting items from the end and inserting empty ones
    // at the end. Existing items are reused, and only their texts are rewritten below.
    while (ListView_GetItemCount(rows_) > static_cast<int>(rows.size()))
        ListView_DeleteItem(rows_, ListView_GetItemCount(rows_) - 1);
    while (ListView_GetItemCount(rows_) < static_cast<int>(rows.size())) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = ListView_GetItemCount(rows_);
        item.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertItem(rows_, &item);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        // The seven cells are in column order, and the last is kBackgroundColumn (6), which
        // DrawRowItem paints in the row's colour. A row with no fill gets an empty fill cell, and
        // a 32 by 16 row shows "32x16".
        const std::array<std::string, 7> cells{row.output,
                                               SourceOf(row).name,
                                               row.wholePicture ? std::string(text::kWholePicture)
                                                                : text::RectText(row.crop),
                                               std::to_string(row.width) + "x" + std::to_string(row.height),
                                               text::SeedsText(row.seeds),
                                               row.fill ? text::RectText(*row.fill) : std::string(),
                                               text::ColourText(row.background)};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // ListView_SetItemText takes a non-const pointer, so the text goes through a local
            // wide string.
            std::wstring shown = Wide(cells[c]);
            ListView_SetItemText(rows_, static_cast<int>(i), static_cast<int>(c), shown.data());
        }
        // The selection is set again from row_, so the list agrees with it after items were added
        // or removed.
        const bool selected = row_ && *row_ == i;
        ListView_SetItemState(rows_, static_cast<int>(i), selected ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }
    fillingRows_ = false;
}

void EditorWindow::FillFields()
{
    fillingFields_ = true;
    // With no row selected, every number field is emptied and disabled.
    const TableRow* row = row_ ? &document_.Row(*row_) : nullptr;
    struct Number {
        HWND field;
        std::optional<int> value;  // nothing: empty
        bool enabled;
    };
    std::vector<Number> numbers;
    // A field is enabled only when a row is selected and its own condition holds. A disabled field
    // carries no value, so it shows empty text.
    const auto add = [&](HWND field, auto value, bool enabled) {
        numbers.push_back(Number{field, row != nullptr && enabled ? std::optional<int>(value) : std::nullopt,
                                 row != nullptr && enabled});
    };
    // A row without a crop shows its whole picture's once it is decoded.
    const Rect crop = row == nullptr ? Rect{}
                      : picture_     ? CropRectOf(*row, picture_->Width(), picture_->Height())
                                     : row->crop;
    const std::optional<Rect> fill = row != nullptr ? row->fill : std::nullopt;
    const Rgb background = row != nullptr ? row->background : kBlack;
    const std::array<int, 4> cropSides{crop.left, crop.top, crop.right, crop.bottom};
    // Without a fill, the four fill fields get zeros here, but add drops them because their
    // enabled flag is false.
    const Rect fillRect = fill.value_or(Rect{});
    const std::array<int, 4> fillSides{fillRect.left, fillRect.top, fillRect.right, fillRect.bottom};
    for (int i = 0; i < 4; ++i)
        add(cropFields_[i], cropSides[i], true);
    add(sizeFields_[0], row != nullptr ? row->width : 0, true);
    add(sizeFields_[1], row != nullptr ? row->height : 0, true);
    for (int i = 0; i < 4; ++i)
        add(fillFields_[i], fillSides[i], fill.has_value());
    add(backgroundFields_[0], background.red, true);
    add(backgroundFields_[1], background.green, true);
    add(backgroundFields_[2], background.blue, true);
    for (const Number& number : numbers) {
        // The field being typed in keeps its text while it is no number yet.
        const std::wstring shown = number.value ? std::to_wstring(*number.value) : std::wstring();
        EnableWindow(number.field, number.enabled);
        // The focused field is left alone while its text parses to the row's number, so typing
        // "07" is not rewritten to "7".
        if (GetFocus() == number.field && NumberIn(number.field) == number.value)
            continue;
        // Text is set only when it differs, so an unchanged field's caret and selection stay as
        // they are.
        if (TextOf(number.field) != shown)
            SetWindowTextW(number.field, shown.c_str());
    }
    Button_SetCheck(fillBox_, fill ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(fillBox_, row != nullptr);
    EnableWindow(pickBackground_, row != nullptr);
    SetWindowTextW(seeds_, row != nullptr
                               ? Wide(std::string(text::kColumnSeeds) + " " + text::SeedsText(row->seeds)).c_str()
                               : L"");
    // The rule line shows the selected row's broken rule, or with no selection the table's first.
    // A picture error shows only when no rule is broken.
    std::string ruleText;
    if (row_) {
        if (const auto fault = document_.RowFault(*row_))
            ruleText = fault->text;
    } else if (const auto fault = document_.FirstFault()) {
        ruleText = fault->text;
    }
    if (ruleText.empty() && !pictureError_.empty())
        ruleText = pictureError_;
    SetWindowTextW(rule_, Wide(ruleText).c_str());
    fillingFields_ = false;
}

void EditorWindow::UpdateTitle()
{
    SetWindowTextW(window_, Wide(text::EditorTitle(document_.TitleName(), document_.IsModified())).c_str());
}

void EditorWindow::RequestPicture()
{
    const std::optional<RowSource> wanted =
        row_ ? std::optional<RowSource>(SourceOf(document_.Row(*row_))) : std::nullopt;
    const std::filesystem::path folder = TableFolder();
    // Nothing is requested again when the same source and folder are already pending, decoded or
    // failed. A changed table folder counts as a new request, because picture files are read from
    // it.
    if (wanted == pictureSource_ && folder == pictureFolder_ && (pictureAsked_ || picture_ || !pictureError_.empty()))
        return;
    pictureSource_ = wanted;
    pictureFolder_ = folder;
    picture_.reset();
    pictureError_.clear();
    pictureAsked_ = false;
    ShowSourcePicture();
    // With no row, or with an archive entry while no archive is open, the view stays cleared and
    // no job is posted. pictureAsked_ stays false, so a later call asks again.
    if (!wanted || (wanted->kind == SourceKind::ArchiveEntry && !catalog_))
        return;
    pictureAsked_ = true;
    // The archive's decoder holds its own handle of the data file, on the
    // work's thread; a picture file is read there too.
    auto reader = reader_;
    // The generation is copied now and compared when the result arrives. A result whose
    // generation, source or folder no longer matches the window's is thrown away.
    const unsigned generation = generation_;
    // The job works only on its captured copies. The window's members are touched only in the
    // returned finish, which runs on the window's thread.
    work_->PostUrgent([this, reader, source = *wanted, folder, generation]() -> BackgroundWork::Finish {
        std::shared_ptr<const Picture> picture;
        std::string failure;
        try {
            // The archive's decoder is added only when a reader exists, then the picture-file
            // decoder for the table's folder.
            SourceDecoders decoders;
            if (reader)
                decoders.Add(reader->decoder);
            PictureFileDecoder files(folder);
            decoders.Add(files);
            // A source that no decoder yields leaves picture null and failure empty, so the view
            // shows nothing and no error.
            if (auto decoded = decoders.Decode(source))
                picture = std::make_shared<const Picture>(std::move(*decoded));
        } catch (const std::bad_alloc&) {
            // Running out of memory is reported with the program's own error text.
            failure = OutOfMemoryError().what();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        return [this, source, folder, picture, failure, generation] {
            if (generation != generation_ || pictureSource_ != source || pictureFolder_ != folder)
                return;
            pictureAsked_ = false;
            picture_ = picture;
            pictureError_ = failure;
            ShowSourcePicture();
            ShowPreview();
            FillFields();
        };
    });
}

void EditorWindow::ShowSourcePicture() { sourceView_->Show(row_, picture_.get()); }

void EditorWindow::ShowPreview()
{
    std::optional<RowPreview> preview;
    if (row_ && picture_)
        preview = MakeRowPreview(*picture_, document_.Row(*row_));
    // With no row, or no decoded picture, the output view is given a null picture.
    const std::optional<Picture> shown = preview ? std::optional<Picture>(preview->Shown()) : std::nullopt;
    outputView_->Show(row_, shown ? &*shown : nullptr);
}

LRESULT EditorWindow::DrawRowItem(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    // Asking for item and then subitem notifications makes the list call back once per cell.
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // A row that breaks a rule is marked red; the background column is
        // drawn in the row's background colour. Each cell sets both, as the
        // list keeps the last cell's colours.
        const auto item = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        const auto& rows = document_.Table().rows;
        // An item index beyond the table's rows gets the system text colour without a fault check.
        draw.clrText = item < rows.size() && document_.RowFault(item) ? RGB(192, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = GetSysColor(COLOR_WINDOW);
        if (draw.iSubItem == kBackgroundColumn && item < rows.size()) {
            const Rgb colour = rows[item].background;
            draw.clrTextBk = RGB(colour.red, colour.green, colour.blue);
            // This is brightness with weights 299, 587 and 114, which sum to 1000, compared
            // against 128000. Grey (128,128,128) gives 128000 and takes black text, while
            // (127,127,127) gives 127000 and takes white.
            const bool light = colour.red * 299 + colour.green * 587 + colour.blue * 114 >= 128000;
            draw.clrText = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
        }
        // CDRF_NEWFONT makes the list use the colours just set for this cell.
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void EditorWindow::FieldsEdited(int id)
{
    // Changes made by FillFields itself are ignored, and so are edits made with no row selected.
    if (fillingFields_ || !row_)
        return;
    // The edit is taken once every field of its group holds a number.
    const auto numbers = [](const HWND* fields, std::size_t count) {
        std::vector<int> values;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = NumberIn(fields[i]);
            if (!value)
                return std::vector<int>();
            values.push_back(*value);
        }
        return values;
    };
    // The group is chosen by the edited field's id, and every field of that group is read, not
    // only the edited one.
    if (id >= kCropLeft && id <= kCropBottom) {
        if (const auto v = numbers(cropFields_, 4); !v.empty())
            document_.SetCrop(*row_, Rect{v[0], v[1], v[2], v[3]}, fieldEdit_);
    } else if (id == kSizeWidth || id == kSizeHeight) {
        if (const auto v = numbers(sizeFields_, 2); !v.empty())
            document_.SetSize(*row_, v[0], v[1], fieldEdit_);
    } else if (id >= kFillLeft && id <= kFillBottom) {
        // Fill numbers are taken only while the row has a fill; turning the fill on or off goes
        // through FillToggled.
        if (const auto v = numbers(fillFields_, 4); !v.empty() && document_.Row(*row_).fill)
            document_.SetFill(*row_, Rect{v[0], v[1], v[2], v[3]}, fieldEdit_);
    } else if (id >= kBackgroundRed && id <= kBackgroundBlue) {
        const auto v = numbers(backgroundFields_, 3);
        // Each channel must be at most 255 before it is narrowed to a byte, so "256" in any field
        // leaves the colour unchanged.
        if (!v.empty() && std::all_of(v.begin(), v.end(), [](int c) { return c <= 255; }))
            document_.SetBackground(
                *row_,
                Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2])},
                fieldEdit_);
    }
}

void EditorWindow::FillToggled()
{
    if (fillingFields_ || !row_)
        return;
    const bool on = Button_GetCheck(fillBox_) == BST_CHECKED;
    const TableRow& row = document_.Row(*row_);
    // Checking the box on a row without a fill gives it one from NewFill, and unchecking clears
    // it. A box that already matches the row changes nothing.
    if (on && !row.fill)
        document_.SetFill(*row_, NewFill(row));
    else if (!on && row.fill)
        document_.ClearFill(*row_);
}

// The next click on the source view takes that pixel's colour as the row's
// background.
void EditorWindow::PickBackground()
{
    if (!row_)
        return;
    sourceView_->PickOnce([this](PicturePoint at) {
        if (!row_ || !picture_)
            return;
        // The clicked point is in picture coordinates and can be fractional when zoomed. Flooring
        // picks the pixel it lies in, so (3.7, 0.2) reads pixel (3, 0).
        const double x = std::floor(at.x);
        const double y = std::floor(at.y);
        // A click outside the picture takes no colour, and neither does one after the row or
        // picture has gone.
        if (x < 0 || y < 0 || x >= picture_->Width() || y >= picture_->Height())
            return;
        document_.SetBackground(*row_, picture_->PixelAt(static_cast<int>(x), static_cast<int>(y)));
    });
}

void EditorWindow::Undo()
{
    if (!document_.CanUndo())
        return;
    // Undo reports the row it changed, if any, and that row is selected.
    if (const auto row = document_.Undo())
        SelectRow(*row);
}

void EditorWindow::Redo()
{
    if (!document_.CanRedo())
        return;
    if (const auto row = document_.Redo())
        SelectRow(*row);
}

void EditorWindow::AddRow()
{
    // The new row goes just below the selection, or at the end when no row is selected. With row 2
    // selected, it becomes row 3.
    const std::size_t at = row_ ? *row_ + 1 : document_.Table().rows.size();
    document_.AddRow(at, NewRow(document_.Table()));
    SelectRow(at);
}

void EditorWindow::DuplicateRow()
{
    if (!row_)
        return;
    document_.DuplicateRow(*row_);
    // The copy lands directly below the original and becomes the selection.
    SelectRow(*row_ + 1);
}

void EditorWindow::RemoveRow()
{
    if (!row_)
        return;
    const std::size_t removed = *row_;
    document_.RemoveRow(removed);
    const std::size_t count = document_.Table().rows.size();
    // The selection stays at the removed index, which now holds the next row, or moves to the new
    // last row. Removing row 4 of 5 selects row 3.
    SelectRow(count == 0 ? std::nullopt : std::optional<std::size_t>(std::min(removed, count - 1)));
}

void EditorWindow::MoveRow(bool up)
{
    // Moving the first row up, or the last row down, does nothing.
    if (!row_ || (up && *row_ == 0) || (!up && *row_ + 1 >= document_.Table().rows.size()))
        return;
    const std::size_t to = up ? *row_ - 1 : *row_ + 1;
    document_.MoveRow(*row_, to);
    SelectRow(to);
}

}  // namespace pomvella::win32
