/*
 * Whole numbers are kept as text in a line edit and converted only when needed: the spin functions
 * turn text into a number, step it, correct it and filter typing, with no widget involved. The
 * widget feeds them the current text and its range, then writes the result back. Typing can
 * therefore leave a number out of range, or no number at all, until a step or the loss of focus
 * deals with it.
 */
#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace {

bool readWhole(const QString &text, qint64 &result)
{
    // Whole decimal only: optional sign, then ASCII digits; nothing before or after.
    int i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Empty text and a lone sign end here, so "-" does not count as a number.
    if (i == text.size())
        return false;
    for (int k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9')
            return false;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);   // out of int range is no number
    result = value;
    return ok;
}

} // namespace

int spinValue(const QString &text, int minimum)
{
    // Unreadable text counts as the minimum: with a minimum of 6, "abc" and "" both give 6, while
    // "500" stays 500 whatever the maximum is.
    qint64 value = 0;
    return readWhole(text, value) ? int(value) : minimum;
}

QString spinStepped(const QString &text, int delta, int minimum, int maximum)
{
    // The sum is made in 64 bits so that stepping from the largest int cannot overflow before the
    // clamp. With a range of 6 to 100, "abc" stepped up gives 7, and "500" stepped down gives 499,
    // clamped to 100.
    const qint64 stepped = qint64(spinValue(text, minimum)) + delta;
    return QString::number(std::clamp<qint64>(stepped, minimum, maximum));
}

QString spinCorrected(const QString &text, int minimum, int maximum)
{
    const int value = spinValue(text, minimum);
    if (value < minimum)
        return QString::number(minimum);
    if (value > maximum)
        return QString::number(maximum);
    // Text that is no number was read as the minimum, so it passes both tests and comes back as
    // typed.
    return text;
}

bool spinAcceptsCharacter(QChar c, QChar decimalSeparator)
{
    if (c >= u'0' && c <= u'9')
        return true;
    if (c == u'+' || c == u'-' || c == decimalSeparator)
        return true;
    return c.unicode() < 32 && c != u'\r';
}

// The text part: filters typed characters, steps on Up and Down, corrects on focus loss.
class TSpinEdit::Editor : public QLineEdit
{
public:
    explicit Editor(TSpinEdit *owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Up and Down end here, so the line edit never sees them.
        if (event->key() == Qt::Key_Up) {
            m_owner->stepUp();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            m_owner->stepDown();
            return;
        }
        // Ctrl combinations are editing commands (paste, cut, undo), not typed characters.
        const QString typed = event->text();
        if (!typed.isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
            const QString point = QLocale().decimalPoint();
            const QChar separator = point.isEmpty() ? QChar(u'.') : point.front();
            // One refused character drops the whole key event, so no part of its text is inserted.
            for (QChar c : typed) {
                if (!spinAcceptsCharacter(c, separator)) {
                    QApplication::beep();
                    event->accept();
                    return;
                }
            }
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        // Correcting first means that the base class, which may emit editingFinished, does so with
        // the corrected text in place.
        m_owner->correct();
        QLineEdit::focusOutEvent(event);
    }

private:
    TSpinEdit *m_owner;
};

TSpinEdit::TSpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new Editor(this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the widget goes to the text, and the buttons take none, so clicking an arrow
    // does not trigger the focus-loss correction.
    setFocusProxy(m_edit);
    for (QToolButton *button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelay);
        button->setAutoRepeatInterval(RepeatInterval);
        button->setIconSize(QSize(7, 4));
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &TSpinEdit::stepUp);
    connect(m_down, &QToolButton::clicked, this, &TSpinEdit::stepDown);
}

QLineEdit *TSpinEdit::editor() const
{
    return m_edit;
}

int TSpinEdit::value() const
{
    return spinValue(m_edit->text(), m_min);
}

void TSpinEdit::setValue(int value)
{
    // The two bounds are set independently; the inner max keeps the upper one from falling below
    // the lower, which std::clamp requires.
    m_edit->setText(QString::number(std::clamp(value, m_min, std::max(m_min, m_max))));
}

QString TSpinEdit::text() const
{
    return m_edit->text();
}

void TSpinEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void TSpinEdit::stepUp()
{
    m_edit->setText(spinStepped(m_edit->text(), +1, m_min, m_max));
}

void TSpinEdit::stepDown()
{
    m_edit->setText(spinStepped(m_edit->text(), -1, m_min, m_max));
}

void TSpinEdit::correct()
{
    const QString corrected = spinCorrected(m_edit->text(), m_min, m_max);
    // Setting the text moves the cursor and clears the undo history, so unchanged text is left
    // alone.
    if (corrected != m_edit->text())
        m_edit->setText(corrected);
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The arrow buttons stand one above the other at the right end; the text takes the rest.
    const int buttonWidth = 15;
    const int h = height();
    m_edit->setGeometry(0, 0, std::max(0, width() - buttonWidth), h);
    m_up->setGeometry(width() - buttonWidth, 0, buttonWidth, h / 2);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(width() - buttonWidth, h / 2, buttonWidth, h - h / 2);
}
