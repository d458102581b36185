#pragma once

#include <QLineEdit>
#include <QWidget>

class QToolButton;

// The size field's rules, kept free of widgets.
// Value: the text as a whole decimal number with an optional sign, else the minimum.
// Not clamped: a number typed and not yet corrected is read as typed.
int spinValue(const QString &text, int minimum);
// Stepping: the value plus delta, clamped to minimum .. maximum, as text.
QString spinStepped(const QString &text, int delta, int minimum, int maximum);
// Correction when the field loses the focus: a number outside the range becomes the
// nearest bound; anything else (a number in range, a text that is no number) stays.
QString spinCorrected(const QString &text, int minimum, int maximum);
// Typing filter: digits, "+", "-", the locale's decimal separator and control characters
// other than Enter.
bool spinAcceptsCharacter(QChar c, QChar decimalSeparator);

// An integer text field with up and down arrow buttons.
class TSpinEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void setMinValue(int value) { m_min = value; }
    void setMaxValue(int value) { m_max = value; }

    int value() const;                 // read from the text, not clamped
    void setValue(int value);          // clamped to the range, shown as text
    QString text() const;
    void setText(const QString &text);

    void stepUp();
    void stepDown();

    QLineEdit *editor() const;
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // Holding an arrow button repeats its step after this delay, then at this interval.
    static constexpr int RepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Editor;
    void correct();

    Editor *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
};
