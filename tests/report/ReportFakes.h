#pragma once

#include "BaseReport.h"
#include "ReportWindow.h"

#include <QHash>
#include <QStringList>

#include <functional>

// The main window as the report reads it, with settings a test may change mid-run.
class FakeReportWindow : public ReportWindow
{
public:
    bool printer = false;
    QString printerName;
    QStringList names;
    int size = 12;
    int style = 0;
    QString text = QStringLiteral("Aa Bb Cc");
    MissingGlyphs missing = MissingGlyphs::OwnScript;
    QStringList trueTypeNames;
    QHash<QString, FaceCoverage> coverages;   // a name without one shows the text as typed

    SampleSettings sampleSettings() const override
    {
        SampleSettings settings;
        settings.printerMode = printer;
        settings.printerName = printerName;
        settings.size = size;
        settings.styleChoice = style;
        settings.text = text;
        settings.missing = missing;
        return settings;
    }
    QStringList fontNames() const override { return names; }
    ProbeResult probe(const QString &name) override { return {trueTypeNames.contains(name), 0}; }
    FaceCoverage coverage(const QString &name) override { return coverages.value(name); }
};

// Counts the events it lets run; cancels after a given number of them when asked to.
class FakeMonitor : public GenerationMonitor
{
public:
    QStringList statuses;
    int events = 0;
    int cancelAfterEvents = -1;   // -1: never
    std::function<void()> onEvents;

    void pageStarted(int, const QString &status) override { statuses.append(status); }
    void processEvents() override
    {
        ++events;
        if (onEvents)
            onEvents();
    }
    bool cancelled() const override { return cancelAfterEvents >= 0 && events >= cancelAfterEvents; }
};
