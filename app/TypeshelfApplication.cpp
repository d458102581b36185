#include "TypeshelfApplication.h"
#include "Messages.h"

#include "Failure.h"
#include "FontSource.h"
#include "MessageBoxes.h"

#include <QFont>
#include <QtGlobal>

#include <exception>

TypeshelfApplication::TypeshelfApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(applicationTitle());
}

bool TypeshelfApplication::notify(QObject *receiver, QEvent *event)
{
    // The last net: no handler is meant to throw (failures are values), so what lands here is
    // logged as a fault besides being shown.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        qWarning("a failure escaped the handling of event %d for %s", int(event->type()),
                 receiver ? receiver->metaObject()->className() : "(no receiver)");
        showCurrentFailure();
    }
    return false;
}

void TypeshelfApplication::showFailure(const QString &message)
{
    // A failure raised while the error box itself is handling events must not stack up
    // boxes without end (a paint that fails every time): the box that is open already
    // tells the user, and the log keeps the text.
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

void showCurrentFailure()
{
    try {
        throw;
    } catch (const Failure &failure) {
        if (!failure.cancelled())   // the user stopped it: nothing to tell
            TypeshelfApplication::showFailure(failure.message());
    } catch (const std::exception &failure) {
        // The standard exceptions we raise keep their text as UTF-8.
        TypeshelfApplication::showFailure(QString::fromUtf8(failure.what()));
    } catch (...) {
        TypeshelfApplication::showFailure(Messages::unexpectedError());
    }
}

void resolveApplicationFont(FontSource &fonts)
{
    QFont font = QApplication::font();
    try {
        const QString family = fonts.qtFamilyFor(font.family());
        if (family.isEmpty() || family == font.family())
            return;
        font.setFamilies({family});
        QApplication::setFont(font);
    } catch (...) {
        // Qt's own lookup then.
    }
}
