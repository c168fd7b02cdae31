/*
 * Draws the selected row's output picture at a whole zoom and turns mouse and key input into seed
 * and fill edits on the document. Show stores the document, row index and picture, and Row() looks
 * the row up again on each use, so a row index past the table's end reads as no row. Zoom and
 * Origin map picture pixels to view squares, and PictureAt maps view points back. A left press
 * picks a seed, grabs part of the fill, or adds a seed. Moves then apply through the document with
 * the id BeginDrag returned, and a release applies the last position and ends the drag.
 */
#include "app/editor-window/OutputView.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/ViewZoom.h"

namespace pomvella {

namespace {

// Half the length of a seed's cross in view pixels.
constexpr int kCrossArm = 6;

}  // namespace

OutputView::OutputView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 186);
}

void OutputView::Show(EditorDocument* document, std::optional<std::size_t> row, const QImage& picture)
{
    // A seed index only means something within one row, so changing document or row drops the
    // selection.
    if (document != document_ || row != row_)
        selectedSeed_.reset();
    document_ = document;
    row_ = row;
    picture_ = picture;
    // Seeds may have been removed since the last call; a selection at or past the new count is
    // dropped, as it is when there is no row.
    if (const TableRow* shown = Row(); shown == nullptr || (selectedSeed_ && *selectedSeed_ >= shown->seeds.size()))
        selectedSeed_.reset();
    update();
}

const TableRow* OutputView::Row() const
{
    // A stale index left after rows were removed gives nullptr instead of reading past the table.
    if (document_ == nullptr || !row_ || *row_ >= document_->Table().rows.size())
        return nullptr;
    return &document_->Row(*row_);
}

int OutputView::Zoom() const
{
    const TableRow* row = Row();
    if (row == nullptr)
        return 1;
    return WholeFitZoom(row->width, row->height, ViewSize{width(), height()});
}

QPoint OutputView::Origin() const
{
    const TableRow* row = Row();
    if (row == nullptr)
        return {};
    // long long keeps width times zoom from overflowing int. The centring offset is clamped at 0,
    // so a picture wider than the view starts at the left. Example: view 300 wide, row 64 wide at
    // zoom 4 gives (300 - 256) / 2 = 22.
    const long long zoom = Zoom();
    const long long left = (width() - row->width * zoom) / 2;
    const long long top = (height() - row->height * zoom) / 2;
    return {static_cast<int>(std::max(0ll, left)), static_cast<int>(std::max(0ll, top))};
}

PicturePoint OutputView::PictureAt(const QPointF& viewPoint) const
{
    const QPoint origin = Origin();
    const double zoom = Zoom();
    // The result is fractional; flooring it gives the pixel. Example: origin x 22, zoom 4, view x
    // 31 gives 2.25, pixel 2.
    return {(viewPoint.x() - origin.x()) / zoom, (viewPoint.y() - origin.y()) / zoom};
}

void OutputView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(96, 96, 96));
    const TableRow* row = Row();
    if (row == nullptr)
        return;
    const int zoom = Zoom();
    const QPoint origin = Origin();
    const QRect area(origin, QSize(row->width * zoom, row->height * zoom));
    // With no picture, the row's size still shows as a black area.
    if (picture_.isNull()) {
        painter.fillRect(area, QColor(0, 0, 0));
    } else {
        // With smoothing off, each picture pixel is a solid square.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(area, picture_);
    }
    if (row->fill) {
        QPen pen(QColor(0, 255, 255));
        // A cosmetic pen stays one pixel wide at any zoom. Shrinking the rectangle by one keeps
        // the outline inside the squares of the fill's pixels.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const Rect& fill = *row->fill;
        painter.drawRect(
            QRect(origin + QPoint(fill.left * zoom, fill.top * zoom), QSize(fill.Width() * zoom, fill.Height() * zoom))
                .adjusted(0, 0, -1, -1));
    }
    for (std::size_t i = 0; i < row->seeds.size(); ++i) {
        const Point seed = row->seeds[i];
        // The cross sits mid-square. Example: seed (3, 1) at zoom 4 and origin (0, 0) gives centre
        // (14, 6).
        const QPoint centre = origin + QPoint(seed.x * zoom + zoom / 2, seed.y * zoom + zoom / 2);
        // The selected seed is white and the others magenta; labels count from 1.
        const QColor colour = selectedSeed_ == i ? QColor(255, 255, 255) : QColor(255, 0, 255);
        painter.setPen(QPen(colour, 1));
        painter.drawLine(centre - QPoint(kCrossArm, 0), centre + QPoint(kCrossArm, 0));
        painter.drawLine(centre - QPoint(0, kCrossArm), centre + QPoint(0, kCrossArm));
        painter.drawText(centre + QPoint(kCrossArm + 1, -2), QString::number(i + 1));
    }
}

void OutputView::mousePressEvent(QMouseEvent* event)
{
    const TableRow* row = Row();
    if (row == nullptr)
        return;
    // Taking focus lets Delete and Backspace reach keyPressEvent.
    setFocus();
    const PicturePoint at = PictureAt(event->position());
    // Seeds are hit-tested before the fill, so a seed over the fill's edge wins.
    const double tolerance = ToleranceAt(Zoom());
    const std::optional<std::size_t> seed = HitSeed(row->seeds, at, tolerance);
    // A right-click only removes; it never starts a drag or adds. The selection is cleared because
    // removing shifts the later seeds' indices.
    if (event->button() == Qt::RightButton) {
        if (seed) {
            selectedSeed_.reset();
            document_->RemoveSeed(*row_, *seed);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Moves are measured from this press point, together with the seed's or fill's start.
    pressedAt_ = at;
    if (seed) {
        selectedSeed_ = seed;
        dragging_ = Dragging::Seed;
        seedStart_ = row->seeds[*seed];
        drag_ = document_->BeginDrag();
        update();
        return;
    }
    if (row->fill) {
        fillPart_ = HitRect(*row->fill, at, tolerance);
        if (fillPart_ != RectPart::Outside) {
            dragging_ = Dragging::Fill;
            fillStart_ = *row->fill;
            drag_ = document_->BeginDrag();
            return;
        }
    }
    // floor rather than truncation, so -0.5 becomes -1 and is rejected instead of landing on pixel
    // 0.
    const int x = static_cast<int>(std::floor(at.x));
    const int y = static_cast<int>(std::floor(at.y));
    if (x < 0 || y < 0 || x >= row->width || y >= row->height)
        return;
    // The new seed is selected by the count of seeds before adding.
    const std::size_t added = row->seeds.size();
    document_->AddSeed(*row_, Point{x, y});
    selectedSeed_ = added;
    update();
}

void OutputView::mouseMoveEvent(QMouseEvent* event)
{
    const TableRow* row = Row();
    if (row == nullptr || dragging_ == Dragging::Nothing)
        return;
    const PicturePoint at = PictureAt(event->position());
    // Every move recomputes from the start and the press point, not from the previous move. The
    // seed stays within the row's width and height, and each move passes the same drag id.
    if (dragging_ == Dragging::Seed && selectedSeed_)
        document_->MoveSeed(*row_, *selectedSeed_, DragSeed(seedStart_, pressedAt_, at, row->width, row->height),
                            drag_);
    else if (dragging_ == Dragging::Fill)
        document_->SetFill(*row_, DragRect(fillStart_, fillPart_, pressedAt_, at), drag_);
}

void OutputView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position is applied before the drag ends. After that, moves with no press are
    // ignored.
    mouseMoveEvent(event);
    dragging_ = Dragging::Nothing;
}

void OutputView::keyPressEvent(QKeyEvent* event)
{
    // Other keys, and these keys with nothing selected, go to QWidget.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && selectedSeed_ && Row() != nullptr) {
        const std::size_t seed = *selectedSeed_;
        selectedSeed_.reset();
        document_->RemoveSeed(*row_, seed);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pomvella
