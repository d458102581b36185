// The marks model: names ignoring case, kept in marking order through removals, a list read
// in without duplicates, and the positions it keeps.
#include "FontMarks.h"

#include <QTest>

class FontMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void marksByNameInOrder()
    {
        FontMarks marks;
        QVERIFY(marks.setMarked(QStringLiteral("Noto Serif"), true));
        QVERIFY(marks.setMarked(QStringLiteral("DejaVu Sans"), true));
        QVERIFY(marks.setMarked(QStringLiteral("Liberation Mono"), true));
        QVERIFY(!marks.setMarked(QStringLiteral("NOTO SERIF"), true));   // the same font
        const quint64 before = marks.generation();
        QVERIFY(!marks.setMarked(QStringLiteral("Cantarell"), false));
        QCOMPARE(marks.generation(), before);   // nothing changed, nothing to redraw

        // Removing the first moves the others up: the last one can still be found and removed.
        QVERIFY(marks.toggle(QStringLiteral("noto serif")));
        QVERIFY(marks.toggle(QStringLiteral("Liberation Mono")));
        QCOMPARE(marks.names(), QStringList{QStringLiteral("DejaVu Sans")});
        QVERIFY(marks.toggle(QStringLiteral("Noto Serif")));
        QCOMPARE(marks.names(), (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Serif")}));
        QVERIFY(marks.generation() > before);

        QVERIFY(marks.setNames({QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")}));
        QCOMPARE(marks.names(), (QStringList{QStringLiteral("B"), QStringLiteral("a")}));
        QVERIFY(!marks.setNames({QStringLiteral("B"), QStringLiteral("a")}));
        const QStringList shown{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("C")};
        QCOMPARE(marks.markedPositions(shown, {0, 1, 2}), (QList<int>{0, 1}));
        QCOMPARE(marks.markedPositions(shown, {1, 2}), QList<int>{1});
        QVERIFY(marks.clear());
        QVERIFY(!marks.clear());
        QVERIFY(marks.markedPositions(shown, {0, 1, 2}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FontMarksTest)
#include "tst_font_marks.moc"
