/*
 * Shows the selected row's source picture through a ViewZoom with the row's crop outlined on top,
 * and turns the mouse, the wheel and keys into zoom changes or crop edits that it sends to the
 * document. Show stores the document, row and picture; while fitting_ is set, a new view or a
 * resize refits the zoom to the picture and crop. A crop drag starts on a left press that hits the
 * crop, saving the hit part, the start rectangle, the press point and a drag id from the document.
 * Each move then sends a crop computed from those saved values, and release sends the last one and
 * clears the drag.
 */
#include "app/editor-window/SourceView.h"
#include "character/RowPicture.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pomvella {

namespace {

// Picture pixels shown around the picture and the crop when fitting.
constexpr int kFitMargin = 16;

// The cursor shows how a press at this part of the crop would move or resize it; any point away
// from the crop gets the plain arrow.
Qt::CursorShape CursorFor(RectPart part)
{
    switch (part) {
    case RectPart::Inside:
        return Qt::SizeAllCursor;
    case RectPart::Left:
    case RectPart::Right:
        return Qt::SizeHorCursor;
    case RectPart::Top:
    case RectPart::Bottom:
        return Qt::SizeVerCursor;
    case RectPart::TopLeft:
    case RectPart::BottomRight:
        return Qt::SizeFDiagCursor;
    case RectPart::TopRight:
    case RectPart::BottomLeft:
        return Qt::SizeBDiagCursor;
    case RectPart::Outside:
        break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

// Strong focus lets the arrow and zoom keys reach the view; mouse tracking delivers moves with no
// button down, so the cursor follows the crop's parts.
SourceView::SourceView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(160, 160);
}

void SourceView::Show(EditorDocument* document, std::optional<std::size_t> row, const QImage& picture)
{
    // Comparing cache keys tells a different image from a copy of the same one, so showing the
    // same picture again keeps the user's zoom.
    const bool newView = document != document_ || row != row_ || picture.cacheKey() != picture_.cacheKey();
    document_ = document;
    row_ = row;
    picture_ = picture;
    // Once the user has zoomed, fitting_ is false and a new row keeps that zoom.
    if (newView && fitting_)
        FitToView();
    update();
}

Rect SourceView::Crop() const
{
    // With no document, no row, or a row past the table's end there is no crop, and an empty Rect
    // is returned.
    if (document_ == nullptr || !row_ || *row_ >= document_->Table().rows.size())
        return {};
    // A picture file's row without a crop takes the whole picture.
    return CropRectOf(document_->Row(*row_), picture_.width(), picture_.height());
}

// The area to fit is the picture and the crop together, with kFitMargin picture pixels around
// them.
Rect SourceView::Extent() const { return ShownExtent(picture_.width(), picture_.height(), Crop(), kFitMargin); }

// The zoom at which Extent fills the widget; SteppedZoom gets it alongside the current zoom.
double SourceView::FitLevel() const { return FitZoom(Extent(), ViewSize{width(), height()}); }

PicturePoint SourceView::PictureAt(const QPointF& viewPoint) const
{
    return zoom_.ToPicture(PicturePoint{viewPoint.x(), viewPoint.y()});
}

void SourceView::FitToView()
{
    fitting_ = true;
    zoom_.Fit(Extent(), ViewSize{width(), height()});
    update();
}

// Leaving fitting mode makes later resizes and new rows keep this zoom; the widget's centre stays
// put, e.g. (200, 150) in a 400 x 300 view.
void SourceView::ZoomTo(double zoom)
{
    fitting_ = false;
    zoom_.ZoomAround(zoom, PicturePoint{width() / 2.0, height() / 2.0});
    update();
}

void SourceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitting_)
        FitToView();
}

void SourceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The area past the picture's edges, where a crop may reach (black there).
    painter.fillRect(rect(), QColor(96, 96, 96));
    const PicturePoint offset = zoom_.Offset();
    const double zoom = zoom_.Zoom();
    if (!picture_.isNull()) {
        painter.save();
        // Without smoothing, each picture pixel shows as a solid square at high zoom, so crop
        // edges can be placed on exact pixels.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(offset.x, offset.y);
        painter.scale(zoom, zoom);
        painter.drawImage(QPointF(0, 0), picture_);
        painter.restore();
    }
    if (document_ == nullptr || !row_)
        return;
    const Rect crop = Crop();
    const PicturePoint topLeft = zoom_.ToView(PicturePoint{double(crop.left), double(crop.top)});
    const PicturePoint bottomRight = zoom_.ToView(PicturePoint{double(crop.right), double(crop.bottom)});
    QPen pen(QColor(255, 255, 0));
    // A cosmetic pen stays one device pixel wide whatever the painter's transform.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y)).adjusted(0, 0, -1, -1));
}

void SourceView::mousePressEvent(QMouseEvent* event)
{
    if (document_ == nullptr || !row_ || event->button() != Qt::LeftButton)
        return;
    setFocus();
    const PicturePoint at = PictureAt(event->position());
    // The hit tolerance depends on the zoom; a press that misses the crop leaves dragPart_
    // Outside, so no drag starts.
    dragPart_ = HitRect(Crop(), at, ToleranceAt(zoom_.Zoom()));
    if (dragPart_ == RectPart::Outside)
        return;
    // Each move recomputes the crop from this start rectangle and press point, not from the
    // previous move, so small steps do not pile up rounding.
    dragStart_ = Crop();
    pressedAt_ = at;
    // Every SetCrop of this drag carries this id.
    drag_ = document_->BeginDrag();
}

void SourceView::mouseMoveEvent(QMouseEvent* event)
{
    if (document_ == nullptr || !row_)
        return;
    const PicturePoint at = PictureAt(event->position());
    // With no drag under way, moves only update the cursor.
    if (dragPart_ == RectPart::Outside) {
        setCursor(CursorFor(HitRect(Crop(), at, ToleranceAt(zoom_.Zoom()))));
        return;
    }
    document_->SetCrop(*row_, DragRect(dragStart_, dragPart_, pressedAt_, at), drag_);
}

void SourceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragPart_ != RectPart::Outside && document_ != nullptr && row_)
        document_->SetCrop(*row_, DragRect(dragStart_, dragPart_, pressedAt_, PictureAt(event->position())), drag_);
    // Back to Outside, so later moves only hover.
    dragPart_ = RectPart::Outside;
}

void SourceView::wheelEvent(QWheelEvent* event)
{
    // A standard wheel notch is 120; integer division drops smaller deltas, e.g. a touchpad's 40
    // gives 0 steps and is ignored, while 240 gives 2.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    fitting_ = false;
    // Zooming around the cursor keeps the picture point under it in place.
    zoom_.ZoomAround(SteppedZoom(zoom_.Zoom(), FitLevel(), steps),
                     PicturePoint{event->position().x(), event->position().y()});
    update();
    event->accept();
}

void SourceView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    std::optional<Arrow> arrow;
    switch (event->key()) {
    case Qt::Key_Left:
        arrow = Arrow::Left;
        break;
    case Qt::Key_Right:
        arrow = Arrow::Right;
        break;
    case Qt::Key_Up:
        arrow = Arrow::Up;
        break;
    case Qt::Key_Down:
        arrow = Arrow::Down;
        break;
    case Qt::Key_Plus:
    // Key_Equal is taken as well, since "+" is shifted "=" on many keyboards.
    case Qt::Key_Equal:
        ZoomTo(SteppedZoom(zoom_.Zoom(), FitLevel(), 1));
        return;
    case Qt::Key_Minus:
        ZoomTo(SteppedZoom(zoom_.Zoom(), FitLevel(), -1));
        return;
    default:
        // Other keys go to QWidget, which passes them on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // The crop is nudged by NudgeRect with the arrow's direction and the Shift state, sent without
    // a drag id.
    if (document_ != nullptr && row_)
        document_->SetCrop(*row_, NudgeRect(Crop(), *arrow, shift));
}

}  // namespace pomvella
