#pragma once

#include "Failure.h"

#include <QString>

class QWidget;

// The application title: names the program and captions the error box.
QString applicationTitle();

// Modal error box: application title, error icon, one "OK".
void showErrorBox(const QString &message);

// Modal information box: "Information", information icon, one "OK" that is both the default
// and the cancel button, centred on the screen.
void showInformation(const QString &text);
