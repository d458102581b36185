#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTranslations(QCoreApplication &app)
{
    // The user's languages in their order of preference: the first that is English, or that has
    // a translation, decides (so "en:de" stays English rather than falling through to German).
    const QString ours = QStringLiteral(":/i18n");
    for (QString language : QLocale().uiLanguages()) {
        language.replace(u'-', u'_');
        if (language == QLatin1String("C") || language.startsWith(QLatin1String("en")))
            return;
        auto *program = new QTranslator(&app);
        if (!program->load(QStringLiteral("typeshelf_") + language, ours)) {
            delete program;
            continue;
        }
        app.installTranslator(program);
        auto *qt = new QTranslator(&app);
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(qt);
        else
            delete qt;
        return;
    }
}
