// The file date: the executable's modification time in MS-DOS form, shown in the user's
// short date and long time formats. Sets its own time zone (UTC) and locale (en_US), so it
// gives the same results however it is started.
#include "FileDate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

// Tests the date in three layers: the reduction to DOS form, the text for a given locale, and both
// together on a real file.
class TestFileDate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dosTime_data();
    void dosTime();
    void text_data();
    void text();
    void fileOnDisk_data();
    void fileOnDisk();
};

void TestFileDate::initTestCase()
{
    // Set before any test converts a time; tzset() makes the C library read the new value.
    qputenv("TZ", "UTC");
    ::tzset();
}

// A DOS time counts seconds in steps of two and years from 1980 in seven bits, so it ends in 2107.
// Second 9 is stored as 4 and comes back as 8; 59 is stored as 29 and comes back as 58.
void TestFileDate::dosTime_data()
{
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QDateTime>("expected"); // invalid: no DOS form

    const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    };
    QTest::newRow("even second kept") << at(2024, 3, 5, 14, 7, 8) << at(2024, 3, 5, 14, 7, 8);
    QTest::newRow("odd second down to even") << at(2024, 3, 5, 14, 7, 9) << at(2024, 3, 5, 14, 7, 8);
    QTest::newRow("milliseconds dropped") << at(2024, 3, 5, 14, 7, 9, 999) << at(2024, 3, 5, 14, 7, 8);
    QTest::newRow("first DOS second") << at(1980, 1, 1, 0, 0, 0) << at(1980, 1, 1, 0, 0, 0);
    QTest::newRow("last DOS second") << at(2107, 12, 31, 23, 59, 59) << at(2107, 12, 31, 23, 59, 58);
    QTest::newRow("1979") << at(1979, 12, 31, 23, 59, 59) << QDateTime();
    QTest::newRow("2108") << at(2108, 1, 1, 0, 0, 0) << QDateTime();
    QTest::newRow("invalid") << QDateTime() << QDateTime();
}

void TestFileDate::dosTime()
{
    QFETCH(QDateTime, local);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> dos = dosDateTime(local);
    // Compared first, so a date outside the range must give no value at all, and the optional is
    // read only when it holds one.
    QCOMPARE(dos.has_value(), expected.isValid());
    if (dos)
        QCOMPARE(*dos, expected);
}

// The date is 5 March 2024 in every row; only the locale and the time vary.
void TestFileDate::text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("US afternoon") << "en_US" << QTime(14, 7, 8) << "3/5/24 2:07:08 PM";
    QTest::newRow("US morning") << "en_US" << QTime(9, 0, 4) << "3/5/24 9:00:04 AM";
    QTest::newRow("US after midnight") << "en_US" << QTime(0, 0, 2) << "3/5/24 12:00:02 AM";
    QTest::newRow("US noon") << "en_US" << QTime(12, 0, 0) << "3/5/24 12:00:00 PM";
    // At exactly midnight the time is left out. Two seconds later, in the row for US after
    // midnight, it is shown.
    QTest::newRow("US midnight: date alone") << "en_US" << QTime(0, 0, 0) << "3/5/24";
    QTest::newRow("German, 24 hours with zero") << "de_DE" << QTime(9, 7, 8) << "05.03.24 09:07:08";
    QTest::newRow("Finnish separator") << "fi_FI" << QTime(9, 7, 8) << "5.3.2024 9.07.08";
    QTest::newRow("Korean designator first") << "ko_KR" << QTime(14, 7, 8) << "24. 3. 5. 오후 2:07:08";
    QTest::newRow("Japanese, no unit words") << "ja_JP" << QTime(14, 7, 8) << "2024/03/05 14:07:08";
    QTest::newRow("British midnight") << "en_GB" << QTime(0, 0, 0) << "05/03/2024";
}

void TestFileDate::text()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    const QString text = dateTimeText(QDateTime(QDate(2024, 3, 5), time), QLocale(locale));
    QCOMPARE(text, expected);
    // When the time is left out, the space that separates it from the date must go too.
    QVERIFY(!text.endsWith(u' '));
}

void TestFileDate::fileOnDisk_data()
{
    QTest::addColumn<QDateTime>("modified"); // invalid: the path is missing or a directory
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("expected");

    const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // The full path through the code: second 31 is reduced to 30 before the text is made.
    QTest::newRow("odd second") << utc(2023, 11, 20, 16, 45, 31) << false << "11/20/23 4:45:30 PM";
    QTest::newRow("midnight") << utc(2023, 11, 20, 0, 0, 0) << false << "11/20/23";
    QTest::newRow("1979") << utc(1979, 6, 1, 12, 0, 0) << false << "";
    QTest::newRow("2108") << utc(2108, 6, 1, 12, 0, 0) << false << "";
    QTest::newRow("missing file") << QDateTime() << false << "";
    QTest::newRow("directory") << QDateTime() << true << "";
}

// An invalid modified time means no file is created, so the missing-file row asks for a path that
// does not exist.
void TestFileDate::fileOnDisk()
{
    QFETCH(QDateTime, modified);
    QFETCH(bool, directory);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("typeshelf"));
    if (directory) {
        // A directory does have a modification time, but the expected text is still empty.
        path = dir.path();
    } else if (modified.isValid()) {
        QFile file(path);
        // Opening for writing creates the file, and setFileTime() needs it open. Nothing is
        // written, so the time set here stays.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The locale is passed explicitly, so the user's own settings do not affect the text.
    QCOMPARE(fileDateText(path, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
}

// Only a QCoreApplication is created, so this test needs no display.
QTEST_GUILESS_MAIN(TestFileDate)
#include "tst_filedate.moc"
