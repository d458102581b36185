/*
 * Turns a file's modification time into text in the locale's style, at the precision of an MS-DOS
 * file time. fileDateText converts the time to local time, dosDateTime limits and rounds it, and
 * dateTimeText joins the short date with a time written in the pattern from longTimeFormat. A file
 * without a usable time gives an empty text.
 */
#include "FileDate.h"

#include <QFileInfo>

#include <algorithm>

std::optional<QDateTime> dosDateTime(const QDateTime &local)
{
    if (!local.isValid())
        return std::nullopt;
    const QDate date = local.date();
    // The DOS format counts years from 1980 in seven bits, so the last one is 1980 + 127 = 2107.
    if (date.year() < 1980 || date.year() > 2107)
        return std::nullopt;
    const QTime t = local.time();
    // Clearing the lowest bit makes 59 seconds 58 and leaves 58 alone; milliseconds are dropped.
    return QDateTime(date, QTime(t.hour(), t.minute(), t.second() & ~1), local.timeSpec());
}

QString longTimeFormat(const QLocale &locale)
{
    // The short format gives the user's hour style, time separator and designator
    // placement (Qt's long formats mix in zones and, for some languages, unit words).
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    QString hour, separator, designator;
    bool designatorFirst = false;
    bool minutesSeen = false;
    // Takes the pattern apart in runs of equal characters. "h:mm AP" yields hour "h", separator
    // ":" and designator "AP", from which "h:mm:ss AP" is built.
    for (qsizetype i = 0; i < shortFormat.size();) {
        const QChar c = shortFormat[i];
        qsizetype run = 1;
        if (c == u'\'') { // quoted text, kept whole
            while (i + run < shortFormat.size() && shortFormat[i + run] != u'\'')
                ++run;
            // Includes the closing quote, or stops at the end of the pattern if there is none.
            run = qMin(run + 1, shortFormat.size() - i);
        } else {
            while (i + run < shortFormat.size() && shortFormat[i + run] == c)
                ++run;
        }
        const QString token = shortFormat.mid(i, run);
        if ((c == u'h' || c == u'H') && hour.isEmpty()) {
            hour = token;
        } else if (c == u'm') {
            minutesSeen = true;
        } else if ((c == u'a' || c == u'A') && designator.isEmpty()) {
            // "AP", "ap", "Ap", "A", "a": the designator, kept as the locale writes it.
            run = (i + 1 < shortFormat.size() && shortFormat[i + 1].toLower() == u'p') ? 2 : 1;
            designator = shortFormat.mid(i, run);
            // If no hour field has been met yet, the designator stands before the time.
            designatorFirst = hour.isEmpty();
        } else if (!hour.isEmpty() && !minutesSeen) {
            // Only what lies between hour and minutes counts as separator; the blank before a
            // trailing designator is ignored.
            separator += token;
        }
        i += run;
    }
    if (hour.isEmpty())
        hour = QStringLiteral("HH");
    if (separator.isEmpty())
        separator = QStringLiteral(":");
    // Letters in a separator are text, not fields.
    if (!separator.contains(u'\'') && std::any_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); }))
        separator = u'\'' + separator + u'\'';
    const QString time = hour + separator + QStringLiteral("mm") + separator + QStringLiteral("ss");
    if (designator.isEmpty())
        return time;
    return designatorFirst ? designator + u' ' + time : time + u' ' + designator;
}

QString dateTimeText(const QDateTime &dosTime, const QLocale &locale)
{
    QString text = locale.toString(dosTime.date(), QLocale::ShortFormat);
    const QTime t = dosTime.time();
    // The time is already rounded, so a file changed at 00:00:01 also shows its date alone.
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        text += u' ' + locale.toString(t, longTimeFormat(locale));
    return text;
}

QString fileDateText(const QString &fileName, const QLocale &locale)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return {};
    const auto dos = dosDateTime(info.lastModified().toLocalTime());
    if (!dos)
        return {};
    return dateTimeText(*dos, locale);
}
