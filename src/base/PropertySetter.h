#pragma once

#include <QObject>

// The body of a QObject property setter: stores VALUE in MEMBER and emits CHANGED of
// OWNER only when the value is new. Returns whether it changed, for setters that do
// more after a change.
namespace Property {

template <typename Owner, typename T, typename V, typename Signal>
bool assign(Owner *owner, T &member, const V &value, Signal changed)
{
    if (member == value)
        return false;
    member = value;
    emit(owner->*changed)();
    return true;
}

}
