#pragma once

#include <QString>
#include <QVector>

class Effect;
struct EffectLibrarySet;
class EffectModel;

// Reads the library catalogues (JSON) into a generation's set. The catalogues
// are part of the program: one that cannot be read gives an empty table.
namespace EffectCatalogue {

// One Effect per catalogue element, made on the calling thread and owned by the caller (with
// their files); none when the catalogue cannot be read whole.
QVector<Effect *> readEffects(const QString &path);
// Starts reading the effects of PATH on a thread of its own, for loadEffects on the calling
// thread to take instead of reading them itself: the start reads the library while the
// interface thread waits for other work. Once per path until taken.
void readAhead(const QString &path);
// Appends one Effect per catalogue element to the set's model and fills its lookup tables;
// the effects read ahead for PATH when a read ahead was started (waiting for it).
void loadEffects(const QString &path, EffectLibrarySet &set);
// Fills the model's dependency-file table (generation 1).
void loadDependencyFiles(const QString &path, EffectModel *model);
// Fills the model's common-file table (generation 2).
void loadCommonFiles(const QString &path, EffectModel *model);

}
