#pragma once

#include "models/SelectionContext.h"
#include "models/SelectionCounters.h"

#include <QAbstractListModel>
#include <QMap>
#include <QVector>

#include <functional>

class BaseFile;
class Effect;
class EffectDependencyFile;
class EffectFile;

// The effects of one generation as a list model, and the bookkeeping of a
// write: every check, uncheck and action change keeps the page and file
// counters (a SelectionCounters ledger) current, so that they always match
// what recount() would compute. Its owner gives it the selection context.
class EffectModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int allEffectsCount READ allEffectsCount WRITE setAllEffectsCount NOTIFY allEffectsCountChanged)
    Q_PROPERTY(int checkedEffectsCount READ checkedEffectsCount WRITE setCheckedEffectsCount NOTIFY checkedEffectsCountChanged)
    Q_PROPERTY(uint dependenciesFilesCount READ dependenciesFilesCount WRITE setDependenciesFilesCount NOTIFY dependenciesFilesCountChanged)
    Q_PROPERTY(uint otherFilesInFsCountOnline READ otherFilesInFsCountOnline WRITE setOtherFilesInFsCountOnline NOTIFY otherFilesInFsCountOnlineChanged)
    Q_PROPERTY(int checkedEffectsPageSize READ checkedEffectsPageSize WRITE setCheckedEffectsPageSize NOTIFY checkedEffectsPageSizeChanged)
    Q_PROPERTY(int checkedEffectsPageSizeOnline READ checkedEffectsPageSizeOnline WRITE setCheckedEffectsPageSizeOnline NOTIFY checkedEffectsPageSizeOnlineChanged)
    Q_PROPERTY(int forUploadEffectsCountOnline READ forUploadEffectsCountOnline WRITE setForUploadEffectsCountOnline NOTIFY forUploadEffectsCountOnlineChanged)
    Q_PROPERTY(int forUploadEffectsPageSizeOnline READ forUploadEffectsPageSizeOnline WRITE setForUploadEffectsPageSizeOnline NOTIFY forUploadEffectsPageSizeOnlineChanged)
    Q_PROPERTY(int forDeleteEffectsCountOnline READ forDeleteEffectsCountOnline WRITE setForDeleteEffectsCountOnline NOTIFY forDeleteEffectsCountOnlineChanged)
    Q_PROPERTY(int forDeleteEffectsPageSizeOnline READ forDeleteEffectsPageSizeOnline WRITE setForDeleteEffectsPageSizeOnline NOTIFY forDeleteEffectsPageSizeOnlineChanged)
    Q_PROPERTY(int forUpdateEffectsCountOnline READ forUpdateEffectsCountOnline WRITE setForUpdateEffectsCountOnline NOTIFY forUpdateEffectsCountOnlineChanged)
    Q_PROPERTY(int forUpdateEffectsPageSizeDeltaOnline READ forUpdateEffectsPageSizeDeltaOnline WRITE setForUpdateEffectsPageSizeDeltaOnline NOTIFY forUpdateEffectsPageSizeDeltaOnlineChanged)
    // The connected pedal's effect list does not describe its files (found by the import):
    // a write is due even with nothing to upload or delete, since every write rewrites the list.
    Q_PROPERTY(bool effectListRewriteNeeded READ effectListRewriteNeeded WRITE setEffectListRewriteNeeded NOTIFY effectListRewriteNeededChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1, // 257
        TypeRole,
        TypeNumberRole,
        IconFileRole,
        IconFileUrlRole,
        DescriptionRole,
        DescriptionEngRole,
        DescriptionRusRole,
        DescriptionChsRole,
        DevicesContainRole, // 266
        CheckedRole,
        LockedRole,
        CheckedEffectsCountRole,
        DependenciesFilesCountRole,
        OtherFilesInFsCountOnlineRole,
        CheckedEffectsPageSizeRole,
        CheckedEffectsPageSizeOnlineRole,
        ForUploadEffectsCountOnlineRole,
        ForUploadEffectsPageSizeOnlineRole,
        ForDeleteEffectsCountOnlineRole,
        ForDeleteEffectsPageSizeOnlineRole,
        ForUpdateEffectsCountOnlineRole,
        ForUpdateEffectsPageSizeDeltaOnlineRole,
        EffectPageSizeWithDependenciesRole, // 280
        IsFromResourceRole,
        AvailableRole,
        FileNameInDeviceRole,
        VersionInDeviceRole,
        ByteSizeInDeviceRole,
        PageSizeInDeviceRole,
        VersionUpdateAvailableRole,
        SmallSizeUpdateAvailableRole,
        SkipVersionUpdateRole,
        SkipSmallSizeUpdateRole, // 290
        CurrentEffectFileNumberRole,
        CurrentEffectFileNameRole,
        CurrentEffectFileVersionRole,
        CurrentEffectFilePageSizeRole,
        ActionRole,
        DisplayRole, // 296
        FirstRole = NameRole,
        LastRole = DisplayRole
    };
    Q_ENUM(Roles)

    explicit EffectModel(QObject *parent = nullptr);

    // The pedal model, mode, write options and language the table works for. A new
    // context takes effect at the next recount (the language at once).
    const SelectionContext &context() const { return m_context; }
    void setContext(const SelectionContext &context);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void appendEffect(Effect *effect);
    Effect *effect(int row) const;
    const QVector<Effect *> &effects() const { return m_effects; }

    void setDependencyFile(const QString &inDeviceFileName, EffectDependencyFile *file);
    EffectDependencyFile *dependencyFile(const QString &inDeviceFileName) const;
    QMap<QString, EffectDependencyFile *> dependencyFiles() const { return m_dependencyFiles; }
    void setCommonFile(const QString &inDeviceFileName, BaseFile *file);
    BaseFile *commonFile(const QString &inDeviceFileName) const;
    QMap<QString, BaseFile *> commonFiles() const { return m_commonFiles; }

    // The chosen file of the effect in that row; null for an invalid row.
    EffectFile *currentEffectFile(int row) const;

    // Chooses every effect's file for the selected pedal model and recomputes all counters.
    void recount();

    // True when both versions are numbers once their dots are removed and the library one is greater.
    static bool isNewerVersion(const QString &libraryVersion, const QString &deviceVersion);

    int allEffectsCount() const { return m_allEffectsCount; }
    int checkedEffectsCount() const { return m_ledger.checkedCount; }
    uint dependenciesFilesCount() const { return m_ledger.dependencyFiles; }
    uint otherFilesInFsCountOnline() const { return m_otherFilesInFsCountOnline; }
    int checkedEffectsPageSize() const { return m_ledger.checkedPages; }
    int checkedEffectsPageSizeOnline() const { return m_ledger.onlinePages; }
    int forUploadEffectsCountOnline() const { return m_ledger.uploadCount; }
    int forUploadEffectsPageSizeOnline() const { return m_ledger.uploadPages; }
    int forDeleteEffectsCountOnline() const { return m_ledger.deleteCount; }
    int forDeleteEffectsPageSizeOnline() const { return m_ledger.deletePages; }
    int forUpdateEffectsCountOnline() const { return m_ledger.updateCount; }
    int forUpdateEffectsPageSizeDeltaOnline() const { return m_ledger.updateDelta; }
    // The selection ledger as a whole.
    const SelectionCounters &ledger() const { return m_ledger; }
    bool effectListRewriteNeeded() const { return m_effectListRewriteNeeded; }

public slots:
    void setAllEffectsCount(int value);
    void setCheckedEffectsCount(int value);
    void setDependenciesFilesCount(uint value);
    void setOtherFilesInFsCountOnline(uint value);
    void setCheckedEffectsPageSize(int value);
    void setCheckedEffectsPageSizeOnline(int value);
    void setForUploadEffectsCountOnline(int value);
    void setForUploadEffectsPageSizeOnline(int value);
    void setForDeleteEffectsCountOnline(int value);
    void setForDeleteEffectsPageSizeOnline(int value);
    void setForUpdateEffectsCountOnline(int value);
    void setForUpdateEffectsPageSizeDeltaOnline(int value);
    void setEffectListRewriteNeeded(bool value);

    // A write's reports (EffectModelWriteResults.cpp), applied in the order the steps
    // happened. Each names the row and the effect it was planned for; a row that no
    // longer holds that effect is left alone.
    // The pedal no longer holds the effect's file: its deletion is done.
    void applyFileDeleted(int row, const QString &effectName);
    // The pedal holds the effect's new file, whole: nothing is left to do for it.
    void applyFileWritten(int row, const QString &effectName, const QString &pedalName, uint pageSize, uint byteSize,
                          const QString &version);

signals:
    void allEffectsCountChanged();
    void checkedEffectsCountChanged();
    void dependenciesFilesCountChanged();
    void otherFilesInFsCountOnlineChanged();
    void checkedEffectsPageSizeChanged();
    void checkedEffectsPageSizeOnlineChanged();
    void forUploadEffectsCountOnlineChanged();
    void forUploadEffectsPageSizeOnlineChanged();
    void forDeleteEffectsCountOnlineChanged();
    void forDeleteEffectsPageSizeOnlineChanged();
    void forUpdateEffectsCountOnlineChanged();
    void forUpdateEffectsPageSizeDeltaOnlineChanged();
    void effectListRewriteNeededChanged();

private:
    struct Counters;

    bool isValidRow(const QModelIndex &index) const;
    QVariant displayValue(const Effect *effect, int column) const;
    QString descriptionInInterfaceLanguage(const Effect *effect) const;
    int pageSizeWithDependencies(const EffectFile *file) const;

    // What one row adds to the ledger in its present state.
    SelectionCounters shareOf(const Effect *effect) const;
    // Applies a change of one row and moves the counters by the difference of the
    // row's share before and after it, so they stay equal to a full recount.
    void changeRow(Effect *effect, const std::function<void()> &change);

    // Shows the row's chosen file; adds the roles that changed to `changedRoles`.
    void applyEffectFile(int row, int chosen, QVector<int> &changedRoles);
    bool setChecked(const QModelIndex &index, bool checked);
    bool setAction(const QModelIndex &index, int action);
    bool setSkipUpdate(const QModelIndex &index, bool skip, int role);
    bool setCounter(const QModelIndex &index, int role, const QVariant &value);
    // Adds (sign +1) or removes (sign -1) one checked user of each dependency of a file.
    void countDependencies(const EffectFile *file, int sign);

    Counters counters() const;
    void notifyChangedCounters(const Counters &before);
    // Sets one ledger figure from outside (a write's or the import's result).
    void setLedgerValue(int SelectionCounters::*member, int value, void (EffectModel::*changed)());

    QVector<Effect *> m_effects;
    SelectionContext m_context;
    SelectionCounters m_ledger;
    int m_allEffectsCount = 0;
    uint m_otherFilesInFsCountOnline = 0;
    bool m_effectListRewriteNeeded = false;
    QMap<QString, EffectDependencyFile *> m_dependencyFiles;
    QMap<QString, BaseFile *> m_commonFiles;
};
