#pragma once

#include "ReportSystem.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ReportSession;

// What the set-up dialog hands to the run.
struct SetupChoice
{
    TReportDest dest = rdPreview;
    QString fileName;        // trimmed, as typed or chosen (extension not yet completed)
    int rendererIndex = 0;   // into the report system's registered renderers
};

// The report set-up dialog: the current printer and its set-up, the destination, the copies,
// and for a file its name and format. Modal; opened afresh at every run.
class TSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TSetupDialog(TRvSystem &system, ReportSession &session, QWidget *parent = nullptr);

    SetupChoice choice() const;
    void accept() override;   // stores a whole number of copies in SystemPrinter.Copies

private:
    void updateStates();
    void showPrinter();
    void printerSetup();
    void browse();
    bool allowed(int setup) const { return (m_system.SystemSetups & setup) != 0; }

    TRvSystem &m_system;
    ReportSession &m_session;
    QLabel *m_printerName;
    QPushButton *m_setupButton;
    QRadioButton *m_printerDest, *m_previewDest, *m_fileDest;
    QLineEdit *m_fileName;
    QPushButton *m_browseButton;
    QComboBox *m_format;
    QLineEdit *m_copies;
    QCheckBox *m_collate, *m_duplex;
    QCheckBox *m_detailsLines;   // TRvSystem::DetailsLines
    QComboBox *m_layout;         // TRvSystem::Layout
    QPushButton *m_okButton, *m_cancelButton;
    bool m_hasPrinter = false;   // as last shown
};

// The printer set-up: a printer among the print server's and one of its papers.
class TPrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TPrinterSetupDialog(ReportSession &session, QWidget *parent = nullptr);

    QString printerName() const;
    QString paperName() const;   // empty: the printer's default

private:
    void loadPapers();

    ReportSession &m_session;
    QComboBox *m_printers;
    QComboBox *m_papers;
};
