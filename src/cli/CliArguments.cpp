/*
 * Turns the command line into a CliRequest in two passes. The loop sorts each word into either an
 * option, which sets a field of the request, or a plain word, which is kept in order. Afterwards
 * the first plain word becomes the command and the rest its operands, checked against that
 * command's row in the shapes table. Every failure returns no request and one translated sentence.
 * usage() holds the text that --help prints.
 */
#include "cli/CliArguments.h"

#include <QCoreApplication>

namespace {

// The shape of each command: its operands and the options it takes besides the common ones.
struct CommandShape
{
    const char *name;
    // Inclusive bounds on the operands after the command; get allows 1 to 2, so "get a b c" fails.
    int minOperands;
    int maxOperands;
    // Shown after "use: stompvault-cli" in the errors about this command.
    const char *synopsis;
    // Each flag allows one option, in order: -o/--output, --replace, --force and --yes; --model,
    // --json and --help are accepted with every command.
    bool takesOutput;
    bool takesReplace;
    bool takesForce;
    bool takesYes;
};

const CommandShape shapes[] = {
    {"pedals", 0, 0, "pedals", false, false, false, false},
    {"ls", 0, 0, "ls", false, false, false, false},
    {"get", 1, 2, "get NAME [FILE] [--replace]", false, true, false, false},
    {"put", 1, 2, "put FILE [NAME] [--replace] [--force]", false, true, true, false},
    {"rm", 1, 1, "rm NAME [--force]", false, false, true, false},
    {"import", 0, 0, "import [-o LIST.stv] [--replace]", true, true, false, false},
    {"write", 1, 1, "write LIST.stv [--yes]", false, false, false, true},
    {"backup", 1, 1, "backup DIR", false, false, false, false},
    {"restore", 1, 1, "restore DIR [--yes]", false, false, false, true},
    {"undo", 0, 0, "undo", false, false, false, false},
};

// Returns a pointer into the static table, valid for the whole run, or null for a name that is not
// in the table (names are matched exactly, case included).
const CommandShape *shapeOf(const QString &name)
{
    for (const CommandShape &shape : shapes)
        if (name == QLatin1String(shape.name))
            return &shape;
    return nullptr;
}

// Translates in the "CliArguments" context, so the catalogue must hold these texts under that
// context.
QString tr(const char *text)
{
    return QCoreApplication::translate("CliArguments", text);
}

}

namespace CliArguments {

Parsed parse(const QStringList &arguments)
{
    CliRequest request;
    QStringList words;
    // Set by "--": every later word, even one starting with '-', is a plain word, so a name such
    // as "-x" can be given as "-- -x". A lone "-" is always a plain word.
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            words << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // --model=NAME and -oFILE are taken as well as --model NAME and -o FILE.
        QString name = word;
        std::optional<QString> attached;
        const int equals = word.indexOf(QLatin1Char('='));
        // With the "--" prefix, equals > 0 means a '=' after the name; "--model=X" gives name
        // "--model" and value "X", while "--json=1" gives an attached value that the check below
        // refuses.
        if (word.startsWith(QLatin1String("--")) && equals > 0) {
            name = word.left(equals);
            attached = word.mid(equals + 1);
        } else if (word.startsWith(QLatin1String("-o")) && word.size() > 2 && !word.startsWith(QLatin1String("--"))) {
            name = QStringLiteral("-o");
            attached = word.mid(2);
        }
        const bool takesValue = name == QLatin1String("--model") || name == QLatin1String("-o")
                                || name == QLatin1String("--output");
        QString value;
        if (takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                // With no attached value, the next argument becomes the value even when it starts
                // with '-', and the loop skips it; "--model --json" sets model to "--json".
                value = arguments.at(++i);
            } else {
                return {std::nullopt, tr("the option %1 needs a value").arg(name)};
            }
            // An empty value, as in "--model=", is refused like a missing one.
            if (value.isEmpty())
                return {std::nullopt, tr("the option %1 needs a value").arg(name)};
        } else if (attached) {
            return {std::nullopt, tr("the option %1 takes no value").arg(name)};
        }
        // A repeated option overwrites the earlier one; "-o a -o b" keeps b.
        if (name == QLatin1String("--model"))
            request.model = value;
        else if (name == QLatin1String("-o") || name == QLatin1String("--output"))
            request.output = value;
        else if (name == QLatin1String("--json"))
            request.json = true;
        else if (name == QLatin1String("--replace"))
            request.replace = true;
        else if (name == QLatin1String("--force"))
            request.force = true;
        else if (name == QLatin1String("--yes"))
            request.yes = true;
        else if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            request.help = true;
        else
            return {std::nullopt, tr("unknown option %1 (see --help)").arg(name)};
    }
    // --help needs no command and skips the operand checks, but errors already found in the loop
    // still come first.
    if (request.help)
        return {request, QString()};
    if (words.isEmpty())
        return {std::nullopt, tr("no command given (see --help)")};
    // words holds at least one word here, so the first one always exists.
    request.command = words.takeFirst();
    request.operands = words;
    const CommandShape *shape = shapeOf(request.command);
    if (!shape)
        return {std::nullopt, tr("unknown command \"%1\" (see --help)").arg(request.command)};
    const QString synopsis = QString::fromLatin1(shape->synopsis);
    if (request.operands.size() < shape->minOperands || request.operands.size() > shape->maxOperands)
        return {std::nullopt, tr("wrong number of arguments; use: stompvault-cli %1").arg(synopsis)};
    // An empty operand such as "" is refused rather than passed on as a file or name.
    for (const QString &operand : qAsConst(request.operands))
        if (operand.isEmpty())
            return {std::nullopt, tr("an empty argument; use: stompvault-cli %1").arg(synopsis)};
    // -o counts as given only when its value is non-empty, which the loop already ensures.
    if ((!request.output.isEmpty() && !shape->takesOutput) || (request.replace && !shape->takesReplace)
        || (request.force && !shape->takesForce) || (request.yes && !shape->takesYes))
        return {std::nullopt, tr("an option that %1 does not take; use: stompvault-cli %2").arg(request.command, synopsis)};
    return {request, QString()};
}

QString usage()
{
    return tr("Usage: stompvault-cli [--model NAME] [--json] COMMAND [ARGUMENTS]\n"
              "\n"
              "Commands:\n"
              "  pedals                  the connected pedals: model, mode, firmware\n"
              "  ls                      the pedal's files and its memory use\n"
              "  get NAME [FILE]         copy a file from the pedal (to FILE, default ./NAME)\n"
              "  put FILE [NAME]         copy a file to the pedal (under NAME, default the file's name)\n"
              "  rm NAME                 delete a file on the pedal\n"
              "  import [-o LIST.stv]    the installed effects (saved as an effect list with -o)\n"
              "  write LIST.stv          write an effect list to the pedal, as the interface does\n"
              "  backup DIR              save every file of the pedal in DIR (a new folder in it when not empty)\n"
              "  restore DIR             make the pedal hold exactly the files of the backup in DIR\n"
              "  undo                    put the pedal back as it was before the last write (again: redo)\n"
              "\n"
              "Options:\n"
              "  --model NAME   the pedal to use when several are connected (and the model expected)\n"
              "  --json         print one JSON object on standard output\n"
              "  --replace      get, put, import: replace a file that exists\n"
              "  --force        put, rm: touch the pedal's own files (its effect list)\n"
              "  --yes          write: go on when the pedal is in update mode (erases its effect memory)\n"
              "                 or when the list leaves out effects the pedal carries (deletes them);\n"
              "                 restore: carry out the changes (without it they are only shown)\n"
              "  -h, --help     this text\n"
              "\n"
              "Exit codes: 0 success, 1 the operation failed, 2 wrong command line,\n"
              "3 no pedal (or several and none chosen), 4 the pedal is in use by Stompvault.\n");
}

}
