#pragma once

#include "Renderers.h"

#include <QString>

#include <functional>

class TStatusWindow;

// The writing of a report's output (a file, the print job's PDF and its sending) off the
// window's thread. work runs on a worker thread and gets a progress callback to hand to the
// writer; meanwhile the window's events run, and status (when given) shows "Writing page N
// of M" (or "Printing page N of M" with pageFormat) and its Cancel stops the writing at the
// next page. Returns what work returned, once the worker has ended; anything work throws is
// thrown again here, on the window's thread.
//
// work must touch no widget and nothing the window's thread may change meanwhile.
Outcome runOutputInBackground(TStatusWindow *status, const QString &pageFormat,
                              const std::function<Outcome(const RenderProgress &progress)> &work);

// "Writing page %p": %p stands for "N of M".
QString writingStatusText(const QString &pageFormat, int pagesDone, int pageCount);
