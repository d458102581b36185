#pragma once

#include <QString>

#include <functional>

// How a failure of a command inside the report's own windows (the preview's Print and Save)
// is shown. Those commands run inside Qt's signal dispatch, which a failure must not cross,
// so they catch it and hand its text here. The application may put its own reporter in
// place; the default is the program's one error box (showErrorBox, MessageBoxes.h).
using FailureReporter = std::function<void(const QString &message)>;
void setFailureReporter(FailureReporter reporter);   // an empty reporter restores the default
void reportFailure(const QString &message);
