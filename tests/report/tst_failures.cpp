// Failures through the libraries' seams: each comes back as a value with its kind and the very
// text the user reads (the window's boxes and the command line's error line show it as is).
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontChoice.h"
#include "FontFilePath.h"
#include "OutputFile.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "ReportSystem.h"
#include "Renderers.h"
#include "VersionInfo.h"

#include <QtTest>

#include <functional>

#include <sys/stat.h>

// Drives the library calls that can fail and compares the returned failure's kind and whole
// message with the expected ones. Each row holds a callable, which the single test runs on a fresh
// folder containing a subfolder and a FIFO. The rows only build these callables; nothing is
// rendered, opened or printed until the test has set up the folder. Afterwards the folder must
// hold just those two entries, so a call that fails must also leave no partial file behind.
// FailureKind is declared as a metatype so that it can be a data column.
Q_DECLARE_METATYPE(FailureKind)

namespace {

// The smallest report that is not refused for having no pages, so rows using it get as far as the
// failure they are about.
ReportDocument onePage()
{
    ReportDocument doc;
    DrawnText text;
    text.text = QStringLiteral("Aa Bb");
    text.face = text.family = QStringLiteral("DejaVu Sans");
    text.size = 10;
    text.x = text.baseline = 1;
    doc.pages.append(ReportPage{{text}});
    return doc;
}

// Members are built in the order declared: the system takes the server and the fonts, and the
// renderers take the system. Moving one above what it depends on would hand over an object not yet
// constructed.
struct Report
{
    FakePrintServer server;
    FakeFontSource fonts;
    TRvSystem system{server, fonts};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
};

// A failing call, given the test's folder; "@" in the expected text stands for that folder.
using Seam = std::function<Outcome(const QString &dir)>;

// Drops the value and keeps only success or failure, so that calls with different result types fit
// the one Seam signature.
template<typename T>
Outcome outcomeOf(const Result<T> &result)
{
    return result ? Outcome() : Outcome(result.failure());
}

} // namespace

class FailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void failureKeepsItsText_data();
    void failureKeepsItsText();
};

void FailuresTest::failureKeepsItsText_data()
{
    QTest::addColumn<Seam>("seam");
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<QString>("text");

    // The lambda runs long after this function has returned, so it captures document and name by
    // copy and makes its Report inside the call.
    const auto render = [](bool pdf, ReportDocument doc, QString name) {
        return Seam([=](const QString &dir) {
            Report report;
            // One branch is cast to the base class because the conditional operator needs a common
            // type, and the two renderers are unrelated to each other.
            TRvRenderer &renderer = pdf ? static_cast<TRvRenderer &>(report.pdf) : report.html;
            return renderer.render(doc, dir + name);
        });
    };
    QTest::newRow("pdf into a missing folder") << render(true, onePage(), "/missing/r.pdf") << FailureKind::CannotWrite
                                               << "Cannot write \"@/missing/r.pdf\": No such file or directory";
    // The folder is writable here, so the refusal comes from the document; the file must not have
    // been created either.
    QTest::newRow("pdf of no pages") << render(true, ReportDocument(), "/r.pdf") << FailureKind::CannotWrite
                                     << "Cannot write \"@/r.pdf\": the report has no pages";
    QTest::newRow("html of no pages") << render(false, ReportDocument(), "/r.html") << FailureKind::CannotWrite
                                      << "Cannot write \"@/r.html\": the report has no pages";
    QTest::newRow("html over a folder") << render(false, onePage(), "/folder") << FailureKind::CannotWrite
                                        << "Cannot write \"@/folder\": it is a folder";
    QTest::newRow("output path a folder") << Seam([](const QString &dir) { return checkOutputPath(dir + "/folder"); })
                                          << FailureKind::CannotWrite << "Cannot write \"@/folder\": it is a folder";
    // The progress callback cancels by returning false, and it has to be asked even for a single
    // page.
    QTest::newRow("save cancelled") << Seam([](const QString &dir) {
        Report report;
        return saveReport(report.pdf, onePage(), dir + "/r.pdf", [](int, int) { return false; });
    }) << FailureKind::Cancelled << "Writing \"@/r.pdf\" was cancelled";
    QTest::newRow("save names the file") << Seam([](const QString &dir) {
        Report report;
        return saveReport(report.html, onePage(), dir + "/missing/r.html");
    }) << FailureKind::CannotWrite << "Cannot write \"@/missing/r.html\": No such file or directory";
    // The folder plays no part: the fake server as constructed offers no printer.
    QTest::newRow("print without printer") << Seam([](const QString &) {
        Report report;
        return printReport(report.system, onePage());
    }) << FailureKind::CannotPrint << "Cannot print: no printer is installed";
    QTest::newRow("names file missing") << Seam([](const QString &dir) {
        return outcomeOf(readNameFile(dir + "/names.txt"));
    }) << FailureKind::CannotRead << "Cannot read the names file @/names.txt";
    // This wording differs from the other write failures, with no quotes and a full stop at the
    // end, and the comparison is exact.
    QTest::newRow("names file not written") << Seam([](const QString &dir) {
        return writeNameFile(dir + "/missing/names.txt", {QStringLiteral("DejaVu Sans")});
    }) << FailureKind::CannotWrite << "The list could not be written to @/missing/names.txt.";
    QTest::newRow("version of a missing program") << Seam([](const QString &dir) {
        return outcomeOf(readVersionInfo(dir + "/typeshelf"));
    }) << FailureKind::CannotRead << "Cannot read '@/typeshelf': no such file";
    QTest::newRow("version of a folder") << Seam([](const QString &dir) {
        return outcomeOf(readVersionInfo(dir + "/folder"));
    }) << FailureKind::CannotRead << "Cannot read '@/folder': it is a folder";
    // Opening a FIFO for reading normally blocks until something opens it for writing, so the
    // path's type must be found out without such an open, or the test would hang.
    QTest::newRow("version of a FIFO") << Seam([](const QString &dir) {
        return outcomeOf(readVersionInfo(dir + "/fifo"));
    }) << FailureKind::CannotRead << "Cannot read '@/fifo': it is a named pipe (FIFO), not a regular file";
    QTest::newRow("font file missing") << Seam([](const QString &dir) {
        return outcomeOf(openFontFile(dir + "/font.ttf"));
    }) << FailureKind::CannotRead << "Cannot read '@/font.ttf': No such file or directory";
    QTest::newRow("font file a FIFO") << Seam([](const QString &dir) {
        return outcomeOf(openFontFile(dir + "/fifo"));
    }) << FailureKind::CannotRead << "Cannot read '@/fifo': it is not a regular file";
}

void FailuresTest::failureKeepsItsText()
{
    QFETCH(Seam, seam);
    QFETCH(FailureKind, kind);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Made for every row, used or not, so that the final listing can be the same for all of them.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    const Outcome outcome = seam(dir.path());
    QVERIFY(!outcome);
    // With a folder /tmp/t, "Cannot read '@/fifo'" becomes "Cannot read '/tmp/t/fifo'". An
    // expected text can therefore not contain an "@" of its own.
    QCOMPARE(outcome.failure().message(), QString(text).replace(QLatin1Char('@'), dir.path()));
    QCOMPARE(outcome.failure().kind(), kind);
    // Nothing was left beside the targets.
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // QDir::System in the filter is what makes the FIFO appear. The default order is by name, so
    // "fifo" comes first. The extra parentheses keep the macro from splitting at the comma inside
    // the braces.
    QCOMPARE(left, (QStringList{"fifo", "folder"}));
}

QTEST_MAIN(FailuresTest)
#include "tst_failures.moc"
