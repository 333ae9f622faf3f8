// Effect-list files and path helpers of the effects frame.
#include "models/EffectManager.h"

#include "app/AppGlobalVaribles.h"
#include "base/SettingsKeys.h"
#include "models/EffectListFile.h"
#include "models/EffectModel.h"
#include "library/LibraryPaths.h"

#include <QSettings>
#include <QUrl>

namespace {

QString localPathOf(const QString &url)
{
    // QUrl::toLocalFile gives an empty string for a URL that is not a local file; save and
    // readJson refuse an empty path.
    return QUrl(url).toLocalFile();
}

}

QString EffectManager::saveEffectListToFile(QString fileName, uchar generation)
{
    const QString key = SettingsKeys::readEffectsFromFolder(generation);
    // Folder effects are written only when reading from the folder is switched on for that
    // generation in the program settings.
    const bool withFolderEffects = AppGlobalVaribles::instance()->settings()->value(key, false).toBool();
    return EffectListFile::save(localPathOf(fileName), generation, *librarySet(generation), withFolderEffects);
}

QString EffectManager::readEffectListFromFile(QString fileName, uchar generation)
{
    const QString path = localPathOf(fileName);
    // Legacy lists carry no generation, so they go to the current model and use the legacy name
    // list. JSON lists go to the model of the given generation, which may build that set.
    const bool legacy = EffectListFile::isLegacyList(path);
    EffectModel *model = legacy ? m_current->effectModel : librarySet(generation)->effectModel;
    const QString result = legacy ? EffectListFile::readLegacy(path, model, m_legacyEffectNames)
                                  : EffectListFile::readJson(path, generation, model);
    // Nothing is recounted or signalled after a failure; both readers return an error only before
    // changing any row.
    if (result == QLatin1String("Ok")) {
        // A list may name effects the selected pedal cannot take: which are available is decided anew.
        model->recount();
        emit checkedEffectsPageSizeChanged();
        emit filterLoadFromFile();
    }
    return result;
}

void EffectManager::clearEffectList(uchar generation, EffectManager::Action effectAction)
{
    EffectModel *model = librarySet(generation)->effectModel;
    // Every row is reset to no pedal copy, unchecked and unlocked, and given the requested action.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        model->setData(index, false, EffectModel::VersionUpdateAvailableRole);
        model->setData(index, false, EffectModel::SmallSizeUpdateAvailableRole);
        model->setData(index, QString(), EffectModel::VersionInDeviceRole);
        model->setData(index, 0u, EffectModel::ByteSizeInDeviceRole);
        model->setData(index, 0u, EffectModel::PageSizeInDeviceRole);
        model->setData(index, false, EffectModel::CheckedRole);
        model->setData(index, false, EffectModel::LockedRole);
        model->setData(index, int(effectAction), EffectModel::ActionRole);
    }
    // The online counters are zeroed before the recount, which acts on the current generation's
    // model.
    model->setCheckedEffectsPageSizeOnline(0);
    model->setForUploadEffectsCountOnline(0);
    model->setForUploadEffectsPageSizeOnline(0);
    model->setForDeleteEffectsCountOnline(0);
    model->setForDeleteEffectsPageSizeOnline(0);
    model->setForUpdateEffectsCountOnline(0);
    model->setForUpdateEffectsPageSizeDeltaOnline(0);
    recountCheckedEffectsPageSize();
}

QString EffectManager::getFileNameFromFullPath(QString filePath)
{
    return LibraryPaths::fileNameFromFullPath(filePath);
}

QString EffectManager::getFullFileNameFromUrl(QString filePath)
{
    return LibraryPaths::fullFileNameFromUrl(filePath);
}

QString EffectManager::getPathFromFullFileName(QString fileName)
{
    return fileName;
}

QString EffectManager::checkFolderExist(QString filePath)
{
    return LibraryPaths::existingFolderUrl(filePath);
}

bool EffectManager::checkFileExist(QString filePath)
{
    return LibraryPaths::fileExists(filePath);
}
