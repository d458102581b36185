// Own-script sample lines: a sentence of the language from Pango's sample strings where the face
// covers it, else a list of the language's letters from ICU's locale data (CLDR exemplar
// characters). fontconfig tells which languages a face covers, the face's name table which of
// them it is made for; Pango and CLDR keep the texts and letters upstream, so this program keeps
// no table of scripts of its own.
#include "FontSample.h"

#include "Defaults.h"
#include "FontFilePath.h"
#include "WebFontFile.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>
#include <pango/pango.h>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>
#include <unicode/ulocdata.h>
#include <unicode/uset.h>

namespace {

struct Exemplars
{
    QList<char32_t> letters;   // in the locale data's order (code order), marks left out
    QString name;              // the script's name ("Devanagari"), else the language's
    bool scriptsOwn = false;   // the language its script is most likely written in ("ar" of Arabic)
    UScriptCode script = USCRIPT_INVALID_CODE;   // its likely script ("Jpan" for Japanese)
};

// fontconfig's "zh-cn" is ICU's "zh_CN".
QByteArray icuLocale(const QString &language)
{
    QString locale = language;
    locale.replace(QLatin1Char('-'), QLatin1Char('_'));
    return locale.toLatin1();
}

// The languages ICU has data of its own for (its locales' language parts).
bool hasLocaleData(const QByteArray &locale)
{
    static const QSet<QByteArray> languages = [] {
        QSet<QByteArray> set;
        for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
            char language[ULOC_LANG_CAPACITY];
            UErrorCode status = U_ZERO_ERROR;
            uloc_getLanguage(uloc_getAvailable(i), language, ULOC_LANG_CAPACITY, &status);
            if (U_SUCCESS(status))
                set.insert(QByteArray(language));
        }
        return set;
    }();
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.constData(), language, ULOC_LANG_CAPACITY, &status);
    return U_SUCCESS(status) && languages.contains(QByteArray(language));
}

// The script's English name ("Devanagari"); for a script Unicode gives no long name of its own,
// CLDR's ("Japanese" for Jpan, "Simplified Han" for Hans). Empty when neither has one.
QString scriptName(UScriptCode script)
{
    const char *name = uscript_getName(script);
    const char *code = uscript_getShortName(script);
    if (!name || !code)
        return {};
    if (qstrcmp(name, code) != 0)
        return QString::fromLatin1(name).replace(QLatin1Char('_'), QLatin1Char(' '));
    const QByteArray locale = QByteArray("und_") + code;
    UChar display[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayScript(locale.constData(), "en", display, 128, &status);
    // ICU echoes the code when CLDR has no name.
    const QString shown = U_SUCCESS(status) && length > 0
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(display), std::min(length, int32_t(128)))
        : QString();
    return shown == QLatin1String(code) ? QString() : shown;
}

Exemplars readExemplars(const QString &language)
{
    Exemplars result;
    const QByteArray locale = icuLocale(language);
    if (!hasLocaleData(locale))
        return result;
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData *data = ulocdata_open(locale.constData(), &status);
    if (U_FAILURE(status) || !data)
        return result;
    USet *set = ulocdata_getExemplarSet(data, nullptr, USET_IGNORE_SPACE, ULOCDATA_ES_STANDARD, &status);
    // Root's data for a language ICU does not know is no sample of that language.
    const bool ownData = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    ulocdata_close(data);
    if (!set)
        return result;
    if (ownData) {
        const int32_t items = uset_getItemCount(set);
        for (int32_t i = 0; i < items; ++i) {
            UChar32 start = 0, end = 0;
            UErrorCode itemStatus = U_ZERO_ERROR;
            // Strings (clusters of several characters) give a length above 0: left out.
            if (uset_getItem(set, i, &start, &end, nullptr, 0, &itemStatus) != 0 || U_FAILURE(itemStatus))
                continue;
            for (UChar32 c = start; c <= end; ++c) {
                if (!(U_GET_GC_MASK(c) & U_GC_M_MASK))
                    result.letters.append(char32_t(c));
            }
        }
        // Alphabetical, as the language sorts its letters (code order puts accented
        // letters of some scripts first).
        if (UCollator *collator = ucol_open(locale.constData(), &status)) {
            std::stable_sort(result.letters.begin(), result.letters.end(), [collator](char32_t a, char32_t b) {
                UChar left[2], right[2];
                int32_t leftLength = 0, rightLength = 0;
                U16_APPEND_UNSAFE(left, leftLength, UChar32(a));
                U16_APPEND_UNSAFE(right, rightLength, UChar32(b));
                return ucol_strcoll(collator, left, leftLength, right, rightLength) == UCOL_LESS;
            });
            ucol_close(collator);
        }
        // The line shows a script's letters: the header names the script the language is
        // written in, else the language.
        char full[ULOC_FULLNAME_CAPACITY];
        UErrorCode scriptStatus = U_ZERO_ERROR;
        uloc_addLikelySubtags(locale.constData(), full, ULOC_FULLNAME_CAPACITY, &scriptStatus);
        char script[ULOC_SCRIPT_CAPACITY] = {};
        if (U_SUCCESS(scriptStatus))
            uloc_getScript(full, script, ULOC_SCRIPT_CAPACITY, &scriptStatus);
        const UScriptCode code = script[0] ? UScriptCode(u_getPropertyValueEnum(UCHAR_SCRIPT, script))
                                           : USCRIPT_INVALID_CODE;
        // A script with neither name is named by the language below.
        if (U_SUCCESS(scriptStatus) && code != USCRIPT_INVALID_CODE && uscript_getName(code)) {
            result.script = code;
            result.name = scriptName(code);
            // Urdu and Persian are written in Arabic letters, but a sample "of Arabic" is Arabic.
            const QByteArray unknown = QByteArray("und_") + script;
            char likely[ULOC_FULLNAME_CAPACITY];
            char likelyLanguage[ULOC_LANG_CAPACITY], ownLanguage[ULOC_LANG_CAPACITY];
            UErrorCode likelyStatus = U_ZERO_ERROR;
            uloc_addLikelySubtags(unknown.constData(), likely, ULOC_FULLNAME_CAPACITY, &likelyStatus);
            uloc_getLanguage(likely, likelyLanguage, ULOC_LANG_CAPACITY, &likelyStatus);
            uloc_getLanguage(locale.constData(), ownLanguage, ULOC_LANG_CAPACITY, &likelyStatus);
            result.scriptsOwn = U_SUCCESS(likelyStatus) && qstrcmp(likelyLanguage, ownLanguage) == 0;
        }
        if (result.name.isEmpty()) {
            UChar name[128];
            UErrorCode nameStatus = U_ZERO_ERROR;
            const int32_t length = uloc_getDisplayName(locale.constData(), "en", name, 128, &nameStatus);
            result.name = U_SUCCESS(nameStatus) && length > 0
                ? QString::fromUtf16(reinterpret_cast<const char16_t *>(name), std::min(length, int32_t(128)))
                : language;
        }
    }
    uset_close(set);
    return result;
}

// Read once per language and kept: the data does not change while the program runs.
Exemplars exemplarsOf(const QString &language)
{
    static QMutex mutex;
    static QHash<QString, Exemplars> cache;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(language);
    if (it != cache.constEnd())
        return *it;
    const Exemplars exemplars = readExemplars(language);
    cache.insert(language, exemplars);
    return exemplars;
}

// Pango's sample sentence of the language, cut after the last whole word that fits the limit;
// empty when Pango has no sentence of that language's own (it then gives its English one).
QString pangoSample(const QString &language, qsizetype limit)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(language);
    if (it != cache.constEnd())
        return *it;
    const QByteArray tag = language.toLatin1();
    const QString fallback = QString::fromUtf8(pango_language_get_sample_string(pango_language_from_string("und-zz")));
    QString sentence = QString::fromUtf8(pango_language_get_sample_string(pango_language_from_string(tag.constData())));
    if (sentence == fallback && !tag.startsWith("en"))
        sentence.clear();
    sentence = sentence.simplified();
    if (sentence.size() > limit) {
        // Words end at spaces; a sentence whose first word is already too long gives none.
        qsizetype end = sentence.lastIndexOf(QLatin1Char(' '), limit);
        sentence = end > 0 ? sentence.left(end) : QString();
        // No dangling dash or comma where the sentence was cut.
        while (!sentence.isEmpty() && (sentence.back().isPunct() || sentence.back().isSpace())
               && sentence.back() != QChar(u'.'))
            sentence.chop(1);
    }
    cache.insert(language, sentence);
    return sentence;
}

// How many of the set's letters each script has (common and inherited characters not counted).
QHash<int, int> scriptCounts(const CharacterSet &characters)
{
    QHash<int, int> counts;
    FcCharSet *set = characters.fcCharSet();
    if (!set)
        return counts;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(set, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(set, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
            for (FcChar32 bits = map[word]; bits; bits &= bits - 1) {
                const UChar32 code = UChar32(base + FcChar32(word) * 32 + FcChar32(__builtin_ctz(bits)));
                UErrorCode status = U_ZERO_ERROR;
                const UScriptCode script = uscript_getScript(code, &status);
                if (U_SUCCESS(status) && script > USCRIPT_INHERITED)
                    ++counts[script];
            }
        }
    }
    return counts;
}

// Whether a language written in the script `writing` ("Jpan") uses letters of `letters` ("Hani").
bool writesWith(UScriptCode writing, UScriptCode letters)
{
    if (writing == letters)
        return true;
    switch (letters) {
    case USCRIPT_HAN:
        return writing == USCRIPT_SIMPLIFIED_HAN || writing == USCRIPT_TRADITIONAL_HAN
            || writing == USCRIPT_JAPANESE || writing == USCRIPT_KOREAN;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
        return writing == USCRIPT_JAPANESE;
    case USCRIPT_HANGUL:
        return writing == USCRIPT_KOREAN;
    default:
        return false;
    }
}

// Whether the text holds a letter of the script (Han, kana and Hangul count for each other, as
// one text of Japanese or Korean holds several of them).
bool textHasScript(const QString &text, UScriptCode script)
{
    const bool cjk = writesWith(USCRIPT_JAPANESE, script) || writesWith(USCRIPT_KOREAN, script);
    for (char32_t code : codePoints(text)) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode own = uscript_getScript(UChar32(code), &status);
        if (U_FAILURE(status) || own <= USCRIPT_INHERITED)
            continue;
        if (own == script || (cjk && (writesWith(USCRIPT_JAPANESE, own) || writesWith(USCRIPT_KOREAN, own))))
            return true;
    }
    return false;
}

// The script the face is made for besides the text's: of the scripts the text has no letter of,
// the one with most letters in the set, when it has at least half as many as the set's largest
// script. A CJK face that also carries Latin has one (Han), as has Lohit Devanagari (152
// Devanagari, 219 Latin letters); DejaVu Sans (1110 Latin, 471 Arabic) has none for a Latin text.
UScriptCode faceScriptBesides(const CharacterSet &characters, const QString &text)
{
    const QHash<int, int> counts = scriptCounts(characters);
    int most = 0;
    int bestCount = 0;
    UScriptCode best = USCRIPT_INVALID_CODE;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        most = std::max(most, it.value());
        if (it.value() > bestCount && !textHasScript(text, UScriptCode(it.key()))) {
            bestCount = it.value();
            best = UScriptCode(it.key());
        }
    }
    return bestCount > 0 && bestCount * 2 >= most ? best : USCRIPT_INVALID_CODE;
}

// The language a script is most likely written in ("th" for Thai letters), by ICU's likely
// subtags; empty when ICU knows none.
QString scriptsLanguage(UScriptCode script)
{
    const char *code = uscript_getShortName(script);
    if (!code)
        return {};
    const QByteArray unknown = QByteArray("und_") + code;
    char likely[ULOC_FULLNAME_CAPACITY];
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(unknown.constData(), likely, ULOC_FULLNAME_CAPACITY, &status);
    uloc_getLanguage(likely, language, ULOC_LANG_CAPACITY, &status);
    return U_SUCCESS(status) && qstrcmp(language, "und") != 0 ? QString::fromLatin1(language) : QString();
}

// A language tag with ICU's likely subtags added ("zh-tw" gives "zh_Hant_TW", "ko" "ko_Kore_KR").
QByteArray likelyLocale(const QString &language)
{
    char full[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(icuLocale(language).constData(), full, ULOC_FULLNAME_CAPACITY, &status);
    return U_SUCCESS(status) ? QByteArray(full) : icuLocale(language);
}

// The language and script part of a locale with its likely subtags ("zh_Hant" of "zh_Hant_TW").
QByteArray languageAndScript(const QByteArray &locale)
{
    char language[ULOC_LANG_CAPACITY] = {};
    char script[ULOC_SCRIPT_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.constData(), language, ULOC_LANG_CAPACITY, &status);
    uloc_getScript(locale.constData(), script, ULOC_SCRIPT_CAPACITY, &status);
    return U_SUCCESS(status) ? QByteArray(language) + '_' + script : locale;
}

// The languages a face gives its family name in, as HarfBuzz reads them from the name table
// ("ko", "zh-tw"), English left out. fontconfig drops a translated name that repeats the English
// one, as the Noto CJK faces' do, so its FC_FAMILYLANG cannot tell. Read once per face.
QStringList readNameLanguages(const QByteArray &file, unsigned index)
{
    QStringList languages;
    hb_blob_t *blob = faceFileBlob(fontPathFromBytes(file));
    if (!blob)
        return languages;
    hb_face_t *face = hb_face_create(blob, index);
    unsigned count = 0;
    const hb_ot_name_entry_t *entries = hb_ot_name_list_names(face, &count);
    for (unsigned i = 0; i < count; ++i) {
        if (entries[i].name_id != HB_OT_NAME_ID_FONT_FAMILY && entries[i].name_id != HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        const char *tag = hb_language_to_string(entries[i].language);
        if (!tag)
            continue;
        const QString language = QString::fromLatin1(tag).toLower();
        if (language != QLatin1String("en") && !language.startsWith(QLatin1String("en-"))
            && !languages.contains(language))
            languages.append(language);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return languages;
}

} // namespace

QStringList faceNameLanguages(const FaceCoverage &coverage)
{
    // fontconfig's getters take the pattern as changeable; they only read it.
    FcPattern *pattern = const_cast<FcPattern *>(coverage.pattern);
    FcChar8 *file = nullptr;
    if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    // The low bits are the face in a collection; the high ones a named instance of it.
    const unsigned face = unsigned(index) & 0xFFFFu;
    const QByteArray path(reinterpret_cast<const char *>(file));
    static QMutex mutex;
    static QHash<QByteArray, QStringList> cache;
    const QByteArray key = QByteArray::number(face) + ':' + path;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QStringList languages = readNameLanguages(path, face);
    cache.insert(key, languages);
    return languages;
}

int languageMatch(const QString &named, const QString &language)
{
    if (named.compare(language, Qt::CaseInsensitive) == 0)
        return 3;
    const QByteArray namedLocale = likelyLocale(named);
    const QByteArray locale = likelyLocale(language);
    if (namedLocale == locale)
        return 2;
    return languageAndScript(namedLocale) == languageAndScript(locale) ? 1 : 0;
}

bool writtenAlike(const QString &language, const QString &other)
{
    const UScriptCode script = exemplarsOf(language).script;
    const UScriptCode otherScript = exemplarsOf(other).script;
    if (script == USCRIPT_INVALID_CODE || otherScript == USCRIPT_INVALID_CODE)
        return false;
    return script == otherScript || (writesWith(script, USCRIPT_HAN) && writesWith(otherScript, USCRIPT_HAN));
}

QString scriptSentence(const CharacterSet &characters, QString *languageName)
{
    const QHash<int, int> counts = scriptCounts(characters);
    int bestCount = 0;
    UScriptCode best = USCRIPT_INVALID_CODE;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > bestCount) {
            bestCount = it.value();
            best = UScriptCode(it.key());
        }
    }
    // A face of that script: most of all its characters are the script's (a symbol face with
    // a Greek alphabet among its signs is none, nor a face of several scripts).
    if (best == USCRIPT_INVALID_CODE || bestCount * 2 <= characters.count())
        return {};
    const QString language = scriptsLanguage(best);
    // English keeps its alphabet (the default text is this program's English sample).
    if (language.isEmpty() || language == QLatin1String("en"))
        return {};
    const QString sentence = languageSample(language, characters);
    // Named by the face's script: the language may be written in another one besides
    // (Mongolian's likely script is Cyrillic, its Pango sentence in Mongolian letters).
    if (!sentence.isEmpty() && !textHasScript(sentence, best))
        return {};
    if (!sentence.isEmpty() && languageName) {
        // Unicode's name where it is the code too ("Thai").
        const QString name = scriptName(best);
        *languageName = name.isEmpty() ? QString::fromLatin1(uscript_getName(best)).replace(QLatin1Char('_'), QLatin1Char(' ')) : name;
    }
    return sentence;
}

namespace {

UScriptCode mainScript(const CharacterSet &characters, int *count = nullptr);

// The script most of all the set's characters are letters of (a symbol or mathematical face, most
// of whose characters are signs, has none); invalid when none is.
UScriptCode scriptOfMost(const CharacterSet &characters)
{
    int count = 0;
    const UScriptCode script = mainScript(characters, &count);
    return count * 2 > characters.count() ? script : USCRIPT_INVALID_CODE;
}

// The script most of the set's letters belong to; invalid when it has no letters.
UScriptCode mainScript(const CharacterSet &characters, int *count)
{
    const QHash<int, int> counts = scriptCounts(characters);
    int bestCount = 0;
    UScriptCode best = USCRIPT_INVALID_CODE;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.key() == USCRIPT_UNKNOWN)
            continue;   // private use and unassigned characters are no script's letters
        // Equal counts: the lower code, so the choice does not follow the hash's order.
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            bestCount = it.value();
            best = UScriptCode(it.key());
        }
    }
    if (count)
        *count = bestCount;
    return best;
}

} // namespace

QStringList languagesOfFaceScript(const QStringList &languages, const CharacterSet &characters)
{
    const UScriptCode script = mainScript(characters);
    if (script == USCRIPT_INVALID_CODE)
        return languages;
    QStringList writing;
    for (const QString &language : languages) {
        if (writesWith(exemplarsOf(language).script, script))
            writing.append(language);
    }
    return writing;
}

QString faceScriptCharacters(const CharacterSet &characters, qsizetype limit)
{
    const UScriptCode main = scriptOfMost(characters);
    FcCharSet *set = characters.fcCharSet();
    if (main == USCRIPT_INVALID_CODE || main == USCRIPT_LATIN || !set)
        return {};
    const QString separator = characters.contains(U' ') ? QStringLiteral(" ") : QString();
    QString line;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(set, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(set, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
            for (FcChar32 bits = map[word]; bits; bits &= bits - 1) {
                const char32_t code = base + FcChar32(word) * 32 + FcChar32(__builtin_ctz(bits));
                UErrorCode status = U_ZERO_ERROR;
                if (uscript_getScript(UChar32(code), &status) != main || !U_SUCCESS(status))
                    continue;
                const QString character = QString::fromUcs4(&code, 1);
                if (line.size() + separator.size() + character.size() > limit)
                    return line;
                line += (line.isEmpty() ? QString() : separator) + character;
            }
        }
    }
    return line;
}

bool lineInFaceScript(const QString &line, const CharacterSet &characters)
{
    const UScriptCode face = scriptOfMost(characters);
    if (face == USCRIPT_INVALID_CODE)
        return true;
    // Han, kana and Hangul count as one: a Japanese line holds all of them.
    const auto alike = [](UScriptCode a, UScriptCode b) {
        const auto cjk = [](UScriptCode s) {
            return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_HANGUL;
        };
        return a == b || (cjk(a) && cjk(b));
    };
    int letters = 0, own = 0;
    for (char32_t code : codePoints(line)) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(UChar32(code), &status);
        if (U_FAILURE(status) || script <= USCRIPT_INHERITED)
            continue;
        ++letters;
        if (alike(script, face))
            ++own;
    }
    return letters == 0 || own * 2 > letters;
}

QString faceScriptLetters(const CharacterSet &characters, QString *languageName)
{
    const UScriptCode script = scriptOfMost(characters);
    if (script == USCRIPT_INVALID_CODE || script == USCRIPT_LATIN)
        return {};
    const QString language = scriptsLanguage(script);
    QString name;
    const QString line = language.isEmpty() ? QString() : ownScriptLine(language, characters, &name);
    if (line.isEmpty() || !textHasScript(line, script))
        return {};
    if (languageName) {
        const QString own = scriptName(script);
        *languageName = !own.isEmpty() ? own
            : !name.isEmpty()          ? name
                                       : QString::fromLatin1(uscript_getName(script)).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    return line;
}

QStringList languagesWritingFaceScript(const QStringList &languages, const CharacterSet &characters,
                                       const QString &text)
{
    const UScriptCode script = faceScriptBesides(characters, text);
    if (script == USCRIPT_INVALID_CODE)
        return {};
    QStringList writing;
    for (const QString &language : languages) {
        if (writesWith(exemplarsOf(language).script, script))
            writing.append(language);
    }
    return writing;
}

QString languageSample(const QString &language, const CharacterSet &characters)
{
    const QString sentence = pangoSample(language, defaultSampleText().size());
    return !sentence.isEmpty() && characters.containsAll(sentence) ? sentence : QString();
}

FontSample chosenLanguageSample(const QStringList &languages, const CharacterSet &characters)
{
    FontSample sample;
    for (const QString &language : languages) {
        // Pango's sentence, else the language's letters from ICU's exemplars (CLDR).
        QString line = languageSample(language, characters);
        if (line.isEmpty())
            line = ownScriptLine(language, characters);
        if (line.isEmpty())
            continue;
        UChar name[128] = {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uloc_getDisplayLanguage(icuLocale(language).constData(), "en", name, 128, &status);
        sample.kind = FontSample::Kind::OwnScript;
        sample.line = line;
        sample.language = U_SUCCESS(status) && length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length)
                                                          : language;
        return sample;
    }
    return sample;
}

bool isScriptsOwnLanguage(const QString &language)
{
    return exemplarsOf(language).scriptsOwn;
}

QString ownScriptLine(const QString &language, const CharacterSet &characters, QString *languageName)
{
    const Exemplars exemplars = exemplarsOf(language);
    const qsizetype limit = defaultSampleText().size();
    QString line;
    // Letters stand apart where the face has a space (some faces have none).
    const QString separator = characters.contains(U' ') ? QStringLiteral(" ") : QString();
    for (char32_t letter : exemplars.letters) {
        if (!characters.contains(letter))
            continue;
        QString token;
        const char32_t upper = char32_t(u_toupper(UChar32(letter)));
        if (upper != letter && characters.contains(upper))
            token = QString::fromUcs4(&upper, 1);
        token += QString::fromUcs4(&letter, 1);
        const qsizetype grown = line.size() + (line.isEmpty() ? 0 : separator.size()) + token.size();
        if (grown > limit)
            break;
        if (!line.isEmpty())
            line += separator;
        line += token;
    }
    if (languageName)
        *languageName = exemplars.name;
    return line;
}
