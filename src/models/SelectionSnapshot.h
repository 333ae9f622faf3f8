#pragma once

#include <QVector>

class EffectModel;

// The user's selection in one effect model (which effects are checked and which
// locked, row by row), kept so that a pedal operation that fails part-way can put
// it back as it was.
class SelectionSnapshot
{
public:
    static SelectionSnapshot of(const EffectModel &model);

    // Puts the checks and locks back through the model's roles, so its counters
    // follow. A row whose check changes gets an undefined action: what the pedal
    // holds is not known after a failed read.
    void restoreInto(EffectModel &model) const;

    bool operator==(const SelectionSnapshot &other) const { return m_rows == other.m_rows; }
    bool operator!=(const SelectionSnapshot &other) const { return !(*this == other); }

private:
    struct Row
    {
        bool checked = false;
        bool locked = false;
        bool operator==(const Row &other) const { return checked == other.checked && locked == other.locked; }
    };
    QVector<Row> m_rows;
};
