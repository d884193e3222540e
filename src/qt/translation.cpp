#include "translation.h"

#include <QCoreApplication>

std::unique_ptr<QTranslator> installTranslation(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("pilemo"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}
