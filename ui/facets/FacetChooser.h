#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

// One value offered: as the query writes it, its readable name, and how many of the fonts
// shown have it.
struct FacetChoiceItem
{
    QString value;
    QString label;
    int count = 0;
    bool checked = false;
};

// Chooses some of many facet values (languages, scripts, features): a search field over a
// scrolling list of check boxes, each value with its name and count. Typing keeps the values
// whose name or written value holds every word typed (case and accents ignored); Down goes
// from the field into the list, Space checks, Enter takes the choice, Escape leaves it. Never
// larger than the screen it opens on, and wholly inside it.
class FacetChooser : public QDialog
{
    Q_OBJECT

public:
    FacetChooser(const QString &title, const QList<FacetChoiceItem> &items, QWidget *parent = nullptr);

    // The values checked, in the list's order.
    QStringList chosenValues() const;
    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // The values the search leaves shown.
    QStringList shownValues() const;
    // Sizes and places the chooser inside the available area of the screen at globalPos, its
    // top left corner there where it fits.
    void placeAt(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySearch(const QString &text);

    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_shown;
    QStringList m_folded;   // each row's searched text, folded once
};
