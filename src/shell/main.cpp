/*
 * Parses the command line, then either prints a text and ends or hands over to one of three
 * programs, whose result becomes the exit code. Each of those makes its own application object, so
 * none exists while the arguments are read here.
 */
#include "batch/BatchExit.h"
#include "batch/CommandLine.h"
#include "shell/BatchProgram.h"
#include "shell/CheckSiteProgram.h"
#include "shell/WindowProgram.h"

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    // Includes argv[0], so the parser gets the program's name as the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void write(std::FILE *stream, const QString &text)
{
    // No line end is added, so a text brings its own, as the usage error does.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before any toolkit starts, so that --help and a usage error cost
    // nothing of a start.
    const CommandLine commandLine = parseCommandLine(argumentsOf(argc, argv));
    switch (commandLine.mode) {
    case CommandLine::Mode::Help:
        write(stdout, helpText());
        return 0;
    case CommandLine::Mode::Version:
        write(stdout, versionText());
        return 0;
    case CommandLine::Mode::Invalid:
        write(stderr, commandLine.error + QStringLiteral("（permore --help で使い方を表示します）\n"));
        return BatchExit::Usage;
    case CommandLine::Mode::Batch:
        return runBatchProgram(argc, argv, commandLine.batch);
    case CommandLine::Mode::CheckSite:
        return runCheckSiteProgram(argc, argv, commandLine.checkPrefecture);
    case CommandLine::Mode::Window:
        // Leaves the switch for the window program after it.
        break;
    }
    return runWindowProgram(argc, argv);
}
