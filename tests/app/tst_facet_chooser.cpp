// The facet chooser on a 1280 x 800 screen with 250 languages: inside the screen, every
// language found by typing part of its name, chosen by the keyboard alone, and the report's
// title naming the choice in the same words.
#include "BaseReport.h"
#include "FacetChooser.h"
#include "FacetNames.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontFacets.h"
#include "FontSheetView.h"
#include "MainFM.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <unicode/uloc.h>

#include <memory>

namespace {

// 250 language tags ICU has an English name for, and fonts that each cover some of them:
// "Font 0" covers every language, the others every seventh from their own number on.
class LanguageFonts : public FakeFontSource
{
public:
    QStringList tags;

    LanguageFonts()
    {
        tags = {QStringLiteral("pl"), QStringLiteral("cs")};
        for (const char *const *code = uloc_getISOLanguages(); *code && tags.size() < 250; ++code) {
            const QString tag = QString::fromLatin1(*code);
            if (languageName(tag) != tag && !tags.contains(tag))
                tags << tag;
        }
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("Font %1").arg(i);
            families << name;
            faces[name].file = QStringLiteral("/fonts/%1.ttf").arg(i);
        }
    }

    std::shared_ptr<FacetTable> buildFacets() override
    {
        auto table = std::make_shared<FacetTable>();
        for (int i = 0; i < 12; ++i) {
            FaceFacets face;
            face.file = QStringLiteral("/fonts/%1.ttf").arg(i);
            QStringList covered;
            for (int l = i; l < tags.size(); l += i == 0 ? 1 : 7)
                covered << tags.at(l);
            table->addFace(face, covered);
        }
        table->finish();
        return table;
    }
};

} // namespace

class FacetChooserTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LanguageFonts> fonts;
    std::unique_ptr<FakePrinterSource> printers;
    FakePrintServer printServer;

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fonts = std::make_unique<LanguageFonts>();
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};
    }

    void insideTheScreenEveryLanguageFound()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
        QCOMPARE(fonts->tags.size(), 250);
        TFontsPrinterForm w(*fonts, *printers, printServer);
        w.FontsRichEdit->setFontSource(nullptr);
        w.resize(1200, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.FontsShown && w.facetsReady());
        // Opened from a window at the screen's bottom right, the chooser still fits.
        w.move(600, 500);
        FacetChooser *chooser = w.openFacetChooser(FacetQuery::Key::Lang);
        QVERIFY(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        const QRect screen = chooser->screen()->availableGeometry();
        QVERIFY2(screen.contains(chooser->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(chooser->frameGeometry().x()).arg(chooser->frameGeometry().y())
                                .arg(chooser->frameGeometry().width()).arg(chooser->frameGeometry().height())));
        QCOMPARE(chooser->list()->count(), 250);

        // Every language by a part of its name: a word of it, or its first letters.
        for (int row = 0; row < chooser->list()->count(); ++row) {
            const QString tag = chooser->list()->item(row)->data(Qt::UserRole).toString();
            const QString name = languageName(tag);
            const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString part = (words.size() > 1 ? words.last() : name).left(5);
            chooser->searchField()->setText(part.toLower());
            QVERIFY2(chooser->shownValues().contains(tag), qPrintable(name + QStringLiteral(" by ") + part));
        }
        // The counts: of the fonts shown, those whose face covers the language.
        chooser->searchField()->setText(QStringLiteral("polish"));
        QCOMPARE(chooser->shownValues(), QStringList{"pl"});
        const int polish = int(fonts->tags.indexOf(QStringLiteral("pl")));
        int covering = 1;   // Font 0
        for (int i = 1; i < 12; ++i)
            covering += polish >= i && (polish - i) % 7 == 0;
        QVERIFY2(chooser->list()->findItems(QStringLiteral("Polish (pl) \u2014 %1 font").arg(covering),
                                            Qt::MatchStartsWith).size() == 1,
                 qPrintable(chooser->list()->item(int(chooser->list()->row(
                     chooser->list()->findItems(QStringLiteral("Polish"), Qt::MatchStartsWith).value(0))))->text()));

        // The keyboard alone: Polish, then Czech, then Enter.
        chooser->searchField()->clear();
        QTest::keyClicks(chooser->searchField(), QStringLiteral("polish"));
        QTest::keyClick(chooser->searchField(), Qt::Key_Down);
        QTest::keyClick(chooser->list(), Qt::Key_Space);
        QTest::keyClick(chooser->list(), Qt::Key_Up);
        QVERIFY(chooser->searchField()->hasFocus());
        chooser->searchField()->clear();
        QTest::keyClicks(chooser->searchField(), QStringLiteral("czech"));
        QTest::keyClick(chooser->searchField(), Qt::Key_Down);
        QTest::keyClick(chooser->list(), Qt::Key_Space);
        QTest::keyClick(chooser->list(), Qt::Key_Return);
        QTRY_COMPARE(w.facetQueryText(), QStringLiteral("lang:cs,pl"));
        QTRY_VERIFY(!w.isBuilding());

        GenerationMonitor monitor;
        const Result<ReportDocument> document = generateReport(*w.RptSys, reportPaper(*w.RptSys, std::nullopt), monitor);
        QVERIFY(document);
        QString title;
        for (const DrawnText &drawn : document->pages.first().texts) {
            if (drawn.text.startsWith(QLatin1String("Supported")))
                title = drawn.text;
        }
        QCOMPARE(title, QStringLiteral("Supported Screen Fonts (Czech, Polish)"));
    }
};

int main(int argc, char **argv)
{
    // A screen of 1280 x 800 for the offscreen platform.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/typeshelf-screen-XXXXXX.json"));
    if (!screens.open())
        return 1;
    screens.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    FacetChooserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facet_chooser.moc"
