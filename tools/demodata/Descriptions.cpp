/*
 * Picks a short description of an effect in English, Russian and Chinese from two tables. The
 * rules map an effect type and words in the effect's name to a kind key, and kinds holds the three
 * texts for each key. describeEffect walks the rules in order and takes the first one whose type
 * and words match. It then looks up that rule's key and, for bass effects other than bass amps and
 * preamps, appends a bass note in each language.
 */
#include "Descriptions.h"

#include <QStringList>

namespace {

// One kind of effect: its lookup key and its description in each language, written as UTF-8
// literals.
struct Kind
{
    const char *key;
    const char *eng;
    const char *rus;
    const char *chs;
};

// Keys should be unique, because kindNamed returns the first entry whose key matches.
const Kind kinds[] = {
    {"compressor", "Compressor that evens out the signal level.", "Компрессор, выравнивающий уровень сигнала.", "压缩器，使信号电平更加均匀。"},
    {"limiter", "Limiter that keeps peaks below a set level.", "Лимитер, удерживающий пики ниже заданного уровня.", "限幅器，把峰值限制在设定电平以下。"},
    {"gate", "Noise gate that mutes the signal below a threshold.", "Шумовой гейт, заглушающий сигнал ниже порога.", "噪声门，在信号低于阈值时静音。"},
    {"eq", "Equalizer that shapes the tone band by band.", "Эквалайзер, настраивающий тембр по полосам.", "均衡器，逐个频段调整音色。"},
    {"wah", "Auto wah that sweeps a resonant filter with the playing dynamics.", "Автовау: резонансный фильтр следует за динамикой игры.", "自动哇音，共振滤波器随演奏力度扫动。"},
    {"exciter", "Exciter that adds presence and clarity.", "Эксайтер, добавляющий яркость и разборчивость.", "激励器，增加临场感和清晰度。"},
    {"router", "Splits the signal or selects its path.", "Разделяет сигнал или выбирает его путь.", "分离信号或选择信号通路。"},
    {"filter", "Filter effect with a moving resonant frequency.", "Фильтр с изменяющейся резонансной частотой.", "共振频率不断变化的滤波效果。"},
    {"overdrive", "Overdrive with warm, moderate gain.", "Овердрайв с тёплым умеренным перегрузом.", "温暖、适度增益的过载。"},
    {"distortion", "Distortion with high gain and long sustain.", "Дисторшн с высоким усилением и долгим сустейном.", "高增益、长延音的失真。"},
    {"fuzz", "Fuzz with a thick, saturated tone.", "Фузз с плотным насыщенным звуком.", "声音厚实饱和的法兹。"},
    {"boost", "Booster that raises the level and adds some grit.", "Бустер, поднимающий уровень с лёгким перегрузом.", "提升电平并带少许颗粒感的增益器。"},
    {"acoustic", "Makes an electric guitar sound like an acoustic one.", "Придаёт электрогитаре звучание акустической.", "让电吉他发出原声吉他的声音。"},
    {"preamp", "Preamp and direct box for a clean, punchy sound.", "Предусилитель и директ-бокс для чистого плотного звука.", "前级与直插盒，声音干净有力。"},
    {"guitarAmp", "Guitar amplifier model.", "Модель гитарного усилителя.", "吉他放大器模拟。"},
    {"bassAmp", "Bass amplifier model.", "Модель басового усилителя.", "贝斯放大器模拟。"},
    {"cabinet", "Speaker cabinet model.", "Модель акустического кабинета.", "音箱箱体模拟。"},
    {"chorus", "Chorus that thickens the sound with detuned copies.", "Хорус, уплотняющий звук расстроенными копиями.", "合唱效果，用失谐的副本加厚声音。"},
    {"flanger", "Flanger with a sweeping, jet-like sound.", "Флэнджер с характерным свистящим звуком.", "镶边效果，带有喷气般的扫频声。"},
    {"phaser", "Phaser that sweeps notches through the sound.", "Фэйзер, перемещающий провалы по спектру.", "相位效果，在频谱中扫动陷波。"},
    {"tremolo", "Tremolo that modulates the volume.", "Тремоло, модулирующее громкость.", "颤音效果，调制音量。"},
    {"vibrato", "Vibrato that modulates the pitch.", "Вибрато, модулирующее высоту тона.", "揉音效果，调制音高。"},
    {"pitch", "Pitch shifter that adds shifted voices.", "Питч-шифтер, добавляющий транспонированные голоса.", "移调器，加入移调后的声部。"},
    {"ringmod", "Ring modulator with metallic overtones.", "Кольцевой модулятор с металлическими обертонами.", "环形调制器，带有金属质感泛音。"},
    {"rotary", "Rotary speaker model.", "Модель вращающегося динамика.", "旋转扬声器模拟。"},
    {"modulation", "Modulation effect with a slowly changing sound.", "Эффект модуляции с медленно меняющимся звуком.", "声音缓慢变化的调制效果。"},
    {"synth", "Synthesizer sound that follows the played notes.", "Синтезаторный звук, следующий за сыгранными нотами.", "跟随演奏音符的合成器音色。"},
    {"bitcrush", "Lo-fi effect that lowers bit depth and sample rate.", "Лоу-фай эффект: понижение разрядности и частоты.", "降低位深和采样率的低保真效果。"},
    {"pan", "Auto panner that moves the sound between the channels.", "Автопанорама, перемещающая звук между каналами.", "自动声像，在声道间移动声音。"},
    {"sfx", "Special sound effect.", "Специальный звуковой эффект.", "特殊音效。"},
    {"delay", "Delay that repeats the signal.", "Задержка, повторяющая сигнал.", "重复信号的延迟效果。"},
    {"tape", "Tape echo model with warm repeats.", "Модель ленточного эха с тёплыми повторами.", "磁带回声模拟，重复音温暖。"},
    {"analogDelay", "Analog delay with soft, darkening repeats.", "Аналоговая задержка с мягкими темнеющими повторами.", "模拟延迟，重复音柔和渐暗。"},
    {"reverse", "Plays the effect sound backwards.", "Воспроизводит звук эффекта задом наперёд.", "倒放效果声音。"},
    {"modDelay", "Delay with modulated repeats.", "Задержка с модулированными повторами.", "重复音带调制的延迟。"},
    {"reverb", "Reverb that adds space to the sound.", "Реверберация, добавляющая звуку пространство.", "为声音增加空间感的混响。"},
    {"hall", "Reverb of a large concert hall.", "Реверберация большого концертного зала.", "大型音乐厅混响。"},
    {"room", "Reverb of a small room.", "Реверберация небольшой комнаты.", "小房间混响。"},
    {"spring", "Spring reverb model.", "Модель пружинной реверберации.", "弹簧混响模拟。"},
    {"plate", "Plate reverb.", "Пластинчатая реверберация.", "板式混响。"},
    {"shimmer", "Reverb with shimmering, pitch-shifted tails.", "Реверберация с мерцающим транспонированным хвостом.", "带移调闪烁尾音的混响。"},
    {"pedalWah", "Wah controlled by the expression pedal.", "Вау, управляемое педалью экспрессии.", "由表情踏板控制的哇音。"},
    {"pedalPitch", "Pitch shift controlled by the expression pedal.", "Сдвиг высоты тона, управляемый педалью экспрессии.", "由表情踏板控制的移调。"},
    {"pedal", "Effect controlled by the expression pedal.", "Эффект, управляемый педалью экспрессии.", "由表情踏板控制的效果。"},
    {"body", "Acoustic guitar body model for piezo pickups.", "Модель корпуса акустической гитары для пьезодатчика.", "用于压电拾音器的原声吉他琴体模拟。"},
};

// Maps an effect type, plus words found in the effect's name, to a key in kinds.
struct Rule
{
    const char *type; // empty: any type
    const char *words; // blank-separated words, any of them in the name
    // A key that has no entry in kinds falls back to the first kind.
    const char *kind;
};

// The first rule that matches decides; the last rules are the defaults per type.
const Rule rules[] = {
    {"Dynamics", "Gate ZNR", "gate"},
    {"Dynamics", "Lim", "limiter"},
    {"Dynamics", "", "compressor"},
    {"Filter", "EQ", "eq"},
    {"Filter", "Wah Cry", "wah"},
    {"Filter", "Exciter", "exciter"},
    {"Filter", "Splitter LineSel", "router"},
    {"Filter", "", "filter"},
    {"Drive", "Aco", "acoustic"},
    {"Drive", "Pre D.I DI5 DI", "preamp"},
    {"Drive", "Fuzz Fz Muff", "fuzz"},
    {"Drive", "Boost", "boost"},
    {"Drive", "Dist Metal Lead Extreme Squeak", "distortion"},
    {"Drive", "", "overdrive"},
    {"Bass Drive", "Pre D.I DI5 DI", "preamp"},
    {"Bass Drive", "Fuzz Fz Muff", "fuzz"},
    {"Bass Drive", "Boost", "boost"},
    {"Bass Drive", "Dist Metal Squeak", "distortion"},
    {"Bass Drive", "", "overdrive"},
    {"AMP Simulator", "", "guitarAmp"},
    {"Bass AMP Simulator", "Ag acoustic", "body"},
    {"Bass AMP Simulator", "", "bassAmp"},
    {"Cabinet", "", "cabinet"},
    {"Modulation", "Cho Ensmbl Ensemble CE", "chorus"},
    {"Modulation", "FLG FLNG Flang Flngr", "flanger"},
    {"Modulation", "Pha Phase", "phaser"},
    {"Modulation", "Trem Slicer", "tremolo"},
    {"Modulation", "Vib Vibe", "vibrato"},
    {"Modulation", "Pitch Octave Detune HPS", "pitch"},
    {"Modulation", "Ring", "ringmod"},
    {"Modulation", "Rotary Rolle", "rotary"},
    {"Modulation", "", "modulation"},
    {"SFX", "Syn Organ", "synth"},
    {"SFX", "Bit", "bitcrush"},
    {"SFX", "Pan", "pan"},
    {"SFX", "Closet", "rotary"},
    {"SFX", "", "sfx"},
    {"Delay", "Tape", "tape"},
    {"Delay", "Analog Carbon", "analogDelay"},
    {"Delay", "Reverse", "reverse"},
    {"Delay", "Mod Phase", "modDelay"},
    {"Delay", "", "delay"},
    {"Reverb", "Hall", "hall"},
    {"Reverb", "Room Ambience Chamber", "room"},
    {"Reverb", "Spring", "spring"},
    {"Reverb", "Plate", "plate"},
    {"Reverb", "Shimmer Holy", "shimmer"},
    {"Reverb", "Reverse", "reverse"},
    {"Reverb", "", "reverb"},
    {"Pedal", "Wah Cry Vx", "pedalWah"},
    {"Pedal", "Pit MnP Pitch", "pedalPitch"},
    {"Pedal", "", "pedal"},
    {"Acoustic guitar", "", "body"},
    {"", "", "sfx"},
};

// Searches linearly with an exact string compare; an unknown key gives kinds[0], the compressor
// text, rather than an error.
const Kind &kindNamed(const char *key)
{
    for (const Kind &kind : kinds)
        if (qstrcmp(kind.key, key) == 0)
            return kind;
    return kinds[0];
}

// A rule applies when its type is empty or equals typeName, and when its word list is empty or any
// of its words occurs anywhere in name.
bool matches(const Rule &rule, const QString &name, const QString &typeName)
{
    // The type test is exact and case-sensitive, unlike the word test below, which ignores case.
    if (*rule.type && typeName != QLatin1String(rule.type))
        return false;
    // Words are split on single blanks with empty parts skipped, so a word such as D.I keeps its
    // dot and is matched literally.
    const QStringList words = QString::fromLatin1(rule.words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // This is a substring test: for type Dynamics and the name "Lim Comp", the gate rule finds
    // neither gate nor znr in the name, then Lim matches and the limiter text is chosen.
    for (const QString &word : words)
        if (name.contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

}

Description describeEffect(const QString &name, const QString &typeName, bool forBass)
{
    // Order matters here. The last rule, with an empty type and no words, matches every name and
    // type, so it must stay last or it would hide every rule after it.
    for (const Rule &rule : rules) {
        if (!matches(rule, name, typeName))
            continue;
        const Kind &kind = kindNamed(rule.kind);
        // The literals are converted from UTF-8 because the Russian and Chinese texts lie outside
        // Latin-1.
        Description d{QString::fromUtf8(kind.eng), QString::fromUtf8(kind.rus), QString::fromUtf8(kind.chs)};
        // The bass exception depends on the kind key and not on the rule, so any rule that maps to
        // bassAmp or preamp skips the note.
        const QString key = QLatin1String(kind.key);
        // Each language gets its own bass note, appended after the base sentence.
        if (forBass && key != QLatin1String("bassAmp") && key != QLatin1String("preamp")) {
            d.eng += QStringLiteral(" Made for bass.");
            d.rus += QStringLiteral(" Для бас-гитары.");
            // The Chinese note gets no leading blank, because Chinese sentences are written
            // without spaces between them.
            d.chs += QStringLiteral("适用于贝斯。");
        }
        return d;
    }
    return {};
}
