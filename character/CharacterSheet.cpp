#include "character/CharacterSheet.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/PackArchive.h"
#include "archive/TextureBmp.h"
#include "base/Error.h"
#include "character/RowPicture.h"
#include "imaging/BmpReader.h"
#include "imaging/PictureOps.h"
#include "imaging/TinyFont.h"

namespace pomvella {
namespace {

using namespace sheet_colours;

constexpr int kMargin = 8;
constexpr int kGap = 16;       // between the texture and the finished picture
constexpr int kTextScale = 2;  // labels at twice the font's size
constexpr int kLineHeight = kTinyFontLineHeight * kTextScale + 4;
constexpr int kMaxTextureSide = 640;   // larger textures are shown reduced
constexpr int kMaxPictureSide = 1024;  // the same for finished pictures at 2x
constexpr int kSeedArm = 5;
constexpr long long kMaxSheetPixels = 64ll * 1024 * 1024;  // 192 MiB; the built-in table needs 2 Mi

// One row as drawn: its two label lines and, when the archive holds its
// entry, the texture panel (the texture and the crop) and the finished
// picture, each already reduced for showing.
struct SheetRow {
    std::string title;
    std::string detail;
    bool missing = true;
    Picture texturePanel;
    Picture finished;  // at its own size; drawn enlarged by finishedZoom or reduced by finishedStep
    int finishedZoom = 2;
    int finishedStep = 1;
    std::vector<Point> seeds;
};

int StepToFit(long long side, int limit)
{
    return static_cast<int>(std::max<long long>(1, (side + limit - 1) / limit));
}

// The texture and the crop rectangle in one panel: the region that holds
// both, reduced by a whole step; the rectangle outlined one pixel outside
// the crop, so that the crop's own pixels stay visible.
Picture TexturePanel(const Picture& texture, const Rect& crop)
{
    const long long left = std::min(0, crop.left - 1);
    const long long top = std::min(0, crop.top - 1);
    const long long right = std::max(texture.Width(), crop.right + 1);
    const long long bottom = std::max(texture.Height(), crop.bottom + 1);
    const int step = StepToFit(std::max(right - left, bottom - top), kMaxTextureSide);
    const int width = static_cast<int>((right - left + step - 1) / step);
    const int height = static_cast<int>((bottom - top + step - 1) / step);
    Picture panel(PixelFormat::Bgr24, width, height);
    auto inOutline = [&crop](long long x, long long y, int reach) {
        const bool inX = x >= crop.left - reach && x < crop.right + reach;
        const bool inY = y >= crop.top - reach && y < crop.bottom + reach;
        return inX && inY && !(x >= crop.left && x < crop.right && y >= crop.top && y < crop.bottom);
    };
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const long long x = left + static_cast<long long>(px) * step;
            const long long y = top + static_cast<long long>(py) * step;
            Rgb colour = kOutsideTexture;
            if (x >= 0 && y >= 0 && x < texture.Width() && y < texture.Height())
                colour = ColourAt(texture, static_cast<int>(x), static_cast<int>(y));
            // At a reduced size the outline is as wide as one step, so it stays visible.
            if (inOutline(x, y, step))
                colour = kCropOutline;
            panel.SetPixel(px, py, colour);
        }
    }
    return panel;
}

std::string RectText(const Rect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// A cross of one-pixel arms in the seed colour, edged in black so that
// it shows on lime and on the picture alike; (cx, cy) is its centre pixel.
void DrawCross(Picture& sheet, int cx, int cy)
{
    auto put = [&sheet](int x, int y, Rgb colour) {
        if (x >= 0 && y >= 0 && x < sheet.Width() && y < sheet.Height())
            sheet.SetPixel(x, y, colour);
    };
    for (int d = -kSeedArm - 1; d <= kSeedArm + 1; ++d) {
        for (int side = -1; side <= 1; ++side) {
            put(cx + d, cy + side, kBlack);
            put(cx + side, cy + d, kBlack);
        }
    }
    for (int d = -kSeedArm; d <= kSeedArm; ++d) {
        put(cx + d, cy, kSeedMark);
        put(cx, cy + d, kSeedMark);
    }
}

// The last record of each name: the one a run makes the name's rows from.
std::map<std::string, PackEntry, std::less<>> LastRecords(PackArchive& archive)
{
    std::map<std::string, PackEntry, std::less<>> last;
    for (int i = 1; i <= archive.EntryCount(); ++i) {
        PackEntry record = archive.ReadPackEntry(i);
        last[record.name] = std::move(record);
    }
    return last;
}

// A row as shown: its labels and, when its picture is there (the archive
// holds its entry, or it is a file row), the panel of the texture or picture
// and the finished picture, made as a run makes them. source reads the
// texture or picture; it is not called for a missing entry.
SheetRow GatherRow(const TableRow& row, bool present, const std::function<Picture()>& source)
{
    SheetRow shown;
    shown.title = row.output + " <- " + (row.IsFileRow() ? row.file : row.entry);
    if (!present) {
        shown.detail = "missing: the archive has no entry " + row.entry;
        return shown;
    }
    shown.missing = false;
    shown.detail = "crop " + (row.wholePicture ? std::string("whole") : RectText(row.crop)) + "  size " +
                   std::to_string(row.width) + "x" + std::to_string(row.height) + "  seeds " +
                   std::to_string(row.seeds.size()) + (row.fill ? "  fill " + RectText(*row.fill) : std::string());
    Picture crop;
    {
        const Picture texture = source();
        shown.texturePanel = TexturePanel(texture, CropRectOf(row, texture.Width(), texture.Height()));
        crop = CropPicture(texture, row);
    }
    shown.finished = FinishedPicture(crop, row);
    const int side = std::max(row.width, row.height);
    if (2 * side > kMaxPictureSide) {
        shown.finishedZoom = 1;
        shown.finishedStep = StepToFit(side, kMaxPictureSide);
    }
    shown.seeds = row.seeds;
    return shown;
}

// The rows of the table in order. What they hold is counted as they are
// made, so that a table of thousands of rows gets the memory text before
// it piles them up.
// archive is null for a table of picture files alone.
std::vector<SheetRow> GatherRows(PackArchive* archive, const CharacterTable& table)
{
    const auto lastRecords = archive ? LastRecords(*archive) : std::map<std::string, PackEntry, std::less<>>{};
    std::vector<SheetRow> rows;
    long long heldPixels = 0;
    for (const TableRow& row : table.rows) {
        SheetRow shown;
        if (row.IsFileRow()) {
            shown = GatherRow(row, true, [&] { return ReadRowPicture(table, row); });
        } else {
            const auto found = lastRecords.find(row.entry);
            shown = GatherRow(row, found != lastRecords.end(), [&] {
                TextureBmpSource source(archive->DataStream(), found->second);
                return DecodeBmp(source);
            });
        }
        heldPixels += static_cast<long long>(shown.texturePanel.Width()) * shown.texturePanel.Height() +
                      static_cast<long long>(shown.finished.Width()) * shown.finished.Height();
        if (heldPixels > kMaxSheetPixels)
            throw OutOfMemoryError();
        rows.push_back(std::move(shown));
    }
    return rows;
}

// A side of the finished picture as shown: enlarged by its zoom or reduced by its step.
int ShownSide(const SheetRow& row, int side)
{
    return side * row.finishedZoom / row.finishedStep + (side * row.finishedZoom % row.finishedStep != 0);
}

// The sheet's width and height for rows.
std::pair<int, int> MeasureSheet(const std::vector<SheetRow>& rows)
{
    int width = 2 * kMargin;
    int height = kMargin;
    for (const SheetRow& row : rows) {
        int rowWidth = std::max(TinyTextWidth(row.title, kTextScale), TinyTextWidth(row.detail, kTextScale));
        int rowHeight = 2 * kLineHeight;
        if (!row.missing) {
            rowWidth = std::max(rowWidth, row.texturePanel.Width() + kGap + ShownSide(row, row.finished.Width()));
            rowHeight += std::max(row.texturePanel.Height(), ShownSide(row, row.finished.Height()));
        }
        width = std::max(width, rowWidth + 2 * kMargin);
        height += rowHeight + kGap;
    }
    return {width, height};
}

// The finished picture at (left, top) as shown, each seed marked by a
// numbered cross at the centre of its pixel.
void DrawFinished(Picture& sheet, const SheetRow& row, int left, int top)
{
    const int shownWidth = ShownSide(row, row.finished.Width());
    const int shownHeight = ShownSide(row, row.finished.Height());
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            const int sx = x * row.finishedStep / row.finishedZoom;
            const int sy = y * row.finishedStep / row.finishedZoom;
            sheet.SetPixel(left + x, top + y, row.finished.PixelAt(sx, sy));
        }
    }
    for (std::size_t i = 0; i < row.seeds.size(); ++i) {
        const int cx = left + (row.seeds[i].x * row.finishedZoom + row.finishedZoom / 2) / row.finishedStep;
        const int cy = top + (row.seeds[i].y * row.finishedZoom + row.finishedZoom / 2) / row.finishedStep;
        DrawCross(sheet, cx, cy);
        DrawTinyText(sheet, cx + kSeedArm + 3, cy + 2, std::to_string(i + 1), kSeedMark);
    }
}

// Draws row with its top edge at top; returns the top of the next row.
int DrawRow(Picture& sheet, const SheetRow& row, int top)
{
    DrawTinyText(sheet, kMargin, top, row.title, kText, kTextScale);
    DrawTinyText(sheet, kMargin, top + kLineHeight, row.detail, row.missing ? kMissingText : kText, kTextScale);
    top += 2 * kLineHeight;
    if (row.missing)
        return top + kGap;
    const Picture& panel = row.texturePanel;
    CopyRect(panel, Rect{0, 0, panel.Width(), panel.Height()}, sheet,
             Rect{kMargin, top, kMargin + panel.Width(), top + panel.Height()});
    DrawFinished(sheet, row, kMargin + panel.Width() + kGap, top);
    return top + std::max(panel.Height(), ShownSide(row, row.finished.Height())) + kGap;
}

}  // namespace

std::optional<Picture> MakeCharacterSheet(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath,
                                          const CharacterTable& table)
{
    std::unique_ptr<PackArchive> archive;
    if (table.HasEntryRows()) {
        archive = PackArchive::OpenPackArchive(indexPath, dataPath);
        if (!archive)
            return std::nullopt;
    }
    const std::vector<SheetRow> rows = GatherRows(archive.get(), table);
    // A table of thousands of rows would ask for gigabytes: the memory text
    // then, before the sheet is allocated.
    const auto [width, height] = MeasureSheet(rows);
    if (static_cast<long long>(width) * height > kMaxSheetPixels)
        throw OutOfMemoryError();
    Picture sheet(PixelFormat::Bgr24, width, height);
    FillRect(sheet, Rect{0, 0, width, height}, kBackground);
    int top = kMargin;
    for (const SheetRow& row : rows)
        top = DrawRow(sheet, row, top);
    return sheet;
}

}  // namespace pomvella
