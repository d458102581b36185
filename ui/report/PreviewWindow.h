#pragma once

#include "Failure.h"
#include "PagePainter.h"
#include "ReportDocument.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TRvSystem;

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
// printer (no set-up dialog) and saves to a file in a registered format. Modal.
class TPreviewWindow : public QDialog
{
public:
    TPreviewWindow(TRvSystem &system, const ReportDocument &document, QWidget *parent = nullptr);

    int pageIndex() const { return m_index; }
    double zoom() const { return m_page->zoom(); }

    void goToPage(int index);
    void zoomBy(double steps);
    void zoomToFit();
    Outcome printReport();   // fails when the printer cannot take the job
    Outcome saveReport();    // fails when the file cannot be written

private:
    void updateControls();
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
};
