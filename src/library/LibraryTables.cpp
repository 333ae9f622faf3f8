/*
 * Builds the fixed lookup tables and filter lists of the effect library, and every call returns a
 * fresh container. The English names are the keys shared by all the tables, and shownFilterName
 * maps them to the user's language only for display.
 */
#include "library/LibraryTables.h"

#include <QCoreApplication>

namespace LibraryTables {

QHash<QString, quint8> typeNumberByTypeName()
{
    // The numbers skip 10 and use 20 for acoustic guitar; in typeNameByZdlTypeNumber the same
    // numbers 5 and 20 name bass types instead.
    return {{QStringLiteral("Dynamics"), 1},      {QStringLiteral("Filter"), 2},
            {QStringLiteral("Drive"), 3},         {QStringLiteral("AMP Simulator"), 4},
            {QStringLiteral("Cabinet"), 5},       {QStringLiteral("Modulation"), 6},
            {QStringLiteral("SFX"), 7},           {QStringLiteral("Delay"), 8},
            {QStringLiteral("Reverb"), 9},        {QStringLiteral("Pedal"), 11},
            {QStringLiteral("Acoustic guitar"), 20}};
}

QHash<QString, QString> typeNameByDeviceType()
{
    // Two device words can give one name: PREAMP and DRIVE both give Drive, AMP and BASS AMP both
    // give AMP Simulator, so this table cannot be inverted.
    return {{QStringLiteral("DYNAMICS"), QStringLiteral("Dynamics")},
            {QStringLiteral("FILTER"), QStringLiteral("Filter")},
            {QStringLiteral("DRIVE"), QStringLiteral("Drive")},
            {QStringLiteral("PREAMP"), QStringLiteral("Drive")},
            {QStringLiteral("AMP"), QStringLiteral("AMP Simulator")},
            {QStringLiteral("BASS AMP"), QStringLiteral("AMP Simulator")},
            {QStringLiteral("CABINET"), QStringLiteral("Cabinet")},
            {QStringLiteral("MODULATION"), QStringLiteral("Modulation")},
            {QStringLiteral("SFX"), QStringLiteral("SFX")},
            {QStringLiteral("DELAY"), QStringLiteral("Delay")},
            {QStringLiteral("REVERB"), QStringLiteral("Reverb")},
            {QStringLiteral("PEDAL"), QStringLiteral("Pedal")},
            {QStringLiteral("AG MODEL"), QStringLiteral("Acoustic guitar")}};
}

QHash<int, QString> typeNameByZdlTypeNumber()
{
    return {{1, QStringLiteral("Dynamics")},     {2, QStringLiteral("Filter")},
            {3, QStringLiteral("Drive")},        {4, QStringLiteral("AMP Simulator")},
            {5, QStringLiteral("Bass AMP Simulator")}, {6, QStringLiteral("Modulation")},
            {7, QStringLiteral("SFX")},          {8, QStringLiteral("Delay")},
            {9, QStringLiteral("Reverb")},       {11, QStringLiteral("Pedal")},
            {20, QStringLiteral("Bass Drive")}};
}

QStringList deviceFilterNames(quint8 generation)
{
    // Only 1 selects the first-generation list; any other value, including 0, gets the second
    // generation's.
    if (generation == 1)
        return {QStringLiteral("MS-50G"), QStringLiteral("MS-60B"), QStringLiteral("MS-70CDR"),
                QStringLiteral("G1on"), QStringLiteral("G1Xon"), QStringLiteral("B1on"),
                QStringLiteral("B1Xon"), otherDevicesName()};
    // Both lists end with the row for effects of no known model.
    return {QStringLiteral("G1 Four"), QStringLiteral("G1X Four"), QStringLiteral("B1 Four"),
            QStringLiteral("B1X Four"), QStringLiteral("A1 Four"), QStringLiteral("A1X Four"),
            QStringLiteral("G3n"), QStringLiteral("G3Xn"), QStringLiteral("B3n"), QStringLiteral("G5n"),
            otherDevicesName()};
}

QStringList typeFilterNames(quint8 generation)
{
    if (generation == 1)
        return {QStringLiteral("Dynamics"), QStringLiteral("Filter"), QStringLiteral("Drive"),
                QStringLiteral("AMP Simulator"), QStringLiteral("Bass Drive"),
                QStringLiteral("Bass AMP Simulator"), QStringLiteral("Modulation"), QStringLiteral("SFX"),
                QStringLiteral("Delay"), QStringLiteral("Reverb"), QStringLiteral("Pedal")};
    // Differs from the first-generation list by Cabinet and Acoustic guitar in place of the two
    // bass types.
    return {QStringLiteral("Dynamics"), QStringLiteral("Filter"), QStringLiteral("Drive"),
            QStringLiteral("AMP Simulator"), QStringLiteral("Cabinet"), QStringLiteral("Modulation"),
            QStringLiteral("SFX"), QStringLiteral("Delay"), QStringLiteral("Reverb"), QStringLiteral("Pedal"),
            QStringLiteral("Acoustic guitar")};
}

QString otherDevicesName()
{
    return QStringLiteral("Other");
}

QString fromFolderName()
{
    return QStringLiteral("From folder");
}

namespace {
// Every name a filter row or a type section can have, for the translation catalogue.
const char *const translatedNames[] = {
    QT_TRANSLATE_NOOP("EffectTypes", "Dynamics"),      QT_TRANSLATE_NOOP("EffectTypes", "Filter"),
    QT_TRANSLATE_NOOP("EffectTypes", "Drive"),         QT_TRANSLATE_NOOP("EffectTypes", "AMP Simulator"),
    QT_TRANSLATE_NOOP("EffectTypes", "Bass Drive"),    QT_TRANSLATE_NOOP("EffectTypes", "Bass AMP Simulator"),
    QT_TRANSLATE_NOOP("EffectTypes", "Cabinet"),       QT_TRANSLATE_NOOP("EffectTypes", "Modulation"),
    QT_TRANSLATE_NOOP("EffectTypes", "SFX"),           QT_TRANSLATE_NOOP("EffectTypes", "Delay"),
    QT_TRANSLATE_NOOP("EffectTypes", "Reverb"),        QT_TRANSLATE_NOOP("EffectTypes", "Pedal"),
    QT_TRANSLATE_NOOP("EffectTypes", "Acoustic guitar"), QT_TRANSLATE_NOOP("EffectTypes", "Other"),
    QT_TRANSLATE_NOOP("EffectTypes", "From folder")};
}

QString shownFilterName(const QString &name)
{
    // A linear, case-sensitive search of the marked names. The lookup uses the same "EffectTypes"
    // context as the markers, so the catalogue entries match. Model names are not in the list and
    // come back unchanged, and without a loaded translation the English text is returned.
    for (const char *known : translatedNames) {
        if (name == QLatin1String(known))
            return QCoreApplication::translate("EffectTypes", known);
    }
    return name;
}

}
