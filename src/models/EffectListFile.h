#pragma once

#include <QString>
#include <QStringList>

struct EffectLibrarySet;
class EffectModel;

// Effect-list files: the user's selection (checked and locked effects, ticked
// filters) of one generation. Written as JSON "2.0"; JSON "1.0" and the legacy
// ".lst" INI lists are read too. Results are "Ok" or an error text.
namespace EffectListFile {

QString save(const QString &localPath, quint8 generation, const EffectLibrarySet &set,
             bool withFolderEffects);

// Checks the whole document before the first row of `model` changes.
QString readJson(const QString &localPath, quint8 generation, EffectModel *model);

// `legacyNames` gives the effect at each 1-based position of the list.
QString readLegacy(const QString &localPath, EffectModel *model, const QStringList &legacyNames);

// True when the path names a legacy list (extension exactly "lst").
bool isLegacyList(const QString &localPath);

}
