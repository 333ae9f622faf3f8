/*
 * Checks the Translator singleton in four ways: which language names install the Russian
 * catalogue, how switching language changes what QCoreApplication::translate returns for back-end
 * messages, how a system locale name maps to a language, and how the loaded main window's texts
 * follow a switch. The locale variables are set by a namespace-scope initializer, so they are in
 * the environment before QTEST_MAIN builds the application and QLocale::system is first read.
 * Every test works on the one shared Translator instance, so each test sets the language it needs
 * before it checks anything.
 */
#include "app/AppGlobalVariables.h"
#include "app/Translator.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QQmlApplicationEngine>
#include <QtTest>

namespace {
// The process runs under a Ukrainian-Russian locale: not the Russian of Russia.
const bool localeSet = [] {
    // LC_ALL overrides the other locale variables on POSIX systems; LANG is set as well so both
    // lookups agree on ru_UA.
    qputenv("LC_ALL", "ru_UA.UTF-8");
    qputenv("LANG", "ru_UA.UTF-8");
    return true;
}();

// The untranslated back-end message: it serves as the lookup key and as the expected text when no
// catalogue applies.
const char *missingFileText = "File \"%1\" not found, reinstall application";

QString backendText()
{
    // The lookup uses the "QObject" context; when no installed catalogue has the text, translate
    // returns the source string unchanged.
    return QCoreApplication::translate("QObject", missingFileText);
}
}

class TranslatorTest : public QObject
{
    Q_OBJECT

private slots:
    void catalogueIsBuiltIn()
    {
        // Both catalogues are compiled into the resources, yet only ru_RU is ever installed, as
        // the zh_CN row below shows.
        QVERIFY(QFile::exists(QStringLiteral(":/translations/ru_RU.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/translations/zh_CN.qm")));
    }

    void setTranslation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("installed");
        // Only ru_RU installs a catalogue; every other row keeps the English source text and
        // reports no catalogue installed.
        QTest::newRow("Russian") << "ru_RU" << QStringLiteral("Файл \"%1\" не найден, переустановите приложение") << true;
        QTest::newRow("English") << "en_EN" << QString::fromLatin1(missingFileText) << false;
        // A zh_CN catalogue exists in the resources, but choosing zh_CN still leaves the English
        // text.
        QTest::newRow("Chinese is not offered") << "zh_CN" << QString::fromLatin1(missingFileText) << false;
        QTest::newRow("unknown") << "de_DE" << QString::fromLatin1(missingFileText) << false;
        QTest::newRow("empty") << "" << QString::fromLatin1(missingFileText) << false;
    }
    void setTranslation()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QFETCH(bool, installed);
        Translator *translator = Translator::instance();
        // Start from Russian, so that leaving it is checked too.
        translator->setTranslation(QStringLiteral("ru_RU"));
        // The spy is made after the reset to Russian, so it counts only the call under test; each
        // row expects exactly one translatorChanged, even for unknown or empty names.
        QSignalSpy changed(translator, &Translator::translatorChanged);
        translator->setTranslation(language);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(backendText(), expected);
        QCOMPARE(translator->isCatalogueInstalled(), installed);
        // emptyString stays an empty string in every language.
        QCOMPARE(translator->emptyString(), QString());
    }

    // Installing ru_RU twice in a row must not leave a second copy behind: one switch to en_EN has
    // to bring back the plain English text on each of the three rounds.
    void switchingBackAndForthKeepsOneCatalogue()
    {
        Translator *translator = Translator::instance();
        for (int i = 0; i < 3; ++i) {
            translator->setTranslation(QStringLiteral("ru_RU"));
            translator->setTranslation(QStringLiteral("ru_RU"));
            QVERIFY(backendText() != QLatin1String(missingFileText));
            translator->setTranslation(QStringLiteral("en_EN"));
            QCOMPARE(backendText(), QString::fromLatin1(missingFileText));
        }
    }

    // The contexts match the class names the back-end code translates under; each message text
    // doubles as its row name.
    void everyBackendMessageHasRussian_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("text");
        for (const char *text : {"The update address is empty", "Download error: code - %1", "Download completed", "Download canceled"})
            QTest::newRow(text) << QByteArray("Updater") << QByteArray(text);
        QTest::newRow("timeout") << QByteArray("ThreadManager") << QByteArray("Timeout expired");
        QTest::newRow("pedal silent") << QByteArray("Midi") << QByteArray("The response time from the device has expired");
        QTest::newRow("list file") << QByteArray("EffectManager") << QByteArray("File format error: the file is not valid JSON");
        QTest::newRow("missing data file") << QByteArray("QObject") << QByteArray(missingFileText);
        for (const char *text : {"Dynamics", "Bass AMP Simulator", "From folder"})
            QTest::newRow(text) << QByteArray("EffectTypes") << QByteArray(text);
    }
    void everyBackendMessageHasRussian()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, text);
        Translator::instance()->setTranslation(QStringLiteral("ru_RU"));
        const QString russian = QCoreApplication::translate(context, text);
        // English is restored before the checks, so a failing row does not leave Russian behind
        // for later tests.
        Translator::instance()->setTranslation(QStringLiteral("en_EN"));
        QVERIFY(russian != QString::fromLatin1(text));
        // Differing from the source is not enough: the result must contain at least one Cyrillic
        // letter.
        QVERIFY(russian.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))));
        // A %1 placeholder must survive translation exactly when the source has one, so that arg()
        // still fills it.
        QCOMPARE(russian.contains(QLatin1String("%1")), text.contains("%1"));
    }

    void systemLocale_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("language");
        QTest::newRow("Russia") << "ru_RU" << "ru_RU";
        // Only ru_RU maps to Russian; Russian spoken in Ukraine, other countries and the "C"
        // locale all fall back to en_EN.
        QTest::newRow("Ukraine, Russian") << "ru_UA" << "en_EN";
        QTest::newRow("United States") << "en_US" << "en_EN";
        QTest::newRow("China") << "zh_CN" << "en_EN";
        QTest::newRow("C") << "C" << "en_EN";
    }
    void systemLocale()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, language);
        QCOMPARE(Translator::languageForLocaleName(localeName), language);
    }

    void systemLocaleOfThisProcess()
    {
        QVERIFY(localeSet);
        // Confirms that the environment set by localeSet reached QLocale::system before it was
        // read.
        QCOMPARE(QLocale::system().name(), QStringLiteral("ru_UA"));
        QCOMPARE(Translator::instance()->getSystemLocale(), QStringLiteral("en_EN"));
    }

    // The real main window re-translates its visible texts when the language changes.
    void qmlTextsFollowLanguage()
    {
        AppGlobalVariables *globals = AppGlobalVariables::instance();
        Translator *translator = Translator::instance();
        TestSupport::useProgramNames();
        QmlDriver::registerAll();

        translator->setTranslation(QStringLiteral("en_EN"));
        QQmlApplicationEngine engine;
        engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        // Setting the fatal-error flag is what brings up AppDialog here; QTRY_VERIFY keeps the
        // event loop running until the dialog is visible.
        globals->setIsFatalError(true);
        QObject *dialog = QmlDriver::singleton(&engine, QStringLiteral("AppDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());

        QObject *title = QmlDriver::find(dialog, QStringLiteral("titleLabel"));
        QObject *okButton = QmlDriver::find(dialog, QStringLiteral("okButton"));
        QVERIFY(title && okButton);

        QCOMPARE(title->property("text").toString(), QStringLiteral("Fatal error"));
        QCOMPARE(okButton->property("text").toString(), QStringLiteral("Ok"));
        // The texts are read straight after each switch, without waiting, so retranslation has to
        // be finished by the time setTranslation returns.
        translator->setTranslation(QStringLiteral("ru_RU"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Критическая ошибка"));
        QCOMPARE(okButton->property("text").toString(), QStringLiteral("ОК"));
        translator->setTranslation(QStringLiteral("en_EN"));
        QCOMPARE(okButton->property("text").toString(), QStringLiteral("Ok"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Fatal error"));
        translator->setTranslation(QStringLiteral("ru_RU"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Критическая ошибка"));
        // zh_CN gives the English texts, in line with its row in setTranslation.
        translator->setTranslation(QStringLiteral("zh_CN"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Fatal error"));
        // The flag is cleared because the global state is shared with the other tests.
        globals->setIsFatalError(false);
    }
};

QTEST_MAIN(TranslatorTest)
#include "tst_translator.moc"
