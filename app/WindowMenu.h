#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The window commands the desktop's window menu offers, with the values of the classic
// system menu. The standard handling compares them with the low four bits masked.
enum WindowCommand : unsigned {
    SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060, SC_RESTORE = 0xF120,
};

struct WindowMenuItem
{
    bool separator = false;
    QString caption;
    unsigned id = 0;
    bool operator==(const WindowMenuItem &) const = default;
};

// The main window's own window menu (the desktop gives a program no per-window system menu):
// the standard window commands, then whatever the window appends.
struct TWindowMenu
{
    QList<WindowMenuItem> items;

    // Restore, Minimize, Maximize, Close.
    static TWindowMenu standard();
};

// Appends one item at the end of menu: a separator exactly when caption is "-", else a text item.
void AddSystemMenuItem(TWindowMenu &menu, const QString &caption, unsigned id);

// A pop-up menu of the items; choosing one calls dispatch with its identifier. Restore is
// offered only while window is minimised or maximised, Maximize only while it is not maximised.
QMenu *buildWindowMenu(const TWindowMenu &menu, QWidget *window, QWidget *parent,
                       const std::function<void(unsigned)> &dispatch);
