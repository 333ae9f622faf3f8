#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// A child that dies with the test: a test that aborts leaves no server, pedal or
// program behind.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
};
