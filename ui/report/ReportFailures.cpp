#include "ReportFailures.h"

#include "Failure.h"

#include <QApplication>
#include <QMessageBox>

namespace {

FailureReporter &installed()
{
    static FailureReporter reporter;
    return reporter;
}

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow());
    box.exec();
}

} // namespace

void setFailureReporter(FailureReporter reporter)
{
    installed() = std::move(reporter);
}

void reportFailure(const QString &message)
{
    if (installed())
        installed()(message);
    else
        showErrorBox(message);
}
