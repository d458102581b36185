// Prints one line per font set: the command line's font queries beside fc-list's own time for
// the same query, each the best of 5 runs, wall time from spawn to exit, output to /dev/null:
//   fonts=N cli_where_ms=A fc_list_lang_ms=B cli_covering_ms=C fc_list_charset_ms=D
//   cli_fonts_ms=E fc_list_ms=F where_ratio=A/B covering_ratio=C/D
//   cli_where_ms     typeshelf-cli fonts --where lang:pl     fc_list_lang_ms     fc-list :lang=pl family
//   cli_covering_ms  typeshelf-cli fonts --covering Łódź     fc_list_charset_ms  fc-list ':charset=141 f3 64 17a' family
//   cli_fonts_ms     typeshelf-cli fonts                     fc_list_ms          fc-list : family
// Sets: the synthetic ones of 1,500 and 10,000 fonts (bench/fonts/make-font-set.py), or the
// counts given; "--system" for the machine's own fonts. Each set runs with a fresh
// XDG_CACHE_HOME, so no facet cache is read.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The best of runs wall times of one command; negative when it cannot be run or fails.
double bestOf(int runs, const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double start = nowMs();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            break;
        int status = 0;
        waitpid(pid, &status, 0);
        const double took = nowMs() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            best = -1;
            break;
        }
        best = best < 0 ? took : std::min(best, took);
    }
    posix_spawn_file_actions_destroy(&actions);
    return best;
}

// The fc-list pattern of the characters of text: ":charset=141 f3 64 17a".
std::string charsetPattern(const QString &text)
{
    std::string pattern = ":charset=";
    bool first = true;
    for (const char32_t code : text.toUcs4()) {
        if (!first)
            pattern += ' ';
        first = false;
        pattern += QString::number(uint(code), 16).toStdString();
    }
    return pattern;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string cli = TYPESHELF_CLI;
    const QString text = QStringLiteral("Łódź");
    QStringList sets;
    for (int i = 1; i < argc; ++i)
        sets << QString::fromLocal8Bit(argv[i]);
    if (sets.isEmpty())
        sets = {QStringLiteral("1500"), QStringLiteral("10000")};
    for (const QString &set : std::as_const(sets)) {
        QString conf;
        if (set != QLatin1String("--system")) {
            conf = QDir::homePath() + QStringLiteral("/.cache/typeshelf-bench/set-%1/fonts.conf").arg(set);
            if (!QFileInfo::exists(conf)) {
                std::fprintf(stderr, "typeshelf-bench-cli: no font set %s (bench/fonts/make-font-set.py %s)\n",
                             qPrintable(conf), qPrintable(set));
                return 1;
            }
            setenv("FONTCONFIG_FILE", qPrintable(conf), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
        QTemporaryDir cache;
        setenv("XDG_CACHE_HOME", qPrintable(cache.path()), 1);
        constexpr int runs = 5;
        const std::string textBytes = text.toStdString();
        // One untimed run each first, so every command finds the files in the system's cache.
        bestOf(1, {cli, "fonts"});
        bestOf(1, {"fc-list", ":", "family"});
        const double where = bestOf(runs, {cli, "fonts", "--where", "lang:pl"});
        const double fcLang = bestOf(runs, {"fc-list", ":lang=pl", "family"});
        const double covering = bestOf(runs, {cli, "fonts", "--covering", textBytes});
        const double fcCharset = bestOf(runs, {"fc-list", charsetPattern(text), "family"});
        const double fonts = bestOf(runs, {cli, "fonts"});
        const double fcList = bestOf(runs, {"fc-list", ":", "family"});
        std::printf("fonts=%s cli_where_ms=%.1f fc_list_lang_ms=%.1f cli_covering_ms=%.1f fc_list_charset_ms=%.1f "
                    "cli_fonts_ms=%.1f fc_list_ms=%.1f where_ratio=%.2f covering_ratio=%.2f\n",
                    set == QLatin1String("--system") ? "system" : qPrintable(set), where, fcLang, covering,
                    fcCharset, fonts, fcList, fcLang > 0 ? where / fcLang : 0.0,
                    fcCharset > 0 ? covering / fcCharset : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
