/*
 * Places controls when their parent changes size, using one rule per axis. AnchorKeeper watches
 * its parent's resize events and recomputes each added child from the recorded design geometry,
 * never from its present one, so rounding and clamping do not build up over many resizes. The
 * splitter function is independent of this and only limits a width.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: start and extent of the control, the parent's design and current extents.
void anchorAxis(int &start, int &extent, int designParent, int now, bool nearEdge, bool farEdge)
{
    const int delta = now - designParent;
    if (nearEdge && farEdge) {
        extent = std::max(0, extent + delta);
    } else if (farEdge) {
        start += delta;
    } else if (!nearEdge && designParent > 0) {
        // Twice the centre, so that odd sizes round the same way on every resize.
        const qint64 centre2 = qint64(2 * start + extent) * now / designParent;
        // A control at 38, 100 wide, in a 176 parent has a doubled centre of 176; at 200 that
        // becomes 200, so start is (200 - 100) / 2 = 50.
        start = int((centre2 - extent) / 2);
    }
}

} // namespace

QRect anchoredGeometry(const QRect &design, const QSize &designParent, const QSize &now, int anchors)
{
    int x = design.x(), w = design.width(), y = design.y(), h = design.height();
    anchorAxis(x, w, designParent.width(), now.width(), anchors & akLeft, anchors & akRight);
    anchorAxis(y, h, designParent.height(), now.height(), anchors & akTop, anchors & akBottom);
    return QRect(x, y, w, h);
}

AnchorKeeper::AnchorKeeper(QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
{
    parent->installEventFilter(this);
}

void AnchorKeeper::add(QWidget *child, int anchors)
{
    m_entries.append({child, child->geometry(), m_parent->size(), anchors});
}

void AnchorKeeper::apply()
{
    for (const Entry &entry : std::as_const(m_entries))
        entry.child->setGeometry(anchoredGeometry(entry.design, entry.designParent, m_parent->size(), entry.anchors));
}

bool AnchorKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

int splitterColumnWidth(int proposed, int clientWidth, int splitterWidth, int minimum, int columnMinimum)
{
    const int least = columnMinimum < 0 ? minimum : columnMinimum;
    const int maximum = clientWidth - splitterWidth - minimum;
    // The outer max lets the column's least width win even when maximum is smaller or negative.
    // For a client of 300, splitter 3 and minimum 175, maximum is 122, so a proposed 176 gives 122
    // if least allows it.
    return std::max(least, std::min(proposed, maximum));
}
