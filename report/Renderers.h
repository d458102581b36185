#pragma once

#include "Failure.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class TRvSystem;
struct ReportDocument;   // the recorded pages of one run (see the canvas)

// Told by a writer after each page it has written (pagesDone of pageCount, from 1), on the
// writer's thread. Returning false stops the writing: render() then fails with a failure of
// kind Cancelled ("Writing ... was cancelled") and leaves the old output as it was and no
// temporary file.
using RenderProgress = std::function<bool(int pagesDone, int pageCount)>;

enum TFontEncoding { feWinAnsiEncoding, feMacRomanEncoding, feStandardEncoding, fePDFDocEncoding };

// A file format of the report system. Setting DisplayName registers it with the system.
class TRvRenderer : public QObject
{
public:
    TRvRenderer(TRvSystem &system, QObject *owner);
    ~TRvRenderer() override;

    QString DisplayName() const { return m_displayName; }
    void setDisplayName(const QString &name);
    QString FileExtension;   // patterns, ";"-separated, e.g. "*.html;*.htm"

    // Writes the pages to path; on failure leaves no file behind, and the failure names path
    // ('Cannot write "PATH": REASON', kind CannotWrite) or says it was cancelled.
    virtual Outcome render(const ReportDocument &document, const QString &path) = 0;

    // The progress/cancel callback of the next render() calls; empty: none.
    void setProgress(RenderProgress progress) { m_progress = std::move(progress); }

    // A renderer writes one output at a time (its progress and its last figures are its own):
    // whoever writes with it claims it first, from any thread, and lets it go once done.
    // False: another output is being written with it.
    bool claim() { return !m_claimed.exchange(true); }
    void letGo() { m_claimed = false; }

protected:
    TRvSystem &system() const { return m_system; }
    // Writers call this after each page; a failure (kind Cancelled) means stop.
    Outcome pageWritten(int pagesDone, int pageCount, const QString &path);

    RenderProgress m_progress;

private:
    TRvSystem &m_system;
    QString m_displayName;
    std::atomic<bool> m_claimed{false};
};

class TRvRenderHTML : public TRvRenderer
{
public:
    using TRvRenderer::TRvRenderer;
    bool ServerMode = false;   // false: pages link to one another by file name
    // One file per page: page 1 at path, the others and every face the pages draw with (as a
    // web font, see WebFont.h) in the report's own folder beside it, named after the whole
    // file name so that no two reports share one: report.html, report.html_files/page2.html,
    // report.html_files/DejaVuSans.woff2, ... Files of that folder the run does not write stay.
    Outcome render(const ReportDocument &document, const QString &path) override;
    static QString pageFileName(const QString &path, int pageNumber);
    static QString filesFolder(const QString &path);
};

class TRvRenderPDF : public TRvRenderer
{
public:
    using TRvRenderer::TRvRenderer;
    int ImageQuality = 90;
    int MetafileDPI = 300;
    TFontEncoding FontEncoding = feWinAnsiEncoding;
    Outcome render(const ReportDocument &document, const QString &path) override;
    // Called after each page is written with (pages written, pages in all), on the thread that
    // renders; returning false stops the writing and leaves no file. Unset: never stops.
    std::function<bool(int, int)> PageWritten;
    // How many faces the last render() drew from their outlines, their own font programs not
    // embeddable (damaged, or of a format no subset is made of).
    int FacesDrawnAsOutlines = 0;
};
