// typeshelf-check: the window program as scripts/wayland-check.sh runs it. A compositor with no
// keyboard or pointer (Weston's headless backend) cannot click, so this program opens the surface
// its command line names by itself (app/CheckOpen.h). It is built beside typeshelf and never
// installed; typeshelf itself takes no such option.
//
//   typeshelf-check [--open window|setup|preview|about|menu|menu-key] [Qt options]

#include "CheckOpen.h"
#include "WindowMain.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    QString open = QStringLiteral("window");
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) {
            open = QString::fromLocal8Bit(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!isCheckSurface(open)) {
        std::fprintf(stderr, "typeshelf-check: unknown surface %s\n", qUtf8Printable(open));
        return 2;
    }
    int restCount = int(rest.size());
    rest.push_back(nullptr);
    return runWindowProgram(restCount, rest.data(), [&open](TFontsPrinterForm &window) { openForCheck(window, open); });
}
