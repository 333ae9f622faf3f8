#include "LibraryTables.h"

namespace LibraryTables {

QHash<QString, quint8> typeNumberByTypeName()
{
    return {{QStringLiteral("Dynamics"), 1},      {QStringLiteral("Filter"), 2},
            {QStringLiteral("Drive"), 3},         {QStringLiteral("AMP Simulator"), 4},
            {QStringLiteral("Cabinet"), 5},       {QStringLiteral("Modulation"), 6},
            {QStringLiteral("SFX"), 7},           {QStringLiteral("Delay"), 8},
            {QStringLiteral("Reverb"), 9},        {QStringLiteral("Pedal"), 11},
            {QStringLiteral("Acoustic guitar"), 20}};
}

QHash<QString, QString> typeNameByDeviceType()
{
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

QStringList legacyEffectNames()
{
    static const char *const names[] = {
        "160 Comp", "Comp", "D Comp", "DirtyGate", "DualComp", "GrayComp", "Limiter", "M Comp",
        "NoiseGate", "OptComp", "OrangeLim", "RackComp", "SlowATTCK", "ZNR", "A-Filter", "AutoWah",
        "Ba Cry", "Ba GEQ", "Ba PEQ", "BaAutoWah", "Bottom B", "CombFLTR", "Cry", "Exciter",
        "fCycle", "GraphicEQ", "LineSel", "M-Filter", "ParaEQ", "Resonance", "RndmFLTR", "SeqFLTR",
        "SlowFLTR", "Splitter", "St Bs GEQ", "St Gt GEQ", "Step", "Z Tron", "Aco.Sim", "BG GRID",
        "BG THROTTLE", "Booster", "CentaGold", "Dist 1", "Dist+", "DYNAMIC DRIVE", "ExtremeDS",
        "FuzzSmile", "Governor", "GreatMuff", "HotBox", "Lead", "MetalWRLD", "NYC Muff", "OctFuzz",
        "OverDrive", "RC Boost", "RED CRUNCH", "Squeak", "Sweet Drive", "T Scream", "TB MK1.5",
        "TS Drive", "Z Bottom", "Z Clean", "Z Dream", "Z MP1", "Z Neos", "Z Scream", "Z Wild",
        "ALIEN", "B-BREAKER", "BG CRUNCH", "BG DRIVE", "BGN DRIVE", "CAR DRIVE", "DELUXE-R",
        "DZ DRIVE", "FD COMBO", "FD VIBRO", "HW STACK", "MATCH 30", "MS 1959", "MS CRUNCH",
        "MS DRIVE", "REVO-1", "TANGERINE", "TONE CITY", "TW ROCK", "US BLUES", "VX COMBO", "VX JMI",
        "Ba Boost", "Bass OD", "Bass Muff", "TS+DRY", "Ba Dist 1", "Ba Squeak", "BaFzSmile",
        "Ba Metal", "BassDrive", "D.I Plus", "Bass BB", "DI5", "Bass Pre", "AC Bs Pre", "acoustic",
        "Ag Amp", "B-Man", "Flip Top", "G-Krueger", "Heaven", "HRT3500", "Mark B", "Monotone", "SMR",
        "SuperB", "SVT", "ANA234Cho", "Ba Chorus", "Ba Detune", "Ba Ensmbl", "Ba Octave", "Ba Pitch",
        "BaFlanger", "BendCho", "BF FLG 2", "CE-Cho5", "Chorus", "CloneCho", "CoronaCho", "CoronaTri",
        "Detune", "DuoPhase", "DuoTrem", "DynaFLNGR", "Ensemble", "Flanger", "HPS", "MirageCho",
        "MojoRolle", "MonoPitch", "Octave", "Phaser", "PitchSHFT", "RingMod", "SilkyCho", "Slicer",
        "StereoCho", "StonePha", "SuperCho", "TheVibe", "Tremolo", "Vibrato", "VinFLNGR", "VintageCE",
        "WarpPhase", "4VoiceSyn", "AutoPan", "Ba Synth", "BitCrush", "Bomber", "Defret", "MonoSynth",
        "Rt Closet", "StdSyn", "SynTlk", "V-Syn", "Z-Organ", "Z-Syn", "A-Pan DLY", "AnalogDly",
        "CarbonDly", "Delay", "DriveEcho", "DualDigiD", "DynaDelay", "FilterDly", "FLTR PPD",
        "ICE Delay", "LO-FI Dly", "ModDelay", "ModDelay2", "MultiTapD", "PhaseDly", "PitchDly",
        "ReverseDL", "SlapBackD", "SlwAtkDly", "SmoothDly", "StereoDly", "StompDly", "TapeEcho",
        "TapeEcho3", "TremDelay", "TrgHldDly", "Air", "Ambience", "Arena", "Cave", "Chamber",
        "Church", "DualRev", "DynaRev", "EarlyRef", "Echo", "GateRev", "Hall", "HD Hall", "HD Reverb",
        "HolyFLERB", "LOFI Rev", "MangledSp", "ModReverb", "ParticleR", "Plate", "ReverseRv", "Room",
        "ShimmerRv", "SlapBack", "SpaceHole", "Spring", "Spring63", "TiledRoom", "TremoloRv",
        "PedalVx", "PedalCry", "WAH100", "PDL Pitch", "PDL MnPit", "PedalWah", "PDL Reso", "BaPDLPit",
        "BaPDLMnP"};
    QStringList list;
    list.reserve(int(sizeof(names) / sizeof(names[0])));
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

QStringList deviceFilterNames(quint8 generation)
{
    if (generation == 1)
        return {QStringLiteral("MS-50G"), QStringLiteral("MS-60B"), QStringLiteral("MS-70CDR"),
                QStringLiteral("G1on"), QStringLiteral("G1Xon"), QStringLiteral("B1on"),
                QStringLiteral("B1Xon"), otherDevicesName()};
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

}
