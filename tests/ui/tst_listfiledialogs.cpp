// The effect-list file dialogs as a user meets them on a desktop without a native file
// dialog (the offscreen platform has none): Save as, Open and the exit question's Save
// open Qt's own dialog, which suggests a name, and what the user types there is used.
#include "app/AppGlobalVariables.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestListFileDialogs : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveAsOpensDialogWithSuggestion_data();
    void saveAsOpensDialogWithSuggestion();
    void openDialogReadsChosenList();
    void exitQuestionSavesThroughDialog();
    void cancelledDialogAtExitKeepsProgramAndList();

private:
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    EffectModel *model() { return EffectManager::instance()->effectModel(); }
    QModelIndex effect(const QString &name);
    bool isChecked(const QString &name) { return effect(name).data(EffectModel::CheckedRole).toBool(); }
    // Clicks an effect card as the user does, so the list counts as edited.
    void select(const QString &name);
    // Reloads the window set to ask about unsaved changes at exit, selects Comp, closes the
    // window and answers Save in the exit question; returns the file dialog that opens, or
    // null when something on the way does not appear. m_quit counts the program's quits.
    QFileDialog *saveAtExit();
    // The file dialog on screen, or null when none appears.
    static QFileDialog *shownFileDialog();
    // Types NAME into the dialog's file name field and confirms it with Enter.
    static void typeAndConfirm(QFileDialog *dialog, const QString &name);
    static QLineEdit *nameField(QFileDialog *dialog) { return dialog->findChild<QLineEdit *>("fileNameEdit"); }
    // Whether the list file at PATH holds the effect NAME as checked.
    static bool listHoldsChecked(const QString &path, const QString &name);
    static QString documentsFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Stompvault";
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QSignalSpy> m_quit;
};

void TestListFileDialogs::initTestCase()
{
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(TestSupport::mountDataFiles());
    QmlDriver::registerAll();
    QVERIFY(m_folder.isValid());
}

void TestListFileDialogs::init()
{
    EffectsFrameStart::writeSettings(store(), 1);
    EffectsFrameStart::resetState();
    AppGlobalVariables *g = AppGlobalVariables::instance();
    g->setEffectListFileGen1({});
    g->setEffectListFileGen2({});
    g->setEffectListEditedGen1(false);
    g->setCurrentEffectListFile({});
    QVERIFY(loadMainWindow());
}

void TestListFileDialogs::cleanup()
{
    // A dialog left open by a failed test must not answer for the next one.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget))
            dialog->reject();
    m_quit.reset();
    unloadMainWindow();
}

QModelIndex TestListFileDialogs::effect(const QString &name)
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (index.data(EffectModel::NameRole).toString() == name)
            return index;
    }
    return {};
}

void TestListFileDialogs::select(const QString &name)
{
    QVERIFY(QmlDriver::click(QmlDriver::findItem(item("effectCard_" + name), "cardArea")));
    QTRY_VERIFY(isChecked(name));
    QTRY_VERIFY(AppGlobalVariables::instance()->currentEffectListEdited());
}

QFileDialog *TestListFileDialogs::saveAtExit()
{
    store()->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", 1); // ask
    unloadMainWindow();
    if (!loadMainWindow())
        return nullptr;
    select("Comp");
    if (QTest::currentTestFailed())
        return nullptr;

    m_quit.reset(new QSignalSpy(m_engine, &QQmlEngine::quit));
    m_window->close();
    QObject *question = shared("AppDialog");
    if (!QTest::qWaitFor([question] { return question->property("opened").toBool(); }, 5000)) {
        qWarning("closing the window asks nothing");
        return nullptr;
    }
    if (!QmlDriver::click(QmlDriver::findItem(question, "saveButton"))) {
        qWarning("the exit question has no Save button");
        return nullptr;
    }
    return shownFileDialog();
}

QFileDialog *TestListFileDialogs::shownFileDialog()
{
    QFileDialog *found = nullptr;
    // Null when none appeared in time; the callers say so.
    (void)QTest::qWaitFor([&found] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    }, 5000);
    return found;
}

void TestListFileDialogs::typeAndConfirm(QFileDialog *dialog, const QString &name)
{
    QLineEdit *field = nameField(dialog);
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
}

bool TestListFileDialogs::listHoldsChecked(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject effects = QJsonDocument::fromJson(file.readAll()).object().value("Effects").toObject();
    return effects.value(name).toObject().value("Checked").toBool();
}

void TestListFileDialogs::saveAsOpensDialogWithSuggestion_data()
{
    QTest::addColumn<QString>("ownFile");       // the list's file before Save as; empty: untitled
    QTest::addColumn<QString>("suggestedName");
    QTest::addColumn<bool>("inDocuments");      // the dialog starts in the program's documents folder
    QTest::addColumn<QString>("typed");         // what the user types, without the extension

    QTest::newRow("untitled list") << "" << "untitled.stv" << true << "first";
    QTest::newRow("list with a file") << "kept.stv" << "kept.stv" << false << "second";
}

void TestListFileDialogs::saveAsOpensDialogWithSuggestion()
{
    QFETCH(QString, ownFile);
    QFETCH(QString, suggestedName);
    QFETCH(bool, inDocuments);
    QFETCH(QString, typed);

    if (!ownFile.isEmpty()) {
        const QString url = QUrl::fromLocalFile(m_folder.filePath(ownFile)).toString();
        QCOMPARE(EffectManager::instance()->saveEffectListToFile(url, 2), QStringLiteral("Ok"));
        AppGlobalVariables::instance()->setEffectListFileGen2(url);
        shared("AppSettings")->setProperty("lastUsedEffectListFileGen2", url);
    }
    select("Comp");

    // The dialogs are made when first asked for, not with the window.
    QVERIFY(!QmlDriver::find(m_window, "saveListDialog"));
    QVERIFY(QmlDriver::click(item("saveAsButton")));
    QFileDialog *dialog = shownFileDialog();
    QVERIFY2(dialog, "Save as shows no dialog");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save as"));
    QVERIFY(nameField(dialog));
    QCOMPARE(nameField(dialog)->text(), suggestedName);
    const QString folder = inDocuments ? documentsFolder() : m_folder.path();
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
    // The dialog belongs to the program's window, which gets the keyboard back afterwards:
    // without that, its shortcuts stay dead where no window manager gives it back.
    QVERIFY(dialog->windowHandle());
    QCOMPARE(dialog->windowHandle()->transientParent(), m_window);

    // The user types another name; the list is saved there, with the list extension.
    const QString path = m_folder.filePath(typed);
    typeAndConfirm(dialog, path);
    QTRY_VERIFY(QFile::exists(path + ".stv"));
    QVERIFY(listHoldsChecked(path + ".stv", "Comp"));
    QTRY_COMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  ") + typed);
    QCOMPARE(AppGlobalVariables::instance()->effectListFileGen2(), QUrl::fromLocalFile(path + ".stv").toString());
    QVERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_window);
}

void TestListFileDialogs::openDialogReadsChosenList()
{
    model()->setData(effect("Comp"), true, EffectModel::CheckedRole);
    const QString path = m_folder.filePath("opened.stv");
    QCOMPARE(EffectManager::instance()->saveEffectListToFile(QUrl::fromLocalFile(path).toString(), 2),
             QStringLiteral("Ok"));
    EffectManager::instance()->clearEffectList(2, EffectManager::NoneAction);
    AppGlobalVariables::instance()->setEffectListEditedGen2(false);
    AppGlobalVariables::instance()->setCurrentEffectListEdited(false);
    QVERIFY(!isChecked("Comp"));

    QVERIFY(QmlDriver::click(item("openButton")));
    QFileDialog *dialog = shownFileDialog();
    QVERIFY2(dialog, "Open shows no dialog");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    typeAndConfirm(dialog, path);
    QTRY_VERIFY(isChecked("Comp"));
    QTRY_COMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  opened"));
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_window);
}

void TestListFileDialogs::exitQuestionSavesThroughDialog()
{
    QFileDialog *dialog = saveAtExit();
    QVERIFY2(dialog, "Save in the exit question shows no dialog");
    QCOMPARE(nameField(dialog)->text(), QStringLiteral("untitled.stv"));
    QCOMPARE(m_quit->count(), 0);
    const QString typed = m_folder.filePath("atexit.stv");
    typeAndConfirm(dialog, typed);
    QTRY_COMPARE(m_quit->count(), 1);
    QVERIFY(QFile::exists(typed));
    QVERIFY(listHoldsChecked(typed, "Comp"));
    QVERIFY(!QFile::exists(typed + ".stv"));
}

void TestListFileDialogs::cancelledDialogAtExitKeepsProgramAndList()
{
    QFileDialog *dialog = saveAtExit();
    QVERIFY2(dialog, "Save in the exit question shows no dialog");
    dialog->reject();
    QTRY_VERIFY(!dialog->isVisible());

    // Nothing was saved, so the program stays and the selection is still unsaved.
    QCoreApplication::processEvents();
    QCOMPARE(m_quit->count(), 0);
    QVERIFY(isChecked("Comp"));
    QVERIFY(AppGlobalVariables::instance()->currentEffectListEdited());
    QVERIFY(AppGlobalVariables::instance()->effectListEditedGen2());
}

STOMPVAULT_GUI_TEST_MAIN(TestListFileDialogs)
#include "tst_listfiledialogs.moc"
