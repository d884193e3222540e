/*
 * Walks the locale's languages in order of preference, loads the first translation found among the
 * resources and installs it in the application. A null result means either that the source texts
 * stay or that loading or installing failed.
 */
#include "translation.h"

#include <QCoreApplication>

namespace {

const QString Folder = QStringLiteral(":/i18n");

bool keepsSourceTexts(const QLocale& language)
{
    return language.language() == QLocale::Russian || language.language() == QLocale::C;
}

// The translation of the first language that decides, English's where none does, or
// nothing for the source texts.
std::unique_ptr<QTranslator> translationFor(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (keepsSourceTexts(locale))
        return nullptr;
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        // With French, Russian, English and no French file, the search ends here at Russian;
        // English is not tried.
        if (keepsSourceTexts(language))
            return nullptr;
        if (translator->load(language, QStringLiteral("pilemo"), QStringLiteral("_"), Folder))
            return translator;
    }
    return translator->load(QStringLiteral("pilemo_en"), Folder) ? std::move(translator) : nullptr;
}

} // namespace

std::unique_ptr<QTranslator> installTranslation(const QLocale& locale)
{
    auto translator = translationFor(locale);
    // The application takes no ownership, and destroying the translator uninstalls it, so the
    // caller must hold the result.
    if (!translator || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}
