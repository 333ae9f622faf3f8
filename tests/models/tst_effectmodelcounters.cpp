// Long random sequences of the changes the program makes to an effect table
// model (checks, the import's and the writer's action changes, update skips,
// recounts, option and mode changes); after every step each counter must equal
// a recomputation from the effects' state, and what its change signal last
// announced (the interface binds to the counters).
#include "EffectFixtures.h"
#include "models/EffectModel.h"

#include <QMetaProperty>
#include <memory>
#include <QRandomGenerator>
#include <QtTest>

using namespace EffectFixtures;

namespace {

// Counters recomputed from the effects' own state; the ten counter fields are declared in the
// order that values() and actual() both use.
struct Expected
{
    int checkedCount = 0;
    uint dependencies = 0;
    int pages = 0;
    int online = 0;
    int uploadCount = 0;
    int uploadPages = 0;
    int deleteCount = 0;
    int deletePages = 0;
    int updateCount = 0;
    int updateDelta = 0;
    // For each dependency file name, how many selected effects have a current file that lists it;
    // each dependency file's usesCounter() must match this.
    QMap<QString, uint> uses;

    // The order must match actual() so the vector comparison pairs each field with its model
    // getter; widening to qint64 lets the uint and int counters compare alike.
    QVector<qint64> values() const
    {
        return {checkedCount, dependencies, pages, online, uploadCount, uploadPages,
                deleteCount, deletePages, updateCount, updateDelta};
    }
};

// What the counters mean, computed from scratch.
Expected recompute(const EffectModel &model, bool normalMode)
{
    Expected x;
    for (Effect *e : model.effects()) {
        const EffectFile *file = e->currentEffectFile();
        // An effect with no current file contributes zero pages.
        const int pages = file ? int(file->pageSize()) : 0;
        const int inDevice = int(e->pageSizeInDevice());
        // Selected needs both checked and available; a checked but unavailable effect counts
        // towards nothing except the NoneAction online case below, which tests only checked().
        const bool selected = e->checked() && e->available();
        if (selected) {
            x.checkedCount += 1;
            x.pages += pages;
            for (const QString &name : file->dependencies())
                x.uses[name] += 1;
        }
        // Outside normal mode only the checked count, page total and dependency uses are kept, so
        // every online counter stays zero.
        if (!normalMode)
            continue;
        switch (e->action()) {
        case Effect::UploadAction: // a checked effect not yet on the pedal
            if (selected) {
                x.uploadCount += 1;
                x.uploadPages += pages;
                x.online += pages;
            }
            break;
        case Effect::DeleteAction: // on the pedal, no longer wanted
            // A delete counts the pages the pedal copy occupies (inDevice), not the chosen file's,
            // and only for an unchecked, available effect.
            if (!e->checked() && e->available()) {
                x.deleteCount += 1;
                x.deletePages += inDevice;
            }
            break;
        case Effect::UpdateAction: // replaced by the chosen file
            // An update counts whether or not the effect is checked or available; the delta is
            // pedal pages minus new pages, e.g. 7 on the pedal replaced by a 4-page file gives +3,
            // and a 2-page copy replaced by 5 pages gives -3.
            x.updateCount += 1;
            x.updateDelta += inDevice - pages;
            x.online += pages;
            break;
        case Effect::NoneAction: // kept as it is on the pedal when wanted
            // A kept effect occupies its pedal copy's pages, counted on checked() alone.
            if (e->checked())
                x.online += inDevice;
            break;
        case Effect::UndefinedAction:
            break;
        }
    }
    // Each dependency used by at least one selected effect and registered in the model adds its
    // pages once, e.g. two selected effects both listing a 2-page file add 2, not 4; names with no
    // registered file are skipped.
    for (auto it = x.uses.constBegin(); it != x.uses.constEnd(); ++it) {
        const EffectDependencyFile *dependency = model.dependencyFile(it.key());
        if (it.value() == 0 || !dependency)
            continue;
        x.dependencies += 1;
        x.pages += int(dependency->pageSize());
        if (normalMode)
            x.online += int(dependency->pageSize());
    }
    return x;
}

// Reads the model's counter getters in the same order as Expected::values().
QVector<qint64> actual(const EffectModel &m)
{
    return {m.checkedEffectsCount(), m.dependenciesFilesCount(), m.checkedEffectsPageSize(),
            m.checkedEffectsPageSizeOnline(), m.forUploadEffectsCountOnline(), m.forUploadEffectsPageSizeOnline(),
            m.forDeleteEffectsCountOnline(), m.forDeleteEffectsPageSizeOnline(), m.forUpdateEffectsCountOnline(),
            m.forUpdateEffectsPageSizeDeltaOnline()};
}

// The value of one counter as a binding sees it: read again on each change signal.
class CounterShadow : public QObject
{
    Q_OBJECT
public:
    // Finds the property by name, records its value, then re-reads it on each notify signal, so
    // seen() is the value as of the last notification; comparing it with current() shows a change
    // that was never announced.
    CounterShadow(QObject *model, const char *name) : m_model(model)
    {
        const QMetaObject *meta = model->metaObject();
        m_property = meta->property(meta->indexOfProperty(name));
        refresh();
        // The QMetaMethod form of connect needs refresh registered as a slot through moc, which
        // Q_OBJECT and the public slots section provide.
        connect(model, m_property.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("refresh()")));
    }
    QString name() const { return QString::fromLatin1(m_property.name()); }
    qint64 seen() const { return m_seen; }
    // Goes through the property getter on every call, independent of any signal.
    qint64 current() const { return m_property.read(m_model).toLongLong(); }
public slots:
    void refresh() { m_seen = current(); }

private:
    QObject *m_model;
    QMetaProperty m_property;
    qint64 m_seen = 0;
};

}

class TestEffectModelCounters : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so each seed starts from fresh fixture globals.
    void init() { resetGlobals(); }
    void countersStayExact_data();
    void countersStayExact();
};

void TestEffectModelCounters::countersStayExact_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each row reproducible; on failure the warnings give step, operation and row
    // to replay.
    for (quint32 seed : {1u, 7u, 42u, 2024u, 99991u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestEffectModelCounters::countersStayExact()
{
    QFETCH(quint32, seed);
    // The same seed produces the same effects and the same sequence of operations.
    QRandomGenerator random(seed);
    SelectionContext context = fixtureContext();
    const QStringList dependencyNames{QStringLiteral("CMN_DRV.ZDL"), QStringLiteral("CMN_BASS.ZDL"),
                                      QStringLiteral("EXTRA.ZDL")};
    const QStringList versions{QStringLiteral("1.00"), QStringLiteral("1.10"), QStringLiteral("2.0"),
                               QStringLiteral("n/a")};
    // Device numbers used both as rank keys in the file recipes and as context.deviceNumber
    // choices.
    const int devices[] = {9, 15, 17};

    EffectModel model;
    model.setContext(context);
    // Registers three dependency files of 2, 3 and 4 pages.
    for (int i = 0; i < dependencyNames.size(); ++i)
        model.setDependencyFile(dependencyNames[i], makeDependency(&model, dependencyNames[i], quint32(2 + i)));
    // Builds 14 effects of 1 to 4 files, each 1 to 9 pages; versions come only from the first
    // three entries, so "n/a" appears only as a pedal version (case 2 draws from all four), each
    // device gets rank 10, 20 or 30 with chance 2/3, and each dependency is listed with chance
    // 1/4.
    for (int row = 0; row < 14; ++row) {
        QVector<FileRecipe> files;
        const int fileCount = 1 + random.bounded(4);
        for (int f = 0; f < fileCount; ++f) {
            FileRecipe recipe;
            recipe.pages = quint32(1 + random.bounded(9));
            recipe.shrinked = random.bounded(2) == 1;
            recipe.version = versions[random.bounded(3)];
            for (int device : devices) {
                if (random.bounded(3) != 0)
                    recipe.ranks.insert(device, quint8(10 * (1 + random.bounded(3))));
            }
            for (const QString &name : dependencyNames) {
                if (random.bounded(4) == 0)
                    recipe.dependencies.append(name);
            }
            files.append(recipe);
        }
        model.appendEffect(makeEffect(&model, QStringLiteral("FX%1").arg(row), files));
    }
    // The effects are built outside normal mode, then the model switches and recounts before the
    // shadows are created, so every shadow starts from the recounted values.
    context.normalMode = true;
    model.setContext(context);
    model.recount();
    std::vector<std::unique_ptr<CounterShadow>> shadows;
    for (const char *name : {"checkedEffectsCount", "dependenciesFilesCount", "checkedEffectsPageSize",
                             "checkedEffectsPageSizeOnline", "forUploadEffectsCountOnline",
                             "forUploadEffectsPageSizeOnline", "forDeleteEffectsCountOnline",
                             "forDeleteEffectsPageSizeOnline", "forUpdateEffectsCountOnline",
                             "forUpdateEffectsPageSizeDeltaOnline"})
        shadows.push_back(std::make_unique<CounterShadow>(&model, name));

    // The row count stays 14 because no step adds or removes effects.
    const auto randomRow = [&]() { return model.index(random.bounded(model.rowCount())); };
    for (int step = 0; step < 4000; ++step) {
        const bool normalMode = context.normalMode;
        // Picks one of eleven operations, 0 to 10; cases that do not apply to the chosen row leave
        // the model unchanged, which must keep the counters unchanged too.
        const int operation = random.bounded(11);
        const QModelIndex index = randomRow();
        Effect *e = model.effect(index.row());
        switch (operation) {
        case 0:
        case 1: // the user checks or unchecks
            // Operation 0 checks the row and operation 1 unchecks it.
            model.setData(index, operation == 0, EffectModel::CheckedRole);
            break;
        case 2: // the import marks an installed effect
            // Only unclassified effects in normal mode are marked; the pedal size and version are
            // set first, so the update flags compare the chosen file with them, e.g. a 4-page file
            // against 7 on the pedal sets smaller and yields UpdateAction unless that update is
            // skipped.
            if (normalMode && e->action() == Effect::UndefinedAction) {
                const quint32 inDevice = quint32(1 + random.bounded(9));
                const QString version = versions[random.bounded(versions.size())];
                model.setData(index, inDevice, EffectModel::PageSizeInDeviceRole);
                model.setData(index, version, EffectModel::VersionInDeviceRole);
                model.setData(index, true, EffectModel::CheckedRole);
                const EffectFile *file = e->currentEffectFile();
                // Without a current file, both update flags are false and the action becomes
                // NoneAction.
                const bool newer = file && EffectModel::isNewerVersion(file->version(), version);
                const bool smaller = file && file->pageSize() < inDevice;
                model.setData(index, newer, EffectModel::VersionUpdateAvailableRole);
                model.setData(index, smaller, EffectModel::SmallSizeUpdateAvailableRole);
                const bool update = (newer && !e->skipVersionUpdate()) || (smaller && !e->skipSmallSizeUpdate());
                model.setData(index, int(update ? Effect::UpdateAction : Effect::NoneAction), EffectModel::ActionRole);
            }
            break;
        case 3: // the writer finishes an effect
            // A finished delete simply becomes NoneAction; a finished upload or update also copies
            // the chosen file's size, byte size and version into the pedal fields, so its later
            // NoneAction contribution equals the file's pages.
            if (normalMode && e->action() == Effect::DeleteAction) {
                model.setData(index, int(Effect::NoneAction), EffectModel::ActionRole);
            } else if (normalMode && (e->action() == Effect::UploadAction || e->action() == Effect::UpdateAction)) {
                const EffectFile *file = e->currentEffectFile();
                model.setData(index, int(Effect::NoneAction), EffectModel::ActionRole);
                model.setData(index, file->pageSize(), EffectModel::PageSizeInDeviceRole);
                model.setData(index, file->byteSize(), EffectModel::ByteSizeInDeviceRole);
                model.setData(index, file->version(), EffectModel::VersionInDeviceRole);
            }
            break;
        case 4: // the user declines or accepts an update
            // The version-update skip is toggled when that update is available; the size-update
            // skip is toggled only when no version update is available.
            if (normalMode && e->checked() && e->versionUpdateAvailable())
                model.setData(index, !e->skipVersionUpdate(), EffectModel::SkipVersionUpdateRole);
            else if (normalMode && e->checked() && e->smallSizeUpdateAvailable())
                model.setData(index, !e->skipSmallSizeUpdate(), EffectModel::SkipSmallSizeUpdateRole);
            break;
        case 5:
            // A bare recount must reproduce exactly what the incremental updates already hold.
            model.recount();
            break;
        case 6: // another pedal model or another write option
            context.deviceNumber = devices[random.bounded(3)];
            context.preferShrinked = random.bounded(2) == 1;
            context.checkNewerVersion = random.bounded(4) != 0;
            context.checkSmallerSize = random.bounded(4) != 0;
            model.setContext(context);
            // Context changes are followed by a recount, since the check below expects fresh
            // counters.
            model.recount();
            break;
        case 7: // a pedal connects or leaves; the effects frame recounts
            // The mode flips on one in four picks of this operation.
            if (random.bounded(4) == 0) {
                context.normalMode = !normalMode;
                model.setContext(context);
                model.recount();
            }
            break;
        case 8: // a list file marks an effect available before checking it
            // Available is set before the checked state, so the effect counts as selected as soon
            // as it is checked.
            model.setData(index, true, EffectModel::AvailableRole);
            model.setData(index, random.bounded(2) == 1, EffectModel::CheckedRole);
            break;
        case 9: // another file of the effect
            // Chooses any file index within the effect's own list.
            model.setData(index, random.bounded(e->effectFiles().size()), EffectModel::CurrentEffectFileNumberRole);
            break;
        case 10: // the import starts over
            // With chance 1/8, every row is cleared to unchecked, zero pedal pages and an
            // unclassified action.
            if (normalMode && random.bounded(8) == 0) {
                for (int row = 0; row < model.rowCount(); ++row) {
                    model.setData(model.index(row), false, EffectModel::CheckedRole);
                    model.setData(model.index(row), 0u, EffectModel::PageSizeInDeviceRole);
                    model.setData(model.index(row), int(Effect::UndefinedAction), EffectModel::ActionRole);
                }
            }
            break;
        }

        // This uses the context after the step, since case 7 may have flipped the mode.
        const Expected expected = recompute(model, context.normalMode);
        // The warning is printed before QCOMPARE, which ends the test on a mismatch, so the
        // failing step is identifiable.
        if (actual(model) != expected.values()) {
            qWarning() << "step" << step << "operation" << operation << "row" << index.row();
            QCOMPARE(actual(model), expected.values());
        }
        for (const QString &name : dependencyNames)
            QCOMPARE(model.dependencyFile(name)->usesCounter(), expected.uses.value(name));
        for (const auto &shadow : shadows) {
            // A mismatch means the counter changed without its notify signal, leaving a bound
            // interface showing a stale value.
            if (shadow->seen() != shadow->current())
                qWarning() << "step" << step << "operation" << operation << "counter" << shadow->name();
            QCOMPARE(shadow->seen(), shadow->current());
        }
    }
}

QTEST_GUILESS_MAIN(TestEffectModelCounters)
#include "tst_effectmodelcounters.moc"
