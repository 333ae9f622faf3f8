#pragma once

#include <QObject>

// The pedal the user works with: the selected model's number, whether that pedal is
// connected in normal mode, and whether its drum set is written with the effects.
// The program's owner of these values keeps the process-wide one current; the
// classes that need them are given one and follow its change signals.
class PedalSelection : public QObject
{
    Q_OBJECT

public:
    explicit PedalSelection(QObject *parent = nullptr);

    // The program's selection (the one the interface edits).
    static PedalSelection *program();

    int deviceIndex() const { return m_deviceIndex; }
    bool normalMode() const { return m_normalMode; }
    bool writeDrums() const { return m_writeDrums; }

    void setDeviceIndex(int value);
    void setNormalMode(bool value);
    void setWriteDrums(bool value);

signals:
    void deviceIndexChanged();
    void normalModeChanged();
    void writeDrumsChanged();

private:
    int m_deviceIndex = 0;
    bool m_normalMode = false;
    bool m_writeDrums = true;
};
