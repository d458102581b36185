// Font files that fontconfig listed but that cannot be read any more (cut short, overwritten
// with noise, removed, a FIFO put in the file's place) must give a plain answer: no crash, no
// exception, no wait, nothing left open. A file whose name is not UTF-8 is read as itself.
#include "Catalogue.h"
#include "FontFilePath.h"
#include "FontconfigFontSource.h"
#include "TextShaper.h"
#include "FaceProblem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>
#include <unistd.h>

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
        // A name in Latin-1 ("Mono-é.ttf"), and beside it another font under the name that a
        // decoding with U+FFFD in place of the é would give.
        auto copyBytes = [&](const char *from, const QByteArray &name) {
            QFile source(QString::fromLatin1(from));
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray path = QFile::encodeName(fonts) + '/' + name;
            FILE *file = std::fopen(path.constData(), "wb");
            QVERIFY(file);
            const QByteArray bytes = source.readAll();
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
            std::fclose(file);
        };
        copyBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "Mono-\xe9.ttf");
        copyBytes("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "Mono-\xef\xbf\xbd.ttf");
        QVERIFY(QFile::copy("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", fonts + "/Fifo.ttf"));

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
        // A FIFO in the font file's place: opening it to read would wait for a writer for ever.
        QVERIFY(QFile::remove(fonts + "/Fifo.ttf"));
        QCOMPARE(::mkfifo(QFile::encodeName(fonts + "/Fifo.ttf").constData(), 0600), 0);
    }

    void probesAnswerPlainly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trueType");
        QTest::newRow("TrueType cut short") << "DejaVu Sans" << true;
        QTest::newRow("TrueType overwritten with noise") << "OpenSymbol" << true;
        QTest::newRow("Type 1 cut short") << "Standard Symbols PS" << false;
        QTest::newRow("file removed") << "Nimbus Roman" << false;
        QTest::newRow("a FIFO in the file's place") << "Liberation Mono" << true;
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
        // Nor does the shaper's library open what fontconfig still lists.
        FaceLibrary library;
        if (name == QLatin1String("Liberation Mono"))
            QVERIFY(!library.face(face.file, face.index));
    }

    void pathBytesKeptWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");   // as the string holds it
        QTest::newRow("ASCII") << QByteArray("/f/a.ttf") << QStringLiteral("/f/a.ttf");
        QTest::newRow("UTF-8") << QByteArray("/f/\xc3\xa9\xe6\x97\xa5.ttf") << QStringLiteral("/f/é日.ttf");
        QTest::newRow("beyond the first plane") << QByteArray("/\xf0\x9f\x98\x80") << QStringLiteral("/\U0001F600");
        QTest::newRow("Latin-1") << QByteArray("/f/caf\xe9") << QStringLiteral("/f/caf") + QChar(0xDCE9);
        QTest::newRow("U+FFFD itself") << QByteArray("/\xef\xbf\xbd") << QStringLiteral("/\uFFFD");
        QTest::newRow("overlong slash") << QByteArray("/\xc0\xaf") << QStringLiteral("/") + QChar(0xDCC0) + QChar(0xDCAF);
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9")
                                           << QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA9);
        QTest::newRow("cut short at the end") << QByteArray("a\xe6\x97") << QStringLiteral("a") + QChar(0xDCE6) + QChar(0xDC97);
        QTest::newRow("0xFF") << QByteArray("\xff") << QString(QChar(0xDCFF));
    }

    void pathBytesKeptWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QCOMPARE(fontPathFromBytes(bytes), path);
        QCOMPARE(fontPathBytes(path), bytes);
    }

    // The face in the file named in Latin-1 is that file's own, for the probe and for drawing.
    void nonUtf8FileNameReadsItsOwnFile()
    {
        FontconfigFontSource fonts;
        const FaceInfo face = fonts.faceInfo(QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(fontPathBytes(face.file), QFile::encodeName(m_dir.filePath("fonts")) + "/Mono-\xe9.ttf");
        // DejaVu Sans Mono's vertical metrics, not Liberation Serif's (0.891, 0.216).
        QVERIFY2(qAbs(face.ascent - 0.928) < 0.001 && qAbs(face.descent - 0.236) < 0.001,
                 qPrintable(QStringLiteral("%1 %2").arg(face.ascent).arg(face.descent)));
        FaceLibrary library;
        const auto opened = library.face(face.file, face.index);
        QVERIFY(opened);
        QCOMPARE(opened->postScriptName(), QByteArray("DejaVuSansMono"));
    }

    // Faces read into buffers that earlier, larger files filled read only their own bytes: a
    // file cut short after a whole copy of it must still fail, and each face is the one its
    // file holds, also when the library that read it has gone.
    void facesReadIntoUsedBuffers()
    {
        const QString fonts = m_dir.filePath("fonts");
        const QStringList files = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
            // The first 3000 bytes of DejaVu Sans, read into its buffer (a face's buffer is
            // free once the next face has replaced it).
            fonts + "/Truncated.ttf",
            "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1",
            fonts + "/Truncated.t1",
            fonts + "/Noise.ttf",
            fontPathFromBytes(QFile::encodeName(fonts) + "/Mono-\xe9.ttf"),
        };
        FaceLibrary mapped(1, FaceLibrary::Files::Mapped);
        std::shared_ptr<FontFace> outlived;
        {
            FaceLibrary read(1, FaceLibrary::Files::Read);
            for (const QString &file : files) {
                const auto expected = mapped.face(file, 0);
                const auto face = read.face(file, 0);
                QVERIFY2(bool(face) == bool(expected), qPrintable(file));
                if (!face)
                    continue;
                QCOMPARE(face->postScriptName(), expected->postScriptName());
                QCOMPARE(face->glyphCount(), expected->glyphCount());
                QCOMPARE(face->unitsPerEm(), expected->unitsPerEm());
                const ShapedLine line = face->shape(QStringLiteral("Hamburgefonts"));
                QCOMPARE(line.width, expected->shape(QStringLiteral("Hamburgefonts")).width);
            }
            outlived = read.face(files.last(), 0);
        }
        QVERIFY(outlived);
        QCOMPARE(outlived->postScriptName(), QByteArray("DejaVuSansMono"));
        QVERIFY(outlived->shape(QStringLiteral("Hamburgefonts")).width > 0);
    }

    // A web font file damaged inside its container: the face is not drawn, and its header says
    // why; the sound files of both containers open with the glyphs they hold.
    void damagedWebFontsSayWhy_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");   // empty: the face opens
        const QString woff = QStringLiteral("TypeshelfWoff.woff"), woff2 = QStringLiteral("TypeshelfWoff2.woff2");
        QTest::newRow("sound WOFF") << woff << "" << "";
        QTest::newRow("sound WOFF2") << woff2 << "" << "";
        QTest::newRow("WOFF cut short") << woff << "cut" << "its WOFF file is damaged (its length is not the file's)";
        QTest::newRow("WOFF table beyond its end") << woff << "table outside"
                                                   << "its WOFF file is damaged (a table lies outside it)";
        QTest::newRow("WOFF table that does not unpack") << woff << "packed noise"
                                                         << "its WOFF file is damaged (a table does not unpack)";
        QTest::newRow("WOFF header alone") << woff << "header" << "its WOFF file is damaged (its table directory does not fit in it)";
        QTest::newRow("WOFF2 cut short") << woff2 << "cut" << "its WOFF2 data cannot be decoded";
        QTest::newRow("WOFF2 packed noise") << woff2 << "packed noise" << "its WOFF2 data cannot be decoded";
    }

    void damagedWebFontsSayWhy()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, damage);
        QFETCH(QString, why);
        QFile source(QStringLiteral(TYPESHELF_TEST_DATA "/faces/") + fixture);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        const auto u32 = [&](qsizetype at) {
            return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 | quint32(uchar(bytes[at + 2])) << 8
                | uchar(bytes[at + 3]);
        };
        if (damage == QLatin1String("cut")) {
            bytes.truncate(bytes.size() * 2 / 3);
        } else if (damage == QLatin1String("header")) {
            bytes.truncate(48);
            for (int i = 0; i < 4; ++i)
                bytes[8 + i] = char(48 >> (24 - 8 * i));   // its length, the file's own
        } else if (damage == QLatin1String("table outside")) {
            bytes[44 + 4] = char(0x7f);   // the first table's offset, far beyond the file
        } else if (damage == QLatin1String("packed noise") && fixture.endsWith(QLatin1String(".woff"))) {
            // The middle of the first table that is packed, overwritten.
            for (qsizetype entry = 44;; entry += 20) {
                QVERIFY(entry + 20 <= bytes.size());
                if (u32(entry + 8) < u32(entry + 12)) {
                    const quint32 offset = u32(entry + 4), packed = u32(entry + 8);
                    for (quint32 i = packed / 4; i < packed / 2; ++i)
                        bytes[offset + i] = char(i * 7);
                    break;
                }
            }
        } else if (damage == QLatin1String("packed noise")) {
            for (qsizetype i = bytes.size() / 3; i < bytes.size() / 2; ++i)
                bytes[i] = char(i * 7);
        }
        const QString path = m_dir.filePath(QStringLiteral("damaged-") + QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('.') + QFileInfo(fixture).suffix());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        QCOMPARE(whyFaceCannotBeDrawn(path, 0), why);
        FaceLibrary faces;
        const std::shared_ptr<FontFace> face = faces.face(path, 0);
        QCOMPARE(bool(face), why.isEmpty());
        if (face) {
            const ShapedLine line = face->shape(QStringLiteral("Hamburgefonts"));
            QCOMPARE(line.glyphs.size(), 13);
            QVERIFY(std::none_of(line.glyphs.cbegin(), line.glyphs.cend(), [](const ShapedGlyph &g) { return g.glyph == 0; }));
            QCOMPARE(face->format(), FontFace::Format::TrueType);
        }
    }

    void theListStillFills()
    {
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        QCOMPARE(list.names(), (QStringList{"Default", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Mono",
                                            "Liberation Serif", "Nimbus Roman", "OpenSymbol",
                                            "Standard Symbols PS"}));
        for (const QString &name : list.names())
            fonts.probe(name);
    }

    void cleanupTestCase()
    {
        // A name that is not UTF-8 cannot be named through QString, so the folder's removal
        // would leave it (and the folder) behind: it goes first, by its bytes.
        const QByteArray fonts = QFile::encodeName(m_dir.filePath("fonts"));
        QCOMPARE(::unlink((fonts + "/Mono-\xe9.ttf").constData()), 0);
        QVERIFY(m_dir.remove());
    }
};

QTEST_GUILESS_MAIN(TestDamagedFonts)
#include "tst_damaged_fonts.moc"
