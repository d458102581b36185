#include "TypeshelfApplication.h"

#include "MessageBoxes.h"

#include <QtGlobal>

#include <exception>

TypeshelfApplication::TypeshelfApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(applicationTitle());
}

bool TypeshelfApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        // Failure keeps its text as UTF-8; so do the standard exceptions we raise.
        showFailure(QString::fromUtf8(failure.what()));
    } catch (...) {
        showFailure(QStringLiteral("An unexpected error occurred"));
    }
    return false;
}

void TypeshelfApplication::showFailure(const QString &message)
{
    // A failure raised while the error box itself is handling an event must not stack up
    // boxes without end: the box that is open already tells the user.
    static int depth = 0;
    if (depth > 0) {
        qWarning("%s", qUtf8Printable(errorBoxText(message)));
        return;
    }
    ++depth;
    try {
        showErrorBox(message);
    } catch (...) {
    }
    --depth;
}
