#include "ReportFailures.h"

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
    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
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
