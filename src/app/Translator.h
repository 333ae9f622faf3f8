#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

// Switches the interface language at run time. Every QML text is written as
// qsTr("...") + Translator.emptyString, so the change signal of emptyString makes
// every such binding translate itself again.
class Translator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString emptyString READ emptyString NOTIFY translatorChanged)
public:
    static Translator *instance();

    QString emptyString() const { return QString(); }

    // "ru_RU" installs the Russian catalogue; any other name means English.
    Q_INVOKABLE void setTranslation(const QString &translation);
    // "ru_RU" on a system whose locale is exactly ru_RU, "en_EN" otherwise.
    Q_INVOKABLE QString getSystemLocale() const;

    // The interface language offered for a locale name.
    static QString languageForLocaleName(const QString &localeName);
    bool isCatalogueInstalled() const { return m_installed; }

signals:
    void translatorChanged();

private:
    Translator();
    void removeCatalogue();

    QTranslator m_translator;
    bool m_installed = false;
};
