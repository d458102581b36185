/*
 * Checks the window's small rules as plain function calls with literal expected results, without
 * opening a window. Most tests come as a pair: a slot ending in _data declares typed columns and
 * adds rows, and Qt Test runs the slot of the same name once per row, where QFETCH reads the
 * columns back by name and type. A column renamed or retyped on one side has to change on the
 * other too. The colour test walks one fixed list by index, so the order of that list is part of
 * what is checked.
 */
#include "Anchors.h"
#include "ColorBox.h"
#include "MainFM.h"
#include "MessageBoxes.h"
#include "SpinEdit.h"
#include "WindowMenu.h"

#include <QTest>

class WindowRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void errorText_data();
    void errorText();
    void sizeValue_data();
    void sizeValue();
    void sizeStepAndCorrection_data();
    void sizeStepAndCorrection();
    void typedCharacters_data();
    void typedCharacters();
    void sampleTextCheck_data();
    void sampleTextCheck();
    void anchoring_data();
    void anchoring();
    void splitterLimits_data();
    void splitterLimits();
    void menuItems_data();
    void menuItems();
    void colourList();
};

// The rows fit a comparison of the last character with the full stop (code 46): a higher code gets
// a stop added, an equal or lower one does not. So "Why?" ends in '?' (63) and becomes "Why?.",
// while "Stop!" ends in '!' (33) and stays.
void WindowRulesTest::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Printer selected is not valid" << "Printer selected is not valid.";
    QTest::newRow("digit") << "Error 42" << "Error 42.";
    QTest::newRow("question") << "Why?" << "Why?.";
    QTest::newRow("slash above full stop") << "/tmp/" << "/tmp/.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Stop!" << "Stop!";
    QTest::newRow("parenthesis") << "Failed (printer)" << "Failed (printer)";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("blank") << "trailing " << "trailing ";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("Drucker ungültig") << QString::fromUtf8("Drucker ungültig.");
    QTest::newRow("empty") << "" << "";
}

void WindowRulesTest::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

void WindowRulesTest::sizeValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("plus sign") << "+20" << 20;
    QTest::newRow("negative, not clamped") << "-5" << -5;
    QTest::newRow("above range, not clamped") << "100" << 100;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    // From here on the expected 6 is the fallback that sizeValue() passes in, not a parsed number;
    // it stands for text that cannot be read whole as a decimal int.
    QTest::newRow("empty") << "" << 6;
    QTest::newRow("sign alone") << "-" << 6;
    QTest::newRow("letters") << "abc" << 6;
    QTest::newRow("fraction") << "12.5" << 6;
    QTest::newRow("blank around") << " 12 " << 6;
    QTest::newRow("two signs") << "+-3" << 6;
    QTest::newRow("hexadecimal") << "$1A" << 6;
    // The number exceeds the largest int, 2147483647, and must give the fallback, not a wrapped or
    // clamped value.
    QTest::newRow("beyond int") << "99999999999" << 6;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢") << 6;
}

void WindowRulesTest::sizeValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(spinValue(text, 6), value);
}

// The range is 6 to 72. A step adds to the number, with unreadable text counting as 6, and then
// clamps: "100" gives 101 or 99, both cut to 72, and "abc" gives 7 going up and 5, raised to 6,
// going down. Correction clamps a readable number too, but leaves unreadable text as typed.
void WindowRulesTest::sizeStepAndCorrection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("in range") << "12" << "13" << "11" << "12";
    QTest::newRow("at maximum") << "72" << "72" << "71" << "72";
    QTest::newRow("at minimum") << "6" << "7" << "6" << "6";
    QTest::newRow("above range") << "100" << "72" << "72" << "72";
    QTest::newRow("below range") << "5" << "6" << "6" << "6";
    QTest::newRow("negative") << "-40" << "6" << "6" << "6";
    QTest::newRow("letters") << "abc" << "7" << "6" << "abc";
    QTest::newRow("empty") << "" << "7" << "6" << "";
    // One more than this does not fit in an int, so the sum must be formed without overflow for
    // the up step to end at 72.
    QTest::newRow("largest int") << "2147483647" << "72" << "72" << "72";
}

void WindowRulesTest::sizeStepAndCorrection()
{
    QFETCH(QString, text);
    QFETCH(QString, up);
    QFETCH(QString, down);
    QFETCH(QString, corrected);
    QCOMPARE(spinStepped(text, +1, 6, 72), up);
    QCOMPARE(spinStepped(text, -1, 6, 72), down);
    QCOMPARE(spinCorrected(text, 6, 72), corrected);
}

void WindowRulesTest::typedCharacters_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << QChar(u'7') << QChar(u'.') << true;
    QTest::newRow("plus") << QChar(u'+') << QChar(u'.') << true;
    QTest::newRow("minus") << QChar(u'-') << QChar(u'.') << true;
    QTest::newRow("point, when it separates decimals") << QChar(u'.') << QChar(u'.') << true;
    // The same character is accepted or refused according to the separator passed in, so the rule
    // cannot hold a fixed decimal point.
    QTest::newRow("point, when comma separates") << QChar(u'.') << QChar(u',') << false;
    QTest::newRow("comma separator") << QChar(u',') << QChar(u',') << true;
    QTest::newRow("backspace") << QChar(u'\b') << QChar(u'.') << true;
    QTest::newRow("enter") << QChar(u'\r') << QChar(u'.') << false;
    QTest::newRow("letter") << QChar(u'a') << QChar(u'.') << false;
    QTest::newRow("space") << QChar(u' ') << QChar(u'.') << false;
    QTest::newRow("non-ASCII digit") << QChar(0x0662) << QChar(u'.') << false;
}

void WindowRulesTest::typedCharacters()
{
    QFETCH(QChar, c);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QCOMPARE(spinAcceptsCharacter(c, separator), accepted);
}

void WindowRulesTest::sampleTextCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("tabs and line ends") << "\t\r\n " << "";
    QTest::newRow("x between blanks") << "  x  " << "x";
    QTest::newRow("inner blanks stay") << " a  b " << "a  b";
    // QString::trimmed() would remove U+00A0 as well, so it cannot replace trimBlanks() without
    // failing this row.
    QTest::newRow("non-breaking space is text") << QString(QChar(0xA0)) << QString(QChar(0xA0));
    QTest::newRow("empty") << "" << "";
}

void WindowRulesTest::sampleTextCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimBlanks(text), trimmed);
}

void WindowRulesTest::anchoring_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QSize>("now");
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("placed");
    // Every row starts from the settings column's design size, 176 x 417.
    QTest::newRow("left top stays") << QRect(74, 12, 88, 28) << QSize(300, 500) << int(akLeft | akTop) << QRect(74, 12, 88, 28);
    // The window is 300 - 176 = 124 wider; held at both sides, the item takes all of it: 149 + 124
    // = 273.
    QTest::newRow("left right stretches") << QRect(13, 121, 149, 22) << QSize(300, 417) << int(akLeft | akTop | akRight) << QRect(13, 121, 273, 22);
    // Both directions stretch: 24 wider gives 166 + 24 = 190, and 83 higher gives 200 + 83 = 283.
    QTest::newRow("all four") << QRect(6, 211, 166, 200) << QSize(200, 500) << int(akLeft | akTop | akRight | akBottom) << QRect(6, 211, 190, 283);
    // Held neither left nor right, the item moves by half of the extra width: 276 - 176 = 100, so
    // 38 + 50 = 88. The extra height has no effect, as the top is held.
    QTest::newRow("top only keeps the centre") << QRect(38, 224, 100, 30) << QSize(276, 500) << int(akTop) << QRect(88, 224, 100, 30);
    QTest::newRow("bottom only") << QRect(38, 328, 100, 30) << QSize(176, 517) << int(akBottom) << QRect(38, 428, 100, 30);
    // The height would be 200 - 317 = -117 and is cut to 0.
    QTest::newRow("shrinking never goes negative") << QRect(6, 211, 166, 200) << QSize(176, 100) << int(akLeft | akTop | akRight | akBottom) << QRect(6, 211, 166, 0);
}

void WindowRulesTest::anchoring()
{
    QFETCH(QRect, design);
    QFETCH(QSize, now);
    QFETCH(int, anchors);
    QFETCH(QRect, placed);
    QCOMPARE(anchoredGeometry(design, QSize(176, 417), now, anchors), placed);
}

void WindowRulesTest::splitterLimits_data()
{
    QTest::addColumn<int>("proposed");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("width");
    QTest::newRow("within") << 300 << 734 << 300;
    QTest::newRow("never snaps shut") << 0 << 734 << 175;
    QTest::newRow("negative drag") << -50 << 734 << 175;
    QTest::newRow("leaves 175 for the sheet") << 700 << 734 << 734 - 3 - 175;
    QTest::newRow("at the lower limit") << 175 << 734 << 175;
}

void WindowRulesTest::splitterLimits()
{
    QFETCH(int, proposed);
    QFETCH(int, clientWidth);
    QFETCH(int, width);
    // The 3 is taken off the client width and 175 is the least width on either side, so the result
    // lies between 175 and clientWidth - 178; for 734 that is 175 to 556.
    QCOMPARE(splitterColumnWidth(proposed, clientWidth, 3, 175), width);
}

// Only a caption that is exactly one dash makes a separator; a dash beside other characters, even
// a blank, is ordinary text.
void WindowRulesTest::menuItems_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("separator");
    QTest::newRow("dash") << "-" << true;
    QTest::newRow("two dashes") << "--" << false;
    QTest::newRow("dash then text") << "-x" << false;
    QTest::newRow("text then dash") << "x-" << false;
    QTest::newRow("dash with blank") << " -" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("about") << "&About..." << false;
}

void WindowRulesTest::menuItems()
{
    QFETCH(QString, caption);
    QFETCH(bool, separator);
    TWindowMenu menu = TWindowMenu::standard();
    // Taken from the menu itself, so the test holds however many items standard() puts in.
    const int before = int(menu.items.size());
    AddSystemMenuItem(menu, caption, 7);
    QCOMPARE(menu.items.size(), before + 1);
    const WindowMenuItem &item = menu.items.last();
    QCOMPARE(item.separator, separator);
    QCOMPARE(item.id, 7u);
    QCOMPARE(item.caption, caption);
}

void WindowRulesTest::colourList()
{
    // The list is 20 fixed colours (0 to 19) followed by 30 desktop colours (20 to 49). Inserting
    // or moving an entry shifts the indexes used below.
    const QList<ColorEntry> &entries = colorEntries();
    QCOMPARE(entries.size(), 50);
    QCOMPARE(entries.at(0).name, QStringLiteral("Black"));
    QCOMPARE(entries.at(16).name, QStringLiteral("Money Green"));
    QCOMPARE(entries.at(16).color, TColor::fromRgb(qRgb(192, 220, 192)));
    QCOMPARE(entries.at(19).color, TColor::fromRgb(qRgb(160, 160, 164)));
    for (int i = 0; i < 20; ++i)
        QVERIFY2(!entries.at(i).color.isSystem, qPrintable(entries.at(i).name));
    for (int i = 20; i < 50; ++i)
        QVERIFY2(entries.at(i).color.isSystem, qPrintable(entries.at(i).name));
    QCOMPARE(entries.at(47).name, QStringLiteral("Window Background"));
    QCOMPARE(entries.at(49).name, QStringLiteral("Window Text"));
    // Window text is the sheet's automatic colour; a fixed colour is itself.
    QCOMPARE(sheetColor(entries.at(49).color), (SheetColor{true, 0}));
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    QCOMPARE(sheetColor(entries.at(9).color), (SheetColor{false, qRgb(255, 0, 0)}));
    // Desktop colours are looked up in the palette given at the moment of use.
    QPalette palette;
    // Two different colours are set, so a lookup through the wrong role shows up. They are set for
    // the Active group alone, so resolveColor() has to read that group.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(4, 5, 6));
    QCOMPARE(resolveColor(entries.at(47).color, palette), qRgb(1, 2, 3));
    QCOMPARE(resolveColor(TColor::fromSystem(SystemColor::InfoBackground), palette), qRgb(4, 5, 6));
}

// Starts a QCoreApplication without GUI, so the test runs without a display; nothing tested here
// may create a widget.
QTEST_GUILESS_MAIN(WindowRulesTest)
#include "tst_window_rules.moc"
