/*
 * Fixes the row height of a combo box's list through an item delegate that overrides only the
 * height of the size hint.
 */
#include "ItemHeight.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

void setItemHeight(QComboBox *box, int height)
{
    // The box is the delegate's parent and so destroys it.
    box->setItemDelegate(new FixedHeightDelegate(height, box));
}
