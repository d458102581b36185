#include "SetupDialog.h"

#include "ReportOutput.h"
#include "ReportSession.h"
#include "Renderers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Auto-default is switched off because Qt otherwise lets Return press whichever push button has
// the focus. With it off, Return goes to the one button marked as default, which is OK.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TSetupDialog::TSetupDialog(TRvSystem &system, ReportSession &session, QWidget *parent)
    : QDialog(parent), m_system(system), m_session(session)
{
    setWindowTitle(system.TitleSetup);
    setModal(true);

    auto *printerBox = new QGroupBox(tr("Printer"), this);
    m_printerName = new QLabel(printerBox);
    m_printerName->setObjectName(QStringLiteral("PrinterName"));
    m_printerName->setTextFormat(Qt::PlainText);   // a queue name is shown as it is
    m_setupButton = button(tr("&Setup"), "SetupButton", printerBox);
    auto *printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(m_printerName, 1);
    printerRow->addWidget(m_setupButton);

    auto *destBox = new QGroupBox(tr("Destination"), this);
    m_printerDest = new QRadioButton(tr("&Printer"), destBox);
    m_printerDest->setObjectName(QStringLiteral("PrinterDest"));
    m_previewDest = new QRadioButton(tr("Pre&view"), destBox);
    m_previewDest->setObjectName(QStringLiteral("PreviewDest"));
    m_fileDest = new QRadioButton(tr("&File"), destBox);
    m_fileDest->setObjectName(QStringLiteral("FileDest"));
    auto *destColumn = new QVBoxLayout(destBox);
    destColumn->addWidget(m_printerDest);
    destColumn->addWidget(m_previewDest);
    destColumn->addWidget(m_fileDest);

    auto *copiesBox = new QGroupBox(tr("Copies"), this);
    m_copies = new QLineEdit(QString::number(system.SystemPrinter.Copies), copiesBox);
    m_copies->setObjectName(QStringLiteral("Copies"));
    m_copies->setValidator(new QIntValidator(1, 9999, m_copies));
    auto *copiesLabel = new QLabel(tr("&Copies:"), copiesBox);
    copiesLabel->setBuddy(m_copies);
    m_collate = new QCheckBox(tr("Collat&e"), copiesBox);
    m_collate->setObjectName(QStringLiteral("Collate"));
    m_duplex = new QCheckBox(tr("&Duplex"), copiesBox);
    m_duplex->setObjectName(QStringLiteral("Duplex"));
    auto *copiesGrid = new QGridLayout(copiesBox);
    copiesGrid->addWidget(copiesLabel, 0, 0);
    copiesGrid->addWidget(m_copies, 0, 1);
    copiesGrid->addWidget(m_collate, 1, 0, 1, 2);
    copiesGrid->addWidget(m_duplex, 2, 0, 1, 2);

    auto *fileBox = new QGroupBox(tr("File"), this);
    m_fileName = new QLineEdit(fileBox);
    m_fileName->setObjectName(QStringLiteral("FileName"));
    m_browseButton = button(QStringLiteral("..."), "BrowseButton", fileBox);
    m_browseButton->setToolTip(tr("Choose the file"));
    m_browseButton->setMaximumWidth(m_browseButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    m_format = new QComboBox(fileBox);
    m_format->setObjectName(QStringLiteral("Format"));
    for (const TRvRenderer *renderer : system.renderers())
        m_format->addItem(renderer->DisplayName());
    m_format->setCurrentIndex(0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_fileName, 1);
    nameRow->addWidget(m_browseButton);
    auto *fileForm = new QFormLayout(fileBox);
    auto *nameLabel = new QLabel(tr("File &name:"), fileBox);
    nameLabel->setBuddy(m_fileName);
    fileForm->addRow(nameLabel, nameRow);
    fileForm->addRow(tr("Fo&rmat:"), m_format);

    m_okButton = button(tr("&OK"), "OkButton", this);
    m_okButton->setDefault(true);
    m_cancelButton = button(tr("C&ancel"), "CancelButton", this);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    // What the pages hold besides the samples: a line of each font's details under its header.
    m_detailsLines = new QCheckBox(tr("Details &line under each font's header"), this);
    m_detailsLines->setObjectName(QStringLiteral("DetailsLines"));
    m_detailsLines->setToolTip(tr("The font file's name, its format, version and licence"));
    m_detailsLines->setChecked(system.DetailsLines);
    // What the pages show, for every destination: the catalogue, a proof of each font, ...
    m_layout = new QComboBox(this);
    m_layout->setObjectName(QStringLiteral("Layout"));
    m_layout->addItems(reportLayoutTexts());
    m_layout->setCurrentIndex(int(system.Layout));
    auto *layoutLabel = new QLabel(tr("La&yout:"), this);
    layoutLabel->setBuddy(m_layout);
    auto *layoutRow = new QHBoxLayout;
    layoutRow->addWidget(layoutLabel);
    layoutRow->addWidget(m_layout);
    layoutRow->addStretch(1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(destBox, 1);
    middle->addWidget(copiesBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(middle);
    layout->addWidget(fileBox);
    layout->addLayout(layoutRow);
    layout->addWidget(m_detailsLines);
    layout->addWidget(buttons);

    // Every run starts afresh: the default destination when it can be chosen.
    showPrinter();
    updateStates();
    QRadioButton *initial = system.DefaultDest == rdPrinter ? m_printerDest
                            : system.DefaultDest == rdFile  ? m_fileDest
                                                            : m_previewDest;
    if (!initial->isEnabled())
        initial = m_previewDest->isEnabled() ? m_previewDest
                  : m_printerDest->isEnabled() ? m_printerDest
                                               : m_fileDest;
    initial->setChecked(true);
    updateStates();

    for (QRadioButton *radio : {m_printerDest, m_previewDest, m_fileDest})
        connect(radio, &QRadioButton::toggled, this, &TSetupDialog::updateStates);
    connect(m_fileName, &QLineEdit::textChanged, this, &TSetupDialog::updateStates);
    connect(m_setupButton, &QPushButton::clicked, this, &TSetupDialog::printerSetup);
    connect(m_browseButton, &QPushButton::clicked, this, &TSetupDialog::browse);
    connect(m_okButton, &QPushButton::clicked, this, &TSetupDialog::accept);
    connect(&system, &TRvSystem::outputRunningChanged, this, &TSetupDialog::updateStates);
    connect(m_cancelButton, &QPushButton::clicked, this, &TSetupDialog::reject);
}

void TSetupDialog::showPrinter()
{
    const QString printer = m_session.currentPrinter();
    m_hasPrinter = !printer.isEmpty();
    m_printerName->setText(printer.isEmpty() ? tr("No printers installed!") : printer);
}

void TSetupDialog::updateStates()
{
    const bool hasPrinter = m_hasPrinter;
    m_printerDest->setEnabled(hasPrinter && allowed(ssAllowDestPrinter));
    m_fileDest->setEnabled(hasPrinter && allowed(ssAllowDestFile) && m_format->count() > 0);
    // Preview stays possible when nothing else is.
    m_previewDest->setEnabled(allowed(ssAllowDestPreview)
                              || (!m_printerDest->isEnabled() && !m_fileDest->isEnabled()));

    const bool toPrinter = m_printerDest->isChecked();
    const bool toFile = m_fileDest->isChecked();
    m_copies->setEnabled(toPrinter && allowed(ssAllowCopies));
    m_collate->setEnabled(toPrinter && allowed(ssAllowCollate));
    m_duplex->setEnabled(toPrinter && allowed(ssAllowDuplex));
    m_setupButton->setEnabled(hasPrinter && !toFile && allowed(ssAllowPrinterSetup));
    m_fileName->setEnabled(toFile);
    m_browseButton->setEnabled(toFile);
    m_format->setEnabled(toFile);
    // An output still being written goes to its end before another run's choices are taken.
    m_okButton->setEnabled((!toFile || !m_fileName->text().trimmed().isEmpty()) && !m_system.outputRunning());
}

SetupChoice TSetupDialog::choice() const
{
    SetupChoice choice;
    choice.dest = m_printerDest->isChecked() ? rdPrinter : m_fileDest->isChecked() ? rdFile : rdPreview;
    choice.fileName = m_fileName->text().trimmed();
    // An empty format list has the current index -1, which is raised to 0 here. RunReport() then
    // finds no renderer at that index and reports it if a file was asked for.
    choice.rendererIndex = qMax(0, m_format->currentIndex());
    return choice;
}

void TSetupDialog::accept()
{
    if (!m_okButton->isEnabled())
        return;   // Return in an empty file name must not slip past the rule
    bool whole = false;
    const int copies = m_copies->text().trimmed().toInt(&whole);
    if (whole && copies >= 1 && allowed(ssAllowCopies))
        m_system.SystemPrinter.Copies = copies;
    m_system.DetailsLines = m_detailsLines->isChecked();
    m_system.Layout = ReportLayout(qMax(0, m_layout->currentIndex()));
    QDialog::accept();
}

void TSetupDialog::printerSetup()
{
    TPrinterSetupDialog dialog(m_session, this);
    if (dialog.exec() != QDialog::Accepted || dialog.printerName().isEmpty())
        return;
    // The choice reaches the session at once, so cancelling the outer dialog afterwards does not
    // undo it.
    m_session.choosePrinter(dialog.printerName(), dialog.paperName());
    showPrinter();
    updateStates();
}

void TSetupDialog::browse()
{
    QFileDialog dialog(this, tr("Save Report As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    // Built in the same order as the format list, so one index serves both: it preselects the
    // filter here and turns the chosen filter back into a format below.
    for (const TRvRenderer *renderer : m_system.renderers())
        filters.append(fileDialogFilter(*renderer));
    dialog.setNameFilters(filters);
    if (m_format->currentIndex() >= 0)
        dialog.selectNameFilter(filters.value(m_format->currentIndex()));
    if (!m_fileName->text().trimmed().isEmpty())
        dialog.selectFile(m_fileName->text().trimmed());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const int format = filters.indexOf(dialog.selectedNameFilter());
    // A filter that is not in the list gives -1, and the format then stays as it was.
    if (format >= 0)
        m_format->setCurrentIndex(format);
    // Setting the text emits textChanged, which runs updateStates() and so enables OK.
    m_fileName->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

TPrinterSetupDialog::TPrinterSetupDialog(ReportSession &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(tr("Printer Setup"));
    setModal(true);
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("Printers"));
    m_papers = new QComboBox(this);
    m_papers->setObjectName(QStringLiteral("Papers"));

    const QString current = session.currentPrinter();
    m_printers->addItems(session.printServer().printerNames());
    // A current printer that the server does not list is not found (-1), and the first printer is
    // taken instead.
    m_printers->setCurrentIndex(qMax(0, m_printers->findText(current)));
    // Called by hand because the signal that reloads the papers is connected only at the end.
    loadPapers();
    // The session's chosen paper belongs to its current printer, so it is preselected only when
    // that printer is the one shown. A paper no longer offered falls back to row 0, the default.
    if (m_printers->currentText() == current) {
        const int chosen = m_papers->findData(session.chosenPaperName());
        m_papers->setCurrentIndex(qMax(0, chosen));
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_printers->count() > 0);
    auto *form = new QFormLayout(this);
    form->addRow(tr("&Name:"), m_printers);
    form->addRow(tr("Pape&r:"), m_papers);
    form->addRow(buttons);

    connect(m_printers, &QComboBox::currentIndexChanged, this, &TPrinterSetupDialog::loadPapers);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Refills the papers whenever another printer is picked, which also returns the selection to the
// default row. Without a printer the list stays empty.
void TPrinterSetupDialog::loadPapers()
{
    m_papers->clear();
    const QString printer = m_printers->currentText();
    if (printer.isEmpty())
        return;
    PrintServer &server = m_session.printServer();
    const std::optional<PaperSize> standard = server.defaultPaper(printer);
    // The default row carries an empty name as its data, and paperName() returns that to mean the
    // printer's default. A default paper displayed as A4 gives the row "Default (A4)", while the
    // rows after it carry their own paper names.
    m_papers->addItem(standard ? tr("Default (%1)").arg(standard->displayName) : tr("Default"),
                      QString());
    for (const PaperSize &paper : server.papers(printer))
        m_papers->addItem(paper.displayName, paper.name);
}

QString TPrinterSetupDialog::printerName() const
{
    return m_printers->currentText();
}

QString TPrinterSetupDialog::paperName() const
{
    // Reads the row's data, not its text, since the text is only for display. An empty list also
    // yields an empty name.
    return m_papers->currentData().toString();
}
