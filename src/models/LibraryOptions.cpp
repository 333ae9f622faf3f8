/*
 * Implements the options object. Each setter hands its member, the new value and the matching
 * change signal to Property::assign. storedFolder reads one generation's folder choice straight
 * from the settings store. folder() defers to whatever function setFolderSource was last given.
 */
#include "models/LibraryOptions.h"

#include "base/SettingsKeys.h"

#include <QSettings>

#include "base/PropertySetter.h"

namespace {
using Property::assign;
}

LibraryOptions::LibraryOptions(QObject *parent) : QObject(parent) {}

LibraryFolder LibraryOptions::storedFolder(const QSettings &settings, quint8 generation)
{
    LibraryFolder folder;
    // The keys depend on the generation, so each generation keeps its own folder; missing keys
    // give read and preferFolder false and an empty URL.
    folder.read = settings.value(SettingsKeys::readEffectsFromFolder(generation), false).toBool();
    folder.folderUrl = settings.value(SettingsKeys::effectsFolderPath(generation)).toString();
    folder.preferFolder = settings.value(SettingsKeys::effectsPreferLoadFromFolder(generation), false).toBool();
    return folder;
}

LibraryOptions *LibraryOptions::program()
{
    // Made on the first call and never deleted; a function-local static is initialised only once,
    // even when first reached from several threads.
    static LibraryOptions *const object = new LibraryOptions();
    return object;
}

LibraryFolder LibraryOptions::folder(quint8 generation) const
{
    // Without a source the default LibraryFolder comes back, whose read is false.
    return m_folderSource ? m_folderSource(generation) : LibraryFolder();
}

void LibraryOptions::setGeneration(quint8 v) { assign(this, m_generation, v, &LibraryOptions::generationChanged); }
void LibraryOptions::setPreferShrinked(bool v) { assign(this, m_preferShrinked, v, &LibraryOptions::preferShrinkedChanged); }
void LibraryOptions::setCheckNewerVersion(bool v) { assign(this, m_checkNewerVersion, v, &LibraryOptions::checkNewerVersionChanged); }
void LibraryOptions::setCheckSmallerSize(bool v) { assign(this, m_checkSmallerSize, v, &LibraryOptions::checkSmallerSizeChanged); }
void LibraryOptions::setLanguage(const QString &v) { assign(this, m_language, v, &LibraryOptions::languageChanged); }
void LibraryOptions::setFolderSource(const FolderSource &source) { m_folderSource = source; }
