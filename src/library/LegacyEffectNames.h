#pragma once

#include <QStringList>

// The first-generation effect names in the order that gives the positions of the
// old ".lst" list files ("effects/1" is "160 Comp", ..., "effects/234" is "BaPDLMnP").
namespace LegacyEffectNames {

const QStringList &all();
// 1-based position of the name in the list, 0 when it is not there.
int position(const QString &name);

}
