#pragma once
// A folder of files as a user might point the program at: a fresh temporary
// folder that goes with the object.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class EffectFolder
{
public:
    // Writes bytes to a path relative to the folder, making sub-folders on the way;
    // returns the full path (a write that fails stops the test program).
    QString put(const QString &relative, const QByteArray &bytes) const;
    QString path() const { return m_dir.path(); }
    // The folder as the settings store it: a file URL.
    QString url() const;

private:
    QTemporaryDir m_dir;
};
