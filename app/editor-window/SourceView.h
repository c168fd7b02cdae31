#pragma once

#include <cstddef>
#include <optional>

#include <QImage>
#include <QWidget>

#include "editor/EditorDocument.h"
#include "editor/HitTest.h"
#include "editor/ViewZoom.h"

namespace pomvella {

// The selected row's source picture with the crop rectangle over it, at a
// zoom the user sets, pixels drawn without smoothing. The rectangle is
// dragged, resized and nudged here; every change goes to the document.
class SourceView : public QWidget {
    Q_OBJECT

public:
    explicit SourceView(QWidget* parent = nullptr);

    // The row to show (document may be null) over picture, a null image
    // while the source is not decoded; a new row or picture fits the view.
    void Show(EditorDocument* document, std::optional<std::size_t> row, const QImage& picture);

    const ViewZoom& Zoom() const { return zoom_; }
    void FitToView();
    // One of the steps (1, 2, 4, 8), around the view's centre.
    void ZoomTo(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Rect Crop() const;
    Rect Extent() const;
    double FitLevel() const;
    PicturePoint PictureAt(const QPointF& viewPoint) const;

    EditorDocument* document_ = nullptr;
    std::optional<std::size_t> row_;
    QImage picture_;
    ViewZoom zoom_;
    bool fitting_ = true;

    RectPart dragPart_ = RectPart::Outside;
    Rect dragStart_;
    PicturePoint pressedAt_;
    DragId drag_ = kNoDrag;
};

}  // namespace pomvella
