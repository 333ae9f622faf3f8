#pragma once

#include <QString>

struct EffectLibrarySet;
class EffectModel;

// Reads the library catalogues (JSON) into a generation's set. The catalogues
// are part of the program: one that cannot be read gives an empty table.
namespace EffectCatalogue {

// Appends one Effect per catalogue element to the set's model and fills its lookup tables.
void loadEffects(const QString &path, EffectLibrarySet &set);
// Fills the model's dependency-file table (generation 1).
void loadDependencyFiles(const QString &path, EffectModel *model);
// Fills the model's common-file table (generation 2).
void loadCommonFiles(const QString &path, EffectModel *model);

}
