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
