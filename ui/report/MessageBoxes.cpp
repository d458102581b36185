#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

QString applicationTitle()
{
    return QStringLiteral("Typeshelf");
}

namespace {

// Without a parent the dialog centres itself on the screen; the message is shown as plain
// text so that markup in a font or printer name is shown as written.
void setUpBox(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
}

void runBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton);
    setUpBox(box);
    box.exec();
}

} // namespace

void showErrorBox(const QString &message)
{
    runBox(QMessageBox::Critical, applicationTitle(), errorBoxText(message));
}

void openErrorBox(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::NoButton);
    setUpBox(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void openInformation(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QCoreApplication::translate("MessageBoxes", "Information"), text, QMessageBox::NoButton);
    setUpBox(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void showInformation(const QString &text)
{
    runBox(QMessageBox::Information, QCoreApplication::translate("MessageBoxes", "Information"), text);
}
