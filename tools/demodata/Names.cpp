/*
 * Builds the effect names of both library generations as groups of type name, type number and
 * names in catalogue order. The first generation slices a shared legacy list by one-based,
 * inclusive positions and appends a few names to some groups. The second generation spells out
 * every name in '|'-separated strings. Two groups may share a type name and still stay separate
 * entries, each with its own type number.
 */
#include "Names.h"

#include "library/LegacyEffectNames.h"

namespace {

// Turns one-based inclusive positions into the zero-based start and count that mid takes, so
// legacy(15, 38) is mid(14, 24), the 15th through 38th names.
QStringList legacy(int first, int last)
{
    return LegacyEffectNames::all().mid(first - 1, last - first + 1);
}

// Blanks around a '|' are not trimmed and become part of a name, so the strings put no spaces next
// to the separators.
QStringList split(const char *names)
{
    return QString::fromUtf8(names).split(QLatin1Char('|'));
}

}

// The slices run without gap or overlap from 1 to 234, each starting one past the previous end.
// With the 7 appended names that makes 241 names, the effect count main.cpp demands of the
// first-generation library.
QVector<TypeGroup> generation1Groups()
{
    // The legacy list is ordered by type; a few effects that came later join it.
    return {
        {QStringLiteral("Dynamics"), 1, legacy(1, 14)},
        {QStringLiteral("Filter"), 2, legacy(15, 38) + split("Ba Z Tron|Ba M-Filt|Ba Exciter|BaSeqFLTR")},
        {QStringLiteral("Drive"), 3, legacy(39, 70) + split("Z Crunch")},
        {QStringLiteral("AMP Simulator"), 4, legacy(71, 92)},
        {QStringLiteral("Bass Drive"), 20, legacy(93, 100)},
        {QStringLiteral("Bass Drive"), 22, legacy(101, 106)},
        {QStringLiteral("Bass AMP Simulator"), 5, legacy(107, 118)},
        {QStringLiteral("Modulation"), 6, legacy(119, 157)},
        {QStringLiteral("SFX"), 7, legacy(158, 170)},
        {QStringLiteral("Delay"), 8, legacy(171, 196)},
        {QStringLiteral("Reverb"), 9, legacy(197, 225) + split("Ba Reverb|Ba Room")},
        {QStringLiteral("Pedal"), 11, legacy(226, 234)},
    };
}

// Type numbers 5, 7 and 8 each serve two type names here ("AMP Simulator" and "Cabinet" share 5).
// The groups hold 326 names in all (Dynamics 16, Filter 45, Drive 47, and so on), the effect count
// main.cpp demands of the second generation.
QVector<TypeGroup> generation2Groups()
{
    // Names may repeat across generations ("Ba Z Tron" is in both), since each generation is built
    // and checked on its own.
    return {
        {QStringLiteral("Dynamics"), 1,
         split("Comp|RackComp|M Comp|OptComp|160 Comp|SlowATTCK|ZNR|NoiseGate|DirtyGate|GrayComp|"
               "Limiter|DualComp|D Comp|Ba Comp|Ba Limiter|Ba ZNR")},
        {QStringLiteral("Filter"), 2,
         split("GraphicEQ|ParaEQ|Splitter|AutoWah|Resonance|Cry|SlowFLTR|M-Filter|Z Tron|SeqFLTR|"
               "RndmFLTR|fCycle|Step|Exciter|CombFLTR|A-Filter|LineSel|Bottom B|St Gt GEQ|TalkBox|"
               "Ba GEQ|Ba PEQ|BaAutoWah|Ba Cry|Ba Z Tron|Ba SeqFLTR|Ba Exciter|BaLineSel|BaSplitter|"
               "Ba M-Filt|Ba Step|Ba Reso|Ba fCycle|Ba SlowFLT|Ba RndmFLT|Ba CombFLT|Ba A-Filt|"
               "St Bs GEQ|Ag GEQ|Ag PEQ|Ag Exciter|Ag Splittr|Ag LineSel|Ag AutoWah|Ag Notch")},
        {QStringLiteral("Drive"), 3,
         split("Booster|OverDrive|T Scream|Governor|Dist 1|Squeak|FuzzSmile|GreatMuff|MetalWRLD|HotBox|"
               "Z Clean|Z MP1|Z Bottom|Z Dream|Z Scream|Z Neos|Z Wild|Lead|ExtremeDS|Aco.Sim|CentaGold|"
               "NYC Muff|TB MK1.5|Dist+|RC Boost|SweetDrive|TS Drive|OctFuzz|BG GRID|RedCrunch|"
               "Bass DRV|Ba Boost|Bass OD|Bass Muff|TS+DRY|Ba Dist 1|Ba Squeak|BaFzSmile|Ba Metal|"
               "BassDrive|D.I Plus|Bass BB|DI5|Bass Pre|AC Bs Pre|Ba OctFuzz|Ba Fuzz")},
        {QStringLiteral("AMP Simulator"), 4,
         split("BG CRUNCH|BG DRIVE|BGN DRIVE|CAR DRIVE|DELUXE-R|DZ DRIVE|FD COMBO|FD VIBRO|HW STACK|"
               "MATCH 30|MS 1959|MS CRUNCH|MS DRIVE|REVO-1|TANGERINE|TONE CITY|TW ROCK|US BLUES|VX COMBO|"
               "VX JMI|ALIEN|B-BREAKER|XTASY BLU|UK 30A|SVT|B-Man|Flip Top|G-Krueger|Heaven|HRT3500|"
               "Mark B|Monotone|SuperB")},
        {QStringLiteral("AMP Simulator"), 5, split("Z Amp Cab")},
        {QStringLiteral("Cabinet"), 5,
         split("1x8 Vint|1x8 Mdrn|1x10 Vint|1x10 Mdrn|1x10 Open|1x12 Vint|1x12 Mdrn|1x12 Open|"
               "1x12 Clsd|2x10 Vint|2x10 Mdrn|2x10 Open|2x12 Vint|2x12 Mdrn|2x12 Open|2x12 Clsd|"
               "4x10 Vint|4x10 Mdrn|4x10 Clsd|4x12 Vint|4x12 Mdrn|4x12 Clsd|1x15 Vint|1x15 Mdrn|"
               "2x15 Vint|2x15 Mdrn|8x10 Vint|8x10 Mdrn|Ba 1x15|Ba 2x10|Ba 4x10|Ba 8x10|Ba 1x12|"
               "Ba 2x12|Ba 4x12")},
        {QStringLiteral("Modulation"), 6,
         split("Chorus|Ensemble|Detune|Flanger|Phaser|Tremolo|Vibrato|Octave|PitchSHFT|MonoPitch|HPS|"
               "RingMod|Slicer|StereoCho|SuperCho|TheVibe|DuoPhase|DuoTrem|DynaFLNGR|MirageCho|"
               "CoronaCho|CoronaTri|SilkyCho|StonePha|VinFLNGR|VintageCE|WarpPhase|ANA234Cho|BendCho|"
               "BF FLG 2|CE-Cho5|CloneCho|MojoRolle|Ba Chorus|Ba Detune|Ba Ensmbl|Ba Octave|Ba Pitch|"
               "BaFlanger|Ba Phaser|Ba Trem|Ba Vibe|Ba RingMod|Ba Slicer|Ba CloneCh|Ba SuperCh")},
        {QStringLiteral("Modulation"), 7, split("Rotary")},
        {QStringLiteral("SFX"), 7,
         split("Bomber|Z-Organ|StdSyn|SynTlk|V-Syn|4VoiceSyn|Defret|Ba Synth|MonoSynth|Rt Closet")},
        {QStringLiteral("SFX"), 8, split("AutoPan|BitCrush")},
        {QStringLiteral("Delay"), 8,
         split("Delay|TapeEcho|ModDelay|AnalogDly|ReverseDL|MultiTapD|DynaDelay|FilterDly|PitchDly|"
               "StereoDly|PhaseDly|CarbonDly|SlapBackD|SmoothDly|TapeEcho3|ICE Delay|StompDly|LO-FI Dly|"
               "DriveEcho|SlwAtkDly|TrgHldDly")},
        {QStringLiteral("Reverb"), 9,
         split("Hall|Room|Spring|Arena|TiledRoom|ModReverb|EarlyRef|Air|Plate|HD Hall|HD Reverb|Church|"
               "Chamber|Ambience|GateRev|ReverseRv|Spring63|ParticleR|ShimmerRv")},
        {QStringLiteral("Pedal"), 11,
         split("PedalVx|PedalCry|WAH100|PDL Pitch|PDL MnPit|PedalWah|PDL Reso|PDL Flngr|PDL Phase|"
               "PDL Vol|PDL Octave|PDL Filter|PDL Drive|PDL Delay|BaPDLPit|BaPDLMnP|Ba PDL Wah|"
               "Ba PDL Vol|Ba PDL Cry|Ba PDL Res|Ba PDL Flg|Ba PDL Oct")},
        {QStringLiteral("Acoustic guitar"), 20,
         split("AG Dread|AG Jumbo|AG Parlor|AG OM|AG Auditor|AG Classic|AG Flamenc|AG 12Str|AG Resntr|"
               "AG Archtop|AG Bariton|AG Mando|AG Banjo|AG Ukulele|AG Bouzouk|AG Gypsy|AG Piezo|"
               "AG Tenor|AG Slope|AG Maple|AG Rosewd|AG Mahog|AG Koa|AG Cedar|AG Spruce|AG Nylon|"
               "AG Steel|AG Vintage")},
    };
}
