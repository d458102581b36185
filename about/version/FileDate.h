#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// A local date and time as an MS-DOS file time holds it: years 1980 to 2107, whole
// seconds in two-second steps (an odd second becomes the even one below). Nothing when
// the time is invalid or outside those years.
std::optional<QDateTime> dosDateTime(const QDateTime &local);

// The long time format of a locale, without a time zone: its hour style (12 or 24 hours,
// leading zero or not), its time separator, minutes and seconds in two digits, and its
// AM/PM designator before or after the time as the locale places it.
QString longTimeFormat(const QLocale &locale);

// The locale's short date; then, unless hour, minute and second are all 0, a blank and
// the long time format.
QString dateTimeText(const QDateTime &dosTime, const QLocale &locale);

// Last-modification time of fileName in local time, as dateTimeText in the user's
// formats; empty when the file is missing, is a directory, or its time has no DOS form.
QString fileDateText(const QString &fileName, const QLocale &locale = QLocale::system());
