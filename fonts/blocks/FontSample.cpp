#include "FontSample.h"

#include "Defaults.h"

#include <QCoreApplication>
#include <QChar>
#include <QList>
#include <QSet>

#include <algorithm>

namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

bool turnsDirection(char32_t code)
{
    switch (QChar::direction(code)) {
    case QChar::DirR: case QChar::DirAL: case QChar::DirAN:
    case QChar::DirLRE: case QChar::DirLRO: case QChar::DirRLE: case QChar::DirRLO:
    case QChar::DirPDF: case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

QString fromCodes(const QList<char32_t> &codes)
{
    return QString::fromUcs4(codes.constData(), codes.size());
}

// A face with fewer emoji than this is no emoji face: its own characters are listed as they come.
constexpr qsizetype kLeastPictographs = 8;

// A line this long is as full as a line gets (the default text's length, less a token).
const qsizetype kFullLine = defaultSampleText().size() - 4;

// A line of a language the face covers. A sentence of the language where Pango has one the face
// covers (English keeps the alphabet: the default text is this program's English sample),
// preferring the language a script is most written in, and among languages of one script so
// preferred, the one the face names itself in; else the language's letters, preferring
// English (the default text's language) and then the language whose letters the face covers most.
FontSample languageSampleOf(QStringList languages, const FaceCoverage &coverage)
{
    const CharacterSet &characters = coverage.characters;
    FontSample sample;
    struct Candidate
    {
        QString language, line, name;
    };
    QList<Candidate> candidates;
    languages.sort();
    if (languages.removeAll(QStringLiteral("en")))
        languages.prepend(QStringLiteral("en"));
    for (const QString &language : std::as_const(languages)) {
        Candidate candidate{language, {}, {}};
        candidate.line = ownScriptLine(language, characters, &candidate.name);
        if (!candidate.line.isEmpty())
            candidates.append(candidate);
    }
    const auto pick = [&sample](const QString &line, const QString &name, const QString &language) {
        sample.kind = FontSample::Kind::OwnScript;
        sample.line = line;
        sample.language = name.isEmpty() ? language : name;
        return sample;
    };
    if (!candidates.isEmpty() && candidates.first().language != QLatin1String("en")) {
        // Longest letter line first; among equals, the order above. A script's own language
        // before the others.
        QList<Candidate> ranked = candidates;
        std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate &a, const Candidate &b) {
            return a.line.size() > b.line.size();
        });
        std::stable_partition(ranked.begin(), ranked.end(),
                              [](const Candidate &c) { return isScriptsOwnLanguage(c.language); });
        struct Sentence
        {
            const Candidate *candidate;
            QString text;
        };
        QList<Sentence> sentences;
        for (const Candidate &candidate : std::as_const(ranked)) {
            const QString sentence = languageSample(candidate.language, characters);
            if (sentence.isEmpty())
                continue;
            // Those the ranking cannot tell from the first: of the same script, and as much or
            // as little its script's own language (Japanese, Korean and Chinese in a CJK face).
            const Candidate &first = sentences.isEmpty() ? candidate : *sentences.first().candidate;
            if (sentences.isEmpty()
                || (isScriptsOwnLanguage(candidate.language) == isScriptsOwnLanguage(first.language)
                    && writtenAlike(candidate.language, first.language)))
                sentences.append({&candidate, sentence});
        }
        if (sentences.size() > 1) {
            // The face's own word decides: the language its name is given in, the nearest
            // match first (a Traditional Chinese name picks zh-tw, else another Traditional one).
            const QStringList named = faceNameLanguages(coverage);
            for (int level = 3; level > 0 && !named.isEmpty(); --level) {
                for (const Sentence &sentence : std::as_const(sentences)) {
                    for (const QString &language : named) {
                        if (languageMatch(language, sentence.candidate->language) >= level)
                            return pick(sentence.text, sentence.candidate->name, sentence.candidate->language);
                    }
                }
            }
        }
        if (!sentences.isEmpty())
            return pick(sentences.first().text, sentences.first().candidate->name, sentences.first().candidate->language);
    }
    const Candidate *best = nullptr;
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (!best || candidate.line.size() > best->line.size())
            best = &candidate;
        // English, or a line as long as a line gets: no other language gives a better one.
        if (candidate.language == QLatin1String("en") || best->line.size() >= kFullLine)
            break;
    }
    if (best)
        return pick(best->line, best->name, best->language);
    return sample;
}

FontSample ownScriptSample(const FaceCoverage &coverage)
{
    // The face's own script decides: a CJK or Arabic face that also covers English and Russian
    // shows its CJK or Arabic sentence, never the Latin alphabet or a Russian line.
    FontSample sample = languageSampleOf(languagesOfFaceScript(coverage.languageTags(), coverage.characters), coverage);
    if (sample.kind == FontSample::Kind::OwnScript)
        return sample;
    // fontconfig lists no language of a face that lacks a rare letter or two of it (the Looped
    // Thai UI faces lack four Thai signs); the whole sentence of its script's language shows it.
    QString name;
    const QString sentence = scriptSentence(coverage.characters, &name);
    if (!sentence.isEmpty()) {
        sample.kind = FontSample::Kind::OwnScript;
        sample.line = sentence;
        sample.language = name;
        return sample;
    }
    // No language of its script listed, nor its whole sentence drawn: that script's letters.
    const QString letters = faceScriptLetters(coverage.characters, &name);
    if (!letters.isEmpty()) {
        sample.kind = FontSample::Kind::OwnScript;
        sample.line = letters;
        sample.language = name;
        return sample;
    }
    sample.kind = FontSample::Kind::OwnCharacters;
    // An emoji face shows its pictographs, not the keycap bases and signs it starts with; a face
    // of a script no language is listed for, that script's characters, not the Latin it starts with.
    const QList<char32_t> pictographs = coverage.characters.pictographs(int(defaultSampleText().size()) / 2);
    const QString scriptCharacters = faceScriptCharacters(coverage.characters, defaultSampleText().size());
    sample.line = pictographs.size() >= kLeastPictographs ? fromCodes(pictographs)
        : !scriptCharacters.isEmpty()                     ? scriptCharacters
                                                          : fromCodes(coverage.characters.printable(int(defaultSampleText().size())));
    return sample;
}

} // namespace

QString FontSample::lineText(const QString &text) const
{
    switch (kind) {
    case Kind::Text:
    case Kind::Hidden:
        return text;
    case Kind::TextLacking: {
        // The lacking characters are left blank: the line shows no box.
        QList<char32_t> codes = codePoints(text);
        for (char32_t &code : codes) {
            if (!needsNoGlyph(code) && !characters.contains(code))
                code = U' ';
        }
        return fromCodes(codes);
    }
    case Kind::OwnScript:
    case Kind::OwnCharacters:
        return line;
    }
    return text;
}

QString FontSample::headerNote() const
{
    const QString scriptNote = scriptLine.isEmpty() ? QString() : QCoreApplication::translate("FontSample", "  [and a %1 line]").arg(scriptLanguage);
    return kindNote() + scriptNote;
}

QString FontSample::kindNote() const
{
    switch (kind) {
    case Kind::TextLacking: {
        // Each by its code point too: the header's own face may lack the character as well.
        QStringList characters;
        for (char32_t code : codePoints(lacking))
            characters.append(QStringLiteral("%1 U+%2").arg(
                isolatedName(fromCodes({code})), QString::number(uint(code), 16).toUpper().rightJustified(4, u'0')));
        return QCoreApplication::translate("FontSample", "  [lacks %1]").arg(characters.join(QStringLiteral(", ")));
    }
    case Kind::OwnScript:
        return QCoreApplication::translate("FontSample", "  [%1 sample]").arg(language);
    case Kind::OwnCharacters:
        return line.isEmpty() ? QCoreApplication::translate("FontSample", "  [no characters could be read]")
                              : QCoreApplication::translate("FontSample", "  [the font's own characters]");
    case Kind::Text:
    case Kind::Hidden:
        break;
    }
    return {};
}

void addFaceScriptLine(FontSample &sample, const FaceCoverage &coverage, const QString &text)
{
    if (!coverage.known || (sample.kind != FontSample::Kind::Text && sample.kind != FontSample::Kind::TextLacking))
        return;
    const QStringList languages = languagesWritingFaceScript(coverage.languageTags(), coverage.characters, text);
    if (languages.isEmpty())
        return;
    const FontSample own = languageSampleOf(languages, coverage);
    sample.scriptLine = own.line;
    sample.scriptLanguage = own.language;
}

FontSample chooseFontSample(const FaceCoverage &coverage, const QString &text, MissingGlyphs missing)
{
    FontSample sample;
    if (!coverage.known || missing == MissingGlyphs::Text)
        return sample;
    if (missing == MissingGlyphs::Hide) {
        if (!drawsWholeText(coverage, text))
            sample.kind = FontSample::Kind::Hidden;
        return sample;
    }
    QList<char32_t> needed;
    QSet<char32_t> seen;
    QList<char32_t> lacking;
    for (char32_t code : codePoints(text)) {
        if (needsNoGlyph(code) || seen.contains(code))
            continue;
        seen.insert(code);
        needed.append(code);
        if (!coverage.characters.contains(code))
            lacking.append(code);
    }
    if (lacking.isEmpty())
        return sample;
    if (lacking.size() <= kMostlyCoveredLacking && lacking.size() * 4 <= needed.size()) {
        sample.kind = FontSample::Kind::TextLacking;
        sample.characters = coverage.characters;
        sample.lacking = fromCodes(lacking);
        return sample;
    }
    return ownScriptSample(coverage);
}

QString isolatedName(const QString &name)
{
    const QList<char32_t> codes = codePoints(name);
    bool needed = false;
    for (char32_t code : codes)
        needed = needed || turnsDirection(code);
    if (!needed)
        return name;
    QList<char32_t> balanced;
    int open = 0;
    for (char32_t code : codes) {
        const QChar::Direction direction = QChar::direction(code);
        if (direction == QChar::DirPDI) {
            if (open == 0)
                continue;   // would close the isolate around the name
            --open;
        } else if (direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI) {
            ++open;
        }
        balanced.append(code);
    }
    for (; open > 0; --open)
        balanced.append(PopDirectionalIsolate);
    // The closing isolate also ends any embedding or override the name left open.
    return QChar(FirstStrongIsolate) + fromCodes(balanced) + QChar(PopDirectionalIsolate);
}

QString fontHeaderText(const QString &name, const ProbeResult &probe, const FontSample &sample)
{
    QString header = QStringLiteral("-- ") + isolatedName(name)
        + (probe.trueType ? QStringLiteral(" -- (TrueType)") : QStringLiteral(" --")) + sample.headerNote();
    if (!probe.fallback.isEmpty())
        header += QCoreApplication::translate("FontSample", "  [not installed: drawn in %1]").arg(isolatedName(probe.fallback));
    return header;
}
