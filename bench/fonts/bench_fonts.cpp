// Prints one line: families=N list_ms=X fc_list_ms=Y probe_us_median=Z
//   families        names in the screen list built from this machine's fonts
//   list_ms         building that list in a fresh font source, fontconfig's first load included
//                   (median of 5 runs in one process; the first run alone is list_cold_ms)
//   fc_list_ms      running `fc-list : family` on the same fonts (median of 5 runs)
//   probe_us_median the median time of one probe over all listed names, caches warm
// and after those: list_cold_ms (the first list build alone), index_ms (the family -> face
// index, built by the first probe) and probe_cold_us_median (first probes, files read).
#include "Catalogue.h"
#include "FontconfigFontSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 5;

    std::vector<double> fcList;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
        if (!process.waitForFinished(60000)) {
            std::fprintf(stderr, "typeshelf-bench-fonts: fc-list did not finish\n");
            return 1;
        }
        process.readAllStandardOutput();
        fcList.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::vector<double> listing;
    FontNameList list;
    double cold = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        FontconfigFontSource fonts;
        FontNameList built;
        fillScreenFontList(built, fonts);
        listing.push_back(timer.nsecsElapsed() / 1e6);
        if (i == 0) {
            cold = listing.back();
            list = built;
        }
    }

    FontconfigFontSource fonts;
    QElapsedTimer timer;
    timer.start();
    fonts.faceInfo(QStringLiteral("Default"));
    const double index = timer.nsecsElapsed() / 1e6;
    std::vector<double> coldProbes;
    for (const QString &name : list.names()) {
        timer.start();
        fonts.faceInfo(name);   // first probes read the files
        coldProbes.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::vector<double> probes;
    probes.reserve(list.count());
    for (const QString &name : list.names()) {
        timer.start();
        const FaceInfo face = fonts.faceInfo(name);
        probes.push_back(timer.nsecsElapsed() / 1e3);
        if (face.file.isEmpty())
            std::fprintf(stderr, "typeshelf-bench-fonts: nothing resolved for %s\n", qPrintable(name));
    }

    std::printf("families=%d list_ms=%.1f fc_list_ms=%.1f probe_us_median=%.2f list_cold_ms=%.1f "
                "index_ms=%.1f probe_cold_us_median=%.1f\n",
                list.count(), median(listing), median(fcList), median(probes), cold, index,
                median(coldProbes));
    return 0;
}
