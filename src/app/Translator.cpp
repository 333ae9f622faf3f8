/*
 * Keeps one process-wide translator that holds at most one installed catalogue. setTranslation
 * first removes whatever is installed, then loads and installs the Russian catalogue only for
 * "ru_RU", and emits translatorChanged on every call so that QML bindings translate again.
 */
#include "app/Translator.h"

#include <QCoreApplication>
#include <QLocale>

Translator *Translator::instance()
{
    static Translator *const object = new Translator();
    return object;
}

Translator::Translator() = default;

void Translator::setTranslation(const QString &translation)
{
    // Never installed twice: the application would keep a second copy after a removal.
    removeCatalogue();
    if (translation == QLatin1String("ru_RU")
        && m_translator.load(QStringLiteral(":/translations/ru_RU.qm"))) {
        // m_installed records whether installation succeeded, so removeCatalogue only removes a
        // catalogue that was really installed.
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    emit translatorChanged();
}

void Translator::removeCatalogue()
{
    if (!m_installed)
        return;
    QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}

QString Translator::getSystemLocale() const
{
    return languageForLocaleName(QLocale::system().name());
}

QString Translator::languageForLocaleName(const QString &localeName)
{
    return localeName == QLatin1String("ru_RU") ? QStringLiteral("ru_RU") : QStringLiteral("en_EN");
}
