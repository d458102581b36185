#pragma once

#include <QWidget>

#include <functional>

class QRubberBand;

// The bar between the settings column and the sheet. Dragging it shows a line where the
// column would end; the column's width changes when the button is released. It shows a grip,
// and the mouse catches it CatchPixels either side of its three pixels (over the column's edge
// and the sheet's frame), so it is no 3-pixel target.
class TSplitter : public QWidget
{
    Q_OBJECT

public:
    // column: the control whose width the splitter sets. MinSize: least width for the
    // column and for what lies right of the splitter; the column never snaps shut.
    TSplitter(QWidget *column, QWidget *parent);

    static constexpr int CatchPixels = 3;

    int MinSize = 175;
    // Least width of the column itself when it needs more than MinSize (its controls' text).
    int ColumnMinSize = 175;
    // Called on release with the new width of the column.
    std::function<void(int)> onResized;

    // The width the column would take for a drag by dx pixels.
    int proposedWidth(int dx) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class SplitterCatch;
    void placeCatch();

    QWidget *m_column;
    QWidget *m_catch = nullptr;
    QRubberBand *m_line = nullptr;
    int m_pressX = 0;
    int m_startWidth = 0;
    bool m_dragging = false;
};
