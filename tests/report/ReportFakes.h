#pragma once

#include "BaseReport.h"
#include "Fakes.h"
#include "FixedReportWindow.h"
#include "ReportWindow.h"

#include <QHash>
#include <QProcess>
#include <QStringList>

#include <functional>

// The main window as the report reads it: the command line's fixed view of the window over a
// fake font source, with settings a test may change mid-run. Faces are TrueType where a test
// says so; a name without a coverage shows the text as typed.
struct FakeReportFonts
{
    FakeFontSource fakeFonts;
};

class FakeReportWindow : private FakeReportFonts, public FixedReportWindow
{
public:
    FakeReportWindow() : FixedReportWindow(fakeFonts, {}) { settings.text = QStringLiteral("Aa Bb Cc"); }

    void markTrueType(const QString &name) { fakeFonts.faces[name].trueType = true; }
    QHash<QString, FaceCoverage> &coverages = fakeFonts.coverages;
    std::function<void(const QString &)> &onProbe = fakeFonts.onProbe;   // may throw
};

// A checking tool's standard output (pdftotext, pdffonts, pdfinfo); empty when it fails.
inline QString runTool(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Counts the events it lets run; cancels after a given number of them when asked to.
class FakeMonitor : public GenerationMonitor
{
public:
    QStringList statuses;
    int events = 0;
    int cancelAfterEvents = -1;   // -1: never
    std::function<void()> onEvents;

    void pageStarted(int, const QString &status) override { statuses.append(status); }
    void checkpoint() override
    {
        ++events;
        if (onEvents)
            onEvents();
    }
    bool cancelled() const override { return cancelAfterEvents >= 0 && events >= cancelAfterEvents; }
};
