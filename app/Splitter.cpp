#include "Splitter.h"

#include "Anchors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

// The wider area that catches the mouse for the splitter: drawn by nothing (what lies beneath
// shows through), above the column's edge, the splitter and the sheet's frame.
class SplitterCatch : public QWidget
{
public:
    explicit SplitterCatch(TSplitter *splitter)
        : QWidget(splitter->parentWidget())
        , m_splitter(splitter)
    {
        setObjectName(QStringLiteral("SplitterCatch"));
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { m_splitter->mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { m_splitter->mouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_splitter->mouseReleaseEvent(event); }

private:
    TSplitter *m_splitter;
};

TSplitter::TSplitter(QWidget *column, QWidget *parent)
    : QWidget(parent)
    , m_column(column)
{
    setCursor(Qt::SplitHCursor);
    m_catch = new SplitterCatch(this);
}

bool TSplitter::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placeCatch();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TSplitter::placeCatch()
{
    if (!m_catch)
        return;
    m_catch->setGeometry(geometry().adjusted(-CatchPixels, 0, CatchPixels, 0));
    m_catch->setVisible(isVisibleTo(parentWidget()));
    m_catch->raise();
}

void TSplitter::paintEvent(QPaintEvent *)
{
    // A grip in the middle of the bar: a column of dots, as desktops draw a splitter's handle.
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int dots = 7;
    const int step = 4;
    const int top = height() / 2 - dots * step / 2;
    const int x = width() / 2;
    for (int i = 0; i < dots; ++i) {
        p.fillRect(x, top + i * step, 1, 2, dark);
        p.fillRect(x - 1, top + i * step, 1, 1, light);
    }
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
