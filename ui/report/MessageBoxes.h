#pragma once

#include "Failure.h"

#include <QString>

class QWidget;

// The program's one error box and one information box: the window's messages and failures and
// those of the report's own windows go through these, so they look alike (plain text, one
// "OK", application modal).

// The application title: names the program and captions the error box.
QString applicationTitle();

// Modal error box: application title, error icon, one "OK".
void showErrorBox(const QString &message);

// The same error box, shown without waiting for it: for a failure told at the end of work that
// goes on from the event loop (a report run), so nothing waits beneath the box.
void openErrorBox(const QString &message);

// The same information box, shown without waiting for it.
void openInformation(const QString &text);

// Modal information box: "Information", information icon, one "OK" that is both the default
// and the cancel button, centred on the screen.
void showInformation(const QString &text);
