#pragma once

#include <cstddef>
#include <optional>

#include <QImage>
#include <QWidget>

#include "editor/EditorDocument.h"
#include "editor/HitTest.h"

namespace pomvella {

// The selected row's output picture as the build writes it, at the largest
// whole zoom that fits, without smoothing, with the seeds as numbered
// crosses and the fill rectangle over it. A click adds a seed, a drag moves
// one or the fill, Delete or a right-click removes a seed.
class OutputView : public QWidget {
    Q_OBJECT

public:
    explicit OutputView(QWidget* parent = nullptr);

    // picture is null while there is no preview (no source yet, or numbers
    // the build would refuse); the row's size is still drawn.
    void Show(EditorDocument* document, std::optional<std::size_t> row, const QImage& picture);

    // Picture pixel (x, y) covers the view's square at Origin() + (x, y) x Zoom().
    int Zoom() const;
    QPoint Origin() const;
    std::optional<std::size_t> SelectedSeed() const { return selectedSeed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const TableRow* Row() const;
    PicturePoint PictureAt(const QPointF& viewPoint) const;

    EditorDocument* document_ = nullptr;
    std::optional<std::size_t> row_;
    QImage picture_;
    std::optional<std::size_t> selectedSeed_;

    enum class Dragging { Nothing, Seed, Fill };
    Dragging dragging_ = Dragging::Nothing;
    RectPart fillPart_ = RectPart::Outside;
    Rect fillStart_;
    Point seedStart_;
    PicturePoint pressedAt_;
    DragId drag_ = kNoDrag;
};

}  // namespace pomvella
