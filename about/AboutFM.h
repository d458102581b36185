#pragma once

#include "VersionInfo.h"

#include <QByteArray>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QUrl>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The About window: product name and picture, version, build and file date of the running
// executable, the maker and two links (mail and web page). Created for each opening.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *owner = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *AppNameLbl = nullptr;
    QLabel *VersionLbl = nullptr;
    QLabel *BuildLbl = nullptr;
    QLabel *DateLbl = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *AuthorLbl = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *EmailLbl = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *WebLbl = nullptr;
    QPushButton *OKButton = nullptr;

    // Filled anew each time the window is shown.
    TFileVersionInfo VersionInfo;

    void FormShow(QObject *Sender);
    void OKButtonClick(QObject *Sender);
    void EmailLblClick(QObject *Sender);
    void WebLblClick(QObject *Sender);
    void EmailLblMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void WebLblMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);

    void ReadVersionInfo(const QString &FileName);
    // Works only while ReadVersionInfo runs, on the block it loaded.
    QString QueryVersionValue(const QString &Key) const;
    QString GetFileDateText(const QString &FileName) const;

    // The fixed addresses the two links open.
    static QUrl emailAddress();
    static QUrl webAddress();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QByteArray m_versionBlock; // the loaded block, only during ReadVersionInfo
};

// The About window while it is open; empty at all other times.
extern TAboutForm *AboutForm;

// Opens the About window modally: created for this opening, destroyed after it closes.
// The global AboutForm designates it while it is open.
void openAboutWindow(QWidget *owner);

// The product picture (24 x 24, 16 colours) and the About window's form of it
// (53 x 53, its background colour transparent).
QImage productPicture();
QImage aboutPicture();

// The product picture as the window and application icon.
QIcon productIcon();
