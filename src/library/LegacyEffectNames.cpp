/*
 * Holds the 234 first-generation effect names in a fixed order and turns a name into its 1-based
 * place in that order. The list is built once on first use and lives to the end of the program, so
 * the reference that all returns stays valid.
 */
#include "library/LegacyEffectNames.h"

namespace LegacyEffectNames {

const QStringList &all()
{
    // The order is the data: positions come from the index in this list, so inserting, removing or
    // moving an entry renumbers every later effect. Entries are exact strings, with their spaces,
    // dots and case, such as "acoustic" and "D.I Plus".
    static const QStringList names = {
        QStringLiteral("160 Comp"), QStringLiteral("Comp"), QStringLiteral("D Comp"),
        QStringLiteral("DirtyGate"), QStringLiteral("DualComp"), QStringLiteral("GrayComp"),
        QStringLiteral("Limiter"), QStringLiteral("M Comp"), QStringLiteral("NoiseGate"),
        QStringLiteral("OptComp"), QStringLiteral("OrangeLim"), QStringLiteral("RackComp"),
        QStringLiteral("SlowATTCK"), QStringLiteral("ZNR"), QStringLiteral("A-Filter"),
        QStringLiteral("AutoWah"), QStringLiteral("Ba Cry"), QStringLiteral("Ba GEQ"),
        QStringLiteral("Ba PEQ"), QStringLiteral("BaAutoWah"), QStringLiteral("Bottom B"),
        QStringLiteral("CombFLTR"), QStringLiteral("Cry"), QStringLiteral("Exciter"),
        QStringLiteral("fCycle"), QStringLiteral("GraphicEQ"), QStringLiteral("LineSel"),
        QStringLiteral("M-Filter"), QStringLiteral("ParaEQ"), QStringLiteral("Resonance"),
        QStringLiteral("RndmFLTR"), QStringLiteral("SeqFLTR"), QStringLiteral("SlowFLTR"),
        QStringLiteral("Splitter"), QStringLiteral("St Bs GEQ"), QStringLiteral("St Gt GEQ"),
        QStringLiteral("Step"), QStringLiteral("Z Tron"), QStringLiteral("Aco.Sim"),
        QStringLiteral("BG GRID"), QStringLiteral("BG THROTTLE"), QStringLiteral("Booster"),
        QStringLiteral("CentaGold"), QStringLiteral("Dist 1"), QStringLiteral("Dist+"),
        QStringLiteral("DYNAMIC DRIVE"), QStringLiteral("ExtremeDS"), QStringLiteral("FuzzSmile"),
        QStringLiteral("Governor"), QStringLiteral("GreatMuff"), QStringLiteral("HotBox"),
        QStringLiteral("Lead"), QStringLiteral("MetalWRLD"), QStringLiteral("NYC Muff"),
        QStringLiteral("OctFuzz"), QStringLiteral("OverDrive"), QStringLiteral("RC Boost"),
        QStringLiteral("RED CRUNCH"), QStringLiteral("Squeak"), QStringLiteral("Sweet Drive"),
        QStringLiteral("T Scream"), QStringLiteral("TB MK1.5"), QStringLiteral("TS Drive"),
        QStringLiteral("Z Bottom"), QStringLiteral("Z Clean"), QStringLiteral("Z Dream"),
        QStringLiteral("Z MP1"), QStringLiteral("Z Neos"), QStringLiteral("Z Scream"),
        QStringLiteral("Z Wild"), QStringLiteral("ALIEN"), QStringLiteral("B-BREAKER"),
        QStringLiteral("BG CRUNCH"), QStringLiteral("BG DRIVE"), QStringLiteral("BGN DRIVE"),
        QStringLiteral("CAR DRIVE"), QStringLiteral("DELUXE-R"), QStringLiteral("DZ DRIVE"),
        QStringLiteral("FD COMBO"), QStringLiteral("FD VIBRO"), QStringLiteral("HW STACK"),
        QStringLiteral("MATCH 30"), QStringLiteral("MS 1959"), QStringLiteral("MS CRUNCH"),
        QStringLiteral("MS DRIVE"), QStringLiteral("REVO-1"), QStringLiteral("TANGERINE"),
        QStringLiteral("TONE CITY"), QStringLiteral("TW ROCK"), QStringLiteral("US BLUES"),
        QStringLiteral("VX COMBO"), QStringLiteral("VX JMI"), QStringLiteral("Ba Boost"),
        QStringLiteral("Bass OD"), QStringLiteral("Bass Muff"), QStringLiteral("TS+DRY"),
        QStringLiteral("Ba Dist 1"), QStringLiteral("Ba Squeak"), QStringLiteral("BaFzSmile"),
        QStringLiteral("Ba Metal"), QStringLiteral("BassDrive"), QStringLiteral("D.I Plus"),
        QStringLiteral("Bass BB"), QStringLiteral("DI5"), QStringLiteral("Bass Pre"),
        QStringLiteral("AC Bs Pre"), QStringLiteral("acoustic"), QStringLiteral("Ag Amp"),
        QStringLiteral("B-Man"), QStringLiteral("Flip Top"), QStringLiteral("G-Krueger"),
        QStringLiteral("Heaven"), QStringLiteral("HRT3500"), QStringLiteral("Mark B"),
        QStringLiteral("Monotone"), QStringLiteral("SMR"), QStringLiteral("SuperB"),
        QStringLiteral("SVT"), QStringLiteral("ANA234Cho"), QStringLiteral("Ba Chorus"),
        QStringLiteral("Ba Detune"), QStringLiteral("Ba Ensmbl"), QStringLiteral("Ba Octave"),
        QStringLiteral("Ba Pitch"), QStringLiteral("BaFlanger"), QStringLiteral("BendCho"),
        QStringLiteral("BF FLG 2"), QStringLiteral("CE-Cho5"), QStringLiteral("Chorus"),
        QStringLiteral("CloneCho"), QStringLiteral("CoronaCho"), QStringLiteral("CoronaTri"),
        QStringLiteral("Detune"), QStringLiteral("DuoPhase"), QStringLiteral("DuoTrem"),
        QStringLiteral("DynaFLNGR"), QStringLiteral("Ensemble"), QStringLiteral("Flanger"),
        QStringLiteral("HPS"), QStringLiteral("MirageCho"), QStringLiteral("MojoRolle"),
        QStringLiteral("MonoPitch"), QStringLiteral("Octave"), QStringLiteral("Phaser"),
        QStringLiteral("PitchSHFT"), QStringLiteral("RingMod"), QStringLiteral("SilkyCho"),
        QStringLiteral("Slicer"), QStringLiteral("StereoCho"), QStringLiteral("StonePha"),
        QStringLiteral("SuperCho"), QStringLiteral("TheVibe"), QStringLiteral("Tremolo"),
        QStringLiteral("Vibrato"), QStringLiteral("VinFLNGR"), QStringLiteral("VintageCE"),
        QStringLiteral("WarpPhase"), QStringLiteral("4VoiceSyn"), QStringLiteral("AutoPan"),
        QStringLiteral("Ba Synth"), QStringLiteral("BitCrush"), QStringLiteral("Bomber"),
        QStringLiteral("Defret"), QStringLiteral("MonoSynth"), QStringLiteral("Rt Closet"),
        QStringLiteral("StdSyn"), QStringLiteral("SynTlk"), QStringLiteral("V-Syn"),
        QStringLiteral("Z-Organ"), QStringLiteral("Z-Syn"), QStringLiteral("A-Pan DLY"),
        QStringLiteral("AnalogDly"), QStringLiteral("CarbonDly"), QStringLiteral("Delay"),
        QStringLiteral("DriveEcho"), QStringLiteral("DualDigiD"), QStringLiteral("DynaDelay"),
        QStringLiteral("FilterDly"), QStringLiteral("FLTR PPD"), QStringLiteral("ICE Delay"),
        QStringLiteral("LO-FI Dly"), QStringLiteral("ModDelay"), QStringLiteral("ModDelay2"),
        QStringLiteral("MultiTapD"), QStringLiteral("PhaseDly"), QStringLiteral("PitchDly"),
        QStringLiteral("ReverseDL"), QStringLiteral("SlapBackD"), QStringLiteral("SlwAtkDly"),
        QStringLiteral("SmoothDly"), QStringLiteral("StereoDly"), QStringLiteral("StompDly"),
        QStringLiteral("TapeEcho"), QStringLiteral("TapeEcho3"), QStringLiteral("TremDelay"),
        QStringLiteral("TrgHldDly"), QStringLiteral("Air"), QStringLiteral("Ambience"),
        QStringLiteral("Arena"), QStringLiteral("Cave"), QStringLiteral("Chamber"),
        QStringLiteral("Church"), QStringLiteral("DualRev"), QStringLiteral("DynaRev"),
        QStringLiteral("EarlyRef"), QStringLiteral("Echo"), QStringLiteral("GateRev"),
        QStringLiteral("Hall"), QStringLiteral("HD Hall"), QStringLiteral("HD Reverb"),
        QStringLiteral("HolyFLERB"), QStringLiteral("LOFI Rev"), QStringLiteral("MangledSp"),
        QStringLiteral("ModReverb"), QStringLiteral("ParticleR"), QStringLiteral("Plate"),
        QStringLiteral("ReverseRv"), QStringLiteral("Room"), QStringLiteral("ShimmerRv"),
        QStringLiteral("SlapBack"), QStringLiteral("SpaceHole"), QStringLiteral("Spring"),
        QStringLiteral("Spring63"), QStringLiteral("TiledRoom"), QStringLiteral("TremoloRv"),
        QStringLiteral("PedalVx"), QStringLiteral("PedalCry"), QStringLiteral("WAH100"),
        QStringLiteral("PDL Pitch"), QStringLiteral("PDL MnPit"), QStringLiteral("PedalWah"),
        QStringLiteral("PDL Reso"), QStringLiteral("BaPDLPit"), QStringLiteral("BaPDLMnP")
    };
    // A function-local static is initialised only once, even when the first calls come from
    // several threads at the same time.
    return names;
}

int position(const QString &name)
{
    // indexOf compares whole strings and is case-sensitive, so "chorus" or "Chorus " is not found;
    // if a name appeared twice, its first index would win.
    const int index = all().indexOf(name);
    // "160 Comp" at index 0 gives 1 and "BaPDLMnP" at index 233 gives 234; a missing name gives 0,
    // which no entry can have.
    return index < 0 ? 0 : index + 1;
}

}
