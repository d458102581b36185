#pragma once

#include "Fakes.h"
#include "FontSheetView.h"
#include "MainFM.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <memory>

// The window builds its sheet in the background: tests wait for the build to end.

// Until the window's sheet build (and what it posted at its end) is done.
inline bool settled(TFontsPrinterForm &w)
{
    const bool done = QTest::qWaitFor([&] { return !w.isBuilding(); }, 20000);
    QCoreApplication::sendPostedEvents();
    return done;
}

// A window on fakes, shown, active and with its first sheet built; its sheet draws no face files.
inline std::unique_ptr<TFontsPrinterForm> shownWindowOn(FontSource &fonts, PrinterSource &printers,
                                                        PrintServer &printServer)
{
    auto w = std::make_unique<TFontsPrinterForm>(fonts, printers, printServer);
    w->FontsRichEdit->setFontSource(nullptr);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not activated");
    if (!QTest::qWaitFor([&] { return w->FontsShown; }))
        qWarning("the first sheet was not built");
    return w;
}

// Holds the sheet's producer in the probe of one font until released.
class ProbeGate
{
public:
    ~ProbeGate()
    {
        if (m_fonts)
            m_fonts->beforeProbe = nullptr;
        m_open.release(1);
    }
    void arm(FakeFontSource &fonts, const QString &name)
    {
        m_fonts = &fonts;
        m_reached = false;
        fonts.beforeProbe = [this, name](const QString &probed) {
            if (probed == name && !m_reached.exchange(true))
                m_open.acquire();
        };
    }
    bool waitReached()
    {
        return QTest::qWaitFor([&] { return m_reached.load(); }, 10000);
    }
    void release() { m_open.release(); }

private:
    FakeFontSource *m_fonts = nullptr;
    std::atomic<bool> m_reached = false;
    QSemaphore m_open;
};
