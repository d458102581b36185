#pragma once

#include <QIcon>

class QWidget;

// Opens the About window modally: created for this opening, destroyed after it closes.
// The global AboutForm designates it while it is open.
void openAboutWindow(QWidget *owner);

// The product picture as the window and application icon.
QIcon productIcon();
