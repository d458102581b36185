#pragma once

#include "Failure.h"
#include "PagePainter.h"
#include "ReportDocument.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class BackgroundOutput;
class TRvRenderer;
class TRvSystem;
class TStatusWindow;

// One page of the report at a zoom, with its shadow and the margin around it. Only the page
// shown is drawn, so a report of any length opens at once. Drawn pages are kept as pictures,
// and once the window is idle the neighbours of the page shown are drawn ahead, so turning
// to the next or previous page costs no font loading while the user waits.
class TPreviewPage : public QWidget
{
public:
    TPreviewPage(const ReportDocument &document, double shadowDepth, double marginPercent,
                 QWidget *parent = nullptr);

    void setPage(int index);
    void setZoom(double percent);
    double zoom() const { return m_zoom; }
    // The zoom (percent) at which the page, margin and shadow fit into the given size.
    double fitZoom(const QSize &room) const;
    QSize sizeHint() const override;
    // Whether the picture of a page at the current zoom is ready.
    bool isPrepared(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF pagePixels(double zoom) const;
    int marginPixels(double zoom) const;
    const QImage &picture(int index);
    void prepareNeighbours();

    const ReportDocument &m_document;
    double m_shadow, m_marginPercent;
    int m_index = 0;
    double m_zoom = 100;
    PainterFonts m_fonts;
    struct Picture
    {
        int index;
        QImage image;
    };
    QList<Picture> m_pictures;   // at the current zoom, most recently used first
    QTimer *m_ahead;
};

// The preview window: pages through the report, zooms, prints to the report system's current
// printer (no set-up dialog) and saves to a file in a registered format. Modal. Printing and
// saving are written on a worker with a status window; while one is written, Print and Save
// are disabled (no second output starts on the report's renderers) and closing the preview
// waits for it to end.
class TPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    TPreviewWindow(TRvSystem &system, const ReportDocument &document, QWidget *parent = nullptr);
    ~TPreviewWindow() override;

    int pageIndex() const { return m_index; }
    double zoom() const { return m_page->zoom(); }

    void goToPage(int index);
    void zoomBy(double steps);
    void zoomToFit();
    // Start the output; a failure is shown in the error box when it has ended, and the preview
    // stays open. Nothing happens while an output is written.
    void printReport();
    void saveReport();   // asks for the file and its format first
    void saveReportTo(TRvRenderer &renderer, const QString &path);
    bool outputRunning() const { return m_output != nullptr; }

    void done(int result) override;

signals:
    // An output started from the preview has ended, however it went.
    void outputEnded();

private:
    void updateControls();
    using Work = std::function<Outcome(BackgroundOutput &, const std::function<bool(int, int)> &)>;
    void startOutput(const QString &pageFormat, Work work);
    QToolButton *tool(const QString &text, const QString &tip, const char *name);

    TRvSystem &m_system;
    const ReportDocument &m_document;
    int m_index = 0;
    TPreviewPage *m_page;
    QScrollArea *m_scroll;
    QSpinBox *m_pageNumber;
    QLabel *m_pageCount;
    QLabel *m_zoomLabel;
    QToolButton *m_first, *m_previous, *m_next, *m_last, *m_zoomIn, *m_zoomOut, *m_fit, *m_print,
        *m_save, *m_close;
    bool m_canPrint = false, m_canSave = false;
    BackgroundOutput *m_output = nullptr;      // while an output is written
    TStatusWindow *m_outputStatus = nullptr;   // its status window
    std::optional<int> m_closeWanted;          // closed while an output was written
    QString m_savedText;                       // where a saved report went, set by its worker
};
