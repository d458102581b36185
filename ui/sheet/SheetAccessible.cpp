#include "SheetAccessible.h"

#include "FontSheetView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// One font block. Holds no text of its own: it asks the view, so it is never stale.
class FontBlockAccessible : public QAccessibleInterface
{
public:
    FontBlockAccessible(FontSheetView *view, int index) : m_view(view), m_index(index) {}

    // The guarded pointer turns null when the view is destroyed, and the index falls out of range
    // when the sheet has fewer blocks. text(), rect() and state() test this before they use the
    // view.
    bool isValid() const override { return m_view && m_index < m_view->fontBlockCount(); }
    // With no QObject behind it, an item is reached through its registered id, and SheetAccessible
    // must delete it by that id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return m_view->fontBlockName(m_index);
        // The header as the sheet shows it, with its notes ("(TrueType)", "[Armenian sample]"),
        // then the sample lines.
        case QAccessible::Description:
            return m_view->fontBlockHeader(m_index) + QLatin1Char('\n') + m_view->fontBlockSample(m_index);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_view->fontBlockRect(m_index);
        // Screen readers work in screen coordinates. Only the corner needs mapping, as the size
        // stays the same.
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.readOnly = true;
        const bool current = m_view->currentFontBlock() == m_index;
        s.focused = current && m_view->hasFocus();
        s.selected = current;
        if (m_view->marks()) {
            s.checkable = true;
            s.checked = m_view->isMarked(m_index);
        }
        if (!m_view->fontBlockRect(m_index).intersects(m_view->viewport()->rect()))
            s.offscreen = true;
        return s;
    }

private:
    QPointer<FontSheetView> m_view;
    int m_index;
};

class SheetAccessible : public QAccessibleWidget
{
public:
    explicit SheetAccessible(FontSheetView *view) : QAccessibleWidget(view, QAccessible::List) {}
    ~SheetAccessible() override { forgetBlocks(); }

    int childCount() const override { return view()->fontBlockCount(); }

    QAccessibleInterface *child(int index) const override
    {
        // This also takes the -1 that currentFontBlock() and fontBlockAt() give for no block, so
        // focusChild() and childAt() pass it on unchecked.
        if (index < 0 || index >= childCount())
            return nullptr;
        // After a clear, the same index stands for another block, so this must come before the
        // lookup in m_blocks.
        if (m_generation != view()->fontBlockGeneration()) {
            forgetBlocks();
            m_generation = view()->fontBlockGeneration();
        }
        // Registered once per block, so a screen reader sees the same item each time it asks.
        const auto found = m_blocks.constFind(index);
        if (found != m_blocks.cend())
            return QAccessible::accessibleInterface(*found);
        auto *block = new FontBlockAccessible(view(), index);
        // QAccessible owns the item from here on; the hash keeps only the id, which forgetBlocks()
        // uses to delete it.
        m_blocks.insert(index, QAccessible::registerAccessibleInterface(block));
        return block;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Comparing pointers works because QAccessible keeps one interface per object, so an
        // item's parent() yields this very list.
        if (!child || child->parent() != this)
            return -1;
        for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }

    QAccessibleInterface *focusChild() const override
    {
        return view()->hasFocus() ? child(view()->currentFontBlock()) : nullptr;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        return child(view()->fontBlockAt(view()->viewport()->mapFromGlobal(QPoint(x, y))));
    }

private:
    FontSheetView *view() const { return static_cast<FontSheetView *>(widget()); }

    void forgetBlocks() const
    {
        for (const QAccessible::Id id : std::as_const(m_blocks))
            QAccessible::deleteAccessibleInterface(id);
        m_blocks.clear();
    }

    // Mutable because Qt declares child() const, while here it fills the cache.
    mutable QHash<int, QAccessible::Id> m_blocks;
    mutable quint64 m_generation = 0;
};

QAccessibleInterface *sheetAccessibleFactory(const QString &className, QObject *object)
{
    // Qt tries the names of an object's base classes too, and null for other names lets it go on
    // looking. The widget test comes before the static cast.
    if (className == QLatin1String("FontSheetView") && object && object->isWidgetType())
        return new SheetAccessible(static_cast<FontSheetView *>(object));
    return nullptr;
}

} // namespace

void installSheetAccessibility()
{
    // A local static is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(sheetAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
