// The interactive report run: set-up dialog, status window, preview and output, with the
// print server replaced by a fake.
#include "BaseReport.h"
#include "DialogRun.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FixedReportWindow.h"
#include "FontReport.h"
#include "ModalDriver.h"
#include "PreviewWindow.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "ReportSystem.h"
#include "Renderers.h"
#include "SetupDialog.h"
#include "StatusWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <QSemaphore>

#include <atomic>
#include <memory>

namespace {

// The PDF format, able to hold its writer after a given page until the test lets it go on.
class GatedPdf : public TRvRenderPDF
{
public:
    using TRvRenderPDF::TRvRenderPDF;
    std::atomic<int> holdAfterPage{0};   // 0: never holds
    // Starts without permits, so the writer blocks in acquire() until the test calls release().
    // Each hold needs one release, or the writing never ends.
    QSemaphore goOn;
    // Set on the thread that writes and read from a timer on the window's thread, so it has to be
    // atomic.
    std::atomic<bool> holding{false};

    // Puts a wrapper around the progress callback for the length of one render. The pages
    // themselves are written by the base class.
    Outcome render(const ReportDocument &document, const QString &path) override
    {
        // A copy is needed because m_progress is about to be replaced: a wrapper that called
        // m_progress would call itself.
        const RenderProgress outer = m_progress;
        if (holdAfterPage > 0) {
            m_progress = [this, outer](int done, int count) {
                // The outer callback is asked before the hold, so the progress of the held page is
                // already reported while the writer stands still. The answer is settled here too:
                // a Cancel pressed during the hold cannot change it and has to be noticed later.
                // An unset outer callback counts as "go on".
                const bool go = !outer || outer(done, count);
                if (done == holdAfterPage) {
                    holding = true;
                    goOn.acquire();
                    holding = false;
                }
                return go;
            };
        }
        Outcome written = TRvRenderPDF::render(document, path);
        // Without this the next render would wrap the wrapper and hold twice at the same page.
        m_progress = outer;
        return written;
    }
};

// A report system set up as the main window sets it up, with a body of a chosen number of pages.
struct Harness
{
    FakePrintServer server;
    FakeFontSource faces;
    TRvSystem sys{server, faces};
    TRvRenderHTML html{sys, nullptr};
    GatedPdf pdf{sys, nullptr};
    int pages = 1;
    // Written on the run's producer thread, read once the run has ended.
    int bodies = 0;
    double paperWidth = 0, paperHeight = 0;
    // The producer stops after drawing the text of this page until the test lets it go on.
    std::atomic<int> holdAtPage{0};
    std::atomic<int> lastPage{0};
    QSemaphore pageGoOn;
    std::atomic<bool> pageHeld{false};

    Harness()
    {
        setUpReportSystem(sys, html, pdf);
        sys.setRun(std::make_unique<TDialogRun>());
        server.names = {QStringLiteral("Office"), QStringLiteral("Lab")};
        server.defaultName = QStringLiteral("Lab");
        sys.OnPrintHeader = [](TBaseReport &canvas) {
            canvas.UseFont(QStringLiteral("DejaVu Sans"), 12);
            canvas.FitLineToFont();
            canvas.DrawCentred(QStringLiteral("Supported Screen Fonts"), canvas.PaperWidth() / 2);
            canvas.AdvanceLine();
        };
        sys.OnPrintFooter = [](TBaseReport &canvas) {
            canvas.DrawCentred(QStringLiteral("Page %1").arg(canvas.PageNumber()), canvas.PaperWidth() / 2);
        };
        sys.OnPrint = [this](TBaseReport &canvas) {
            ++bodies;
            paperWidth = canvas.PaperWidth();
            paperHeight = canvas.paper().height;
            for (int page = 1; page <= pages; ++page) {
                canvas.DrawLeftAligned(QStringLiteral("Body of page %1").arg(page), canvas.MarginLeft());
                if (canvas.Stopped())
                    return;
                lastPage = page;
                if (page == holdAtPage) {
                    pageHeld = true;
                    pageGoOn.acquire();
                    pageHeld = false;
                }
                if (page < pages)
                    canvas.BreakPage();
            }
        };
    }
};

// Finds a widget by its object name and type. The names passed here must match those the windows
// give their children; the warning tells which one did not, which a null pointer alone would not
// show.
template <typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

// The status window shown, if any.
TStatusWindow *shownStatusWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *status = dynamic_cast<TStatusWindow *>(widget); status && status->isVisible())
            return status;
    }
    return nullptr;
}

// Runs the report, acts on its set-up dialog, and waits for the run to end.
void runWithSetup(Harness &h, std::function<void(TSetupDialog *)> action)
{
    onModal<TSetupDialog>(std::move(action));
    h.sys.RunReport();
    QTRY_VERIFY_WITH_TIMEOUT(!h.sys.session().running(), 30000);
}

// The error boxes shown while it lives, each "title|text", answered with OK.
struct ErrorBoxes
{
    QStringList shown;
    QTimer poll;
    ErrorBoxes()
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                shown.append(box->windowTitle() + QLatin1Char('|') + box->text());
                box->accept();
            }
        });
        poll.start();
    }
};

// Call it before the click on OK: that click leads on to the preview, and the run does not return
// until the preview is closed.
void closePreviewWhenShown()
{
    onModal<TPreviewWindow>([](TPreviewWindow *preview) { preview->reject(); });
}

} // namespace

class TestReportRun : public QObject
{
    Q_OBJECT

private slots:
    // A box a run leaves open (where a report was written) is closed, so it is freed before exit.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w))
                w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void setupDefaultsAtEveryRun();
    void statesPerDestination_data();
    void statesPerDestination();
    void okNeedsFileName_data();
    void okNeedsFileName();
    void copiesKeptForFollowingRuns();
    void detailsLinesChoiceKept();
    void layoutChoiceKept();
    void copiesIgnoredUnlessWholeNumber_data();
    void copiesIgnoredUnlessWholeNumber();
    void cancelAtSetupGeneratesNothing();
    void cancelDuringGenerationOutputsNothing_data();
    void cancelDuringGenerationOutputsNothing();
    void currentPrinterAtFirstRun_data();
    void currentPrinterAtFirstRun();
    void printerSetupChangesPrinterAndPaper();
    void noPrinterAllowsOnlyPreview();
    void previewOpensAndPages();
    void printFromPreviewUsesCurrentPrinterAndCopies();
    void printToGonePrinterFails();
    void previewShowsPrintFailureAndStaysOpen();
    void fileOutputFromDialog_data();
    void fileOutputFromDialog();
    void fileDialogChoosesNameAndFormat();
    void unwritableFileFailsNamingPath();
    void previewSavesOneOutputAtATime();
    void secondRunDuringGenerationDoesNothing();
    void cancelDuringWritingKeepsOldOutput_data();
    void cancelDuringWritingKeepsOldOutput();
    void undrawableFontsCountedInStatus_data();
    void undrawableFontsCountedInStatus();
    void completeFileName_data();
    void completeFileName();

private:
    ModalWatchdog m_watchdog;
};

void TestReportRun::setupDefaultsAtEveryRun()
{
    Harness h;
    // The run goes on from the event loop: RunReport has returned while its modal set-up is open.
    h.sys.RunReport();
    QVERIFY(h.sys.session().running());
    QTRY_VERIFY(dynamic_cast<TSetupDialog *>(QApplication::activeModalWidget()));
    h.sys.RunReport();   // "Print" again: one run at a time
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return dynamic_cast<TSetupDialog *>(w) && w->isVisible(); }), 1);
    QApplication::activeModalWidget()->close();
    QTRY_VERIFY(!h.sys.session().running());
    QVERIFY(h.sys.lastOutcome());
    for (int run = 0; run < 2; ++run) {
        runWithSetup(h, [run](TSetupDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Report Setup"));
            QVERIFY(dialog->isModal());
            QCOMPARE(child<QLabel>(dialog, "PrinterName")->text(), QStringLiteral("Lab"));
            QVERIFY(child<QRadioButton>(dialog, "PreviewDest")->isChecked());
            auto *format = child<QComboBox>(dialog, "Format");
            QCOMPARE(format->count(), 2);
            QCOMPARE(format->itemText(0), QStringLiteral("Web Page (HTML)"));
            QCOMPARE(format->itemText(1), QStringLiteral("Adobe Acrobat (PDF)"));
            QCOMPARE(format->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(dialog, "Copies")->text(), QStringLiteral("1"));
            QVERIFY(!child<QCheckBox>(dialog, "Collate")->isEnabled());
            QVERIFY(!child<QCheckBox>(dialog, "Duplex")->isEnabled());
            if (run == 0) {
                // Leave other choices behind: the next run must not keep them.
                child<QRadioButton>(dialog, "FileDest")->setChecked(true);
                format->setCurrentIndex(1);
                child<QLineEdit>(dialog, "FileName")->setText(QStringLiteral("left-over"));
            }
            dialog->reject();
        });
    }
    QCOMPARE(h.bodies, 0);
}

void TestReportRun::statesPerDestination_data()
{
    QTest::addColumn<QString>("dest");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("setup");
    QTest::addColumn<bool>("file");
    // Copies go with the printer only, printer set-up with printer and preview, since the preview
    // is laid out on the printer's paper too, and the name, format and browse controls with the
    // file only.
    QTest::newRow("printer") << "PrinterDest" << true << true << false;
    QTest::newRow("preview") << "PreviewDest" << false << true << false;
    QTest::newRow("file") << "FileDest" << false << false << true;
}

void TestReportRun::statesPerDestination()
{
    QFETCH(QString, dest);
    QFETCH(bool, copies);
    QFETCH(bool, setup);
    QFETCH(bool, file);
    Harness h;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        // Looked up directly because the name comes from the table as a QString, while child()
        // takes a plain C string.
        dialog->findChild<QRadioButton *>(dest)->setChecked(true);
        QCOMPARE(child<QLineEdit>(dialog, "Copies")->isEnabled(), copies);
        QCOMPARE(child<QPushButton>(dialog, "SetupButton")->isEnabled(), setup);
        QCOMPARE(child<QLineEdit>(dialog, "FileName")->isEnabled(), file);
        QCOMPARE(child<QComboBox>(dialog, "Format")->isEnabled(), file);
        QCOMPARE(child<QPushButton>(dialog, "BrowseButton")->isEnabled(), file);
        QVERIFY(!child<QCheckBox>(dialog, "Collate")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "Duplex")->isEnabled());
        dialog->reject();
    });
}

void TestReportRun::okNeedsFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    // Blanks alone do not count as a name, but blanks around a real name, as in the next row, do
    // no harm.
    QTest::newRow("blanks only") << "  \t " << false;
    QTest::newRow("a name") << " report " << true;
}

void TestReportRun::okNeedsFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    Harness h;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        auto *ok = child<QPushButton>(dialog, "OkButton");
        QVERIFY(ok->isEnabled());   // preview needs no name
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        // The empty row types nothing at all, so there the choice of the file destination alone
        // must have disabled OK.
        QTest::keyClicks(child<QLineEdit>(dialog, "FileName"), name);
        QCOMPARE(ok->isEnabled(), enabled);
        if (!enabled) {
            // Return must not get past the disabled button either.
            QTest::keyClick(dialog, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
        }
        dialog->reject();
    });
    QCOMPARE(h.bodies, 0);
}

void TestReportRun::copiesKeptForFollowingRuns()
{
    Harness h;
    runWithSetup(h, [](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        auto *copies = child<QLineEdit>(dialog, "Copies");
        // The field already holds "1". With it selected, the typed 3 replaces it; otherwise the
        // digit would be added to it and make another number.
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("3"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    // Three copies are one job with a copy count of 3, not three jobs.
    QCOMPARE(h.server.jobs.size(), 1);
    QCOMPARE(h.server.jobs[0].printer, QStringLiteral("Lab"));
    QCOMPARE(h.server.jobs[0].job.copies, 3);
    QCOMPARE(h.server.jobs[0].job.title, QStringLiteral("System Fonts Report"));
    QVERIFY(h.server.jobs[0].pdf.startsWith("%PDF"));
    QCOMPARE(h.sys.SystemPrinter.Copies, 3);

    // The next run shows them, and keeps them when only the destination changes.
    runWithSetup(h, [](TSetupDialog *dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "Copies")->text(), QStringLiteral("3"));
        QVERIFY(child<QRadioButton>(dialog, "PreviewDest")->isChecked());
        // Armed inside the set-up action, just ahead of the click that brings the preview up.
        closePreviewWhenShown();
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.sys.SystemPrinter.Copies, 3);
}

// "Details line under each font's header" is off at first, taken on OK, shown again at the next
// run, and left as it was by Cancel.
void TestReportRun::detailsLinesChoiceKept()
{
    Harness h;
    QVERIFY(!h.sys.DetailsLines);
    runWithSetup(h, [](TSetupDialog *dialog) {
        auto *details = child<QCheckBox>(dialog, "DetailsLines");
        QVERIFY(!details->isChecked());
        details->setChecked(true);
        closePreviewWhenShown();
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(h.sys.DetailsLines);
    runWithSetup(h, [](TSetupDialog *dialog) {
        auto *details = child<QCheckBox>(dialog, "DetailsLines");
        QVERIFY(details->isChecked());
        details->setChecked(false);
        // The box was cleared just before, so a dialog that stored its state on Cancel would turn
        // DetailsLines off and fail the last check.
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    QVERIFY(h.sys.DetailsLines);
}

// "Layout" offers the three layouts with "Catalogue" at first; OK takes the choice for the next
// runs, Cancel leaves it.
void TestReportRun::layoutChoiceKept()
{
    Harness h;
    QCOMPARE(h.sys.Layout, ReportLayout::Catalogue);
    runWithSetup(h, [](TSetupDialog *dialog) {
        auto *layout = child<QComboBox>(dialog, "Layout");
        QCOMPARE(layout->count(), 3);
        QCOMPARE(layout->currentText(), QStringLiteral("Catalogue"));
        QCOMPARE(layout->itemText(1), QStringLiteral("Proof"));
        QCOMPARE(layout->itemText(2), QStringLiteral("Compare"));
        QVERIFY(layout->isEnabled());
        layout->setCurrentIndex(1);
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    QCOMPARE(h.sys.Layout, ReportLayout::Catalogue);
    runWithSetup(h, [](TSetupDialog *dialog) {
        child<QComboBox>(dialog, "Layout")->setCurrentIndex(1);
        closePreviewWhenShown();
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.sys.Layout, ReportLayout::Proof);
    runWithSetup(h, [](TSetupDialog *dialog) {
        QCOMPARE(child<QComboBox>(dialog, "Layout")->currentText(), QStringLiteral("Proof"));
        child<QPushButton>(dialog, "CancelButton")->click();
    });
}

void TestReportRun::copiesIgnoredUnlessWholeNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("whole number") << "12" << 12;
    // The 2 in this row and the next is the value the test stores beforehand: an entry that is not
    // usable leaves it alone.
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("zero") << "0" << 2;
}

void TestReportRun::copiesIgnoredUnlessWholeNumber()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Harness h;
    // Differs from the usual 1, so keeping the old value can be told apart from falling back to
    // the default. Typing 12 stores 12, while typing 0 or nothing leaves 2.
    h.sys.SystemPrinter.Copies = 2;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        auto *copies = child<QLineEdit>(dialog, "Copies");
        copies->clear();
        QTest::keyClicks(copies, typed);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.sys.SystemPrinter.Copies, stored);
    // An unusable entry does not stop the run: the job still goes out, with the copies stored
    // before.
    QCOMPARE(h.server.jobs.size(), 1);
    QCOMPARE(h.server.jobs[0].job.copies, stored);
}

void TestReportRun::cancelAtSetupGeneratesNothing()
{
    Harness h;
    runWithSetup(h, [](TSetupDialog *dialog) {
        // The printer is chosen first so that a run which wrongly went on after Cancel would leave
        // a job behind to be seen.
        child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    QCOMPARE(h.bodies, 0);
    QVERIFY(h.server.jobs.isEmpty());
    QVERIFY(!h.sys.session().running());
}

void TestReportRun::cancelDuringGenerationOutputsNothing_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("status window closed") << true;
}

void TestReportRun::cancelDuringGenerationOutputsNothing()
{
    QFETCH(bool, byClosing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cancelled.pdf"));
    Harness h;
    h.pages = 50;
    h.holdAtPage = 3;
    QString seen;
    bool mainWindowFree = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.pageHeld)
            return;
        poll.stop();
        TStatusWindow *status = shownStatusWindow();
        if (!status) {
            h.pageGoOn.release();
            return;
        }
        QCOMPARE(status->windowTitle(), QStringLiteral("Report Status"));
        // The page's status comes by a queued signal from the producer.
        QTRY_COMPARE(status->statusText(), QStringLiteral("Generating page 3"));
        seen = status->statusText();
        mainWindowFree = !status->isModal() && !QApplication::activeModalWidget();
        auto *cancel = child<QPushButton>(status, "CancelButton");
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        if (byClosing)
            status->close();
        else
            cancel->click();
        h.pageGoOn.release();
    });
    poll.start();
    ErrorBoxes boxes;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        child<QComboBox>(dialog, "Format")->setCurrentIndex(1);
        child<QLineEdit>(dialog, "FileName")->setText(path);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(seen, QStringLiteral("Generating page 3"));
    QVERIFY(mainWindowFree);
    QCOMPARE(h.lastPage.load(), 3);   // nothing drawn after Cancel
    QVERIFY(h.sys.lastOutcome().cancelled());
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(!shownStatusWindow());
    QCoreApplication::processEvents();
    QVERIFY(boxes.shown.isEmpty());   // no message
}

void TestReportRun::currentPrinterAtFirstRun_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("server default") << QStringList{"Office", "Lab"} << "Lab" << "Lab";
    // An empty default name means the server has none, and the first printer in the list is taken:
    // "Office" here, where the row above gives "Lab".
    QTest::newRow("no default: first") << QStringList{"Office", "Lab"} << "" << "Office";
    QTest::newRow("no printers") << QStringList{} << "" << "No printers installed!";
}

void TestReportRun::currentPrinterAtFirstRun()
{
    QFETCH(QStringList, names);
    QFETCH(QString, defaultName);
    QFETCH(QString, shown);
    Harness h;
    // Replaces what the Harness constructor put in. This still counts because the current printer
    // is settled at the first run, not when the system is built.
    h.server.names = names;
    h.server.defaultName = defaultName;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "PrinterName")->text(), shown);
        dialog->reject();
    });
}

void TestReportRun::printerSetupChangesPrinterAndPaper()
{
    Harness h;
    h.server.defaults.insert(QStringLiteral("Lab"), paper(QStringLiteral("na_letter_8.5x11in"), 8.5, 11));
    h.server.defaults.insert(QStringLiteral("Office"), paper(QStringLiteral("na_legal_8.5x14in"), 8.5, 14));
    // The legal paper is both Office's default and a member of this list. The set-up dialog does
    // not merge the two, so it offers 1 + 2 = 3 entries.
    h.server.paperLists.insert(QStringLiteral("Office"),
                               {paper(QStringLiteral("na_legal_8.5x14in"), 8.5, 14),
                                paper(QStringLiteral("iso_a4_210x297mm"), 8.27, 11.69)});

    // The default printer's own paper, turned landscape.
    runWithSetup(h, [](TSetupDialog *dialog) {
        closePreviewWhenShown();
        child<QPushButton>(dialog, "OkButton")->click();
    });
    // The sizes are in inches and the report is laid out landscape: 8.5 x 11 becomes 11 wide and
    // 8.5 high.
    QCOMPARE(h.paperWidth, 11.0);
    QCOMPARE(h.paperHeight, 8.5);

    runWithSetup(h, [](TSetupDialog *dialog) {
        // A dialog over a dialog: the inner action is armed first, because the click on
        // SetupButton returns only when the printer dialog has closed.
        onModal<TPrinterSetupDialog>([](TPrinterSetupDialog *setup) {
            auto *printers = child<QComboBox>(setup, "Printers");
            QCOMPARE(printers->currentText(), QStringLiteral("Lab"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Office")));
            auto *papers = child<QComboBox>(setup, "Papers");
            QCOMPARE(papers->count(), 3);   // the default, then the printer's papers
            // Picked by the paper's name kept as item data, so the test does not depend on the
            // text shown to the user.
            papers->setCurrentIndex(papers->findData(QStringLiteral("iso_a4_210x297mm")));
            setup->accept();
        });
        child<QPushButton>(dialog, "SetupButton")->click();
        // The new printer must show at once, before OK is clicked on the set-up dialog.
        QCOMPARE(child<QLabel>(dialog, "PrinterName")->text(), QStringLiteral("Office"));
        child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.sys.session().currentPrinter(), QStringLiteral("Office"));
    // A4 from Office's list, 8.27 x 11.69, turned landscape, and not the legal default, which
    // would give 14 x 8.5.
    QCOMPARE(h.paperWidth, 11.69);
    QCOMPARE(h.paperHeight, 8.27);
    QCOMPARE(h.server.jobs.size(), 1);
    QCOMPARE(h.server.jobs[0].printer, QStringLiteral("Office"));
    QCOMPARE(h.server.jobs[0].job.paperName, QStringLiteral("iso_a4_210x297mm"));

    // The choice holds for the following runs, even one cancelled at set-up.
    runWithSetup(h, [](TSetupDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "PrinterName")->text(), QStringLiteral("Office"));
        dialog->reject();
    });
    QCOMPARE(h.sys.session().currentPrinter(), QStringLiteral("Office"));
}

void TestReportRun::noPrinterAllowsOnlyPreview()
{
    Harness h;
    // Undoes the constructor's two printers, so the first run finds neither a list nor a default.
    h.server.names.clear();
    h.server.defaultName.clear();
    runWithSetup(h, [](TSetupDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "PrinterName")->text(), QStringLiteral("No printers installed!"));
        QVERIFY(!child<QRadioButton>(dialog, "PrinterDest")->isEnabled());
        QVERIFY(!child<QRadioButton>(dialog, "FileDest")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "SetupButton")->isEnabled());
        QVERIFY(child<QRadioButton>(dialog, "PreviewDest")->isChecked());
        onModal<TPreviewWindow>([](TPreviewWindow *preview) {
            // Fetched as a plain QWidget, since only its enabled state matters and its exact class
            // does not.
            QVERIFY(!child<QWidget>(preview, "Print")->isEnabled());
            preview->reject();
        });
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.bodies, 1);
    // With no printer to ask, the report is laid out on letter paper, 8.5 x 11 turned landscape.
    QCOMPARE(h.paperWidth, 11.0);
    QCOMPARE(h.paperHeight, 8.5);
}

void TestReportRun::previewOpensAndPages()
{
    Harness h;
    h.pages = 4;
    // Set near the end of the preview action. A preview that never opened, or an action left early
    // by a failed check, keeps it false and fails the test.
    bool checked = false;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        onModal<TPreviewWindow>([&](TPreviewWindow *preview) {
            // Keys go to the active window: wait until the preview is the one.
            QVERIFY(QTest::qWaitForWindowActive(preview));
            QCOMPARE(preview->windowTitle(), QStringLiteral("Report Preview"));
            QVERIFY(preview->isModal());
            QVERIFY(preview->windowState() & Qt::WindowMaximized);
            // Zoom starts at 90 and moves in steps of 10: one Plus gives 100, and two Minus then
            // give 80.
            QCOMPARE(preview->zoom(), 90.0);
            QCOMPARE(preview->pageIndex(), 0);
            QTest::keyClick(preview, Qt::Key_PageDown);
            QCOMPARE(preview->pageIndex(), 1);
            QTest::keyClick(preview, Qt::Key_End);
            QCOMPARE(preview->pageIndex(), 3);
            QTest::keyClick(preview, Qt::Key_PageDown);   // stays on the last page
            QCOMPARE(preview->pageIndex(), 3);
            QTest::keyClick(preview, Qt::Key_PageUp);
            QCOMPARE(preview->pageIndex(), 2);
            QTest::keyClick(preview, Qt::Key_Home);
            QCOMPARE(preview->pageIndex(), 0);
            QTest::keyClick(preview, Qt::Key_Plus);
            QCOMPARE(preview->zoom(), 100.0);
            QTest::keyClick(preview, Qt::Key_Minus);
            QTest::keyClick(preview, Qt::Key_Minus);
            QCOMPARE(preview->zoom(), 80.0);
            child<QWidget>(preview, "LastPage")->setFocus();
            // click() belongs to QAbstractButton, hence the cast from the plain widget that
            // child() returns.
            qobject_cast<QAbstractButton *>(child<QWidget>(preview, "LastPage"))->click();
            QCOMPARE(preview->pageIndex(), 3);
            // The page widget grows with the zoom and keeps its shadow and margin.
            auto *page = dynamic_cast<TPreviewPage *>(child<QWidget>(preview, "PreviewPage"));
            // Measured at zoom 80; the next key press takes it to 90, so the page must become
            // strictly wider.
            const int width = page->width();
            QTest::keyClick(preview, Qt::Key_Plus);
            QVERIFY(page->width() > width);
            // The page shown carries its text; its neighbour gets drawn ahead while idle.
            QTest::keyClick(preview, Qt::Key_Home);
            const QImage shown = page->grab().toImage();
            // Cuts a tenth off each side, a twentieth off the top and a fifth off the bottom, so
            // the border and shadow around the page are not counted as text. A grab of 1000 x 800
            // leaves an area of 800 x 600.
            const QRect inside = shown.rect().adjusted(shown.width() / 10, shown.height() / 20,
                                                       -shown.width() / 10, -shown.height() / 5);
            int dark = 0;
            // Looks at every second pixel of every second row, about a quarter of the area, which
            // is enough to tell text from a blank page.
            for (int y = inside.top(); y < inside.bottom(); y += 2)
                for (int x = inside.left(); x < inside.right(); x += 2)
                    dark += qGray(shown.pixel(x, y)) < 128;
            QVERIFY2(dark > 20, "the page shows no text");
            // Index 1 is the neighbour of the first page, now shown. It is drawn only when events
            // run, so the check has to wait and keep them running.
            QTRY_VERIFY(page->isPrepared(1));
            checked = true;
            // Escape closes the preview itself, so this action needs no reject() at its end.
            QTest::keyClick(preview, Qt::Key_Escape);
            QVERIFY(!preview->isVisible());
        });
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(checked);
    QVERIFY(h.server.jobs.isEmpty());
}

void TestReportRun::printFromPreviewUsesCurrentPrinterAndCopies()
{
    Harness h;
    // Set on the system and not in the dialog, where the Copies field is disabled for a preview.
    // The job must carry the 4 all the same.
    h.sys.SystemPrinter.Copies = 4;
    runWithSetup(h, [](TSetupDialog *dialog) {
        onModal<TPreviewWindow>([](TPreviewWindow *preview) {
            // No set-up dialog comes between: the job goes at once.
            qobject_cast<QAbstractButton *>(child<QWidget>(preview, "Print"))->click();
            // Printing leaves the preview open, so the test has to close it for the run to end.
            preview->reject();
        });
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(h.server.jobs.size(), 1);
    QCOMPARE(h.server.jobs[0].printer, QStringLiteral("Lab"));
    QCOMPARE(h.server.jobs[0].job.copies, 4);
}

void TestReportRun::printToGonePrinterFails()
{
    Harness h;
    h.server.gone = {QStringLiteral("Lab")};
    ErrorBoxes boxes;
    runWithSetup(h, [](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(!h.sys.lastOutcome());
    QCOMPARE(h.sys.lastOutcome().failure().message(), QStringLiteral("Cannot print: the printer Lab no longer exists"));
    // Shown once the run is over, in the program's one error box.
    QTRY_COMPARE(boxes.shown, QStringList{QStringLiteral("Typeshelf|Cannot print: the printer Lab no longer exists.")});
}

void TestReportRun::previewShowsPrintFailureAndStaysOpen()
{
    Harness h;
    h.server.gone = {QStringLiteral("Lab")};
    bool stayed = false;
    ErrorBoxes *boxes = nullptr;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        onModal<TPreviewWindow>([&](TPreviewWindow *preview) {
            // The program's one error box, over the preview.
            boxes = new ErrorBoxes;
            qobject_cast<QAbstractButton *>(child<QWidget>(preview, "Print"))->click();
            QTRY_COMPARE(boxes->shown.size(), 1);
            stayed = preview->isVisible();
            preview->reject();
        });
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(stayed);
    QVERIFY(boxes);
    QCOMPARE(boxes->shown.value(0), QStringLiteral("Typeshelf|Cannot print: the printer Lab no longer exists."));
    delete boxes;
}

// While the preview writes its report, Print and Save are disabled and neither starts a second
// output: Save pressed again (and a save asked for directly) writes nothing, and the renderer
// itself refuses a second output while it writes one.
void TestReportRun::previewSavesOneOutputAtATime()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    Harness h;
    h.pages = 3;
    h.pdf.holdAfterPage = 1;
    bool checked = false;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        onModal<TPreviewWindow>([&](TPreviewWindow *preview) {
            auto *save = qobject_cast<QAbstractButton *>(child<QWidget>(preview, "Save"));
            auto *print = qobject_cast<QAbstractButton *>(child<QWidget>(preview, "Print"));
            QVERIFY(save->isEnabled() && print->isEnabled());
            preview->saveReportTo(h.pdf, first);
            QTRY_VERIFY(h.pdf.holding);
            QVERIFY(!save->isEnabled());
            QVERIFY(!print->isEnabled());
            int dialogs = 0;
            onModal<QFileDialog>([&](QFileDialog *files) {
                ++dialogs;
                files->reject();
            });
            save->click();
            preview->saveReport();
            preview->saveReportTo(h.pdf, second);
            print->click();
            QCOMPARE(dialogs, 0);
            // The renderer itself takes no second output.
            const Outcome again = saveReport(h.pdf, ReportDocument{QStringLiteral("t"), 11, 8.5, {ReportPage{}}, {}, {}, {}}, second);
            QVERIFY(!again);
            QVERIFY2(again.failure().message().contains(QStringLiteral("another output")), qPrintable(again.failure().message()));
            // Closing waits for the output to end (the run lets the preview go then).
            const QPointer<TPreviewWindow> shown = preview;
            preview->reject();
            QVERIFY(preview->isVisible());
            h.pdf.holdAfterPage = 0;
            h.pdf.goOn.release();
            QTRY_VERIFY(!shown || !shown->isVisible());
            checked = true;
        });
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(checked);
    QVERIFY(h.sys.lastOutcome());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("first.pdf")});
    QFile written(first);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF"));
    QVERIFY(h.server.jobs.isEmpty());
}

void TestReportRun::fileOutputFromDialog_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("pdf, extension added") << 1 << "report" << "report.pdf" << QByteArray("%PDF");
    QTest::newRow("pdf, extension kept") << 1 << "fonts.pdf" << "fonts.pdf" << QByteArray("%PDF");
    QTest::newRow("html, extension added") << 0 << "report" << "report.html" << QByteArray("<");
    QTest::newRow("html, other extension kept") << 0 << "fonts.htm" << "fonts.htm" << QByteArray("<");
    // The name's extension names the format, whichever entry is chosen.
    QTest::newRow("html chosen, .pdf named") << 0 << "x.pdf" << "x.pdf" << QByteArray("%PDF");
    QTest::newRow("pdf chosen, .HTML named") << 1 << "x.HTML" << "x.HTML" << QByteArray("<");
    QTest::newRow("html, no format's extension") << 0 << "x.v2" << "x.v2.html" << QByteArray("<");
}

void TestReportRun::fileOutputFromDialog()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, starts);
    QTemporaryDir dir;
    Harness h;
    ErrorBoxes boxes;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        child<QComboBox>(dialog, "Format")->setCurrentIndex(format);
        child<QLineEdit>(dialog, "FileName")->setText(QStringLiteral("  ") + dir.filePath(typed));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QFile file(dir.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(file.readAll().trimmed().startsWith(starts));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    // An HTML report's other pages and fonts are in its folder; a PDF has none.
    QCOMPARE(QFileInfo(dir.filePath(written + QStringLiteral("_files"))).isDir(), starts == "<");
    // Where it went is said, since the name may have been completed.
    QTRY_COMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown[0].startsWith(QStringLiteral("Information|The report was written to \"%1\"")
                                           .arg(QDir::toNativeSeparators(dir.filePath(written)))),
             qPrintable(boxes.shown[0]));
    QVERIFY(h.server.jobs.isEmpty());
}

void TestReportRun::fileDialogChoosesNameAndFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    Harness h;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        onModal<QFileDialog>([&](QFileDialog *files) {
            QCOMPARE(files->nameFilters(),
                     (QStringList{"Web Page (HTML) (*.html *.htm)", "Adobe Acrobat (PDF) (*.pdf)"}));
            // The dialog starts on HTML; choosing the second filter must later show as format
            // index 1 in the set-up dialog.
            files->selectNameFilter(files->nameFilters().at(1));
            files->selectFile(path);
            // accept() is protected in QFileDialog, but as a slot it can still be called by name.
            QMetaObject::invokeMethod(files, "accept");
        });
        child<QPushButton>(dialog, "BrowseButton")->click();
        QCOMPARE(child<QLineEdit>(dialog, "FileName")->text(), path);
        QCOMPARE(child<QComboBox>(dialog, "Format")->currentIndex(), 1);
        dialog->reject();
    });
}

void TestReportRun::unwritableFileFailsNamingPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/report.pdf"));
    Harness h;
    ErrorBoxes boxes;
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        child<QComboBox>(dialog, "Format")->setCurrentIndex(1);
        child<QLineEdit>(dialog, "FileName")->setText(path);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QVERIFY(!h.sys.lastOutcome());
    const QString message = h.sys.lastOutcome().failure().message();
    QVERIFY2(message.contains(path), qPrintable(message));
    QTRY_COMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown[0].contains(path));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportRun::secondRunDuringGenerationDoesNothing()
{
    Harness h;
    h.pages = 2;
    h.holdAtPage = 1;
    int setups = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.pageHeld)
            return;
        poll.stop();
        h.sys.RunReport();   // "Print" clicked again while pages are generated
        h.pageGoOn.release();
    });
    poll.start();
    runWithSetup(h, [&](TSetupDialog *dialog) {
        ++setups;
        closePreviewWhenShown();
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(setups, 1);
    QCOMPARE(h.bodies, 1);
}

void TestReportRun::cancelDuringWritingKeepsOldOutput_data()
{
    QTest::addColumn<bool>("toPrinter");
    QTest::newRow("file") << false;
    QTest::newRow("printer") << true;
}

// The output is written off the window's thread: the windows take input meanwhile, the status
// window shows the pages written, and its Cancel leaves the old file and sends no job.
void TestReportRun::cancelDuringWritingKeepsOldOutput()
{
    QFETCH(bool, toPrinter);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    Harness h;
    h.pages = 5;
    h.pdf.holdAfterPage = 1;
    QLineEdit other;   // stands for the main window: it must take typing while the file is written
    other.show();
    QString seenWhileHeld;
    QString typed;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.pdf.holding)
            return;
        poll.stop();
        TStatusWindow *status = shownStatusWindow();
        if (!status) {
            h.pdf.goOn.release();
            return;
        }
        // The text of page 1 is on its way to the window's thread.
        QTRY_VERIFY(status->statusText().contains(QStringLiteral("page 1 of 5")));
        seenWhileHeld = status->statusText();
        QTest::keyClicks(&other, QStringLiteral("abc"));
        typed = other.text();
        child<QPushButton>(status, "CancelButton")->click();
        h.pdf.goOn.release();
    });
    poll.start();
    runWithSetup(h, [&](TSetupDialog *dialog) {
        if (toPrinter) {
            child<QRadioButton>(dialog, "PrinterDest")->setChecked(true);
        } else {
            child<QRadioButton>(dialog, "FileDest")->setChecked(true);
            child<QComboBox>(dialog, "Format")->setCurrentIndex(1);
            child<QLineEdit>(dialog, "FileName")->setText(path);
        }
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(seenWhileHeld, toPrinter ? QStringLiteral("Printing page 1 of 5") : QStringLiteral("Writing page 1 of 5"));
    QCOMPARE(typed, QStringLiteral("abc"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old report"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("report.pdf")});
    QVERIFY(h.server.jobs.isEmpty());
    QVERIFY(h.sys.lastOutcome().cancelled());
    QVERIFY(!shownStatusWindow());
}

void TestReportRun::undrawableFontsCountedInStatus_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("note");   // empty: no note shown
    QTest::newRow("every font drawn") << QStringList{"Sound"} << QString();
    QTest::newRow("one font") << QStringList{"Sound", "Damaged"} << QStringLiteral("1 font cannot be drawn: its header says why");
    QTest::newRow("two fonts") << QStringList{"Damaged", "Sound", "Not A Font"}
                               << QStringLiteral("2 fonts cannot be drawn: their headers say why");
}

// Fonts whose faces FreeType cannot draw (a copy of DejaVu Sans with its table directory
// overwritten, a file of text) are counted in the status window under its status line, and
// the count stays there while the file is written; with every font drawn there is no note.
void TestReportRun::undrawableFontsCountedInStatus()
{
    QFETCH(QStringList, names);
    QFETCH(QString, note);
    const QString sound = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(sound))
        QSKIP("DejaVu Sans is not installed");
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("DejaVuSans.ttf"));
    QVERIFY(QFile::copy(sound, damaged));
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(QByteArray(64, 'x')), 64);
    }
    const QString text = dir.filePath(QStringLiteral("NotAFont.ttf"));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A file of text, named as a font.\n");
    }
    Harness h;
    const QHash<QString, QString> files{{"Sound", sound}, {"Damaged", damaged}, {"Not A Font", text},
                                        {"DejaVu Sans", sound}};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        h.faces.families.append(it.key());
        h.faces.scalable.append(it.key());
        h.faces.faces[it.key()].file = it.value();
    }
    FixedReportWindow window(h.faces, names);
    window.settings.text = QStringLiteral("Sphinx of black quartz");
    window.attachTo(h.sys);
    h.pdf.holdAfterPage = 1;
    QString seen = QStringLiteral("(no status window)");
    bool shown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.pdf.holding)
            return;
        poll.stop();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *status = dynamic_cast<TStatusWindow *>(widget); status && status->isVisible()) {
                const QLabel *label = child<QLabel>(status, "NoteText");
                seen = label ? label->text() : QString();
                shown = label && label->isVisible();
            }
        }
        h.pdf.goOn.release();
    });
    poll.start();
    const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
    runWithSetup(h, [&](TSetupDialog *dialog) {
        child<QRadioButton>(dialog, "FileDest")->setChecked(true);
        child<QComboBox>(dialog, "Format")->setCurrentIndex(1);
        child<QLineEdit>(dialog, "FileName")->setText(path);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    QCOMPARE(seen, note);
    QCOMPARE(shown, !note.isEmpty());
    QVERIFY(QFile::exists(path));
}

void TestReportRun::completeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("completed");
    // Of several patterns parted by semicolons the first one gives the extension: "*.html;*.htm"
    // adds .html.
    QTest::newRow("html first pattern") << "out" << "*.html;*.htm" << "out.html";
    QTest::newRow("pdf") << "/tmp/out" << "*.pdf" << "/tmp/out.pdf";
    QTest::newRow("has an extension") << "out.htm" << "*.html;*.htm" << "out.htm";
    QTest::newRow("other extension kept") << "out.txt" << "*.pdf" << "out.txt";
    // Only the last part of the path counts: the dot in the folder a.b does not pass for an
    // extension.
    QTest::newRow("dot in folder only") << "/tmp/a.b/out" << "*.pdf" << "/tmp/a.b/out.pdf";
    // A dot at the end is used and not doubled: "out." becomes out.pdf, not out..pdf.
    QTest::newRow("ends in a dot") << "out." << "*.pdf" << "out.pdf";
    QTest::newRow("no pattern") << "out" << "" << "out";
}

void TestReportRun::completeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, completed);
    // The leading :: is needed because this test slot has the same name and would otherwise hide
    // the free function.
    QCOMPARE(::completeFileName(name, extension), completed);
}

// Supplies main() with the application object that the widgets need. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
