#pragma once

#include <QString>
#include <QStringList>

// Reads what the program wrote into its debug log during a test. The log lives
// in the test's private documents folder.
class LogCapture
{
public:
    // Switches the debug log on for this test process; call before anything logs.
    static bool enable();

    // Marks the current end of the log; lines() returns what follows.
    LogCapture();
    // Logged messages since the mark, without their time prefix.
    QStringList lines() const;
    bool contains(const QString &message) const { return lines().contains(message); }

private:
    qint64 m_mark = 0;
};
