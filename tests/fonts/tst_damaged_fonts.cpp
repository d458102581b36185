// Font files that fontconfig listed but that cannot be read any more (cut short, overwritten
// with noise, removed) must give a plain answer: no crash, no exception, nothing left open.
#include "Catalogue.h"
#include "FontconfigFontSource.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

namespace {

int openFileCount()
{
    return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestDamagedFonts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString fonts = m_dir.filePath("fonts");
        QVERIFY(QDir().mkpath(fonts));
        const struct { const char *from; const char *to; } copies[] = {
            {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Truncated.ttf"},
            {"/usr/share/fonts/truetype/libreoffice/opens___.ttf", "Noise.ttf"},
            {"/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1", "Truncated.t1"},
            {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", "Removed.otf"},
        };
        for (const auto &copy : copies)
            QVERIFY2(QFile::copy(copy.from, fonts + '/' + copy.to), copy.from);

        QFile conf(m_dir.filePath("fonts.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir>"
                                  "<cachedir>%2</cachedir></fontconfig>")
                       .arg(fonts, m_dir.filePath("cache")).toUtf8());
        conf.close();
        FcConfig *config = FcConfigCreate();
        QVERIFY(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(
                                         QFile::encodeName(conf.fileName()).constData()), FcTrue));
        QVERIFY(FcConfigBuildFonts(config));
        QVERIFY(FcConfigSetCurrent(config));
        FcConfigDestroy(config);   // the current configuration keeps its own reference

        // Damage the files after fontconfig has listed them (in place: the folder's time,
        // by which fontconfig judges its cache, stays).
        auto rewrite = [&](const char *name, const QByteArray &bytes) {
            QFile file(fonts + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        QFile dejavu(fonts + "/Truncated.ttf");
        QVERIFY(dejavu.open(QIODevice::ReadOnly));
        rewrite("Truncated.ttf", dejavu.read(3000));
        dejavu.close();
        QByteArray noise(65536, '\0');
        QRandomGenerator random(7);
        for (char &c : noise)
            c = char(random.bounded(256));
        rewrite("Noise.ttf", noise);
        QFile type1(fonts + "/Truncated.t1");
        QVERIFY(type1.open(QIODevice::ReadOnly));
        rewrite("Truncated.t1", type1.read(5000));
        type1.close();
        QVERIFY(QFile::remove(fonts + "/Removed.otf"));
    }

    void probesAnswerPlainly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trueType");
        QTest::newRow("TrueType cut short") << "DejaVu Sans" << true;
        QTest::newRow("TrueType overwritten with noise") << "OpenSymbol" << true;
        QTest::newRow("Type 1 cut short") << "Standard Symbols PS" << false;
        QTest::newRow("file removed") << "Nimbus Roman" << false;
        QTest::newRow("unknown name, damaged substitutes") << "No Such Font" << true;
        QTest::newRow("Default") << "Default" << true;
    }

    void probesAnswerPlainly()
    {
        QFETCH(QString, name);
        QFETCH(bool, trueType);
        const int openBefore = openFileCount();
        FontconfigFontSource fonts;
        FaceInfo face;
        for (int i = 0; i < 3; ++i)
            face = fonts.faceInfo(name);
        // Resolved to the damaged file itself (fontconfig still lists it).
        QVERIFY2(face.file.startsWith(m_dir.path()), qPrintable(face.file));
        if (name != QLatin1String("No Such Font") && name != QLatin1String("Default"))
            QCOMPARE(face.trueType, trueType);
        if (name == QLatin1String("OpenSymbol"))
            QCOMPARE(int(face.charSet), 0);   // its symbol cmap is gone with the file
        // What could not be read counts as an ordinary face with ordinary proportions.
        QVERIFY(face.ascent > 0 && face.ascent < 2);
        QVERIFY(face.descent >= 0 && face.descent < 2);
        QVERIFY(face.lineGap >= 0 && face.lineGap < 2);
        QVERIFY(!face.qtFamily.isEmpty());
        QCOMPARE(openFileCount(), openBefore);
    }

    void theListStillFills()
    {
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        QCOMPARE(list.names(), (QStringList{"Default", "DejaVu Sans", "Nimbus Roman", "OpenSymbol",
                                            "Standard Symbols PS"}));
        for (const QString &name : list.names())
            fonts.probe(name);
    }
};

QTEST_GUILESS_MAIN(TestDamagedFonts)
#include "tst_damaged_fonts.moc"
