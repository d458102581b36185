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
    QStringList trueTypeNames;

    bool printerMode() const override { return printer; }
    QString chosenPrinterName() const override { return printerName; }
    QStringList fontNames() const override { return names; }
    int fontSize() const override { return size; }
    int styleChoice() const override { return style; }
    QString sampleText() const override { return text; }
    ProbeResult probe(const QString &name) override { return {trueTypeNames.contains(name), 0}; }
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
