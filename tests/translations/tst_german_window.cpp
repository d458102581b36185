// The window under LANG=de_DE.UTF-8 with the translations installed as the program installs them:
// its controls, its boxes, the About window and Qt's own texts speak German, and the choices that
// the window reads back by name (the colours) still work.
#include "AboutFM.h"
#include "ColorBox.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "Translations.h"
#include "TypeshelfApplication.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <memory>

class TestGermanWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void captions_data();
    void captions();
    void choices();
    void noPrintersBox();
    void aboutWindow();
    void qtsOwnTexts();

private:
    std::unique_ptr<TFontsPrinterForm> window(ModalWatcher &boxes);

    std::unique_ptr<FakeFontSource> m_fonts;
    std::unique_ptr<FakePrinterSource> m_printers;
    std::unique_ptr<FakePrintServer> m_server;
};

void TestGermanWindow::init()
{
    m_fonts = std::make_unique<FakeFontSource>();
    m_fonts->families = {QStringLiteral("Alpha")};
    m_printers = std::make_unique<FakePrinterSource>();
    m_printers->names = {QStringLiteral("Office")};
    m_server = std::make_unique<FakePrintServer>();
    m_server->names = m_printers->names;
}

std::unique_ptr<TFontsPrinterForm> TestGermanWindow::window(ModalWatcher &)
{
    return std::make_unique<TFontsPrinterForm>(*m_fonts, *m_printers, *m_server);
}

void TestGermanWindow::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("screen fonts") << "ScreenFontsRB" << "Bildschirmschriften";
    QTest::newRow("printer fonts") << "PrinterFontsRB" << "Druckerschriften:";
    QTest::newRow("print button") << "PrinTButton" << "Schriften &drucken";
    QTest::newRow("styles label") << "Label1" << "Stile zeigen:";
    QTest::newRow("set text") << "ButtonSetText" << "&Text setzen";
    QTest::newRow("close") << "CloseBitBtn" << "&Schließen";
}

void TestGermanWindow::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    ModalWatcher boxes;
    const auto w = window(boxes);
    QObject *control = w->findChild<QObject *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->property("text").toString(), text);
}

void TestGermanWindow::choices()
{
    ModalWatcher boxes;
    const auto w = window(boxes);
    QCOMPARE(w->ComboBoxStyles->itemText(0), QStringLiteral("Alle"));
    QCOMPARE(w->ComboBoxStyles->itemText(3), QStringLiteral("Fett kursiv"));
    // The colours are chosen by their English names and shown in German.
    QCOMPARE(w->FontColorComboBox->currentText(), QStringLiteral("Schwarz"));
    QCOMPARE(w->BackgroundColorComboBox->currentText(), QStringLiteral("Fensterhintergrund"));
}

void TestGermanWindow::noPrintersBox()
{
    m_printers->names.clear();
    m_server->names.clear();
    ModalWatcher boxes;
    const auto w = window(boxes);
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Information"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Auf diesem System wurden keine Drucker gefunden."));
}

void TestGermanWindow::aboutWindow()
{
    TAboutForm about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), QStringLiteral("Über"));
    QCOMPARE(about.Label5->text(), QStringLiteral("Autor:"));
    QCOMPARE(about.Label7->text(), QStringLiteral("E-Mail:"));
    // The longer German labels still end before their values.
    QVERIFY(about.Label7->geometry().right() < about.EmailLbl->x());
    QCOMPARE(about.OKButton->text(), QStringLiteral("&OK"));
}

void TestGermanWindow::qtsOwnTexts()
{
    // Qt's own translations come with the program's: its standard buttons speak German too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

int main(int argc, char *argv[])
{
    TypeshelfApplication app(argc, argv);
    installTranslations(app);
    QApplication::setQuitOnLastWindowClosed(false);
    TestGermanWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_german_window.moc"
