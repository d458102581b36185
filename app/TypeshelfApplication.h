#pragma once

#include <QApplication>

// The application: a failure that leaves an event handler is shown in the error box and
// the event loop goes on.
class TypeshelfApplication : public QApplication
{
public:
    TypeshelfApplication(int &argc, char **argv);

    // The last line of defence for failures raised in event handlers.
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a failure in the error box (one at a time: a failure raised while the box is
    // open is written to the log instead).
    static void showFailure(const QString &message);
};

class FontSource;

// Gives the application's default font (the desktop's, usually the alias "Sans Serif") the
// family fontconfig resolves it to. Qt looks a family its database lacks up through the whole
// fallback list, each against every installed family: with 10,000 fonts that took a second
// before the window and the preview could show. Call before the first window is made.
void resolveApplicationFont(FontSource &fonts);

// Shows the failure being handled in the error box; call it from a catch block.
void showCurrentFailure();

// Runs a handler at the event loop's edge: a failure it raises is shown in the error box and
// goes no further, so no exception ever passes through Qt's own code (signal dispatch).
template<typename Handler>
void runHandler(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        showCurrentFailure();
    }
}
