#pragma once
// main() of a test that drives QML: a GUI application under the program's names.
#include "testsupport.h"

#include <QGuiApplication>
#include <QtTest>

#define STOMPVAULT_GUI_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        TestSupport::useProgramNames();                                                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
