#pragma once

#include "midi/ReplyWait.h"

#include <QtTest>

// A global test table: every test of a class runs once at each transfer speed.
// Call addRows() from initTestCase_data() and apply() from init().
namespace TransferSpeedRows {

inline void addRows()
{
    QTest::addColumn<QString>("transferSpeed");
    QTest::newRow("fast") << QStringLiteral("Fast");
    QTest::newRow("compatible") << QStringLiteral("Compatible");
}

inline void apply()
{
    QFETCH_GLOBAL(QString, transferSpeed);
    ReplyWait::setChosenSpeed(TransferSpeeds::fromName(transferSpeed));
}

// The speed of the row under way.
inline TransferSpeed current()
{
    QFETCH_GLOBAL(QString, transferSpeed);
    return TransferSpeeds::fromName(transferSpeed);
}

}
