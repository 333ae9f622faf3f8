#pragma once
// main() of a test that drives QML: the program's kind of application (widgets, for the
// file dialogs) under the program's names.
#include "testsupport.h"

#include <QApplication>
#include <QtTest>

#define STOMPVAULT_GUI_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestSupport::useProgramNames();                                                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
