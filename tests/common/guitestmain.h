#pragma once
// main() of a test that drives QML: the program's kind of application (widgets, for the
// file dialogs) under the program's names. The device search runs on an empty in-memory MIDI
// service unless the test plugs in its own, before and after the test as well: a search tick on
// the machine's real MIDI service can block in it, and the application then waits for that
// tick at exit.
#include "LoopbackMidiBus.h"
#include "testsupport.h"

#include <QApplication>
#include <QtTest>

#define STOMPVAULT_GUI_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestSupport::useProgramNames();                                                                                \
        const auto noPedals = LoopbackMidiBus::create();                                                              \
        noPedals->install();                                                                                           \
        int result = 0;                                                                                                \
        {                                                                                                              \
            TestClass test;                                                                                            \
            result = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        noPedals->install();                                                                                           \
        return result;                                                                                                 \
    }
