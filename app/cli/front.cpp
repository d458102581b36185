// typeshelf-cli: lists the fonts itself and hands every other command to the full program.
// A listing needs Qt Core, fontconfig and ICU alone; loading the report's and the print
// system's libraries (Qt GUI, HarfBuzz, CUPS and theirs, some eighty in all) would cost it more
// than its own work.
#include "Cli.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

char **commandLine = nullptr;

// Runs the full program on the command line as given, in place of this process; returns only
// when it cannot be run (status 1, after an error line). It is looked for beside this program
// (a build tree), then where it is installed.
int handOver()
{
    std::fflush(stdout);
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "typeshelf-cli: Cannot find this program's own file: %s\n", std::strerror(errno));
        return 1;
    }
    self[length] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/') + 1);
    // The version command reads the typeshelf program beside this one, not beside the full one.
    setenv("TYPESHELF_CLI_PATH", self, 1);
    int error = ENOENT;
    std::string tried;
    for (const std::string &candidate : {folder + "typeshelf-cli-full",
                                         folder + TYPESHELF_FULL_CLI_FROM_BIN "/typeshelf-cli-full"}) {
        execv(candidate.c_str(), commandLine);
        if (errno != ENOENT || tried.empty()) {
            error = errno;
            tried = candidate;
        }
    }
    std::fprintf(stderr, "typeshelf-cli: Cannot run %s: %s\n", tried.c_str(), std::strerror(error));
    return 1;
}

} // namespace

// A printer's fonts need the print system: the full program lists them.
std::optional<int> readPrinterFonts(const VerbParser &, const QString &, CliStreams, FontSource &, FontNameList &,
                                    QString *)
{
    return handOver();
}

int main(int argc, char *argv[])
{
    commandLine = argv;
    if (argc < 2 || std::strcmp(argv[1], "fonts") != 0)
        return handOver();
    // Qt would take options such as --style out of the command line for itself; the
    // verbs' options are read from argv as given.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Typeshelf"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return runFontsCommand(args, CliStreams{out, err});
}
