// Every input the fuzz targets once found faulty, kept under tests/data/fuzz/<target>/, fed
// through the same entry on every build: each must give a plain answer (a result or a refusal
// that agrees with itself), and under the sanitizer build no memory or undefined-behaviour fault.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzReproducers : public QObject
{
    Q_OBJECT

private slots:
    void reproducer_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        const QDir folder(QStringLiteral(TYPESHELF_TEST_DATA "/fuzz"));
        const QStringList targets = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // A folder named after no target would leave its files untested.
        for (const QString &target : targets)
            QVERIFY2(fuzzTarget(target.toUtf8()), qPrintable(QStringLiteral("no fuzz target %1").arg(target)));
        for (const QString &target : targets) {
            const QDir files(folder.filePath(target));
            for (const QString &file : files.entryList(QDir::Files, QDir::Name)) {
                QTest::addRow("%s/%s", qPrintable(target), qPrintable(file)) << target << files.filePath(file);
            }
        }
    }

    void reproducer()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        const QString problem = fuzzTarget(target.toUtf8())->run(bytes);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestFuzzReproducers)
#include "tst_fuzz_reproducers.moc"
