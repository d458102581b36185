#include "FacetChooser.h"

#include "FontFilter.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The size the chooser asks for where the screen has room.
constexpr int PreferredWidth = 420;
constexpr int PreferredHeight = 520;
constexpr int ScreenMargin = 8;

} // namespace

FacetChooser::FacetChooser(const QString &title, const QList<FacetChoiceItem> &items, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FacetChooser"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("FacetSearch"));
    m_search->setPlaceholderText(tr("Type part of a name"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search %1").arg(title));
    layout->addWidget(m_search);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("FacetList"));
    m_list->setAccessibleName(title);
    m_list->setUniformItemSizes(true);   // 250 rows are laid out without measuring each
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);
    m_shown = new QLabel(this);
    layout->addWidget(m_shown);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_folded.reserve(items.size());
    for (const FacetChoiceItem &item : items) {
        const QString text = item.label == item.value ? item.label
                                                      : QStringLiteral("%1 (%2)").arg(item.label, item.value);
        const QString count = item.count == 1 ? tr("1 font") : tr("%1 fonts").arg(item.count);
        auto *row = new QListWidgetItem(QStringLiteral("%1 \u2014 %2").arg(text, count), m_list);
        row->setData(Qt::UserRole, item.value);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
        m_folded.append(FontFilter::fold(item.label + QLatin1Char(' ') + item.value));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_search, &QLineEdit::textChanged, this, &FacetChooser::applySearch);
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    applySearch(QString());
    m_search->setFocus();
}

QStringList FacetChooser::chosenValues() const
{
    QStringList values;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            values.append(m_list->item(i)->data(Qt::UserRole).toString());
    }
    return values;
}

QStringList FacetChooser::shownValues() const
{
    QStringList values;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->isHidden())
            values.append(m_list->item(i)->data(Qt::UserRole).toString());
    }
    return values;
}

void FacetChooser::applySearch(const QString &text)
{
    const FontFilter filter(text);
    int shown = 0;
    int first = -1;
    for (int i = 0; i < m_list->count(); ++i) {
        const bool keep = !filter.isActive() || filter.matchesFolded(m_folded.at(i));
        m_list->item(i)->setHidden(!keep);
        if (keep) {
            ++shown;
            if (first < 0)
                first = i;
        }
    }
    // The first value found is the one Down and Space reach.
    if (first >= 0 && (m_list->currentRow() < 0 || m_list->currentItem()->isHidden()))
        m_list->setCurrentRow(first);
    m_shown->setText(tr("%1 of %2 shown").arg(shown).arg(m_list->count()));
}

bool FacetChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_search && (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)) {
            m_list->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == m_list && key->key() == Qt::Key_Up && m_list->currentRow() >= 0) {
            // Up from the first value shown goes back to the field.
            int row = m_list->currentRow() - 1;
            while (row >= 0 && m_list->item(row)->isHidden())
                --row;
            if (row < 0) {
                m_search->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        if (watched == m_list && !key->text().isEmpty() && key->text().at(0).isPrint()
            && key->key() != Qt::Key_Space) {
            // Typing in the list goes on searching.
            m_search->setFocus(Qt::OtherFocusReason);
            m_search->insert(key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FacetChooser::placeAt(const QPoint &globalPos)
{
    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry().adjusted(ScreenMargin, ScreenMargin, -ScreenMargin, -ScreenMargin);
    // The frame the window manager adds is not known before showing: room is left for a title.
    const QMargins frame(4, 28, 4, 4);
    const QSize most = area.size().shrunkBy(frame);
    const QSize wanted(std::min(PreferredWidth, most.width()), std::min(PreferredHeight, most.height()));
    setMaximumSize(most);
    resize(wanted.expandedTo(minimumSizeHint()).boundedTo(most));
    const QSize whole = size().grownBy(frame);
    const int x = std::clamp(globalPos.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width()));
    const int y = std::clamp(globalPos.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height()));
    move(x, y);
}
