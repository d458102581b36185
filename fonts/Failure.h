#pragma once

#include <QString>
#include <stdexcept>

// A failure that a handler lets pass: the application shows its text in the error box.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The text an error box shows for a failure's message: a full stop is added when the last
// character's code lies above that of "." (after a letter, digit or "?", not after ".", "!"
// or ")"). Every error box of the program shows its message through this.
inline QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
