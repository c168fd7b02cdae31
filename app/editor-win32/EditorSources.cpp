// The editor window's sources: the archive's records with their
// thumbnails, filtered by name, and the picture files after them.
#include <algorithm>
#include <exception>

#include <windows.h>

#include <commctrl.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/ControlText.h"
#include "app/editor-win32/EditorWindow.h"
#include "app/editor-win32/FileDialog.h"
#include "base/Error.h"
#include "base/Platform.h"
#include "editor/PictureFiles.h"

namespace pomvella::win32 {
namespace {

namespace text = editor_text;

// The thumbnail as a bitmap of side x side, centred on the list's colour.
HBITMAP ThumbnailBitmap(const Picture& thumbnail, int side)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, side, side};
    FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
    const PictureBitmap shown(thumbnail);
    shown.Draw(memory, (side - shown.Width()) / 2, (side - shown.Height()) / 2, shown.Width(), shown.Height());
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

// ArchiveCatalog::Open gives nothing when the index is not a pack archive, and the throw comes
// before any member is touched, so the archive already open stays in place.
void EditorWindow::OpenArchive(const std::filesystem::path& index)
{
    std::optional<ArchiveCatalog> catalog = ArchiveCatalog::Open(index);
    if (!catalog)
        throw Error(std::string(MessageTextOf(RunMessage::NotPackArchive).text));
    // Pending jobs are dropped and the generation raised before the catalog is replaced, so the
    // finisher of any job still queued for the old archive sees a different generation and returns
    // without touching the new vectors.
    work_->DropPending();
    ++generation_;
    // The catalog and reader are shared so that each background job keeps its own reference even
    // after another archive replaces them here.
    catalog_ = std::make_shared<const ArchiveCatalog>(std::move(*catalog));
    reader_ = std::make_shared<ArchiveReader>(catalog_);
    const std::size_t count = catalog_->Records().size();
    // One state and one image-list index per record, all reset; -1 means no image yet, and
    // thumbnails are asked for later, only as SourceItemText needs them.
    thumbState_.assign(count, Thumb::Unknown);
    thumbImage_.assign(count, -1);
    // used_ marks the records the table refers to, which DrawSourceItem shows in bold.
    used_ = catalog_->UsedBy(document_.Table());
    // Every index kept in thumbImage_ was just reset, so the images they pointed at are removed
    // too.
    ImageList_RemoveAll(thumbnails_);
    ApplyFilter();
    pictureSource_.reset();
    RequestPicture();
    // A directory error does not stop the archive from opening; it is reported once the new
    // archive is fully in place.
    if (catalog_->DirectoryError())
        ShowError(ErrorBoxText(catalog_->DirectoryError()->what()));
}

void EditorWindow::OpenArchiveByDialog()
{
    // The dialog starts from the open archive's index, or from an empty path when none is open.
    const std::filesystem::path start = catalog_ ? catalog_->IndexPath() : std::filesystem::path();
    if (const auto index = AskFile(window_, false, Filter(text::kIndexFilesFilter, L"*.000"), nullptr, L"", start))
        OpenArchive(*index);
}

void EditorWindow::ApplyFilter()
{
    // With no archive shown_ is empty and the list holds only picture files; RequestThumbnail
    // binary-searches shown_, so the indices Filter returns are used as if in ascending order.
    shown_ = catalog_ ? catalog_->Filter(platform::Utf8FromWide(TextOf(filter_))) : std::vector<std::size_t>();
    // The picture files follow the records the filter keeps.
    ListView_SetItemCountEx(sources_, static_cast<int>(shown_.size() + pictureFiles_.size()), 0);
    // Repainted because an item index may now stand for a different record.
    InvalidateRect(sources_, nullptr, TRUE);
}

void EditorWindow::RequestThumbnail(std::size_t record)
{
    // Marked Asked before posting, so the list asking again for the same item does not post a
    // second job: SourceItemText requests only on Unknown.
    thumbState_[record] = Thumb::Asked;
    // The job works on its own copies of these values rather than on members that a later
    // OpenArchive or ApplyDpi replaces.
    auto catalog = catalog_;
    auto reader = reader_;
    const unsigned generation = generation_;
    const int side = thumbSide_;
    work_->Post([this, catalog, reader, record, generation, side]() -> BackgroundWork::Finish {
        std::optional<Picture> thumbnail;
        try {
            // The data file is opened by the first job that needs it and kept in the shared reader
            // for the archive's later jobs.
            if (!reader->data)
                reader->data.emplace(catalog->DataPath());
            thumbnail = MakeRecordThumbnail(*reader->data, catalog->Records()[record], side);
        } catch (const std::exception&) {
            // A data file that cannot be read shows no thumbnails.
        }
        // The returned function is what RunFinished calls when the window gets kWorkDone, so the
        // window's state is changed only there.
        return [this, record, generation, side, thumbnail = std::move(thumbnail)] {
            // A job from an archive since replaced is ignored.
            if (generation != generation_ || record >= thumbState_.size())
                return;
            // The size changed while the job ran, so the record goes back to Unknown and is asked
            // for again at the new size the next time the list shows it.
            if (side != thumbSide_) {
                thumbState_[record] = Thumb::Unknown;
            } else if (!thumbnail) {
                thumbState_[record] = Thumb::None;
            } else {
                // ImageList_Add copies the bitmap, so the temporary handle frees it at the end of
                // this block.
                const GdiHandle<HBITMAP> bitmap(ThumbnailBitmap(*thumbnail, thumbSide_));
                thumbImage_[record] = ImageList_Add(thumbnails_, bitmap.get(), nullptr);
                thumbState_[record] = Thumb::Ready;
            }
            // Only a record the filter still shows is redrawn, at its position in shown_.
            const auto at = std::lower_bound(shown_.begin(), shown_.end(), record);
            if (at != shown_.end() && *at == record) {
                const int item = static_cast<int>(at - shown_.begin());
                ListView_RedrawItems(sources_, item, item);
            }
        };
    });
}

bool EditorWindow::ThumbnailsPending() const
{
    // True while any job has been posted and its result has not come back.
    return std::find(thumbState_.begin(), thumbState_.end(), Thumb::Asked) != thumbState_.end();
}

void EditorWindow::SourceItemText(NMLVDISPINFOW& info)
{
    const auto item = static_cast<std::size_t>(info.item.iItem);
    // Items past the kept records are picture files.
    if (const std::string* file = PictureFileAt(item)) {
        if ((info.item.mask & LVIF_TEXT) != 0) {
            const std::wstring shown =
                info.item.iSubItem == 0 ? Wide(std::string(text::kPictureFileMark) + *file) : L"";
            // Copied cut to the buffer size the list gives.
            lstrcpynW(info.item.pszText, shown.c_str(), info.item.cchTextMax);
        }
        if ((info.item.mask & LVIF_IMAGE) != 0)
            info.item.iImage = I_IMAGENONE;
        return;
    }
    if (item >= shown_.size() || !catalog_)
        return;
    const std::size_t record = shown_[item];
    const PackEntry& entry = catalog_->Records()[record];
    if ((info.item.mask & LVIF_TEXT) != 0) {
        const std::wstring shown = info.item.iSubItem == 0 ? Wide(entry.name) : std::to_wstring(entry.size);
        lstrcpynW(info.item.pszText, shown.c_str(), info.item.cchTextMax);
    }
    if ((info.item.mask & LVIF_IMAGE) != 0) {
        // Thumbnails are asked for only when the list wants an item's image, so records never
        // drawn are never read.
        if (thumbState_[record] == Thumb::Unknown)
            RequestThumbnail(record);
        info.item.iImage = thumbState_[record] == Thumb::Ready ? thumbImage_[record] : I_IMAGENONE;
    }
}

LRESULT EditorWindow::DrawSourceItem(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks the list for a notification before each item, where the font and colour are chosen.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto item = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (const std::string* file = PictureFileAt(item)) {
            const auto& rows = document_.Table().rows;
            // A picture file is bold when any row of the table uses it.
            if (std::any_of(rows.begin(), rows.end(), [file](const TableRow& row) { return row.file == *file; })) {
                SelectObject(draw.nmcd.hdc, boldFont_.get());
                return CDRF_NEWFONT;
            }
            return CDRF_DODEFAULT;
        }
        if (item >= shown_.size())
            return CDRF_DODEFAULT;
        const std::size_t record = shown_[item];
        // Records that are no texture are greyed; those the table uses are bold.
        if (thumbState_[record] == Thumb::None)
            draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        // The size check covers a record past the end of used_.
        if (record < used_.size() && used_[record]) {
            SelectObject(draw.nmcd.hdc, boldFont_.get());
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void EditorWindow::PickSource()
{
    const int item = ListView_GetNextItem(sources_, -1, LVNI_SELECTED);
    // Needs both a row of the table to set and a chosen item in the sources.
    if (!row_ || item < 0)
        return;
    // A picture file takes the row's current background with it; an archive record is set without
    // one.
    const Rgb background = document_.Row(*row_).background;
    if (const std::string* file = PictureFileAt(static_cast<std::size_t>(item)))
        document_.SetSource(*row_, RowSource{SourceKind::PictureFile, *file, background});
    else if (catalog_ && static_cast<std::size_t>(item) < shown_.size())
        document_.SetSource(*row_, RowSource{SourceKind::ArchiveEntry, catalog_->Records()[shown_[item]].name});
}

void EditorWindow::ListPictureFiles()
{
    // Only names not listed yet are appended, so existing files keep their item numbers; the list
    // is refreshed only when something was added.
    const std::size_t listed = pictureFiles_.size();
    for (std::string& file : PictureFilesOf(document_.Table())) {
        if (std::find(pictureFiles_.begin(), pictureFiles_.end(), file) == pictureFiles_.end())
            pictureFiles_.push_back(std::move(file));
    }
    if (pictureFiles_.size() != listed)
        ApplyFilter();
}

const std::string* EditorWindow::PictureFileAt(std::size_t item) const
{
    // Example: with 5 records kept and 2 files, item 6 gives the second file and item 7 gives
    // null; the first test keeps the unsigned subtraction from wrapping.
    if (item < shown_.size() || item - shown_.size() >= pictureFiles_.size())
        return nullptr;
    return &pictureFiles_[item - shown_.size()];
}

void EditorWindow::AddPicture(const std::filesystem::path& file)
{
    const std::string name = PictureFileNameFor(file, document_.File());
    auto listed = std::find(pictureFiles_.begin(), pictureFiles_.end(), name);
    if (listed == pictureFiles_.end()) {
        pictureFiles_.push_back(name);
        ApplyFilter();
        // Found again after push_back, which may have moved the vector's storage.
        listed = pictureFiles_.end() - 1;
    }
    const int item = static_cast<int>(shown_.size() + static_cast<std::size_t>(listed - pictureFiles_.begin()));
    // Every item is unselected (-1) first, so PickSource reads the new item as the selected one.
    ListView_SetItemState(sources_, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(sources_, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(sources_, item, FALSE);
    PickSource();
}

void EditorWindow::AddPictureByDialog()
{
    // Appending an empty path ends the folder path with a separator.
    if (const auto file = AskFile(window_, false, Filter(text::kPictureFilesFilter, L"*.png;*.jpg;*.jpeg;*.bmp"),
                                  nullptr, L"", TableFolder() / ""))
        AddPicture(*file);
}

}  // namespace pomvella::win32
