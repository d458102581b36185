#pragma once

#include <QApplication>

// The application: a failure that leaves an event handler is shown in the error box and
// the event loop goes on (Qt itself must never see an exception pass through it).
class TypeshelfApplication : public QApplication
{
public:
    TypeshelfApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a caught failure in the error box; used by notify().
    static void showFailure(const QString &message);
};
