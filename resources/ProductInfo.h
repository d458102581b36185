#pragma once

// The one description of what the executable says about itself: the version block's
// strings and fixed part, and the two addresses the About window opens. The block
// generator (tools/) and the About window both read it, so they cannot drift apart.
//
// Texts are UTF-8; the generator writes them into the block as UTF-16LE. The version comes
// from project(VERSION) through the generated ProductVersion.h.

#include "ProductVersion.h"

#include <cstdint>

#define TYPESHELF_COMPANY_NAME "Tarnwick Software"
#define TYPESHELF_SUPPORT_EMAIL "support@tarnwick.example"
#define TYPESHELF_WEB_PAGE "https://www.tarnwick.example/Typeshelf"

namespace typeshelf::product {

inline constexpr char CompanyName[] = TYPESHELF_COMPANY_NAME;
inline constexpr char SupportEmail[] = TYPESHELF_SUPPORT_EMAIL;
inline constexpr char WebPage[] = TYPESHELF_WEB_PAGE;
// The main window's caption, and the subject line of the mail the e-mail link starts.
inline constexpr char WindowCaption[] = "Typeshelf v" TYPESHELF_PRODUCT_VERSION;
inline constexpr char MailSubject[] = "Typeshelf v" TYPESHELF_PRODUCT_VERSION;

// The only string table the program reads: US English, code page 1252.
inline constexpr char StringTableName[] = "040904E4";
inline constexpr std::uint16_t TranslationLanguage = 0x0409;
inline constexpr std::uint16_t TranslationCodePage = 0x04E4;

struct VersionString
{
    const char *key;
    const char *value;
};

// In the order of the version record.
inline constexpr VersionString VersionStrings[] = {
    {"CompanyName", TYPESHELF_COMPANY_NAME},
    {"FileDescription", "View & print your screen or printer fonts."},
    {"FileVersion", TYPESHELF_FILE_VERSION},
    {"InternalName", "Typeshelf"},
    {"LegalCopyright", "Copyright \u00A9 2026 " TYPESHELF_COMPANY_NAME
                       ". Licensed under the GNU General Public License, version 3 or later."},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Typeshelf.exe"},
    {"ProductName", "Typeshelf font viewer and printer"},
    {"ProductVersion", TYPESHELF_PRODUCT_VERSION},
    {"Comments", "Bug reports, comments, questions, & suggestions are welcome.  Email " TYPESHELF_SUPPORT_EMAIL "."},
};

// The fixed part (VS_FIXEDFILEINFO).
inline constexpr std::uint16_t FileVersion[4] = {TYPESHELF_VERSION_MAJOR, TYPESHELF_VERSION_MINOR,
                                                 TYPESHELF_VERSION_PATCH, TYPESHELF_VERSION_TWEAK};
inline constexpr std::uint16_t ProductVersion[4] = {TYPESHELF_VERSION_MAJOR, TYPESHELF_VERSION_MINOR,
                                                    TYPESHELF_VERSION_PATCH, TYPESHELF_VERSION_TWEAK};
inline constexpr std::uint32_t FileFlagsMask = 0x3F;
inline constexpr std::uint32_t FileFlags = 0;
inline constexpr std::uint32_t FileOS = 0x4;   // VOS__WINDOWS32
inline constexpr std::uint32_t FileType = 0x1; // VFT_APP
inline constexpr std::uint32_t FileSubtype = 0;
inline constexpr std::uint32_t FileDateMS = 0;
inline constexpr std::uint32_t FileDateLS = 0;

} // namespace typeshelf::product
