#pragma once

#include "device/DrumSet.h"

#include <QHash>
#include <QObject>
#include <QString>

// Catalogue of the drum-sample sets that pedals carry beside their effects, by
// set name (compared exactly). Loaded once; read-only afterwards, so any thread
// may read it.
class DrumManager : public QObject
{
    Q_OBJECT
public:
    static DrumManager *instance();
    static QString builtInPath();

    // Loads the catalogue at cataloguePath; a missing or unreadable one leaves it empty.
    explicit DrumManager(const QString &cataloguePath = builtInPath(), QObject *parent = nullptr);
    ~DrumManager() override;

    // Pages and files of a set; 0 for a name no set has.
    Q_INVOKABLE quint32 drumsetPageSize(const QString &drumsetName) const;
    Q_INVOKABLE quint32 drumsetFileCount(const QString &drumsetName) const;

    // The set of that name, or nullptr when there is none.
    const DrumSet *findDrumSet(const QString &name) const;

private:
    void load(const QString &cataloguePath);
    static void deleteFiles(const DrumSet &set);

    QHash<QString, DrumSet> m_drumSets;
};
