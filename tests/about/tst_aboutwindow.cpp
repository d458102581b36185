// The About window, offscreen. This test program carries the version block itself, so
// the window reads the same block as in typeshelf.
#include "AboutFM.h"
#include "FileDate.h"
#include "ProductInfo.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

namespace {
// The two states of a link: blue at rest, red once the pointer has moved onto it.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Reads the palette role that a label draws its text with, so the tests need no rendered pixels.
QColor colourOf(QLabel *link)
{
    return link->palette().color(QPalette::WindowText);
}
} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's handlers of mailto: and https:.
    void openUrl(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout_data();
    void layout();
    void labelsStandApartFromValues_data();
    void labelsStandApartFromValues();
    void window();
    void labelsAfterShow();
    void linkColours_data();
    void linkColours();
    void linkClicks();
    void addresses();
    void closing_data();
    void closing();
    void picture();

private:
    // URLs in the order they were opened. It is not emptied between tests, so a test that counts
    // entries clears it first.
    QList<QUrl> opened;
};

// From here on, opening a mailto: or https: URL reaches openUrl() instead of starting a mail
// program or browser. The slot is named by a string, so renaming it would still compile and fail
// only at run time.
void TestAboutWindow::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

// The handlers refer to this object, so they are removed before it goes away.
void TestAboutWindow::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// One row for each widget. Rows with 0 pixels are checked for parent and position only; their
// remaining columns are fillers.
void TestAboutWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("pixels"); // 0: not a label
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("text");

    const QString email = QString::fromUtf8(typeshelf::product::SupportEmail);
    const QString web = QString::fromUtf8(typeshelf::product::WebPage);
    QTest::newRow("Panel1") << "Panel1" << "AboutForm" << QPoint(11, 7) << 0 << false << false << false << "";
    QTest::newRow("Image1") << "Image1" << "Panel1" << QPoint(17, 27) << 0 << false << false << false << "";
    // Positions are relative to the parent: with Panel1 at 11,7 this label lies at 98,20 in the
    // window. Moving a widget to another parent therefore changes its expected position too.
    QTest::newRow("AppNameLbl") << "AppNameLbl" << "Panel1" << QPoint(87, 13) << 20 << true << true << false << "Typeshelf";
    QTest::newRow("VersionLbl") << "VersionLbl" << "Panel1" << QPoint(89, 38) << 13 << false << false << false << "Version";
    QTest::newRow("BuildLbl") << "BuildLbl" << "Panel1" << QPoint(89, 60) << 13 << false << false << false << "Build";
    QTest::newRow("DateLbl") << "DateLbl" << "Panel1" << QPoint(89, 82) << 13 << false << false << false << "Date";
    QTest::newRow("Label5") << "Label5" << "AboutForm" << QPoint(12, 133) << 15 << true << false << false << "Author:";
    QTest::newRow("AuthorLbl") << "AuthorLbl" << "AboutForm" << QPoint(75, 133) << 13 << false << false << false << "Tarnwick Software";
    QTest::newRow("Label7") << "Label7" << "AboutForm" << QPoint(21, 155) << 15 << true << false << false << "Email:";
    QTest::newRow("EmailLbl") << "EmailLbl" << "AboutForm" << QPoint(75, 155) << 15 << false << false << true << email;
    QTest::newRow("Label10") << "Label10" << "AboutForm" << QPoint(26, 177) << 15 << true << false << false << "Web:";
    QTest::newRow("WebLbl") << "WebLbl" << "AboutForm" << QPoint(75, 177) << 15 << false << false << true << web;
    QTest::newRow("OKButton") << "OKButton" << "AboutForm" << QPoint(287, 260) << 0 << false << false << false << "";
}

void TestAboutWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, pos);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, text);

    TAboutForm form; // not shown: the design-time texts
    auto *w = form.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (name.startsWith(QLatin1String("Label"))) {
        // A bold label only ever moves left, to keep its gap before its value.
        QCOMPARE(w->y(), pos.y());
        QVERIFY2(w->x() <= pos.x(), qPrintable(QString::number(w->x())));
    } else {
        QCOMPARE(w->pos(), pos);
    }
    if (auto *label = qobject_cast<QLabel *>(w); label && pixels) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().italic(), italic);
        QCOMPARE(label->font().underline(), underline);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->width() > 0);
        QVERIFY(!label->autoFillBackground());
    }
}

void TestAboutWindow::labelsStandApartFromValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("left");
    QTest::newRow("Author:") << "Label5" << "AuthorLbl" << 12;
    QTest::newRow("Email:") << "Label7" << "EmailLbl" << 21;
    QTest::newRow("Web:") << "Label10" << "WebLbl" << 26;
}

void TestAboutWindow::labelsStandApartFromValues()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(int, left);
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *l = form.findChild<QLabel *>(label);
    auto *v = form.findChild<QLabel *>(value);
    QVERIFY(l && v);
    const int textWidth = l->fontMetrics().horizontalAdvance(l->text());
    QVERIFY(l->width() >= textWidth);
    // Where the text fits the design's place it stays there; else it ends 10 pixels before the value.
    const int expected = left + l->width() + 10 <= v->x() ? left : v->x() - 10 - l->width();
    QCOMPARE(l->x(), expected);
    QVERIFY(l->x() >= 0);
    QVERIFY2(l->geometry().right() + 10 < v->x(), qPrintable(QString::number(l->geometry().right())));
}

void TestAboutWindow::window()
{
    TAboutForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("About"));
    QCOMPARE(form.size(), QSize(392, 305));
    // Equal minimum and maximum sizes are what make the window unresizable.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(form.font().pixelSize(), 13);
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    QCOMPARE(form.Panel1->size(), QSize(369, 112));
    QCOMPARE(form.Panel1->frameShadow(), QFrame::Raised);
    QCOMPARE(form.Image1->size(), QSize(53, 53));
    QCOMPARE(form.OKButton->size(), QSize(91, 31));
    QCOMPARE(form.OKButton->text(), QStringLiteral("&OK"));
    QVERIFY(form.OKButton->isDefault());
    // The form has not been shown and no pointer has moved, so this is the state the links start
    // in.
    for (QLabel *link : {form.EmailLbl, form.WebLbl}) {
        QCOMPARE(colourOf(link), Blue);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // Only the OK button takes the focus.
    for (QWidget *w : form.findChildren<QWidget *>())
        QCOMPARE(w->focusPolicy() != Qt::NoFocus, w == form.OKButton);
}

void TestAboutWindow::labelsAfterShow()
{
    TAboutForm form;
    form.show();
    // The version, build and date texts are put in on show, and the frame's position is only
    // meaningful once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.VersionLbl->text(), QStringLiteral("Version " TYPESHELF_PROJECT_VERSION_SHORT));
    QCOMPARE(form.BuildLbl->text(), QStringLiteral("Build " TYPESHELF_PROJECT_VERSION));
    // The expected text comes from the same function for this test program's own path, so this
    // checks that the window shows the right file's date, not how the date is formatted. The test
    // for emptiness keeps two blank texts from counting as a match.
    const QString date = fileDateText(QCoreApplication::applicationFilePath());
    QVERIFY(!date.isEmpty());
    QCOMPARE(form.DateLbl->text(), date);
    // Index 7 is ProductName in the version table; an entry added before it would shift the index.
    QCOMPARE(form.VersionInfo.ProductName, QString::fromUtf8(typeshelf::product::VersionStrings[7].value));
    // Labels size themselves to the texts put in on show.
    QVERIFY(form.VersionLbl->width() > form.VersionLbl->fontMetrics().horizontalAdvance(QStringLiteral("Version")));

    // Centred on the screen, frame included.
    const QPoint centre = form.screen()->availableGeometry().center();
    // The frame's centre is compared with that of the area left free by panels and docks. Centres
    // are rounded to whole pixels, so the horizontal and vertical differences may add up to 2: 1
    // and 1 pass, 2 and 1 do not.
    const QPoint placed = form.frameGeometry().center();
    QVERIFY2((placed - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2").arg(placed.x()).arg(placed.y())));
}

// The colours are those expected after the last step of the path. The rows fix when a red link
// turns blue again: on reaching the other link, the bare window or the bare panel. Captions, the
// picture, panel labels and the OK button leave it as it was.
void TestAboutWindow::linkColours_data()
{
    QTest::addColumn<QStringList>("path"); // widgets the pointer moves over, in order
    QTest::addColumn<QColor>("email");
    QTest::addColumn<QColor>("web");

    QTest::newRow("over the e-mail link") << QStringList{"EmailLbl"} << Red << Blue;
    QTest::newRow("over the web link") << QStringList{"WebLbl"} << Blue << Red;
    QTest::newRow("e-mail link, then web link") << QStringList{"EmailLbl", "WebLbl"} << Blue << Red;
    QTest::newRow("e-mail link, then its caption") << QStringList{"EmailLbl", "Label7"} << Red << Blue;
    // The same path as the row above with one more step: the caption leaves the link red, and the
    // bare window then clears it.
    QTest::newRow("e-mail link, caption, bare window") << QStringList{"EmailLbl", "Label7", "AboutForm"} << Blue << Blue;
    QTest::newRow("web link, then bare panel") << QStringList{"WebLbl", "Panel1"} << Blue << Blue;
    QTest::newRow("web link, then the picture") << QStringList{"WebLbl", "Image1"} << Blue << Red;
    QTest::newRow("web link, then a panel label") << QStringList{"WebLbl", "VersionLbl"} << Blue << Red;
    QTest::newRow("e-mail link, then the OK button") << QStringList{"EmailLbl", "OKButton"} << Red << Blue;
    QTest::newRow("e-mail link, then the author") << QStringList{"EmailLbl", "AuthorLbl"} << Red << Blue;
}

void TestAboutWindow::linkColours()
{
    QFETCH(QStringList, path);
    QFETCH(QColor, email);
    QFETCH(QColor, web);

    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const QString &name : path) {
        // findChild() looks only at descendants, so the form itself has to be recognised by its
        // own name.
        QWidget *w = name == form.objectName() ? &form : form.findChild<QWidget *>(name);
        QVERIFY(w);
        // The window's bare area: below the links, left of the OK button.
        const QPoint at = w == &form ? QPoint(20, 280) : w == form.Panel1 ? QPoint(300, 90) : w->rect().center();
        // Makes sure the point belongs to the widget itself. If a child lay there, the step would
        // test that child instead, and the "bare" rows would prove nothing.
        QCOMPARE(w->childAt(at), nullptr);
        QTest::mouseMove(w, at);
        // Lets the movement take effect before the next step or the final comparison.
        QCoreApplication::processEvents();
    }
    QCOMPARE(colourOf(form.EmailLbl), email);
    QCOMPARE(colourOf(form.WebLbl), web);
}

void TestAboutWindow::linkClicks()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Drops anything recorded earlier, so the counts below belong to this test alone.
    opened.clear();

    QTest::mouseMove(form.EmailLbl, form.EmailLbl->rect().center());
    QCOMPARE(colourOf(form.EmailLbl), Red);
    QTest::mouseClick(form.EmailLbl, Qt::LeftButton, {}, form.EmailLbl->rect().center());
    // Comparing the whole list also proves that one click opens one URL. Whether the address
    // itself is right is checked in addresses().
    QCOMPARE(opened, QList<QUrl>{TAboutForm::emailAddress()});
    // Blue although the pointer is still over it; the next movement makes it red again.
    QCOMPARE(colourOf(form.EmailLbl), Blue);
    // Moved by one pixel, so that the pointer really changes position and a movement is reported.
    QTest::mouseMove(form.EmailLbl, form.EmailLbl->rect().center() + QPoint(1, 0));
    QCOMPARE(colourOf(form.EmailLbl), Red);

    QTest::mouseMove(form.WebLbl, form.WebLbl->rect().center());
    QTest::mouseClick(form.WebLbl, Qt::LeftButton, {}, form.WebLbl->rect().center());
    // Two entries in all: the web link added exactly one, and the earlier e-mail entry is still
    // first.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), TAboutForm::webAddress());
    QCOMPARE(colourOf(form.WebLbl), Blue);
    // Following a link must not close the window.
    QVERIFY(form.isVisible());
}

void TestAboutWindow::addresses()
{
    const QUrl mail = TAboutForm::emailAddress();
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    // In a mailto: URL the path is the recipient.
    QCOMPARE(mail.path(), QString::fromUtf8(typeshelf::product::SupportEmail));
    // The key is compared with its case, so "subject" would not be found. The value is the subject
    // text after decoding, with its spaces restored.
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("Subject")), QStringLiteral("Typeshelf v" TYPESHELF_PROJECT_VERSION_SHORT));
    // A single item shows that nothing in the subject was taken for a separator and split off as
    // another field.
    QCOMPARE(QUrlQuery(mail).queryItems().size(), 1);
    QVERIFY(mail.isValid());

    const QUrl web = TAboutForm::webAddress();
    QVERIFY(web.isValid());
    QCOMPARE(web.scheme(), QStringLiteral("https"));
    QCOMPARE(web.path(), QStringLiteral("/Typeshelf"));
}

// Key codes are positive, which leaves 0 and -1 free for the two ways of closing that use no key.
void TestAboutWindow::closing_data()
{
    QTest::addColumn<int>("how"); // a key, or 0 for a click on OK, -1 for the close box

    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("OK button") << 0;
    QTest::newRow("close box") << -1;
}

// openAboutWindow() returns only after the window has closed, so the closing action has to be
// queued beforehand and run from the event loop inside that call. What the window looked like is
// stored in local variables and checked afterwards.
void TestAboutWindow::closing()
{
    QFETCH(int, how);

    QWidget owner;
    QPointer<TAboutForm> seen;
    bool wasModal = false;
    QString versionShown;
    // Nothing is verified inside the lambda, because a failing QVERIFY would return from the
    // lambda only and the window would stay open. If there is no window it returns early, and
    // wasModal stays false and fails the test later.
    QTimer::singleShot(0, this, [&] {
        seen = AboutForm;
        if (!seen)
            return;
        // Read before the closing action, since a closed window is no longer visible.
        wasModal = seen->isModal() && seen->isVisible();
        versionShown = seen->VersionLbl->text();
        if (how > 0)
            QTest::keyClick(seen->OKButton, Qt::Key(how));
        else if (how == 0)
            QTest::mouseClick(seen->OKButton, Qt::LeftButton);
        else
            seen->close();
    });
    // The global pointer must be null at the start; otherwise a window left over from an earlier
    // row could be mistaken for the new one.
    QCOMPARE(AboutForm, nullptr);
    // A failsafe so that a window that will not close fails the test instead of hanging it.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, this, [] { if (AboutForm) AboutForm->done(QDialog::Accepted); });
    failsafe.start(5000);
    openAboutWindow(&owner);
    // A single-shot timer is inactive once it has fired. Still being active means the window was
    // closed by the row's own action and not by the failsafe after 5 seconds.
    QVERIFY(failsafe.isActive());
    QVERIFY(wasModal);
    QCOMPARE(versionShown, QStringLiteral("Version " TYPESHELF_PROJECT_VERSION_SHORT));
    QCOMPARE(AboutForm, nullptr);
    QVERIFY(seen.isNull()); // destroyed after closing
}

// Checks the picture by sample pixels and areas, so small changes in the drawing do not break it.
void TestAboutWindow::picture()
{
    const QImage picture = productPicture();
    QCOMPARE(picture.size(), QSize(24, 24));
    QCOMPARE(picture.colorCount(), 16);
    const QRgb olive = qRgb(191, 191, 0);
    // Image rows count downwards, so 0,23 is the bottom left corner.
    QCOMPARE(picture.pixel(0, 23), olive);
    // Each letter's colour in its quarter, and black outlines.
    auto has = [&](QRect area, QRgb colour) {
        // bottom() and right() are inside the rectangle, hence <=. QRect(0, 12, 12, 12) covers
        // columns 0 to 11 and rows 12 to 23, the lower left quarter.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixel(x, y) == colour)
                    return true;
        return false;
    };
    QVERIFY(has(QRect(0, 12, 12, 12), qRgb(255, 0, 0)));
    QVERIFY(has(QRect(12, 0, 12, 12), qRgb(0, 0, 255)));
    QVERIFY(has(QRect(12, 12, 12, 12), qRgb(192, 192, 192)));
    // Pure white must not occur at all; the light grey found above is 192, not 255.
    QVERIFY(!has(QRect(0, 0, 24, 24), qRgb(255, 255, 255)));
    QVERIFY(has(QRect(0, 0, 24, 24), qRgb(0, 0, 0)));

    const QImage about = aboutPicture();
    QCOMPARE(about.size(), QSize(53, 53));
    // Two opposite corners, bottom left and top right, must be fully transparent.
    QCOMPARE(qAlpha(about.pixel(0, 52)), 0);
    QCOMPARE(qAlpha(about.pixel(52, 0)), 0);
    // Scaling from 53 back to 24 gives the source pixel: 9 * 24 / 53 is 4.08 and 41 * 24 / 53 is
    // 18.57, so column 4 and row 18.
    QCOMPARE(about.pixel(9, 41), qRgb(255, 0, 0)); // inside the crossbar of the A (row 18, column 4)

    const QIcon icon = productIcon();
    QVERIFY(!icon.isNull());
    // Comparing the whole list also fails if the icon gains a further size.
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(24, 24)});
}

// Creates a QApplication, which widgets need, before the tests run.
QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
