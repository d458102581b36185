#pragma once

#include "Failure.h"
#include "FontSource.h"
#include "PrinterSource.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <mutex>
#include <utility>

// A font source of fixed families; faces as given, else a non-TrueType ANSI face. Its calls
// may come from the sheet's worker threads: they take turns (a hook runs on the caller's thread,
// holding the turn).
class FakeFontSource : public FontSource
{
public:
    QStringList families;
    QStringList scalable;
    QHash<QString, FaceInfo> faces;
    QHash<QString, FaceCoverage> coverages;   // a name without one: the source cannot tell
    int probeCount = 0;
    std::function<void(const QString &)> onProbe;   // may throw, to simulate a failing probe
    // Runs before a probe takes its turn, on the caller's thread: it may wait (to hold a build
    // in one font) while other threads use the source.
    std::function<void(const QString &)> beforeProbe;
    int listReads = 0;
    std::function<void()> onList;   // runs before the families are returned

    QStringList displayFamilies() override
    {
        ++listReads;
        if (onList)
            onList();
        return families;
    }
    QStringList scalableFamilies() override { return scalable; }
    FaceInfo faceInfo(const QString &name) override
    {
        if (beforeProbe && !quiet())
            beforeProbe(name);
        const std::lock_guard lock(turn.mutex);
        if (!quiet()) {
            ++probeCount;
            if (onProbe)
                onProbe(name);
        }
        FaceInfo face = faces.value(name);
        if (face.qtFamily.isEmpty())
            face.qtFamily = name;
        return face;
    }
    FaceCoverage coverage(const QString &name) override
    {
        const std::lock_guard lock(turn.mutex);
        return coverages.value(name);
    }
    // The resolved face, made bold and slanted. Looking a style's face up is no probe: neither
    // counted nor hooked.
    StyledFace styledFace(const QString &name, StyleSet style) override
    {
        const std::lock_guard lock(turn.mutex);
        quiet() = true;
        const FaceInfo face = faceInfo(name);
        quiet() = false;
        return {face.file, face.index, style.bold, style.italic};
    }

    // Set while styledFace() asks faceInfo() on this thread: no probe.
    static bool &quiet()
    {
        thread_local bool on = false;
        return on;
    }
    // A copy takes turns of its own.
    struct Turn
    {
        std::recursive_mutex mutex;
        Turn() = default;
        Turn(const Turn &) {}
        Turn &operator=(const Turn &) { return *this; }
    } turn;
};

// Printers by name, each with its fonts; a printer in `gone` cannot be selected.
class FakePrinterSource : public PrinterSource
{
public:
    QStringList names;
    QHash<QString, QStringList> fonts;
    QStringList gone;
    int selected = -1;
    int fontReads = 0;
    std::function<void()> onReadFonts;   // runs before the fonts are returned

    std::optional<QString> serverFault;   // the print system could not be asked
    std::optional<QString> fontsFault;    // reading the fonts fails with this

    Result<QStringList> printerNames() override
    {
        if (serverFault)
            return Failure(*serverFault);
        return names;
    }
    Outcome selectPrinter(int index) override
    {
        if (index < 0 || index >= names.size() || gone.contains(names.at(index)))
            return Failure(QStringLiteral("Printer selected is not valid"));
        selected = index;
        return {};
    }
    Result<QStringList> printerFonts() override
    {
        ++fontReads;
        if (onReadFonts)
            onReadFonts();
        if (fontsFault)
            return Failure(*fontsFault);
        return selected < 0 ? QStringList() : fonts.value(names.at(selected));
    }
};
