#pragma once

#include <QString>
#include <QVector>

class Effect;
class EffectFile;

// Which of an effect's files goes onto a pedal model, and what the effect shows
// with it: the best-ranked file the model supports, a shrinked one when those
// are preferred and one exists.
class EffectFileChoice
{
public:
    // What an effect shows once its file is chosen: the file's own type number and
    // descriptions where it has them, else the effect's defaults.
    struct Shown
    {
        quint8 typeNumber = 0;
        QString descriptionEng;
        QString descriptionRus;
        QString descriptionChs;
        bool available = false;
        quint32 fileNumber = 0;
    };

    EffectFileChoice(int deviceNumber, bool preferShrinked);

    // The index of the chosen file in files; -1 when the model supports none of them.
    int indexFor(const QVector<EffectFile *> &files) const;
    // What an effect shows with its file at index chosen (-1: none).
    static Shown shownWith(const Effect &effect, int chosen);

private:
    int m_deviceNumber;
    bool m_preferShrinked;
};
