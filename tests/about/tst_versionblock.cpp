// The version block: written at build time, carried in the program's own file, and read
// back through the ELF section reader and the block query, also when file or block lie.
#include "ElfFixture.h"
#include "ElfSection.h"
#include "ProductInfo.h"
#include "VersionBlock.h"
#include "VersionBlockWriter.h"
#include "VersionInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <vector>

namespace vb = typeshelf::versionblock;

namespace {

// The length is passed along because a block is full of zero bytes: built from the pointer alone,
// the array would end at the first of them.
QByteArray toBytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// Made anew from the product description on each call, so a test can damage its copy without
// touching another's.
QByteArray productBlock()
{
    return toBytes(vb::writeVersionBlock(vb::productVersionBlock()));
}

// The fields the description promises, in the record's order.
QStringList describedValues()
{
    QStringList values;
    for (const auto &s : typeshelf::product::VersionStrings)
        values << QString::fromUtf8(s.value);
    return values;
}

// Reads the record through the member pointers in VersionFields, so the list has that table's
// order. builtProgram() compares it position by position with describedValues(); the two tables
// must therefore agree in order and length.
QStringList fields(const TFileVersionInfo &info)
{
    QStringList values;
    for (const VersionField &f : VersionFields)
        values << info.*f.field;
    return values;
}

// One entry for each field that fields() returns. Comparing lists also compares their lengths, so
// the 10 has to follow when VersionFields grows or shrinks.
const QStringList AllNotDefined(10, NotDefined);

// Reads through an exactly sized copy, so a sanitizer sees any read past the end.
TFileVersionInfo readExact(const QByteArray &block)
{
    // QByteArray keeps a zero byte behind its contents, which would hide a read one byte too far.
    // The vector's heap copy has no such spare byte.
    const std::vector<char> exact(block.begin(), block.end());
    return versionInfoFromBlock(QByteArrayView(exact.data(), qsizetype(exact.size())));
}

// False means that the file could not be opened or that fewer bytes were taken than given. The
// file closes on return, before the caller hands its path to a reader.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Does not check the range: the caller makes sure that four bytes remain from the given offset.
// The offset need not be aligned.
quint32 dword(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Names the one change elfSection() makes to a well-formed file before searching it. The values
// travel through the data table as int and are cast back in the switch, which has no default, so a
// compiler can point out an enumerator without a case.
enum Damage {
    Intact, ShOffBeyondFile, ShEntSizeWrong, ShNumHuge, ShStrNdxOutOfRange, SectionOffsetBeyond,
    SectionSizeBeyond, SectionSizeHuge, NameBeyondStrtab, StrtabUnterminated, BadClass, BadData,
    NotElf, NoBits, TruncatedHeader, TruncatedTable, Empty
};

} // namespace

class TestVersionBlock : public QObject
{
    Q_OBJECT

private slots:
    void builtProgram_data();
    void builtProgram();
    void elfSection_data();
    void elfSection();
    void blockContents_data();
    void blockContents();
    void damagedBlock_data();
    void damagedBlock();
    void everyTruncationAndLie();
    void everyElfCutAndLie();
    void filesWithoutBlock();
};

void TestVersionBlock::builtProgram_data()
{
    // Holds the tool and its options without the file to work on, which builtProgram() appends. An
    // empty list means that the built program is read where it stands.
    QTest::addColumn<QStringList>("stripCommand");
    QTest::newRow("as built") << QStringList();
    QTest::newRow("strip") << QStringList{QStringLiteral(TYPESHELF_STRIP)};
    QTest::newRow("strip --strip-unneeded") << QStringList{QStringLiteral(TYPESHELF_STRIP), QStringLiteral("--strip-unneeded")};
    QTest::newRow("objcopy --strip-all") << QStringList{QStringLiteral(TYPESHELF_OBJCOPY), QStringLiteral("--strip-all")};
}

void TestVersionBlock::builtProgram()
{
    QFETCH(QStringList, stripCommand);
    QString program = QStringLiteral(TYPESHELF_EXECUTABLE);
    QTemporaryDir dir;
    // The tools rewrite the file they are given, so they get a copy in a temporary directory. The
    // built program stays as it is for the other rows.
    if (!stripCommand.isEmpty()) {
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("typeshelf"));
        QVERIFY(QFile::copy(program, copy));
        QProcess strip;
        // Both arguments work on the same list: the tool's name is taken off its front and the
        // copy's path put at its end. With "--strip-unneeded" the tool is thus started with two
        // arguments, that option and the path.
        strip.start(stripCommand.takeFirst(), stripCommand << copy);
        // Also fails when the tool could not be started at all, and then shows the process's own
        // error text. The exit code has a meaning only after this check.
        QVERIFY2(strip.waitForFinished(60000), qPrintable(strip.errorString()));
        QCOMPARE(strip.exitCode(), 0);
        // Equal sizes pass, since a program built without symbols may leave nothing to strip.
        QVERIFY(QFileInfo(copy).size() <= QFileInfo(program).size());
        program = copy;
    }

    const Result<TFileVersionInfo> read = readVersionInfo(program);
    QVERIFY(read);
    const TFileVersionInfo &info = *read;
    // Compares all fields with the description first. The checks below then pin single fields to
    // the build's own version macros, so that a mistake in the description itself would show too.
    QCOMPARE(fields(info), describedValues());
    QCOMPARE(info.ProductVersion, QStringLiteral(TYPESHELF_PROJECT_VERSION_SHORT));
    QCOMPARE(info.FileVersion, QStringLiteral(TYPESHELF_PROJECT_VERSION));
    QCOMPARE(info.LegalTrademarks, QString());
    QCOMPARE(info.Comments, QStringLiteral("Bug reports, comments, questions, & suggestions are welcome.  Email ")
                                + QString::fromUtf8(typeshelf::product::SupportEmail) + u'.');

    // The fixed part and the translation list, as the platform's readers expect them.
    const quint32 size = versionBlockSize(program);
    // Zero is the answer for a file without a block. Any other size is what the buffer below must
    // hold, because loadVersionBlock() gets a bare pointer and the size separately.
    QVERIFY(size > 0);
    QByteArray block(size, '\0');
    QVERIFY(loadVersionBlock(program, size, block.data()));
    const VersionValue fixed = queryVersionBlock(block, u"\\");
    QVERIFY(fixed.found);
    QCOMPARE(fixed.length, 52);
    // Thirteen dwords of 4 bytes make up the 52 bytes checked above. They are written out here and
    // not taken from the description, so a change in what the writer emits fails the test.
    const quint32 expectedFixed[13] = {0xFEEF04BD, 0x00010000, 0x00020002, 0x0000000B, 0x00020002, 0x0000000B,
                                       0x3F, 0, 4, 1, 0, 0, 0};
    for (int i = 0; i < 13; ++i)
        QCOMPARE(dword(block, fixed.offset + 4 * i), expectedFixed[i]);
    const VersionValue translation = queryVersionBlock(block, u"\\VarFileInfo\\Translation");
    QVERIFY(translation.found);
    QCOMPARE(translation.length, 4);
    // The language word 0x0409 comes first in the block and the code page 0x04E4 second. Read as
    // one little-endian dword, the first word becomes the low half: 0x04E40409.
    QCOMPARE(dword(block, translation.offset), 0x04E40409u);
    // Offsets count from the start of the block, so this checks the padding between the root's key
    // and its value.
    QCOMPARE(fixed.offset % 4, 0);
}

// The intact file is tried in each of the four layouts, while each damage needs one layout. A
// row's class matters where the damage depends on field widths or entry sizes.
void TestVersionBlock::elfSection_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("found");

    QTest::newRow("64-bit little-endian") << true << false << int(Intact) << true;
    QTest::newRow("32-bit little-endian") << false << false << int(Intact) << true;
    QTest::newRow("64-bit big-endian") << true << true << int(Intact) << true;
    QTest::newRow("32-bit big-endian") << false << true << int(Intact) << true;
    QTest::newRow("section table beyond the file") << true << false << int(ShOffBeyondFile) << false;
    QTest::newRow("section entry size wrong") << true << false << int(ShEntSizeWrong) << false;
    QTest::newRow("section count beyond the file") << true << false << int(ShNumHuge) << false;
    QTest::newRow("name table index out of range") << false << false << int(ShStrNdxOutOfRange) << false;
    QTest::newRow("section starts beyond the file") << true << false << int(SectionOffsetBeyond) << false;
    QTest::newRow("section ends beyond the file") << false << true << int(SectionSizeBeyond) << false;
    QTest::newRow("section size wraps around") << true << false << int(SectionSizeHuge) << false;
    QTest::newRow("name beyond the name table") << true << false << int(NameBeyondStrtab) << false;
    QTest::newRow("name without its zero") << true << false << int(StrtabUnterminated) << false;
    QTest::newRow("unknown class") << true << false << int(BadClass) << false;
    QTest::newRow("unknown byte order") << true << false << int(BadData) << false;
    QTest::newRow("not ELF") << true << false << int(NotElf) << false;
    QTest::newRow("section without contents") << true << false << int(NoBits) << false;
    QTest::newRow("header cut short") << true << false << int(TruncatedHeader) << false;
    QTest::newRow("section table cut short") << false << false << int(TruncatedTable) << false;
    QTest::newRow("empty file") << true << false << int(Empty) << false;
}

void TestVersionBlock::elfSection()
{
    QFETCH(bool, is64);
    QFETCH(bool, bigEndian);
    QFETCH(int, damage);
    QFETCH(bool, found);

    const QByteArray contents = productBlock();
    // The fixture puts an empty entry and the name table in front of the given sections: header 1
    // is the name table, 2 is .text and 3 is ours. The header indexes below rely on that order.
    ElfFixture elf{is64, bigEndian, {{".text", QByteArray(40, '\x90')}, {VersionSectionName, contents}}};
    QByteArray file = elf.build();
    // Section offsets and sizes take 8 bytes in a 64-bit file and 4 in a 32-bit one. Writing the
    // wrong width would spoil the neighbouring field and test another damage than the one named.
    const int word = is64 ? 8 : 4;
    const qsizetype ours = elf.sectionHeader(3);
    const qsizetype nameTable = elf.sectionHeader(1);
    switch (Damage(damage)) {
    case Intact: break;
    case ShOffBeyondFile: elf.put(file, elf.shoffField(), quint64(file.size()) + 8, word); break;
    // The row for this case is a 64-bit file, whose section entries take 64 bytes.
    case ShEntSizeWrong: elf.put(file, elf.shentsizeField(), 56, 2); break;
    // At 64 bytes an entry, 0xFEFF entries would need about 4 MB, far more than the file holds.
    case ShNumHuge: elf.put(file, elf.shnumField(), 0xFEFF, 2); break;
    // The file has four sections, numbered 0 to 3, so 4 is the first index out of range.
    case ShStrNdxOutOfRange: elf.put(file, elf.shstrndxField(), 4, 2); break;
    case SectionOffsetBeyond: elf.put(file, ours + elf.sectionOffsetField(), quint64(file.size()) + 1, word); break;
    // The section starts behind the file header, so a size equal to the whole file's must end
    // beyond it.
    case SectionSizeBeyond: elf.put(file, ours + elf.sectionSizeField(), quint64(file.size()), word); break;
    // With a size of all ones, start plus size wraps round: 0x200 + 0xFFFFFFFFFFFFFFFF gives
    // 0x1FF, which would look like an end inside the file. The section must be refused even so.
    case SectionSizeHuge: elf.put(file, ours + elf.sectionSizeField(), is64 ? ~quint64(0) : 0xFFFFFFFFu, word); break;
    case NameBeyondStrtab: elf.put(file, ours, 0x7FFFFFFF, 4); break;
    case StrtabUnterminated: {
        // The name table ends in the middle of our section's name.
        const qsizetype size = 11 + 6 + 5; // "\0.shstrtab\0" ".text\0" ".type"
        // Our name starts at offset 11 + 6 = 17. With the table's size set to 22, only its first
        // five characters still lie inside and no zero follows them there.
        elf.put(file, nameTable + elf.sectionSizeField(), quint64(size), word);
        break;
    }
    // Byte 4 of an ELF file gives the class, 1 for 32-bit and 2 for 64-bit; byte 5, used by the
    // next case, gives the byte order, 1 for little-endian and 2 for big-endian.
    case BadClass: file[4] = 3; break;
    case BadData: file[5] = 0; break;
    case NotElf: file = QByteArray("#!/bin/sh\necho not a program\n"); break;
    // The type follows the 4-byte name in a section header, and 8 marks a section that takes no
    // room in the file. Its offset and size describe nothing that could be read.
    case NoBits: elf.put(file, ours + 4, 8, 4); break;
    case TruncatedHeader: file.truncate(30); break;
    // The section table ends the file and its entries take 40 bytes here, so 20 bytes less cuts
    // our own header, the last one, in half.
    case TruncatedTable: file.truncate(file.size() - 20); break;
    case Empty: file.clear(); break;
    }

    // The buffer works on the array itself, so the damage has to be done before it is opened and
    // the array must outlive it.
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ElfSectionLocation where = findElfSection(buffer, VersionSectionName);
    // Size 0 is how the search says that it found nothing; the offset then has no meaning and is
    // not looked at.
    if (!found) {
        QCOMPARE(where.size, 0u);
        return;
    }
    QCOMPARE(where.size, quint64(contents.size()));
    QCOMPARE(file.mid(qsizetype(where.offset), qsizetype(where.size)), contents);
    // A section whose name merely begins with ours is another section.
    QCOMPARE(findElfSection(buffer, ".typeshelf").size, 0u);
}

void TestVersionBlock::blockContents_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("productVersion");
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("companyName");

    const QString company = QString::fromUtf8(typeshelf::product::CompanyName);
    QTest::newRow("the program's block") << productBlock() << TYPESHELF_PROJECT_VERSION_SHORT << TYPESHELF_PROJECT_VERSION << company;

    // Table name and translation pair are changed together, so the block is consistent in itself
    // and merely has no table for 040904E4.
    vb::VersionBlock german = vb::productVersionBlock();
    german.tables[0].name = "040704B0";
    german.translations = {{0x0407, 0x04B0}};
    QTest::newRow("only another language's table") << toBytes(vb::writeVersionBlock(german)) << NotDefined << NotDefined << NotDefined;

    // The translation list still names code page 0x04E4 here. The strings are found by the table's
    // name, so none of them is read.
    vb::VersionBlock otherCodePage = vb::productVersionBlock();
    otherCodePage.tables[0].name = "040904B0";
    QTest::newRow("only another code page's table") << toBytes(vb::writeVersionBlock(otherCodePage)) << NotDefined << NotDefined << NotDefined;

    // The foreign table is put in front with values of its own: a reader that took the first table
    // it met would return 9.9 and 9.9.9.9.
    vb::VersionBlock both = vb::productVersionBlock();
    both.tables.insert(both.tables.begin(), vb::StringTable{"040704B0", {{"ProductVersion", "9.9"}, {"FileVersion", "9.9.9.9"}}});
    QTest::newRow("ours after another table") << toBytes(vb::writeVersionBlock(both)) << TYPESHELF_PROJECT_VERSION_SHORT << TYPESHELF_PROJECT_VERSION << company;

    // Shows that a missing string affects its own field alone: the two others are still read.
    vb::VersionBlock missing = vb::productVersionBlock();
    std::erase_if(missing.tables[0].strings, [](const auto &s) { return s.first == "ProductVersion"; });
    QTest::newRow("a string missing") << toBytes(vb::writeVersionBlock(missing)) << NotDefined << TYPESHELF_PROJECT_VERSION << company;

    // Index 8 relies on the order of the description's strings, where ProductVersion has that
    // place. If the order changes, the index has to follow.
    vb::VersionBlock lowerCase = vb::productVersionBlock();
    lowerCase.tables[0].name = "040904e4";
    lowerCase.tables[0].strings[8].first = "productversion";
    QTest::newRow("keys in other letter case") << toBytes(vb::writeVersionBlock(lowerCase)) << TYPESHELF_PROJECT_VERSION_SHORT << TYPESHELF_PROJECT_VERSION << company;

    vb::VersionBlock noStrings = vb::productVersionBlock();
    noStrings.tables.clear();
    QTest::newRow("no string tables") << toBytes(vb::writeVersionBlock(noStrings)) << NotDefined << NotDefined << NotDefined;

    QTest::newRow("no block") << QByteArray() << NotDefined << NotDefined << NotDefined;
}

void TestVersionBlock::blockContents()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, productVersion);
    QFETCH(QString, fileVersion);
    QFETCH(QString, companyName);

    const TFileVersionInfo info = readExact(block);
    QCOMPARE(info.ProductVersion, productVersion);
    QCOMPARE(info.FileVersion, fileVersion);
    QCOMPARE(info.CompanyName, companyName);
}

void TestVersionBlock::damagedBlock_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("productVersion");

    // Offsets in the program's block: the root's key and value take 0x5C bytes, then
    // StringFileInfo (key to 0x80), the table (key to 0x98), then CompanyName's node.
    const QByteArray good = productBlock();
    // The offsets patched below depend on this layout. The next line checks that CompanyName's key
    // really starts there, 6 bytes into its node, behind three 16-bit words; otherwise the rows
    // would damage other bytes than their names say.
    const qsizetype company = 0x98;
    QCOMPARE(good.mid(company + 6, 4), QByteArray("C\0o\0", 4));
    const QString name = QString::fromUtf8(typeshelf::product::CompanyName);
    auto patched = [&](qsizetype at, quint16 value) {
        QByteArray b = good;
        qToLittleEndian<quint16>(value, b.data() + at);
        return b;
    };

    QTest::newRow("root longer than the block") << patched(0, 0xFFFF) << NotDefined << NotDefined;
    // A node's three leading words take 6 bytes, so a length of 4 cannot even cover them.
    QTest::newRow("root shorter than its header") << patched(0, 4) << NotDefined << NotDefined;
    QTest::newRow("root key not VS_VERSION_INFO") << patched(6, 'X') << NotDefined << NotDefined;
    // A node whose length cannot be right ends the walk through the table. ProductVersion, which
    // stands later in the same table, is therefore lost as well.
    QTest::newRow("string longer than its table") << patched(company, 0x7000) << NotDefined << NotDefined;
    // A length of 0 would leave the walk at the same node for ever, so it has to end there.
    QTest::newRow("string of zero length") << patched(company, 0) << NotDefined << NotDefined;
    // The node ends inside its key: the key has no zero, the walk stops there.
    QTest::newRow("string ends inside its key") << patched(company, 12) << NotDefined << NotDefined;
    // The declared value length plays no part: the text runs to its zero.
    QTest::newRow("value length lies") << patched(company + 2, 0xFFFF) << name << TYPESHELF_PROJECT_VERSION_SHORT;
    QTest::newRow("value length zero") << patched(company + 2, 0) << name << TYPESHELF_PROJECT_VERSION_SHORT;
    // The value's zero replaced: the text stops at the end of its node.
    const qsizetype zero = good.indexOf(QByteArray("e\0\0\0", 4), company + 0x20) + 2;
    // The search starts 0x20 bytes into the node, behind header, key and padding, and finds the
    // name's last letter with the zero character after it; 2 more bytes lead to that zero. It
    // depends on the company name ending in "e".
    QTest::newRow("value without its zero") << patched(zero, 'X') << (name + u'X') << TYPESHELF_PROJECT_VERSION_SHORT;
    // The root still states the full length, so the whole block is refused, even though
    // CompanyName's node near the front is intact.
    QTest::newRow("block cut in the middle") << good.left(good.size() / 2) << NotDefined << NotDefined;
}

void TestVersionBlock::damagedBlock()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, companyName);
    QFETCH(QString, productVersion);

    const TFileVersionInfo info = readExact(block);
    QCOMPARE(info.CompanyName, companyName);
    QCOMPARE(info.ProductVersion, productVersion);
}

// Every cut and every length word made to lie, through exactly sized buffers (see the
// sanitizer build of this test): nothing may be read outside the block.
void TestVersionBlock::everyTruncationAndLie()
{
    const QByteArray good = productBlock();
    // The root's length no longer fits as soon as one byte is missing, so each shorter block must
    // give an empty result and not a partial one.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        QCOMPARE(fields(readExact(good.left(cut))), AllNotDefined);

    // Goes through the block in steps of one 16-bit word and overwrites keys and texts as well as
    // lengths. The value 6 is a node that consists of its header and nothing else.
    for (qsizetype at = 0; at + 2 <= good.size(); at += 2) {
        for (quint16 lie : {quint16(0), quint16(1), quint16(6), quint16(0x7FFF), quint16(0xFFFF)}) {
            QByteArray b = good;
            qToLittleEndian<quint16>(lie, b.data() + at);
            // A UTF-16 character takes two bytes, so a text read from inside the block must take
            // fewer bytes than the block has.
            for (const QString &value : fields(readExact(b)))
                QVERIFY(value.size() * 2 < good.size());
        }
    }
}

// The same for the file: whatever the headers claim, a found section lies inside the file.
void TestVersionBlock::everyElfCutAndLie()
{
    for (bool is64 : {true, false}) {
        ElfFixture elf{is64, false, {{".text", QByteArray(40, '\x90')}, {VersionSectionName, productBlock()}}};
        const QByteArray good = elf.build();
        for (qsizetype cut = 0; cut < good.size(); ++cut) {
            QByteArray file = good.left(cut);
            QBuffer buffer(&file);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QCOMPARE(findElfSection(buffer, VersionSectionName).size, 0u); // the section table is last
        }
        // The lies go into two areas: the file header with what follows it, and the section table.
        // From each start they cover the size of four section entries, 256 bytes in a 64-bit file
        // and 160 in a 32-bit one.
        const qsizetype headers[] = {0, elf.sectionHeader(0)};
        for (qsizetype start : headers) {
            for (qsizetype at = start; at < start + (is64 ? 4 * 64 : 4 * 40) && at + 4 <= good.size(); at += 2) {
                // Four bytes are written at each second offset, so a lie may fill a field, cover
                // two short ones or straddle a border.
                for (quint32 lie : {0u, 1u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                    QByteArray file = good;
                    qToLittleEndian<quint32>(lie, file.data() + at);
                    QBuffer buffer(&file);
                    QVERIFY(buffer.open(QIODevice::ReadOnly));
                    const ElfSectionLocation where = findElfSection(buffer, VersionSectionName);
                    // A lie may leave the section found or not, and both are accepted. The offset
                    // is checked first because the subtraction in the next check would wrap for an
                    // offset beyond the file.
                    QVERIFY(where.offset <= quint64(file.size()));
                    QVERIFY(where.size <= quint64(file.size()) - where.offset);
                }
            }
        }
    }
}

void TestVersionBlock::filesWithoutBlock()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray block = productBlock();

    // A well-formed file comes first: it proves that the fixture's files can be read, so the zeros
    // expected further down come from the sections and not from the fixture.
    const QString carrying = dir.filePath(QStringLiteral("carrying"));
    QVERIFY(writeFile(carrying, ElfFixture{true, false, {{VersionSectionName, block}}}.build()));
    QCOMPARE(readVersionInfo(carrying)->ProductVersion, QStringLiteral(TYPESHELF_PROJECT_VERSION_SHORT));
    QCOMPARE(versionBlockSize(carrying), quint32(block.size()));
    // The size asked for is no longer the file's: the block is not loaded.
    QByteArray buffer(block.size() + 4, '\0');
    QVERIFY(!loadVersionBlock(carrying, quint32(block.size() + 4), buffer.data()));

    const QString other = dir.filePath(QStringLiteral("other-section"));
    QVERIFY(writeFile(other, ElfFixture{true, false, {{".typeshelf_versio", block}}}.build()));
    // The root's length is a 16-bit word and can state 0xFFFF bytes at most, so a section of
    // 0x10000 bytes is one byte too large to be a block.
    const QString tooLarge = dir.filePath(QStringLiteral("too-large"));
    QVERIFY(writeFile(tooLarge, ElfFixture{true, false, {{VersionSectionName, QByteArray(0x10000, 'x')}}}.build()));
    const QString text = dir.filePath(QStringLiteral("text"));
    QVERIFY(writeFile(text, "VS_VERSION_INFO is not here\n"));

    for (const QString &path : {other, tooLarge, text}) {
        QCOMPARE(versionBlockSize(path), 0u);
        // The default record stands in for a failed read, so what is checked is that no field
        // holds a text, whether or not the read counts as a failure.
        QCOMPARE(fields(readVersionInfo(path).valueOr({})), AllNotDefined);
    }
    // A file that is not there, or not a file, is not read at all: its failure says why.
    for (const QString &path : {dir.filePath(QStringLiteral("missing")), dir.path()}) {
        QCOMPARE(versionBlockSize(path), 0u);
        QCOMPARE(readVersionInfo(path).failure().kind(), FailureKind::CannotRead);
    }
}

// Runs with a core application, so the test needs no display. The include after it brings in the
// meta-object code for the class declared in this source.
QTEST_GUILESS_MAIN(TestVersionBlock)
#include "tst_versionblock.moc"
