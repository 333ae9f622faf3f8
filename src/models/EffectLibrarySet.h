#pragma once

#include <QHash>
#include <QMap>
#include <QVector>

class EffectModel;
class EffectProxyModel;
class EffectProxyTableModel;
class FilterModel;
class FilterProxyModel;
class QObject;
class QSortFilterProxyModel;

using EffectIndexHash = QHash<quint32, int>;
using EffectInDeviceFileNameHash = QHash<QString, int>;
// Generation byte -> (file name -> file bytes) of effects the pedal lists but the library lacks.
using FlstUnknownEffects = QMap<quint8, QMap<QString, QByteArray>>;

// Everything the library holds for one effect generation: the effect table
// model, the filter lists, the proxy chain on top and the lookup tables used
// when the pedal's installed effects are matched against the library.
struct EffectLibrarySet
{
    // Creates the empty models, all owned by `owner`.
    explicit EffectLibrarySet(QObject *owner);

    // Connects the proxies to the models; run once the filter rows exist.
    void wireProxies();
    // One proxy per type row, the index equal to the type row's number, on the device proxy;
    // made when first asked for, once the proxies are connected (the window's first frame
    // shows none of them, and until then a recount of the table goes through none of them).
    const QVector<QSortFilterProxyModel *> &typeProxies() const;

    EffectModel *effectModel;
    EffectProxyModel *effectFilteredByDeviceProxyModel;
    EffectProxyModel *effectFiltredByDeviceAndTypeProxyModel;
    EffectProxyTableModel *effectFilteredByDeviceAndTypeTableProxyModel;
    FilterModel *filterDeviceModel;
    FilterModel *filterTypeModel;
    FilterProxyModel *filterFiltredByTypeModel;
    EffectIndexHash effectIndexHash;
    EffectInDeviceFileNameHash effectInDeviceFileNameHash;
    FlstUnknownEffects flstUnknownEffects;

private:
    QObject *m_owner;
    // Made by typeProxies(), the first time it is asked.
    mutable QVector<QSortFilterProxyModel *> m_typeProxies;
};
