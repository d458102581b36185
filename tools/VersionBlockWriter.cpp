/*
 * Turns a description of product version data into the nested binary layout of a Windows version
 * resource. One function gathers the product constants into a VersionBlock, the other serialises
 * such a block through a Writer that appends to a single byte vector. A node is opened with
 * begin(), filled with its value and children, and closed with end(). Nodes must close innermost
 * first, because a length is simply the distance from the node's start to the end of the bytes so
 * far.
 */
#include "VersionBlockWriter.h"

#include "ProductInfo.h"

#include <stdexcept>

namespace typeshelf::versionblock {

namespace {

constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t FixedInfoStructVersion = 0x00010000;
constexpr std::uint16_t BinaryValue = 0;
constexpr std::uint16_t TextValue = 1;

std::u16string utf16(const std::string &utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) { cp = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
        else throw std::invalid_argument("version text is not UTF-8: " + utf8);
        // Tested before the continuation bytes are read, so a sequence cut off at the end of the
        // text is not read past it.
        if (i + len > utf8.size())
            throw std::invalid_argument("version text is not UTF-8: " + utf8);
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                throw std::invalid_argument("version text is not UTF-8: " + utf8);
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
            // 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        i += len;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which splits
        // into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

class Writer
{
public:
    std::vector<std::uint8_t> bytes;

    void word(std::uint16_t v)
    {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void dword(std::uint32_t v)
    {
        word(std::uint16_t(v & 0xFFFF));
        word(std::uint16_t(v >> 16));
    }
    void text(const std::u16string &s)
    {
        for (char16_t c : s)
            word(std::uint16_t(c));
        word(0);
    }
    void align()
    {
        // The offset counts from the start of the vector, where the root node sits, so alignment
        // is relative to the whole block.
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    void patch(std::size_t at, std::uint16_t v)
    {
        bytes[at] = std::uint8_t(v & 0xFF);
        bytes[at + 1] = std::uint8_t(v >> 8);
    }

    // Opens a node; the returned position is closed by end().
    std::size_t begin(const std::string &key, std::uint16_t valueLength, std::uint16_t type)
    {
        // Padding comes before the position is taken, so it counts towards the parent's length and
        // not this node's.
        align();
        const std::size_t at = bytes.size();
        // Holds the place of the length, which is unknown until the children are written; end()
        // patches it.
        word(0);
        word(valueLength);
        word(type);
        text(utf16(key));
        align();
        return at;
    }
    // wLength covers the node up to the end of its last child, not the padding after it.
    void end(std::size_t at)
    {
        const std::size_t length = bytes.size() - at;
        // The length field has 16 bits; without this check the cast would drop the upper ones
        // unnoticed.
        if (length > 0xFFFF)
            throw std::invalid_argument("version block too large");
        patch(at, std::uint16_t(length));
    }
};

} // namespace

VersionBlock productVersionBlock()
{
    namespace p = typeshelf::product;
    VersionBlock block;
    for (int i = 0; i < 4; ++i) {
        block.fixed.fileVersion[i] = p::FileVersion[i];
        block.fixed.productVersion[i] = p::ProductVersion[i];
    }
    block.fixed.flagsMask = p::FileFlagsMask;
    block.fixed.flags = p::FileFlags;
    block.fixed.os = p::FileOS;
    block.fixed.type = p::FileType;
    block.fixed.subtype = p::FileSubtype;
    block.fixed.dateMS = p::FileDateMS;
    block.fixed.dateLS = p::FileDateLS;

    StringTable table{p::StringTableName, {}};
    for (const auto &s : p::VersionStrings)
        table.strings.emplace_back(s.key, s.value);
    block.tables.push_back(table);
    block.translations.push_back({p::TranslationLanguage, p::TranslationCodePage});
    return block;
}

std::vector<std::uint8_t> writeVersionBlock(const VersionBlock &block)
{
    Writer w;
    const FixedFileInfo &f = block.fixed;
    // The value length is in bytes here and must match the thirteen dword() calls below: adding or
    // removing a field means changing both.
    const std::size_t root = w.begin("VS_VERSION_INFO", 13 * 4, BinaryValue);
    w.dword(FixedInfoSignature);
    w.dword(FixedInfoStructVersion);
    // Two version parts share a dword, the first in the upper half: 1 and 2 give 0x00010002.
    w.dword((std::uint32_t(f.fileVersion[0]) << 16) | f.fileVersion[1]);
    w.dword((std::uint32_t(f.fileVersion[2]) << 16) | f.fileVersion[3]);
    w.dword((std::uint32_t(f.productVersion[0]) << 16) | f.productVersion[1]);
    w.dword((std::uint32_t(f.productVersion[2]) << 16) | f.productVersion[3]);
    w.dword(f.flagsMask);
    w.dword(f.flags);
    w.dword(f.os);
    w.dword(f.type);
    w.dword(f.subtype);
    w.dword(f.dateMS);
    w.dword(f.dateLS);

    if (!block.tables.empty()) {
        const std::size_t sfi = w.begin("StringFileInfo", 0, TextValue);
        for (const StringTable &table : block.tables) {
            const std::size_t st = w.begin(table.name, 0, TextValue);
            for (const auto &[key, value] : table.strings) {
                const std::u16string v = utf16(value);
                // Counted in 16-bit characters, terminating zero included.
                const std::size_t at = w.begin(key, std::uint16_t(v.size() + 1), TextValue);
                w.text(v);
                w.end(at);
            }
            w.end(st);
        }
        w.end(sfi);
    }

    if (!block.translations.empty()) {
        const std::size_t vfi = w.begin("VarFileInfo", 0, TextValue);
        // Each pair takes four bytes. The language is the low half and so comes first in the
        // output: language 0x0409 with code page 0x04E4 is written as 09 04 E4 04.
        const std::size_t var = w.begin("Translation", std::uint16_t(4 * block.translations.size()), BinaryValue);
        for (const Translation &t : block.translations)
            w.dword((std::uint32_t(t.codePage) << 16) | t.language);
        w.end(var);
        w.end(vfi);
    }
    w.end(root);
    return w.bytes;
}

} // namespace typeshelf::versionblock
