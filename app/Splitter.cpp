/*
 * A drag is tracked from press to release, with a rubber-band line previewing where the column
 * would end. The column is not resized here: the final width goes to onResized, whose receiver
 * applies it.
 */
#include "Splitter.h"

#include "Anchors.h"

#include <QMouseEvent>
#include <QRubberBand>

TSplitter::TSplitter(QWidget *column, QWidget *parent)
    : QWidget(parent)
    , m_column(column)
{
    setCursor(Qt::SplitHCursor);
}

int TSplitter::proposedWidth(int dx) const
{
    // Measured from the width at the press, so successive moves do not add up.
    return splitterColumnWidth(m_startWidth + dx, parentWidget()->width(), width(), MinSize,
                               std::max(MinSize, ColumnMinSize));
}

void TSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Global coordinates keep the drag distance independent of where the splitter itself stands.
    m_pressX = int(event->globalPosition().x());
    m_startWidth = m_column->width();
    // Made on the first drag and then reused; the parent widget owns it.
    if (!m_line)
        m_line = new QRubberBand(QRubberBand::Line, parentWidget());
    m_line->setGeometry(x(), y(), width(), height());
    m_line->show();
    m_line->raise();
}

void TSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const int w = proposedWidth(int(event->globalPosition().x()) - m_pressX);
    m_line->setGeometry(m_column->x() + w, y(), width(), height());
}

void TSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    m_line->hide();
    const int w = proposedWidth(int(event->globalPosition().x()) - m_pressX);
    if (onResized && w != m_column->width())
        onResized(w);
}
