#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// The edges of its parent a control keeps its distance to when the parent is resized.
enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Where a control placed at design inside a parent of designParent size stands when the
// parent has size now. Per axis: both edges: the control stretches; one edge: it keeps its
// distance to that edge; neither: its centre keeps its fraction of the parent's extent.
QRect anchoredGeometry(const QRect &design, const QSize &designParent, const QSize &now, int anchors);

// Keeps the anchored children of one parent in place as the parent is resized. The design
// geometry is each child's geometry, and the parent's size, at the moment it is added.
class AnchorKeeper : public QObject
{
public:
    explicit AnchorKeeper(QWidget *parent);
    void add(QWidget *child, int anchors);
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QWidget *child;
        QRect design;
        QSize designParent;
        int anchors;
    };
    QWidget *m_parent;
    QList<Entry> m_entries;
};

// The width of the settings column that a drag of the splitter (or a resize of the window) asks
// for, kept so that the sheet right of the splitter keeps at least minimum pixels and the column
// at least columnMinimum (minimum when not given). Where the window is too narrow for both, the
// column gives way down to its own minimum first.
int splitterColumnWidth(int proposed, int clientWidth, int splitterWidth, int minimum, int columnMinimum = -1);
