#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One run of the command-line program as its command line asks for it.
struct CliRequest
{
    QString command;
    QStringList operands;
    QString model;      // --model: the pedal to use (and the model to expect)
    QString output;     // -o: where import saves the effect list
    bool json = false;  // --json: one JSON object on standard output
    bool replace = false; // --replace: put and get may replace an existing file
    bool force = false;   // --force: put and rm may touch the pedal's own files
    bool yes = false;     // --yes: an update-mode write may erase the effect memory
    bool help = false;
};

// The command line read into a request; pure (no pedal, no files).
namespace CliArguments {

struct Parsed
{
    std::optional<CliRequest> request;
    QString error; // one sentence when the command line is wrong
};

// ARGUMENTS without the program's name.
Parsed parse(const QStringList &arguments);
// The text of --help.
QString usage();

}
