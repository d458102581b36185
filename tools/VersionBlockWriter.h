#pragma once

// Writes a version block in the VS_VERSIONINFO binary layout: every node is
// wLength, wValueLength, wType, a zero-terminated UTF-16LE key, padding to 32 bits,
// the value, padding to 32 bits, then its children. No Qt: this runs at build time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace typeshelf::versionblock {

struct FixedFileInfo
{
    std::uint16_t fileVersion[4] = {};
    std::uint16_t productVersion[4] = {};
    std::uint32_t flagsMask = 0;
    std::uint32_t flags = 0;
    std::uint32_t os = 0;
    std::uint32_t type = 0;
    std::uint32_t subtype = 0;
    std::uint32_t dateMS = 0;
    std::uint32_t dateLS = 0;
};

struct StringTable
{
    std::string name;                                        // e.g. "040904E4"
    std::vector<std::pair<std::string, std::string>> strings; // key, value (UTF-8)
};

struct Translation
{
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

struct VersionBlock
{
    FixedFileInfo fixed;
    std::vector<StringTable> tables;
    std::vector<Translation> translations;
};

// The block the program carries, from resources/ProductInfo.h.
VersionBlock productVersionBlock();

// The binary block. Fails (throws std::invalid_argument) on text that is not UTF-8
// or on a block too large for the 16-bit lengths.
std::vector<std::uint8_t> writeVersionBlock(const VersionBlock &block);

} // namespace typeshelf::versionblock
