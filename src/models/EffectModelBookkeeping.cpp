// The bookkeeping of the effect table: the selection ledger kept current on every
// check, action and update choice, and the full recount after a change of pedal
// model or option.
#include "models/EffectModel.h"

#include "base/PropertySetter.h"

#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectFileChoice.h"

namespace {

using Property::assign;

// A missing file counts as zero pages.
int pagesOf(const EffectFile *file)
{
    return file ? int(file->pageSize()) : 0;
}

}

// A snapshot of the twelve published figures, in the order of the signal table in
// notifyChangedCounters; qint64 holds both the int and the uint figures without a change of sign.
struct EffectModel::Counters
{
    qint64 values[12];
};

// The figure of files from other sources is not part of the ledger and is kept in its own field.
// The others are set straight into the ledger, outside any row share.
bool EffectModel::setCounter(const QModelIndex &index, int role, const QVariant &value)
{
    if (role == OtherFilesInFsCountOnlineRole) {
        const uint next = value.toUInt();
        if (next == m_otherFilesInFsCountOnline)
            return false;
        m_otherFilesInFsCountOnline = next;
        emit otherFilesInFsCountOnlineChanged();
        emit dataChanged(index, index, {role});
        return true;
    }
    // Each role picks a ledger member and the property signal that goes with it; any other role is
    // rejected.
    int SelectionCounters::*member = nullptr;
    void (EffectModel::*changed)() = nullptr;
    switch (role) {
    case CheckedEffectsPageSizeOnlineRole: member = &SelectionCounters::onlinePages; changed = &EffectModel::checkedEffectsPageSizeOnlineChanged; break;
    case ForUploadEffectsCountOnlineRole: member = &SelectionCounters::uploadCount; changed = &EffectModel::forUploadEffectsCountOnlineChanged; break;
    case ForUploadEffectsPageSizeOnlineRole: member = &SelectionCounters::uploadPages; changed = &EffectModel::forUploadEffectsPageSizeOnlineChanged; break;
    case ForDeleteEffectsCountOnlineRole: member = &SelectionCounters::deleteCount; changed = &EffectModel::forDeleteEffectsCountOnlineChanged; break;
    case ForDeleteEffectsPageSizeOnlineRole: member = &SelectionCounters::deletePages; changed = &EffectModel::forDeleteEffectsPageSizeOnlineChanged; break;
    case ForUpdateEffectsCountOnlineRole: member = &SelectionCounters::updateCount; changed = &EffectModel::forUpdateEffectsCountOnlineChanged; break;
    case ForUpdateEffectsPageSizeDeltaOnlineRole: member = &SelectionCounters::updateDelta; changed = &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged; break;
    default: return false;
    }
    const int next = value.toInt();
    // An unchanged value sends no signal and returns false.
    if (m_ledger.*member == next)
        return false;
    m_ledger.*member = next;
    emit(this->*changed)();
    // The figure is model-wide, but only the given row is reported to views.
    emit dataChanged(index, index, {role});
    return true;
}

// Copies the fields that matter into a row record and lets SelectionCounters decide, under the
// current mode, what the row adds.
SelectionCounters EffectModel::shareOf(const Effect *e) const
{
    SelectionCounters::Row row;
    row.checked = e->checked();
    row.available = e->available();
    row.action = int(e->action());
    row.pages = pagesOf(e->currentEffectFile());
    row.pagesInDevice = int(e->pageSizeInDevice());
    return SelectionCounters::shareOf(row, m_context.normalMode);
}

// The counters, the row's share, its chosen file and its selected state are all taken before the
// change, so afterwards the ledger can move by the difference. For example, a figure of 50 to
// which the row added 10 before and 0 after ends at 40.
void EffectModel::changeRow(Effect *e, const std::function<void()> &change)
{
    const Counters counts = counters();
    const SelectionCounters before = shareOf(e);
    const EffectFile *oldFile = e->currentEffectFile();
    const bool wasSelected = e->checked() && e->available();

    change();

    const SelectionCounters after = shareOf(e);
    const EffectFile *newFile = e->currentEffectFile();
    const bool isSelected = e->checked() && e->available();
    // Dependency counts move only when the selected state or the chosen file changes; a change of
    // action alone leaves them as they are. The old file is released before the new one is taken,
    // so a dependency shared by both files goes from 1 to 0 and back to 1, with no net change.
    if (wasSelected != isSelected || oldFile != newFile) {
        if (wasSelected)
            countDependencies(oldFile, -1);
        if (isSelected)
            countDependencies(newFile, 1);
    }
    // Subtracting the old share and adding the new one keeps the ledger equal to what a full
    // recount of all rows would give.
    m_ledger.add(before, -1);
    m_ledger.add(after, 1);
    // Bindings on the counters (the memory gauge, "Selected") follow every edit.
    notifyChangedCounters(counts);
}

// A null file does nothing. Dependency names with no registered file are skipped, and the ledger
// moves only when a use counter goes from 0 to 1 or from 1 to 0.
void EffectModel::countDependencies(const EffectFile *file, int sign)
{
    if (!file)
        return;
    for (const QString &name : file->dependenciesRef()) {
        EffectDependencyFile *dependency = dependencyFile(name);
        if (!dependency)
            continue;
        if (sign > 0) {
            // Two effects sharing a dependency: the first check takes its counter from 0 to 1 and
            // counts the file; the second takes it from 1 to 2 and does not.
            dependency->setUsesCounter(dependency->usesCounter() + 1);
            if (dependency->usesCounter() != 1)
                continue;
        } else {
            // A counter already at 0 is not lowered, so it never goes below zero.
            if (dependency->usesCounter() == 0)
                continue;
            dependency->setUsesCounter(dependency->usesCounter() - 1);
            if (dependency->usesCounter() != 0)
                continue;
        }
        // The first user brings the file onto the pedal, the last one takes it off.
        m_ledger.countDependency(int(dependency->pageSize()), sign, m_context.normalMode);
    }
}

bool EffectModel::setChecked(const QModelIndex &index, bool checked)
{
    Effect *e = m_effects.at(index.row());
    if (e->checked() == checked)
        return false;
    // An effect the selected pedal cannot take is never selected.
    if (!e->available())
        return true;

    // Outside normal mode only the checked flag changes. In normal mode, checking turns a deletion
    // into an update (when an unskipped update is available) or into no action, and turns no
    // action into an upload; unchecking turns an update or no action into a deletion, and an
    // upload into no action.
    const bool normalMode = m_context.normalMode;
    changeRow(e, [&]() {
        e->setChecked(checked);
        if (!normalMode)
            return;
        const Effect::Action action = e->action();
        if (checked && action == Effect::DeleteAction) {
            // Back on the list: kept as it is, or replaced when an update is wanted.
            const bool updatePending = (e->versionUpdateAvailable() && !e->skipVersionUpdate())
                                       || (e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate());
            e->setAction(updatePending ? Effect::UpdateAction : Effect::NoneAction);
        } else if (checked && action == Effect::NoneAction) {
            e->setAction(Effect::UploadAction);
        } else if (!checked && (action == Effect::UpdateAction || action == Effect::NoneAction)) {
            e->setAction(Effect::DeleteAction);
        } else if (!checked && action == Effect::UploadAction) {
            e->setAction(Effect::NoneAction);
        }
    });

    // The counter roles are listed because they are read on every row; the property signals for
    // them come from changeRow.
    emit dataChanged(index, index,
                     {CheckedRole, ActionRole, CheckedEffectsPageSizeRole, OtherFilesInFsCountOnlineRole,
                      CheckedEffectsPageSizeOnlineRole, ForUploadEffectsCountOnlineRole,
                      ForUploadEffectsPageSizeOnlineRole, ForDeleteEffectsCountOnlineRole,
                      ForDeleteEffectsPageSizeOnlineRole, ForUpdateEffectsCountOnlineRole,
                      ForUpdateEffectsPageSizeDeltaOnlineRole});
    return true;
}

bool EffectModel::setAction(const QModelIndex &index, int value)
{
    // Integers outside the range from UndefinedAction to DeleteAction are rejected before the
    // cast.
    if (value < Effect::UndefinedAction || value > Effect::DeleteAction)
        return false;
    Effect *e = m_effects.at(index.row());
    const auto to = static_cast<Effect::Action>(value);
    // Setting the action it already has returns false with no signal.
    if (e->action() == to)
        return false;

    changeRow(e, [&]() {
        // A finished update leaves nothing to update.
        if (e->action() == Effect::UpdateAction && to == Effect::NoneAction) {
            e->setVersionUpdateAvailable(false);
            e->setSmallSizeUpdateAvailable(false);
        }
        e->setAction(to);
    });
    // The update flags are always reported, since moving from an update to no action may have
    // cleared them.
    emit dataChanged(index, index, {ActionRole, VersionUpdateAvailableRole, SmallSizeUpdateAvailableRole});
    return true;
}

bool EffectModel::setSkipUpdate(const QModelIndex &index, bool skip, int role)
{
    Effect *e = m_effects.at(index.row());
    // Any role other than the version one is taken as the small-size skip; only these two roles
    // reach this method.
    const bool isVersion = role == SkipVersionUpdateRole;
    if ((isVersion ? e->skipVersionUpdate() : e->skipSmallSizeUpdate()) == skip)
        return false;

    changeRow(e, [&]() {
        if (isVersion)
            e->setSkipVersionUpdate(skip);
        else
            e->setSkipSmallSizeUpdate(skip);
        // Skipping ends an update only if the other kind of update is not also pending: an effect
        // with a version skip but an unskipped smaller size stays an update.
        const bool otherPending = isVersion ? e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate()
                                            : e->versionUpdateAvailable() && !e->skipVersionUpdate();
        const bool thisAvailable = isVersion ? e->versionUpdateAvailable() : e->smallSizeUpdateAvailable();
        if (skip && !otherPending && e->action() == Effect::UpdateAction) {
            e->setAction(Effect::NoneAction);
        } else if (!skip && thisAvailable && e->checked() && e->action() == Effect::NoneAction) {
            // Only a kept effect on the pedal turns into an update; an upload or a
            // deletion keeps its plan even when stale update flags are left on it.
            e->setAction(Effect::UpdateAction);
        }
    });
    // Only the skip role and the action are reported; the counter signals come from changeRow.
    emit dataChanged(index, index, {role, ActionRole});
    return true;
}

void EffectModel::applyEffectFile(int row, int chosen, QVector<int> &changedRoles)
{
    // Runs inside recount, which recomputes the counters itself and reports the changes
    // of all rows at once: the fields are stored directly.
    Effect *e = m_effects.at(row);
    // The chosen index comes from recount; shownWith gives the values the row should show with
    // that file.
    const EffectFileChoice::Shown shown = EffectFileChoice::shownWith(*e, chosen);

    // Each field is written only when it differs, and its roles are added to the shared list at
    // most once.
    const auto update = [&](bool changed, auto apply, std::initializer_list<int> roles) {
        if (!changed)
            return;
        apply();
        for (int role : roles) {
            if (!changedRoles.contains(role))
                changedRoles.append(role);
        }
    };
    update(e->typeNumber() != shown.typeNumber, [&] { e->setTypeNumber(shown.typeNumber); }, {TypeNumberRole});
    update(e->descriptionEng() != shown.descriptionEng, [&] { e->setDescriptionEng(shown.descriptionEng); },
           {DescriptionEngRole});
    update(e->descriptionRus() != shown.descriptionRus, [&] { e->setDescriptionRus(shown.descriptionRus); },
           {DescriptionRusRole});
    update(e->descriptionChs() != shown.descriptionChs, [&] { e->setDescriptionChs(shown.descriptionChs); },
           {DescriptionChsRole});
    // Availability is stored directly, outside changeRow, because recount rebuilds the ledger and
    // all use counters after this.
    update(e->available() != shown.available, [&] { e->setAvailable(shown.available); }, {AvailableRole});
    update(e->currentEffectFileNumber() != shown.fileNumber, [&] { e->setCurrentEffectFileNumber(shown.fileNumber); },
           {CurrentEffectFileNumberRole, CurrentEffectFileNameRole, IconFileRole, CurrentEffectFileVersionRole,
            CurrentEffectFilePageSizeRole});
}

EffectModel::Counters EffectModel::counters() const
{
    const SelectionCounters &l = m_ledger;
    // The order here must match the signal table in notifyChangedCounters, index by index.
    return {{m_allEffectsCount, l.checkedCount, l.dependencyFiles, m_otherFilesInFsCountOnline, l.checkedPages,
             l.onlinePages, l.uploadCount, l.uploadPages, l.deleteCount, l.deletePages, l.updateCount,
             l.updateDelta}};
}

void EffectModel::notifyChangedCounters(const Counters &before)
{
    // Adding a counter means extending this table, the counters() list and the size 12 in Counters
    // and in the loop, all together.
    static void (EffectModel::*const signalOf[12])() = {
        &EffectModel::allEffectsCountChanged, &EffectModel::checkedEffectsCountChanged,
        &EffectModel::dependenciesFilesCountChanged, &EffectModel::otherFilesInFsCountOnlineChanged,
        &EffectModel::checkedEffectsPageSizeChanged, &EffectModel::checkedEffectsPageSizeOnlineChanged,
        &EffectModel::forUploadEffectsCountOnlineChanged, &EffectModel::forUploadEffectsPageSizeOnlineChanged,
        &EffectModel::forDeleteEffectsCountOnlineChanged, &EffectModel::forDeleteEffectsPageSizeOnlineChanged,
        &EffectModel::forUpdateEffectsCountOnlineChanged, &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged};
    const Counters after = counters();
    // Only figures that really changed send their signal.
    for (int i = 0; i < 12; ++i) {
        if (after.values[i] != before.values[i])
            emit(this->*signalOf[i])();
    }
}

void EffectModel::recount()
{
    const bool normalMode = m_context.normalMode;
    const bool checkNewer = m_context.checkNewerVersion;
    const bool checkSmaller = m_context.checkSmallerSize;
    // The file choice depends only on the pedal model number and the preference for shrinked
    // files.
    const EffectFileChoice choice(m_context.deviceNumber, m_context.preferShrinked);
    const Counters before = counters();

    m_ledger = SelectionCounters();
    // Every use counter is set back to zero, so the countDependencies calls below rebuild it;
    // without the reset each recount would add on top of the old counts.
    for (EffectDependencyFile *dependency : qAsConst(m_dependencyFiles))
        dependency->setUsesCounter(0);

    // Every row is reported once, in one change of the whole table: a change per row and
    // field went through every filter model on top of the table, hundreds of times.
    QVector<int> changedRoles{ActionRole, VersionUpdateAvailableRole, SmallSizeUpdateAvailableRole};
    for (int row = 0; row < m_effects.size(); ++row) {
        // The file and its availability are applied first, because the selected state and the
        // update checks below read them.
        applyEffectFile(row, choice.indexFor(m_effects.at(row)->effectFilesRef()), changedRoles);
        Effect *e = m_effects.at(row);
        const EffectFile *file = e->currentEffectFile();
        const bool selected = e->checked() && e->available();

        // Kept and updated effects are classified anew against the chosen file.
        if (normalMode && (e->action() == Effect::NoneAction || e->action() == Effect::UpdateAction)) {
            // A kept or updating row that is not selected becomes no action, and its update flags
            // are left as they were.
            Effect::Action action = Effect::NoneAction;
            if (selected) {
                const bool newer = checkNewer && file && isNewerVersion(file->version(), e->versionInDevice());
                // With the check on, an 8-page file against 10 pages on the pedal counts as
                // smaller; a missing file counts as 0 pages.
                const bool smaller = checkSmaller && pagesOf(file) < int(e->pageSizeInDevice());
                e->setVersionUpdateAvailable(newer);
                e->setSmallSizeUpdateAvailable(smaller);
                // A found update becomes the action only if its own skip flag is off.
                if ((newer && !e->skipVersionUpdate()) || (smaller && !e->skipSmallSizeUpdate()))
                    action = Effect::UpdateAction;
            }
            e->setAction(action);
        }

        // The share is added after the action is classified, so the ledger counts the new action.
        m_ledger.add(shareOf(e), 1);
        if (selected)
            countDependencies(file, 1);
    }
    // An empty table sends no dataChanged.
    if (!m_effects.isEmpty())
        emit dataChanged(index(0), index(m_effects.size() - 1), changedRoles);
    notifyChangedCounters(before);
}

void EffectModel::setAllEffectsCount(int v) { assign(this, m_allEffectsCount, v, &EffectModel::allEffectsCountChanged); }
// A value set from outside holds until the next recount, which rebuilds the ledger from the rows;
// changeRow moves it by row differences starting from this value. No dataChanged is sent here,
// unlike setCounter.
void EffectModel::setLedgerValue(int SelectionCounters::*member, int value, void (EffectModel::*changed)())
{
    if (m_ledger.*member == value)
        return;
    m_ledger.*member = value;
    emit(this->*changed)();
}

void EffectModel::setCheckedEffectsCount(int v) { setLedgerValue(&SelectionCounters::checkedCount, v, &EffectModel::checkedEffectsCountChanged); }
// Same as setLedgerValue for the dependency file count, which this slot takes as uint.
void EffectModel::setDependenciesFilesCount(uint v)
{
    if (m_ledger.dependencyFiles == v)
        return;
    m_ledger.dependencyFiles = v;
    emit dependenciesFilesCountChanged();
}
void EffectModel::setOtherFilesInFsCountOnline(uint v) { assign(this, m_otherFilesInFsCountOnline, v, &EffectModel::otherFilesInFsCountOnlineChanged); }
void EffectModel::setCheckedEffectsPageSize(int v) { setLedgerValue(&SelectionCounters::checkedPages, v, &EffectModel::checkedEffectsPageSizeChanged); }
void EffectModel::setCheckedEffectsPageSizeOnline(int v) { setLedgerValue(&SelectionCounters::onlinePages, v, &EffectModel::checkedEffectsPageSizeOnlineChanged); }
void EffectModel::setForUploadEffectsCountOnline(int v) { setLedgerValue(&SelectionCounters::uploadCount, v, &EffectModel::forUploadEffectsCountOnlineChanged); }
void EffectModel::setForUploadEffectsPageSizeOnline(int v) { setLedgerValue(&SelectionCounters::uploadPages, v, &EffectModel::forUploadEffectsPageSizeOnlineChanged); }
void EffectModel::setForDeleteEffectsCountOnline(int v) { setLedgerValue(&SelectionCounters::deleteCount, v, &EffectModel::forDeleteEffectsCountOnlineChanged); }
void EffectModel::setForDeleteEffectsPageSizeOnline(int v) { setLedgerValue(&SelectionCounters::deletePages, v, &EffectModel::forDeleteEffectsPageSizeOnlineChanged); }
void EffectModel::setForUpdateEffectsCountOnline(int v) { setLedgerValue(&SelectionCounters::updateCount, v, &EffectModel::forUpdateEffectsCountOnlineChanged); }
void EffectModel::setForUpdateEffectsPageSizeDeltaOnline(int v) { setLedgerValue(&SelectionCounters::updateDelta, v, &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged); }
void EffectModel::setEffectListRewriteNeeded(bool v) { assign(this, m_effectListRewriteNeeded, v, &EffectModel::effectListRewriteNeededChanged); }
