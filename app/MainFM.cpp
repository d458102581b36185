// The main window, TFontsPrinterForm. Longer than most files here because the window is one
// class whose controls are its members and whose handlers are its methods, named after control
// and event: its construction (the control table with positions and anchors) and its handlers
// stay together. The handlers are thin; the work they start lives in the libraries.
#include "MainFM.h"
#include "Messages.h"

#include "AboutFM.h"
#include "Anchors.h"
#include "Catalogue.h"
#include "Defaults.h"
#include "DialogRun.h"
#include "ColorBox.h"
#include "FontChoice.h"
#include "FontDetails.h"
#include "FontFacets.h"
#include "FontFilter.h"
#include "FontMenu.h"
#include "CompareSheet.h"
#include "FacetChooser.h"
#include "FacetNames.h"
#include "FontNameList.h"
#include "FontReport.h"
#include "ProofWindow.h"
#include "FontBlock.h"
#include "FontSheetView.h"
#include "FontSource.h"
#include "ItemHeight.h"
#include "MessageBoxes.h"
#include "PrinterSource.h"
#include "ProductInfo.h"
#include "QtFontStart.h"
#include "Renderers.h"
#include "LiveReportWindow.h"
#include "ReportSystem.h"
#include "SpinEdit.h"
#include "TypeshelfApplication.h"
#include "Splitter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

namespace {

// Window design: client area, strips and the frame limits.
constexpr int ClientWidth = 734;
constexpr int ClientHeight = 512;
constexpr int TopHeight = 41;
constexpr int TextStripHeight = 32;
constexpr int StatusHeight = 22;
constexpr int StatusBorder = 2;
constexpr int CountWidth = 130;
constexpr int SplitterWidth = 3;
constexpr int SheetMinWidth = 175;
// The settings column as designed, and its colour boxes' width in it.
constexpr int DesignColumnWidth = 176;
constexpr int DesignColourBoxWidth = 149;
constexpr int MinFrameWidth = 400;
constexpr int MinFrameHeight = 540;
constexpr int FallbackActivationMs = 1000;
// The find field at the sheet's top right corner, clear of its vertical scroll bar.
constexpr int FindWidth = 190;
constexpr int FindHeight = 24;
constexpr int FindMargin = 4;
// The least the field keeps beside the buttons; narrower, it takes a row of its own.
constexpr int FindLeast = 100;
// One screen frame: the progress bar is not drawn more often than this during a build.
constexpr int FrameMs = 16;

// One application-wide cursor, busy or default, as the classic screen cursor: setting it
// twice does not stack, and "default" ends the busy state whoever set it.
void setScreenCursor(bool busy)
{
    static bool shown = false;
    if (busy && !shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
    } else if (!busy && shown) {
        QApplication::restoreOverrideCursor();
        shown = false;
    }
}

QWidget *panel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(geometry);
    return p;
}

QFrame *bevel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *b = new QFrame(parent);
    b->setObjectName(QLatin1String(name));
    b->setFrameStyle(QFrame::Box | QFrame::Sunken);
    b->setGeometry(geometry);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    // Labels size themselves to their text, as the classic label does: the substitute for
    // "MS Sans Serif" may run wider than the designed width, and a caption is never cut.
    l->setGeometry(geometry.x(), geometry.y(), std::max(geometry.width(), l->sizeHint().width()), geometry.height());
    return l;
}

template<typename Box>
Box *dropDown(Box *box, const char *name, const QRect &geometry)
{
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setEditable(false);
    setItemHeight(box, 16);
    return box;
}

} // namespace

QString formFamily(FontSource &fonts)
{
    // Qt is given only a family name the font source resolved: "MS Sans Serif" is rarely
    // installed, and Qt looks a missing family up through every installed font.
    const QString designed = QStringLiteral("MS Sans Serif");
    try {
        const QString own = fonts.qtFamilyFor(designed);
        if (!own.isEmpty())
            return own;
    } catch (...) {
        // Qt's own substitute then.
    }
    return designed;
}

TFontsPrinterForm::TFontsPrinterForm(FontSource &fonts, PrinterSource &printers, PrintServer &printServer,
                                     QWidget *parent)
    : QWidget(parent)
    , m_fonts(fonts)
    , m_printers(printers)
    , m_printServer(printServer)
{
    setObjectName(QStringLiteral("FontsPrinterForm"));
    setWindowTitle(QString::fromUtf8(typeshelf::product::WindowCaption));
    createControls();
    FormCreate();
    m_sheetBuilder = std::make_unique<SheetBuilder>(*FontsRichEdit, m_fonts, *this, m_settings);
    connectHandlers();
}

TFontsPrinterForm::~TFontsPrinterForm()
{
    // A report under way reads this window on its producer and writes with its renderers: it
    // stops before any of them goes.
    if (RptSys)
        RptSys->stopRun();
    // Hiding the controls as the window goes (a field losing the focus corrects its text) must
    // not reach this half-destroyed window.
    for (QObject *control : {static_cast<QObject *>(SizeSpinEdit->editor()), static_cast<QObject *>(ComboBoxStyles),
                             static_cast<QObject *>(FontColorComboBox), static_cast<QObject *>(EditText)})
        disconnect(control, nullptr, this, nullptr);
    // The producer's workers read the font source and the names it copied: they end first.
    const bool building = m_sheetBuilder->isBuilding();
    m_sheetBuilder.reset();
    if (building)
        setScreenCursor(false);
    if (m_facetThread) {
        // The facets are read from the font source, which outlives the window; the thread
        // finishes on its own.
        m_facetThread->wait();
        delete m_facetThread;
    }
    FormDestroy();
    // The renderers unregister from the report system: they go first.
    delete RenderPDF;
    delete RenderHTML;
    delete RptSys;
}

void TFontsPrinterForm::createControls()
{
    QFont formFont(formFamily(m_fonts));
    formFont.setPixelSize(13);
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(ClientWidth, ClientHeight);

    // Top strip: the mode and the printer.
    PanelTop = panel(this, "PanelTop", QRect(0, 0, ClientWidth, TopHeight));
    ScreenFontsRB = new QRadioButton(tr("Screen Fonts"), PanelTop);
    ScreenFontsRB->setObjectName(QStringLiteral("ScreenFontsRB"));
    ScreenFontsRB->setGeometry(17, 10, 120, 21);
    ScreenFontsRB->setChecked(true);
    PrinterFontsRB = new QRadioButton(tr("Printer Fonts:"), PanelTop);
    PrinterFontsRB->setObjectName(QStringLiteral("PrinterFontsRB"));
    PrinterFontsRB->setGeometry(143, 10, 105, 21);
    PrinterComboBox = dropDown(new QComboBox(PanelTop), "PrinterComboBox", QRect(250, 8, 476, 24));
    PrinterComboBox->hide();
    m_topAnchors = new AnchorKeeper(PanelTop);
    m_topAnchors->add(PrinterComboBox, akLeft | akTop | akRight);

    // Settings column.
    PanelLeft = panel(this, "PanelLeft", QRect(0, TopHeight, DesignColumnWidth, 417));
    Bevel1 = bevel(PanelLeft, "Bevel1", QRect(6, 0, 166, 205));
    SetSizeBtn = button(PanelLeft, "SetSizeBtn", tr("Set &font size"), QRect(74, 12, 88, 28));
    Label1 = label(PanelLeft, "Label1", tr("Show styles:"), QRect(13, 54, 74, 16));
    ComboBoxStyles = dropDown(new QComboBox(PanelLeft), "ComboBoxStyles", QRect(13, 73, 149, 24));
    ComboBoxStyles->addItems({tr("All"), tr("Regular"), tr("Bold"),
                              tr("Bold Italic"), tr("Italic")});
    Label2 = label(PanelLeft, "Label2", tr("Font color:"), QRect(13, 102, 62, 16));
    FontColorComboBox = dropDown(new TColorBox(PanelLeft), "FontColorComboBox", QRect(13, 121, DesignColourBoxWidth, 22));
    FontColorComboBox->setSelected(QStringLiteral("Black"));
    Label3 = label(PanelLeft, "Label3", tr("Background color"), QRect(13, 150, 106, 16));
    BackgroundColorComboBox = dropDown(new TColorBox(PanelLeft), "BackgroundColorComboBox", QRect(13, 169, DesignColourBoxWidth, 22));
    BackgroundColorComboBox->setSelected(QStringLiteral("Window Background"));
    Bevel2 = bevel(PanelLeft, "Bevel2", QRect(6, 211, 166, 200));
    RefreshBitBtn = button(PanelLeft, "RefreshBitBtn", tr("&Refresh"), QRect(38, 224, 100, 30));
    PrinTButton = button(PanelLeft, "PrinTButton", tr("&Print Fonts"), QRect(38, 260, 100, 30));
    // In the free row between the report command and the bottom buttons, inside the commands'
    // frame: the choice changes what the sheet and the report show, like a command's option.
    Label4 = label(PanelLeft, "Label4", tr("&Missing:"), QRect(13, 300, 50, 16));
    MissingComboBox = dropDown(new QComboBox(PanelLeft), "MissingComboBox", QRect(64, 297, 76, 24));
    MissingComboBox->addItems({tr("Own script"), tr("Show text"), tr("Hide fonts")});
    MissingComboBox->setToolTip(tr("Fonts that lack characters of the sample text: show a sample in their own script, "
        "show the text anyway, or leave them out"));
    MissingComboBox->view()->setMinimumWidth(130);
    Label4->setBuddy(MissingComboBox);
    // Beside the choice, as its companion: off, a font that draws the text shows only the text.
    ScriptLineButton = new QToolButton(PanelLeft);
    ScriptLineButton->setObjectName(QStringLiteral("ScriptLineButton"));
    ScriptLineButton->setText(QStringLiteral("+"));
    ScriptLineButton->setCheckable(true);
    ScriptLineButton->setGeometry(142, 297, 20, 24);
    ScriptLineButton->setFocusPolicy(Qt::StrongFocus);
    ScriptLineButton->setToolTip(tr("Own script line: fonts that draw the text but are made for another script (CJK, Arabic, "
        "Indic fonts that also carry Latin) add a line in that script"));
    ScriptLineButton->setAccessibleName(tr("Own script line"));
    AbouTButton = button(PanelLeft, "AbouTButton", tr("&About"), QRect(38, 328, 100, 30));
    CloseBitBtn = button(PanelLeft, "CloseBitBtn", tr("&Close"), QRect(38, 364, 100, 30));
    m_leftAnchors = new AnchorKeeper(PanelLeft);
    m_leftAnchors->add(Bevel1, akLeft | akTop | akRight);
    m_leftAnchors->add(SetSizeBtn, akLeft | akTop);
    m_leftAnchors->add(Label1, akLeft | akTop);
    m_leftAnchors->add(ComboBoxStyles, akLeft | akTop);
    m_leftAnchors->add(Label2, akLeft | akTop);
    m_leftAnchors->add(FontColorComboBox, akLeft | akTop | akRight);
    m_leftAnchors->add(Label3, akLeft | akTop);
    m_leftAnchors->add(BackgroundColorComboBox, akLeft | akTop | akRight);
    m_leftAnchors->add(Bevel2, akLeft | akTop | akRight | akBottom);
    m_leftAnchors->add(RefreshBitBtn, akTop);
    m_leftAnchors->add(PrinTButton, akTop);
    m_leftAnchors->add(Label4, akLeft | akTop);
    m_leftAnchors->add(MissingComboBox, akLeft | akTop | akRight);
    m_leftAnchors->add(ScriptLineButton, akTop | akRight);
    m_leftAnchors->add(AbouTButton, akBottom);
    m_leftAnchors->add(CloseBitBtn, akBottom);

    // The sheet and its splitter.
    FontsRichEdit = new FontSheetView(this);
    FontsRichEdit->setObjectName(QStringLiteral("FontsRichEdit"));
    FontsRichEdit->setFontSource(&m_fonts);
    FontsRichEdit->setFont(formFont);
    FontsRichEdit->setGeometry(179, TopHeight, 555, 417);
    Splitter1 = new TSplitter(PanelLeft, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setGeometry(176, TopHeight, SplitterWidth, 417);
    Splitter1->MinSize = SheetMinWidth;
    Splitter1->onResized = [this](int width) { setColumnWidth(width); };

    // Sample text strip.
    Panel2 = panel(this, "Panel2", QRect(0, 458, ClientWidth, TextStripHeight));
    EditText = new QLineEdit(defaultSampleText(), Panel2);
    EditText->setObjectName(QStringLiteral("EditText"));
    EditText->setGeometry(6, 5, 558, 24);
    EditText->setMaxLength(std::numeric_limits<int>::max());
    EditText->setCursorPosition(0);
    ButtonSetText = button(Panel2, "ButtonSetText", tr("Set &Text"), QRect(570, 5, 75, 24));
    ButtonDefault = button(Panel2, "ButtonDefault", tr("&Default"), QRect(651, 5, 75, 24));
    m_footAnchors = new AnchorKeeper(Panel2);
    m_footAnchors->add(EditText, akLeft | akRight | akBottom);
    m_footAnchors->add(ButtonSetText, akRight | akBottom);
    m_footAnchors->add(ButtonDefault, akRight | akBottom);

    // Status line.
    Panel1 = panel(this, "Panel1", QRect(0, 490, ClientWidth, StatusHeight));
    ProgressBar = new QProgressBar(Panel1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(2, 2, 600, 18);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    PanelFontCount = new QLabel(tr("0 Fonts"), Panel1);
    PanelFontCount->setObjectName(QStringLiteral("PanelFontCount"));
    PanelFontCount->setTextFormat(Qt::PlainText);
    PanelFontCount->setGeometry(602, 2, CountWidth, 18);
    PanelFontCount->setAlignment(Qt::AlignCenter);

    // The find field, in its row above the sheet.
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(tr("Find fonts (Ctrl+F)"));
    FindEdit->setClearButtonEnabled(true);
    FindEdit->setToolTip(tr("Shows only the fonts whose name contains every word typed"));
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        FindEdit->setFocus(Qt::ShortcutFocusReason);
        FindEdit->selectAll();
    });
    auto *clearKey = new QShortcut(QKeySequence(Qt::Key_Escape), FindEdit, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clearKey, &QShortcut::activated, FindEdit, &QLineEdit::clear);

    // The facet choices, beside the find field.
    FacetButton = new QToolButton(this);
    FacetButton->setObjectName(QStringLiteral("FacetButton"));
    FacetButton->setText(tr("Facets"));
    FacetButton->setToolTip(tr("Reading the fonts' facets..."));
    FacetButton->setEnabled(false);
    FacetButton->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The details of the font under the mouse, read only when asked.
    FontsRichEdit->setDetailsProvider(
        [this](const QString &name, const StyledFace &face) { return detailsText(name, face); });

    // The families view, beside the facet choices.
    FamiliesButton = new QToolButton(this);
    FamiliesButton->setObjectName(QStringLiteral("FamiliesButton"));
    FamiliesButton->setText(tr("Families"));
    FamiliesButton->setCheckable(true);
    FamiliesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FamiliesButton->setToolTip(tr("One block per family, a line for each of its faces"));

    // The marks: the boxes in the headers, the choice to show only them and their count.
    FontsRichEdit->setMarks(&Marks);
    MarkedButton = new QToolButton(this);
    MarkedButton->setObjectName(QStringLiteral("MarkedButton"));
    MarkedButton->setText(tr("Marked"));
    MarkedButton->setCheckable(true);
    MarkedButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MarkedButton->setToolTip(tr("Show only the marked fonts (Space or the box in a header marks a font)"));
    PanelMarkCount = new QLabel(Panel1);
    PanelMarkCount->setObjectName(QStringLiteral("PanelMarkCount"));
    PanelMarkCount->setTextFormat(Qt::PlainText);
    PanelMarkCount->setAlignment(Qt::AlignCenter);
    PanelMarkCount->hide();

    // The window menu, offered on the window's own surfaces, the sheet and on Alt+Space.
    for (QWidget *surface : {PanelTop, PanelLeft, Panel1}) {
        surface->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(surface, &QWidget::customContextMenuRequested, this,
                [this, surface](const QPoint &pos) { showWindowMenu(surface->mapToGlobal(pos)); });
    }
    // On the sheet, a font's own menu over its block; the window menu elsewhere on it.
    connect(FontsRichEdit, &FontSheetView::fontMenuRequested, this,
            [this](int block, const QPoint &at) { showFontMenu(block, at); });
    setProofOpener([this](const QString &name) { openFontProof(name); });
    connect(FontsRichEdit, &FontSheetView::fontBlockActivated, this, [this](int block) {
        runHandler([&] { openFontProof(FontsRichEdit->fontBlockName(block)); });
    });
    auto *menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(menuKey, &QShortcut::activated, this, [this] { showWindowMenu(mapToGlobal(QPoint(0, 0))); });
    // F1, the desktops' help key, opens the About window: the program's only help.
    auto *helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, AbouTButton, &QPushButton::click);
    SystemMenu = TWindowMenu::standard();

    nameControlsForScreenReaders();

    m_controlsMade = true;
    fitColumnToColourNames();
    updateMinimumSize();
}

void TFontsPrinterForm::nameControlsForScreenReaders()
{
    // Controls whose caption does not say what they are, or that have none.
    PrinterComboBox->setAccessibleName(QStringLiteral("Printer"));
    ComboBoxStyles->setAccessibleName(QStringLiteral("Show styles"));
    FontColorComboBox->setAccessibleName(QStringLiteral("Font color"));
    BackgroundColorComboBox->setAccessibleName(QStringLiteral("Background color"));
    MissingComboBox->setAccessibleName(QStringLiteral("Missing characters"));
    EditText->setAccessibleName(QStringLiteral("Sample text"));
    FindEdit->setAccessibleName(QStringLiteral("Find fonts"));
    // The field's clear button is a tool button of Qt's own inside it.
    for (QToolButton *clear : FindEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear the find text"));
    for (QAction *clear : FindEdit->actions())
        clear->setText(QStringLiteral("Clear the find text"));
    ProgressBar->setAccessibleName(QStringLiteral("Progress"));
    PanelFontCount->setAccessibleName(QStringLiteral("Fonts shown"));
    PanelMarkCount->setAccessibleName(QStringLiteral("Fonts marked"));
    FacetButton->setAccessibleName(QStringLiteral("Facets"));
    FamiliesButton->setAccessibleName(QStringLiteral("Families"));
    MarkedButton->setAccessibleName(QStringLiteral("Marked"));
    Splitter1->setAccessibleName(QStringLiteral("Settings column width"));
}

void TFontsPrinterForm::FormCreate()
{
    // The size field is made here rather than with the other controls: it is the window's own
    // widget (it reads, corrects and steps the size), placed against the styles selector and
    // the size button.
    SizeSpinEdit = new TSpinEdit(PanelLeft);
    SizeSpinEdit->setObjectName(QStringLiteral("SizeSpinEdit"));
    SizeSpinEdit->setGeometry(ComboBoxStyles->x() + 2, SetSizeBtn->y() + 1, 48, 26);
    SizeSpinEdit->setMaxValue(SampleSettings::kMaxSize);
    SizeSpinEdit->setMinValue(SampleSettings::kMinSize);
    SizeSpinEdit->setValue(SampleSettings::kDefaultSize);
    SizeSpinEdit->raise();
    // Named for screen readers, with its parts: the field's digits alone say nothing.
    SizeSpinEdit->setAccessibleName(QStringLiteral("Font size"));
    SizeSpinEdit->editor()->setAccessibleName(QStringLiteral("Font size"));
    SizeSpinEdit->upButton()->setAccessibleName(QStringLiteral("Larger font size"));
    SizeSpinEdit->downButton()->setAccessibleName(QStringLiteral("Smaller font size"));
    m_leftAnchors->add(SizeSpinEdit, akLeft | akTop);
    // Tab order: the top strip, the column (size field first), the sheet and its find field,
    // the text strip.
    QWidget::setTabOrder(ScreenFontsRB, PrinterFontsRB);
    QWidget::setTabOrder(PrinterFontsRB, PrinterComboBox);
    QWidget::setTabOrder(PrinterComboBox, SizeSpinEdit);
    QWidget::setTabOrder(SizeSpinEdit, SetSizeBtn);
    QWidget::setTabOrder(SetSizeBtn, ComboBoxStyles);
    QWidget::setTabOrder(ComboBoxStyles, FontColorComboBox);
    QWidget::setTabOrder(FontColorComboBox, BackgroundColorComboBox);
    QWidget::setTabOrder(BackgroundColorComboBox, RefreshBitBtn);
    QWidget::setTabOrder(RefreshBitBtn, PrinTButton);
    QWidget::setTabOrder(PrinTButton, MissingComboBox);
    QWidget::setTabOrder(MissingComboBox, ScriptLineButton);
    QWidget::setTabOrder(ScriptLineButton, AbouTButton);
    QWidget::setTabOrder(AbouTButton, CloseBitBtn);
    // The find row above the sheet, left to right: its buttons, then the field.
    QWidget::setTabOrder(CloseBitBtn, MarkedButton);
    QWidget::setTabOrder(MarkedButton, FamiliesButton);
    QWidget::setTabOrder(FamiliesButton, FacetButton);
    QWidget::setTabOrder(FacetButton, FindEdit);
    QWidget::setTabOrder(FindEdit, FontsRichEdit);
    QWidget::setTabOrder(FontsRichEdit, EditText);
    QWidget::setTabOrder(EditText, ButtonSetText);
    QWidget::setTabOrder(ButtonSetText, ButtonDefault);

    // The report system lives as long as the window; its file formats are offered in the order
    // they are registered, HTML first. It prints on the window's print server and measures
    // through the same faces as the sheet, so the report's lines match what the sheet shows.
    RptSys = new TRvSystem(m_printServer, m_fonts, this);
    RptSys->setRun(std::make_unique<TDialogRun>());
    RenderHTML = new TRvRenderHTML(*RptSys, this);
    RenderPDF = new TRvRenderPDF(*RptSys, this);
    setUpReportSystem(*RptSys, *RenderHTML, *RenderPDF);
    // The callbacks run on the report's producer thread: they read the window through a view
    // the window's thread keeps up to date while the pages are generated.
    connect(RptSys, &TRvSystem::generationStarting, this, [this] {
        m_reportView = std::make_unique<LiveReportWindow>(*this);
        m_reportView->startRefreshing();
    });
    connect(RptSys, &TRvSystem::generationEnded, this, [this] {
        if (m_reportView)
            m_reportView->stopRefreshing();
    });
    RptSys->OnPrint = [this](TBaseReport &canvas) { RptSysPrint(canvas); };
    RptSys->OnPrintHeader = [this](TBaseReport &canvas) { RptSysPrintHeader(canvas); };
    RptSys->OnPrintFooter = [this](TBaseReport &canvas) { RptSysPrintFooter(canvas); };

    // The sheet is built on the first activation, not here: the window shows at once.
    FontsShown = false;

    // The screen list is read once for the whole run, right after the window is first drawn
    // (readScreenFonts): with thousands of fonts its reading would hold the window back. The
    // printer list is read on each printer reload.
    ScreenFontList = std::make_unique<FontNameList>();
    PrinterFontList = std::make_unique<FontNameList>();

    // The printers are read once: the selector's positions are the positions a printer is
    // selected by. Without printers there is nothing to select or print on.
    // A print server that could not be asked is named as such, not taken for one without
    // printers; the question is bounded, so the window never waits long for it.
    const Result<QStringList> printerNames = m_printers.printerNames();
    m_printerNames = printerNames.valueOr(QStringList());
    if (!m_printerNames.isEmpty()) {
        PrinterComboBox->addItems(m_printerNames);
        PrinterComboBox->setCurrentIndex(0);
    } else {
        PrinterFontsRB->setEnabled(false);
        PrinterComboBox->setEnabled(false);
        PrinTButton->setEnabled(false);
        showInformation(printerNames ? Messages::noPrinters() : errorBoxText(printerNames.failure().message()));
    }

    ComboBoxStyles->setCurrentIndex(kDefaultStyleChoice);

    // The About command closes the window menu, after a separator from the window commands.
    AddSystemMenuItem(SystemMenu, QStringLiteral("-"), 0);
    AddSystemMenuItem(SystemMenu, tr("&About..."), 1);
}

void TFontsPrinterForm::connectHandlers()
{
    // Each handler runs at the event loop's edge: a failure goes to the error box.
    auto handler = [this](void (TFontsPrinterForm::*method)()) {
        return [this, method] { runHandler([this, method] { (this->*method)(); }); };
    };
    // Only the user's own picks and checks run handlers: "activated" and a button becoming
    // checked, never a selection made by the program.
    connect(ScreenFontsRB, &QRadioButton::toggled, this, [h = handler(&TFontsPrinterForm::ScreenFontsRBClick)](bool on) {
        if (on)
            h();
    });
    connect(PrinterFontsRB, &QRadioButton::toggled, this, [h = handler(&TFontsPrinterForm::PrinterFontsRBClick)](bool on) {
        if (on)
            h();
    });
    connect(PrinterComboBox, &QComboBox::activated, this, handler(&TFontsPrinterForm::PrinterComboBoxChange));
    connect(SetSizeBtn, &QPushButton::clicked, this, handler(&TFontsPrinterForm::SetSizeBtnClick));
    connect(ComboBoxStyles, &QComboBox::activated, this, handler(&TFontsPrinterForm::ComboBoxStylesChange));
    connect(MissingComboBox, &QComboBox::activated, this, handler(&TFontsPrinterForm::MissingComboBoxChange));
    connect(ScriptLineButton, &QToolButton::toggled, this, handler(&TFontsPrinterForm::ScriptLineButtonChange));
    connect(FontColorComboBox, &QComboBox::activated, this, handler(&TFontsPrinterForm::FontColorComboBoxChange));
    connect(BackgroundColorComboBox, &QComboBox::activated, this, handler(&TFontsPrinterForm::BackgroundColorComboBoxChange));
    connect(RefreshBitBtn, &QPushButton::clicked, this, handler(&TFontsPrinterForm::RefreshBitBtnClick));
    connect(PrinTButton, &QPushButton::clicked, this, handler(&TFontsPrinterForm::PrinTButtonClick));
    connect(AbouTButton, &QPushButton::clicked, this, handler(&TFontsPrinterForm::AbouTButtonClick));
    connect(CloseBitBtn, &QPushButton::clicked, this, handler(&TFontsPrinterForm::CloseBitBtnClick));
    connect(ButtonSetText, &QPushButton::clicked, this, handler(&TFontsPrinterForm::ButtonSetTextClick));
    connect(ButtonDefault, &QPushButton::clicked, this, handler(&TFontsPrinterForm::ButtonDefaultClick));
    // Enter in the sample text does "Set Text", as its button beside it.
    connect(EditText, &QLineEdit::returnPressed, this, handler(&TFontsPrinterForm::ButtonSetTextClick));
    connect(FindEdit, &QLineEdit::textChanged, this, handler(&TFontsPrinterForm::FindEditChange));
    connect(FacetButton, &QToolButton::clicked, this, handler(&TFontsPrinterForm::showFacetMenu));
    connect(FamiliesButton, &QToolButton::clicked, this, handler(&TFontsPrinterForm::FamiliesButtonClick));
    connect(MarkedButton, &QToolButton::clicked, this, handler(&TFontsPrinterForm::MarkedButtonClick));
    connect(FontsRichEdit, &FontSheetView::marksChanged, this, handler(&TFontsPrinterForm::MarksChange));

    // The look of a block as the controls stand, for the fonts a running build has still to
    // make: every change of a control it reads goes into the shared settings at once.
    connect(SizeSpinEdit->editor(), &QLineEdit::textChanged, this, &TFontsPrinterForm::publishSettings);
    connect(ComboBoxStyles, &QComboBox::currentIndexChanged, this, &TFontsPrinterForm::publishSettings);
    connect(FontColorComboBox, &QComboBox::currentIndexChanged, this, &TFontsPrinterForm::publishSettings);
    connect(EditText, &QLineEdit::textChanged, this, &TFontsPrinterForm::publishSettings);
    publishSettings();
}

void TFontsPrinterForm::publishSettings()
{
    m_settings->set(sampleSettings());
}

void TFontsPrinterForm::FormActivate()
{
    // Once: a re-activation during the first build changes nothing.
    if (FontsShown || isBuilding())
        return;
    if (isVisible() && !m_painted)
        return;   // activated before it was drawn: the first paint builds (see event())
    FillFontSheet(true);
}

void TFontsPrinterForm::afterFirstPaint()
{
    if (qtFontDatabaseNarrowed()) {
        // Qt's whole font database before anything else asks it for a font (the sheet draws
        // through Qt what it cannot draw from a face file); the controls are drawn again from it.
        widenQtFontDatabase();
        update();
    }
    readScreenFonts();
}

void TFontsPrinterForm::readScreenFonts()
{
    if (m_screenFontsRead)
        return;
    try {
        fillScreenFontList(*ScreenFontList, m_fonts);
    } catch (...) {
        // Read again when next needed; the failure goes to the error box.
        ScreenFontList->clear();
        throw;
    }
    m_screenFontsRead = true;
}

void TFontsPrinterForm::FormDestroy()
{
    if (FontsRichEdit)
        FontsRichEdit->clear();
    if (ScreenFontList)
        ScreenFontList->clear();
    if (PrinterFontList)
        PrinterFontList->clear();
    ScreenFontList.reset();
    PrinterFontList.reset();
    FamilyFontList.reset();
}

void TFontsPrinterForm::ScreenFontsRBClick()
{
    FamiliesButton->setEnabled(true);
    PrinterComboBox->hide();
    FillFontSheet(true);
}

void TFontsPrinterForm::PrinterFontsRBClick()
{
    FamiliesButton->setEnabled(false);   // a printer's fonts are names, not families of faces
    PrinterComboBox->show();
    PrinterComboBoxChange();
}

void TFontsPrinterForm::PrinterComboBoxChange()
{
    LoadPrinterFonts();
}

void TFontsPrinterForm::SetSizeBtnClick()
{
    RefreshFontSheet();
}

void TFontsPrinterForm::ComboBoxStylesChange()
{
    if (FontsShown)
        RefreshFontSheet();
}

void TFontsPrinterForm::FontColorComboBoxChange()
{
    if (FontsShown)
        RefreshFontSheet();
}

void TFontsPrinterForm::BackgroundColorComboBoxChange()
{
    if (FontsShown)
        FontsRichEdit->setBackgroundColor(QColor(resolveColor(BackgroundColorComboBox->Selected())));
}

void TFontsPrinterForm::RefreshBitBtnClick()
{
    RefreshFontSheet();
}

void TFontsPrinterForm::MissingComboBoxChange()
{
    if (FontsShown)
        RefreshFontSheet();
}

void TFontsPrinterForm::ScriptLineButtonChange()
{
    if (FontsShown)
        RefreshFontSheet();
}

void TFontsPrinterForm::PrinTButtonClick()
{
    afterFirstPaint();
    if (printerMode() && PrinterFontList->count() == 0)
        return;
    if (fontNames().isEmpty() && (FontFilter(FindEdit->text()).isActive() || m_facetQuery.isActive())) {
        showInformation((m_facetQuery.isActive() ? Messages::noFontHasFacetsAndMatches() : Messages::noFontMatchesFindText())
                        + QLatin1Char('.'));
        return;
    }
    // Nothing to print is no block: every font hidden by the "hide" choice. The first block
    // found answers, so a list that shows its fonts costs one block here.
    SampleSettings settings = sampleSettings();
    settings.detailsLines = false;   // whether a block is made does not hang on them
    const QStringList names = fontNames();
    if (!names.isEmpty() && std::none_of(names.begin(), names.end(), [&](const QString &name) {
            return fontBlock(name, settings, m_fonts, m_facetTable.get()).has_value();
        })) {
        showInformation(noFontDrawsTextMessage() + QLatin1Char('.'));
        return;
    }
    RptSys->RunReport();
}

void TFontsPrinterForm::AbouTButtonClick()
{
    openAboutWindow(this);
}

void TFontsPrinterForm::CloseBitBtnClick()
{
    close();
}

void TFontsPrinterForm::ButtonSetTextClick()
{
    if (trimBlanks(EditText->text()).isEmpty()) {
        showInformation(Messages::enterText());
        EditText->setFocus(Qt::OtherFocusReason);
        return;
    }
    RefreshFontSheet();
}

void TFontsPrinterForm::ButtonDefaultClick()
{
    EditText->setText(defaultSampleText());
}

void TFontsPrinterForm::FindEditChange()
{
    // The sheet is narrowed from the list as it stands: a printer's fonts are not read again.
    // Before the first build nothing is built: it reads the find text when it starts. During a
    // build, the new one replaces it.
    if (!FontsShown && !isBuilding())
        return;
    FillFontSheet(ScreenFontsRB->isChecked());
}

void TFontsPrinterForm::FacetChoiceChange()
{
    const QString text = facetQueryInWords(m_facetQuery.text());
    FacetButton->setText(text.isEmpty() ? tr("Facets") : tr("Facets: ") + text);
    FacetButton->setAccessibleName(FacetButton->text());
    FacetButton->adjustSize();
    layoutWindow();
    // Narrowed from the list as it stands, as a change of the find text is.
    FindEditChange();
}

void TFontsPrinterForm::FamiliesButtonClick()
{
    if (FamiliesButton->isChecked() && !FamilyFontList) {
        FamilyFontList = std::make_unique<FontNameList>();
        fillFamilyList(*FamilyFontList, m_fonts);
    }
    // The same fonts shown another way: no list is read again.
    FindEditChange();
}

void TFontsPrinterForm::setFacetQuery(const QString &text)
{
    m_facetQuery = FacetQuery::parse(text).value_or(FacetQuery());
    FacetChoiceChange();
}

void TFontsPrinterForm::SaveListClick()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the List Shown"),
                                                      QStringLiteral("fonts.txt"),
                                                      tr("Font lists (*.txt);;All files (*)"));
    if (!path.isEmpty())
        saveNameList(path);
}

void TFontsPrinterForm::saveNameList(const QString &path)
{
    if (const Outcome written = writeNameFile(path, fontNames()); !written)
        showInformation(written.failure().message());
}

void TFontsPrinterForm::OpenListClick()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a List"), QString(),
                                                      tr("Font lists (*.txt);;All files (*)"));
    if (!path.isEmpty())
        openNameList(path);
}

void TFontsPrinterForm::openNameList(const QString &path)
{
    const Result<QStringList> read = readNameFile(path);
    if (!read) {
        showInformation(read.failure().message());
        return;
    }
    // Marks stand for blocks the sheet can show: the names of the mode's list, spelt as it
    // spells them, in the file's order.
    const FontNameList *list = shownList();
    QStringList known;
    if (list) {
        QHash<QString, QString> spelt;
        for (const QString &name : list->names())
            spelt.insert(name.toCaseFolded(), name);
        for (const QString &name : *read) {
            const QString own = spelt.value(name.toCaseFolded());
            if (!own.isEmpty())
                known.append(own);
        }
    }
    if (known.isEmpty()) {
        showInformation(tr("No font of the list \"%1\" is in the fonts shown.").arg(path));
        return;
    }
    Marks.setNames(known);
    MarkedButton->setChecked(true);
    MarkedButtonClick();
}

void TFontsPrinterForm::MarkedButtonClick()
{
    showMarkCount();
    FindEditChange();   // the same list, narrowed anew
}

void TFontsPrinterForm::ClearMarksClick()
{
    if (!Marks.clear())
        return;
    FontsRichEdit->refreshMarks();
    MarksChange();
}

void TFontsPrinterForm::MarksChange()
{
    showMarkCount();
    // An unmarked font leaves the sheet that shows only the marked ones.
    if (MarkedButton->isChecked())
        FindEditChange();
}

void TFontsPrinterForm::showMarkCount()
{
    const int marked = Marks.count();
    PanelMarkCount->setText(marked > 0 ? tr("%1 marked").arg(marked) : QString());
    PanelMarkCount->setVisible(marked > 0);
    layoutWindow();
}

void TFontsPrinterForm::openFontProof(const QString &name)
{
    if (!name.isEmpty())
        ProofWindow::open(name, m_fonts, EditText->text(), this);
}

void TFontsPrinterForm::setCompareView(bool on)
{
    if (m_compareView == on)
        return;
    m_compareView = on;
    FindEditChange();   // the same fonts, shown the other way
}

QStringList TFontsPrinterForm::compareNames() const
{
    QStringList names = fontNames();
    if (!MarkedButton->isChecked())
        return names;
    // In the order they were marked (or listed in the file opened).
    QSet<QString> shown;
    for (const QString &name : std::as_const(names))
        shown.insert(name.toCaseFolded());
    names.clear();
    for (const QString &name : Marks.names()) {
        if (shown.contains(name.toCaseFolded()))
            names.append(name);
    }
    return names;
}

void TFontsPrinterForm::showFontMenu(int block, const QPoint &globalPos)
{
    FontMenuCommands view;
    view.compareView = [this] { runHandler([this] { setCompareView(!m_compareView); }); };
    view.comparing = m_compareView;
    view.markedOnly = MarkedButton->isChecked();
    view.windowMenu = [this, globalPos] { showWindowMenu(globalPos); };
    if (block < 0 && !m_compareView) {
        showWindowMenu(globalPos);
        return;
    }
    if (m_compareView) {
        // A size's block: the view itself is all there is to choose.
        buildFontMenu(FontsRichEdit->fontBlockName(block), false, view, this)->popup(globalPos);
        return;
    }
    const QString name = FontsRichEdit->fontBlockName(block);
    const QString file = m_fonts.faceLocation(name).file;
    FontMenuCommands commands;
    commands.copyName = [name] { QApplication::clipboard()->setText(name); };
    if (!file.isEmpty())
        commands.copyPath = [file] { QApplication::clipboard()->setText(file); };
    commands.showDetails = [this, name] {
        runHandler([&] { showFontDetails(this, name, detailsText(name, StyledFace())); });
    };
    if (m_proofOpener) {
        commands.openProof = [this, name] { runHandler([&] { m_proofOpener(name); }); };
    }
    // By name: the sheet may have been rebuilt by the time the command runs.
    commands.toggleMark = [this, name] {
        runHandler([&] {
            for (int i = 0; i < FontsRichEdit->fontBlockCount(); ++i) {
                if (FontsRichEdit->fontBlockName(i) == name) {
                    FontsRichEdit->toggleMark(i);
                    return;
                }
            }
            Marks.toggle(name);
            MarksChange();
        });
    };
    commands.windowMenu = view.windowMenu;
    commands.compareView = view.compareView;
    commands.markedOnly = view.markedOnly;
    buildFontMenu(name, Marks.isMarked(name), commands, this)->popup(globalPos);
}

void TFontsPrinterForm::startFacetIndex()
{
    if (m_facetThread || m_facetTable)
        return;
    // Read on a thread of its own: the sheet never waits for it. The result comes back through
    // the event loop; the window waits for the thread only when it is destroyed.
    // The table passes between the threads under a lock of its own, not only through Qt's
    // signal (which the thread checker cannot follow).
    struct Handover
    {
        std::mutex mutex;
        std::shared_ptr<FacetTable> table;
    };
    auto result = std::make_shared<Handover>();
    FontSource *fonts = &m_fonts;
    m_facetThread = QThread::create([fonts, result] {
        std::shared_ptr<FacetTable> table = fonts->buildFacets();
        const std::lock_guard lock(result->mutex);
        result->table = std::move(table);
    });
    connect(m_facetThread, &QThread::finished, this, [this, result] {
        {
            const std::lock_guard lock(result->mutex);
            m_facetTable = result->table;
        }
        m_detailsShown.clear();   // the details know more with the facets
        FacetButton->setEnabled(m_facetTable != nullptr);
        FacetButton->setToolTip(m_facetTable
            ? tr("Show only the fonts of the kinds, formats, languages, features... chosen")
            : tr("This font source tells no facets"));
    });
    m_facetThread->start(QThread::LowPriority);
}

namespace {

const QMap<FacetQuery::Key, QString> &facetKeyWords()
{
    static const QMap<FacetQuery::Key, QString> words{
        {FacetQuery::Key::Kind, "kind"}, {FacetQuery::Key::Format, "format"}, {FacetQuery::Key::Lang, "lang"},
        {FacetQuery::Key::Script, "script"}, {FacetQuery::Key::Weight, "weight"}, {FacetQuery::Key::Width, "width"},
        {FacetQuery::Key::Slant, "slant"}, {FacetQuery::Key::Feature, "feature"}, {FacetQuery::Key::Axis, "axis"}};
    return words;
}

// The values chosen per key in a query's text; the negated words, typed elsewhere, apart.
QMap<FacetQuery::Key, QStringList> chosenByKey(const QString &queryText, QStringList *negated)
{
    QMap<FacetQuery::Key, QStringList> chosen;
    for (const QString &word : queryText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.startsWith(QLatin1Char('-'))) {
            negated->append(word);
            continue;
        }
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        chosen[facetKeyWords().key(word.left(colon))] += word.mid(colon + 1).split(QLatin1Char(','));
    }
    return chosen;
}

QString queryOfChoice(const QMap<FacetQuery::Key, QStringList> &choice, const QStringList &negated)
{
    QStringList words;
    for (auto it = facetKeyWords().begin(); it != facetKeyWords().end(); ++it) {
        if (!choice.value(it.key()).isEmpty())
            words.append(it.value() + QLatin1Char(':') + choice.value(it.key()).join(QLatin1Char(',')));
    }
    return (words + negated).join(QLatin1Char(' '));
}

} // namespace

void TFontsPrinterForm::setFacetValues(FacetQuery::Key key, const QStringList &values)
{
    QStringList negated;
    QMap<FacetQuery::Key, QStringList> choice = chosenByKey(m_facetQuery.text(), &negated);
    choice[key] = values;
    setFacetQuery(queryOfChoice(choice, negated));
}

FacetChooser *TFontsPrinterForm::openFacetChooser(FacetQuery::Key key)
{
    if (!m_facetTable)
        return nullptr;
    const FacetTable &table = *m_facetTable;
    QStringList negated;
    const QStringList chosen = chosenByKey(m_facetQuery.text(), &negated).value(key);
    // Every value the installed faces have, counted among the fonts shown.
    QSet<quint32> present;
    for (const FaceFacets &face : table.faces) {
        switch (key) {
        case FacetQuery::Key::Lang: for (const quint16 l : face.languages) present.insert(l); break;
        case FacetQuery::Key::Script: for (const quint16 sc : face.scripts) present.insert(sc); break;
        case FacetQuery::Key::Feature: for (const quint32 f : face.tables.features) present.insert(f); break;
        default: break;
        }
    }
    const QHash<QString, int> counts = facetValueCounts(fontNames(), m_fonts, table, key);
    QList<FacetChoiceItem> items;
    items.reserve(present.size());
    for (const quint32 number : std::as_const(present)) {
        FacetChoiceItem item;
        switch (key) {
        case FacetQuery::Key::Lang:
            item.value = table.languageTags.value(int(number));
            item.label = languageName(item.value);
            break;
        case FacetQuery::Key::Script:
            item.value = scriptCode(quint16(number));
            item.label = scriptDisplayName(quint16(number));
            break;
        default:
            item.value = tagText(number);
            if (item.value.trimmed().size() != 4)
                continue;   // registered tags; private ones (" RQD") left out
            item.label = featureName(item.value);
            break;
        }
        item.count = counts.value(item.value);
        item.checked = chosen.contains(item.value, Qt::CaseInsensitive);
        items.append(item);
    }
    std::sort(items.begin(), items.end(), [](const FacetChoiceItem &a, const FacetChoiceItem &b) {
        const int order = QString::localeAwareCompare(a.label, b.label);
        return order != 0 ? order < 0 : a.value < b.value;
    });
    const QString title = key == FacetQuery::Key::Lang ? tr("Languages")
        : key == FacetQuery::Key::Script             ? tr("Scripts")
                                                     : tr("OpenType Features");
    auto *chooser = new FacetChooser(title, items, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->placeAt(FacetButton->mapToGlobal(QPoint(0, FacetButton->height())));
    // The values are read as the chooser closes (it deletes itself); the sheet is narrowed once
    // it has closed.
    connect(chooser, &QDialog::accepted, this, [this, chooser, key] {
        QMetaObject::invokeMethod(
            this, [this, key, values = chooser->chosenValues()] { runHandler([&] { setFacetValues(key, values); }); },
            Qt::QueuedConnection);
    });
    chooser->open();
    return chooser;
}

void TFontsPrinterForm::showFacetMenu()
{
    if (!m_facetTable)
        return;
    const FacetTable &table = *m_facetTable;
    QStringList negated;
    const QMap<FacetQuery::Key, QStringList> chosen = chosenByKey(m_facetQuery.text(), &negated);
    const auto apply = [this, negated](const QMap<FacetQuery::Key, QStringList> &choice) {
        setFacetQuery(queryOfChoice(choice, negated));
    };

    // What the installed faces have, so no choice leads to an empty sheet by itself.
    quint16 kinds = 0, formats = 0;
    bool unclassified = false;
    QSet<quint32> axes;
    QSet<int> weights;
    bool anyLanguage = false, anyScript = false, anyFeature = false;
    for (const FaceFacets &face : table.faces) {
        kinds |= face.kinds;
        unclassified = unclassified || face.kinds == 0;
        formats |= face.formats;
        anyLanguage = anyLanguage || !face.languages.isEmpty();
        anyScript = anyScript || !face.scripts.isEmpty();
        anyFeature = anyFeature || !face.tables.features.isEmpty();
        for (const quint32 a : face.tables.axes)
            axes.insert(a);
        weights.insert(weightClass(face.weight));
    }

    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto addChoice = [&](QMenu *sub, FacetQuery::Key key, const QString &word, const QString &label) {
        QAction *action = sub->addAction(label);
        action->setCheckable(true);
        action->setChecked(chosen.value(key).contains(word));
        // Queued: refilling the sheet must not delete this menu while it handles the click.
        connect(
            action, &QAction::toggled, this,
            [apply, chosen, key, word](bool on) {
                QMap<FacetQuery::Key, QStringList> choice = chosen;
                if (on)
                    choice[key].append(word);
                else
                    choice[key].removeAll(word);
                runHandler([&] { apply(choice); });
            },
            Qt::QueuedConnection);
    };
    // A heading names what is chosen under it in words: "Kind: serif, monospaced".
    const auto chosenWords = [&](FacetQuery::Key key) {
        QStringList names;
        for (const QString &value : chosen.value(key))
            names.append(facetValueName(key, value));
        return names.join(QStringLiteral(", "));
    };
    const auto section = [&](const QString &title, FacetQuery::Key key) {
        QMenu *sub = menu->addMenu(title);
        if (!chosen.value(key).isEmpty())
            sub->setTitle(title + QStringLiteral(": ") + chosenWords(key));
        return sub;
    };
    // Languages, scripts and features are too many for a menu: each opens a chooser.
    const auto chooserEntry = [&](const QString &title, FacetQuery::Key key, bool any) {
        QAction *action = menu->addAction(chosen.value(key).isEmpty() ? title + QStringLiteral("...")
                                                                      : title + QStringLiteral(": ") + chosenWords(key));
        action->setEnabled(any);
        connect(action, &QAction::triggered, this, [this, key] { runHandler([&] { openFacetChooser(key); }); },
                Qt::QueuedConnection);
    };

    QMenu *kindMenu = section(tr("&Kind"), FacetQuery::Key::Kind);
    const QStringList kindWords{"serif", "sans", "mono", "script", "display", "symbol"};
    for (int i = 0; i < kindWords.size(); ++i) {
        if (kinds & (1 << i))
            addChoice(kindMenu, FacetQuery::Key::Kind, kindWords.at(i), facetLabel(kindName(quint16(1 << i))));
    }
    if (unclassified)
        addChoice(kindMenu, FacetQuery::Key::Kind, QStringLiteral("unclassified"), facetLabel(kindName(0)));

    QMenu *formatMenu = section(tr("F&ormat"), FacetQuery::Key::Format);
    const QStringList formatWords{"truetype", "cff", "type1", "bitmap", "variable", "colour"};
    for (int i = 0; i < formatWords.size(); ++i) {
        if (formats & (1 << i))
            addChoice(formatMenu, FacetQuery::Key::Format, formatWords.at(i), facetLabel(formatName(quint16(1 << i))));
    }

    chooserEntry(tr("&Languages"), FacetQuery::Key::Lang, anyLanguage);
    chooserEntry(tr("&Scripts"), FacetQuery::Key::Script, anyScript);

    QMenu *weightMenu = section(tr("&Weight"), FacetQuery::Key::Weight);
    const QStringList weightWords = weightNames();
    for (int i = 0; i < weightWords.size(); ++i) {
        if (weights.contains(i))
            addChoice(weightMenu, FacetQuery::Key::Weight, weightWords.at(i), weightWords.at(i));
    }
    QMenu *widthMenu = section(tr("W&idth"), FacetQuery::Key::Width);
    static const char *const widths[] = {QT_TR_NOOP("condensed"), QT_TR_NOOP("normal"), QT_TR_NOOP("expanded")};
    for (const char *width : widths)
        addChoice(widthMenu, FacetQuery::Key::Width, QString::fromLatin1(width), tr(width));
    QMenu *slantMenu = section(tr("Sla&nt"), FacetQuery::Key::Slant);
    static const char *const slants[] = {QT_TR_NOOP("roman"), QT_TR_NOOP("italic"), QT_TR_NOOP("oblique")};
    for (const char *slant : slants)
        addChoice(slantMenu, FacetQuery::Key::Slant, QString::fromLatin1(slant), tr(slant));

    chooserEntry(tr("&Features"), FacetQuery::Key::Feature, anyFeature);
    QMenu *axisMenu = section(tr("&Axes"), FacetQuery::Key::Axis);
    QList<quint32> axisList(axes.begin(), axes.end());
    std::sort(axisList.begin(), axisList.end());
    for (const quint32 tag : axisList)
        addChoice(axisMenu, FacetQuery::Key::Axis, tagText(tag).trimmed(),
                  QStringLiteral("%1 (%2)").arg(axisName(tagText(tag)), tagText(tag).trimmed()));
    for (QMenu *sub : {kindMenu, formatMenu, weightMenu, axisMenu})
        sub->setEnabled(!sub->isEmpty());

    menu->addSeparator();
    QAction *clear = menu->addAction(tr("&Clear the Facets"));
    clear->setEnabled(m_facetQuery.isActive());
    connect(clear, &QAction::triggered, this, [this] { runHandler([this] { setFacetQuery({}); }); },
            Qt::QueuedConnection);
    menu->addSeparator();
    QAction *open = menu->addAction(tr("O&pen a List..."));
    connect(open, &QAction::triggered, this, [this] { runHandler([this] { OpenListClick(); }); }, Qt::QueuedConnection);
    QAction *save = menu->addAction(tr("Sa&ve the List Shown..."));
    connect(save, &QAction::triggered, this, [this] { runHandler([this] { SaveListClick(); }); }, Qt::QueuedConnection);
    QAction *clearMarks = menu->addAction(tr("Clear the &Marks"));
    clearMarks->setEnabled(!Marks.isEmpty());
    connect(clearMarks, &QAction::triggered, this, [this] { runHandler([this] { ClearMarksClick(); }); },
            Qt::QueuedConnection);
    menu->popup(FacetButton->mapToGlobal(QPoint(0, FacetButton->height())));
}

void TFontsPrinterForm::placeFacetButton()
{
    // The find row above the sheet: the buttons (Marked, Families, Facets, left to right), then
    // the field at the right end. The buttons keep their whole text however narrow the window:
    // short of room they lose their padding first, then the field takes a row of its own under
    // them, the sheet's width, and the sheet starts lower. Only a long choice on the Facets
    // button is cut, down to "Facets".
    const QRect sheet = FontsRichEdit->geometry();
    const int bottom = sheet.bottom() + 1;
    const int room = std::max(0, sheet.width() - 2 * FindMargin);
    const int height = std::max(0, FindEdit->height());
    const auto textWidth = [](QToolButton *button, const QString &text) {
        return button->fontMetrics().horizontalAdvance(text);
    };
    const int padding = FacetButton->sizeHint().width() - textWidth(FacetButton, FacetButton->text());
    QList<QToolButton *> buttons{MarkedButton, FamiliesButton, FacetButton};
    QList<int> widths{MarkedButton->sizeHint().width(), FamiliesButton->sizeHint().width(),
                      FacetButton->sizeHint().width()};
    const int plainFacets = textWidth(FacetButton, QStringLiteral("Facets")) + padding;
    widths[2] = std::clamp(widths[2], 0, std::max(plainFacets, room - widths[0] - widths[1] - 3 * FindMargin - FindWidth));
    int gap = FindMargin;
    const auto total = [&] { return widths[0] + widths[1] + widths[2] + 2 * gap; };
    if (total() > room) {
        // Tight: the text and a little room around it.
        constexpr int TightPadding = 8;
        widths = {textWidth(MarkedButton, MarkedButton->text()) + TightPadding,
                  textWidth(FamiliesButton, FamiliesButton->text()) + TightPadding,
                  std::max(textWidth(FacetButton, QStringLiteral("Facets")) + TightPadding,
                           std::min(widths[2], room - textWidth(MarkedButton, MarkedButton->text())
                                                   - textWidth(FamiliesButton, FamiliesButton->text()) - 2 * TightPadding - 4))};
        gap = 2;
    }
    const int oneRowFind = room - total() - FindMargin;
    const bool oneRow = oneRowFind >= FindLeast;
    const int rowTop = TopHeight + FindMargin;
    const int findWidth = oneRow ? std::min(FindWidth, oneRowFind) : room;
    const int findTop = oneRow ? rowTop : rowTop + height + FindMargin;
    const int right = sheet.left() + FindMargin + room;
    FindEdit->setGeometry(right - findWidth, findTop, findWidth, height);
    int x = oneRow ? right - findWidth - FindMargin : right;
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        x -= widths[i];
        buttons[i]->setGeometry(x, rowTop, widths[i], height);
        x -= gap;
    }
    const int top = findTop + height + FindMargin;
    FontsRichEdit->setGeometry(sheet.left(), top, sheet.width(), std::max(0, bottom - top));
}

void TFontsPrinterForm::SystemCommand(unsigned command)
{
    if (command == 1) {
        AbouTButton->click();
        return;
    }
    // The standard handling looks at the command without its low four bits.
    switch (command & 0xFFF0) {
    case SC_RESTORE: showNormal(); break;
    case SC_MINIMIZE: showMinimized(); break;
    case SC_MAXIMIZE: showMaximized(); break;
    case SC_CLOSE: close(); break;
    default: break;
    }
}

void TFontsPrinterForm::showWindowMenu(const QPoint &globalPos)
{
    // A command runs once the menu has closed (and been deleted): never under its click.
    QMenu *menu = buildWindowMenu(SystemMenu, this, this, [this](unsigned id) {
        QMetaObject::invokeMethod(
            this, [this, id] { runHandler([this, id] { SystemCommand(id); }); }, Qt::QueuedConnection);
    });
    menu->popup(globalPos);
}

ReportWindow &TFontsPrinterForm::reportView()
{
    // Generation made on the window's own thread (tests) reads the controls themselves.
    if (m_reportView && QThread::currentThread() != thread())
        return *m_reportView;
    return *this;
}

void TFontsPrinterForm::RptSysPrint(TBaseReport &canvas)
{
    printReportBody(canvas, reportView(), RptSys->Layout);
}

void TFontsPrinterForm::RptSysPrintHeader(TBaseReport &canvas)
{
    printPageHeader(canvas, reportView());
}

void TFontsPrinterForm::RptSysPrintFooter(TBaseReport &canvas)
{
    printPageFooter(canvas);
}

void TFontsPrinterForm::RefreshFontSheet()
{
    if (ScreenFontsRB->isChecked())
        FillFontSheet(true);
    else
        LoadPrinterFonts();
}

void TFontsPrinterForm::LoadPrinterFonts()
{
    if (m_printerNames.isEmpty())
        return;
    // A running build reads its own copy of the names: the list may be reloaded under it.
    setBusyCursor(true);
    PrinterComboBox->repaint();
    const Outcome reloaded = reloadPrinterFonts(*PrinterFontList, m_printers, m_fonts, PrinterComboBox->currentIndex());
    if (!reloaded && !isBuilding())
        setBusyCursor(false);
    passOn(reloaded);   // a failure skips the rebuild and goes to the error box
    FillFontSheet(false);   // its end sets the default cursor
}

bool TFontsPrinterForm::IsTrueTypeFont(const QString &name, quint8 &charSet)
{
    const ProbeResult result = m_fonts.probe(name);
    charSet = result.charSet;
    return result.trueType;
}

void TFontsPrinterForm::FillFontSheet(bool screenMode)
{
    afterFirstPaint();
    const FontNameList &list = !screenMode ? *PrinterFontList
        : FamiliesButton->isChecked() && FamilyFontList ? *FamilyFontList : *ScreenFontList;
    publishSettings();
    if (m_compareView) {
        // The compare view is a few lines per font, made here: a build that runs is replaced
        // by an empty one, whose closing steps end this view's too.
        static const FontNameList none;
        m_sheetBuilder->start(none);
        FontsRichEdit->setMarks(nullptr);   // a size's block is no font to mark
        m_compareCount = buildCompareSheet(*FontsRichEdit, compareNames(), m_fonts, sampleSettings(),
                                           m_facetTable.get(), *this);
        return;
    }
    FontsRichEdit->setMarks(&Marks);
    // Replaces a build that runs: its blocks are dropped from here on.
    m_sheetBuilder->start(list);
}

bool TFontsPrinterForm::isBuilding() const
{
    return m_sheetBuilder && m_sheetBuilder->isBuilding();
}

quint64 TFontsPrinterForm::buildNumber() const
{
    return m_sheetBuilder ? m_sheetBuilder->buildNumber() : 0;
}

void TFontsPrinterForm::sheetBuilt(quint64 build, std::exception_ptr failure)
{
    Q_UNUSED(build);
    if (m_compareView && !failure)
        setCountText(QStringLiteral("%1 Fonts compared").arg(m_compareCount));
    if (failure) {
        // Shown once the builder has returned to the event loop: the error box is modal.
        QTimer::singleShot(0, this, [failure] { runHandler([failure] { std::rethrow_exception(failure); }); });
        return;
    }
    if (!FontsShown) {
        // The first sheet is on the screen: the facets are read in the background now.
        FontsShown = true;
        startFacetIndex();
    }
}

SampleSettings TFontsPrinterForm::sampleSettings() const
{
    SampleSettings settings;
    settings.printerMode = printerMode();
    settings.printerName = PrinterComboBox->currentText();
    settings.size = SizeSpinEdit->value();   // read as typed, not clamped
    settings.styleChoice = ComboBoxStyles->currentIndex();
    settings.color = sheetColor(FontColorComboBox->Selected());
    settings.text = EditText->text();
    settings.missing = MissingGlyphs(std::max(0, MissingComboBox->currentIndex()));
    settings.scriptLine = ScriptLineButton->isChecked();
    settings.filter = FindEdit->text();
    settings.where = m_facetTable ? m_facetQuery.text() : QString();
    settings.families = !printerMode() && FamiliesButton->isChecked() && FamilyFontList;
    settings.markedOnly = MarkedButton->isChecked();
    if (settings.markedOnly)
        settings.marked = Marks.names();
    settings.detailsLines = RptSys && RptSys->DetailsLines;
    return settings;
}

QList<int> TFontsPrinterForm::chosenPositions(const QStringList &names, const QList<int> &positions)
{
    if (!m_facetTable || !m_facetQuery.isActive())
        return positions;
    return facetPositions(names, positions, m_fonts, *m_facetTable, m_facetQuery);
}

void TFontsPrinterForm::setProgressMaximum(int maximum)
{
    // A range of 0 to 0 would make the bar a busy indicator; an empty list shows an empty bar.
    ProgressBar->setRange(0, std::max(maximum, 1));
}

void TFontsPrinterForm::setProgressPosition(int position)
{
    m_progress = position;
    ProgressBar->setValue(position);
    m_progressFrame.start();
}

void TFontsPrinterForm::stepProgress()
{
    // One step per font; the bar shows it at most once per screen frame (setValue repaints the
    // bar itself when its drawn length changes).
    m_progress = std::min(m_progress + 1, ProgressBar->maximum());
    if (!m_progressFrame.isValid() || m_progressFrame.elapsed() >= FrameMs || m_progress == ProgressBar->maximum()) {
        ProgressBar->setValue(m_progress);
        m_progressFrame.start();
    }
}

void TFontsPrinterForm::setCountText(const QString &text)
{
    const bool wider = PanelFontCount->fontMetrics().horizontalAdvance(text) + 16 > PanelFontCount->width();
    PanelFontCount->setText(text);
    if (wider || PanelFontCount->width() > CountWidth)
        layoutWindow();   // the count's width follows its text
}

void TFontsPrinterForm::setBusyCursor(bool busy)
{
    setScreenCursor(busy);
}

bool TFontsPrinterForm::printerMode() const
{
    return PrinterFontsRB->isChecked();
}

QString TFontsPrinterForm::detailsText(const QString &name, const StyledFace &face)
{
    const FaceLocation location =
        face.file.isEmpty() ? m_fonts.faceLocation(name) : FaceLocation{face.file, face.index};
    if (location.file.isEmpty())
        return {};
    const QString key = QString::number(location.index) + QLatin1Char(':') + location.file;
    const auto known = m_detailsShown.constFind(key);
    if (known != m_detailsShown.constEnd())
        return *known;
    const QString text =
        fontDetailsSummary(readFontDetails(name, location, m_facetTable.get())).join(QLatin1Char('\n'));
    m_detailsShown.insert(key, text);
    return text;
}

const FontNameList *TFontsPrinterForm::shownList() const
{
    if (printerMode())
        return PrinterFontList.get();
    if (FamiliesButton->isChecked() && FamilyFontList)
        return FamilyFontList.get();
    return ScreenFontList.get();
}

QStringList TFontsPrinterForm::fontNames() const
{
    // What the sheet shows: the mode's list, narrowed by the find text.
    const FontNameList *list = shownList();
    if (!list)
        return {};
    const FontFilter filter(FindEdit->text());
    const bool markedOnly = MarkedButton->isChecked();
    if (!filter.isActive() && !m_facetQuery.isActive() && !markedOnly)
        return list->names();
    if (list == FamilyFontList.get()) {
        QList<int> positions(list->count());
        std::iota(positions.begin(), positions.end(), 0);
        if (markedOnly)
            positions = Marks.markedPositions(list->names(), positions);
        QStringList names;
        for (const int i : familyPositions(list->names(), positions, sampleSettings(), m_fonts, m_facetTable.get()))
            names.append(list->names().at(i));
        return names;
    }
    QList<int> positions;
    if (filter.isActive()) {
        positions = matchingPositions(list->foldedNames(), filter);
    } else {
        positions.resize(list->count());
        std::iota(positions.begin(), positions.end(), 0);
    }
    const QStringList all = list->names();
    if (markedOnly)
        positions = Marks.markedPositions(all, positions);
    if (m_facetQuery.isActive() && m_facetTable)
        positions = facetPositions(all, positions, m_fonts, *m_facetTable, m_facetQuery);
    QStringList names;
    for (const int i : std::as_const(positions))
        names.append(all.at(i));
    return names;
}

QMargins TFontsPrinterForm::frameExtents() const
{
    if (const QWindow *window = windowHandle()) {
        // Shown: what the window system reports (Qt's frame geometry around the client area).
        const QMargins margins = window->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    // No frame reported (not shown yet, or no window manager): borders of 4 pixels and a
    // 24-pixel title.
    return QMargins(4, 24, 4, 4);
}

void TFontsPrinterForm::updateMinimumSize()
{
    // The limits are for the whole window, frame included; Qt's minimum is the client area's.
    // The client area also holds the column at its least, the splitter and 175 pixels of sheet.
    const QMargins frame = frameExtents();
    const QSize least(std::max({0, MinFrameWidth - frame.left() - frame.right(),
                                m_columnMinimum + SplitterWidth + SheetMinWidth}),
                      std::max(0, MinFrameHeight - frame.top() - frame.bottom()));
    if (minimumSize() != least)
        setMinimumSize(least);
}

void TFontsPrinterForm::centreOnScreen()
{
    // A window's position is its frame's: the whole window, frame included, is centred.
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    m_centredWithFrame = frameExtents();
    const QSize whole = size().grownBy(m_centredWithFrame);
    m_centredAt = QPoint(area.x() + (area.width() - whole.width()) / 2, area.y() + (area.height() - whole.height()) / 2);
    move(m_centredAt);
}

void TFontsPrinterForm::followRealFrame()
{
    updateMinimumSize();
    // The window manager reports its frame only after the window was first placed: centre
    // again with the real frame, unless the window has been moved since.
    if (m_centring && isVisible() && frameExtents() != m_centredWithFrame) {
        if (pos() == m_centredAt)
            centreOnScreen();
        m_centring = false;
    }
}

bool TFontsPrinterForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate: {
        const bool handled = QWidget::event(event);
        const bool stoodInFor = m_fallbackActivated && !m_activatedByDesktop;
        m_activatedByDesktop = true;
        if (!stoodInFor)
            runHandler([this] { FormActivate(); });
        return handled;
    }
    case QEvent::FontChange: {
        const bool handled = QWidget::event(event);
        if (m_controlsMade)
            fitColumnToColourNames();
        return handled;
    }
    case QEvent::Paint:
        if (!m_painted) {
            m_painted = true;
            // Once the window is on the screen, whether or not an activation (which builds the
            // sheet) comes; an activation that came before this paint builds now.
            QTimer::singleShot(0, this, [this] {
                runHandler([this] {
                    afterFirstPaint();
                    if (m_activatedByDesktop || m_fallbackActivated)
                        FormActivate();
                });
            });
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::PlatformSurface:
        followRealFrame();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TFontsPrinterForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMinimumSize();
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        // Without a window manager nothing activates the window: the first build then starts
        // a moment after showing, and the activation that may still come does not repeat it.
        QTimer::singleShot(FallbackActivationMs, this, [this] {
            if (m_activatedByDesktop)
                return;
            m_fallbackActivated = true;
            runHandler([this] { FormActivate(); });
        });
        // Centred on the screen when first shown, and again once the real frame is known.
        centreOnScreen();
        m_centring = true;
    }
}

void TFontsPrinterForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void TFontsPrinterForm::fitColumnToColourNames()
{
    // The colour boxes were made for a narrower font than most desktops': the column starts
    // wide enough for the longest colour name to read whole in the boxes. It may still be
    // dragged narrower, down to its least width, as designed.
    const int needed = std::max(FontColorComboBox->neededWidth(), BackgroundColorComboBox->neededWidth());
    m_columnWidth = std::max(m_columnWidth, needed + DesignColumnWidth - DesignColourBoxWidth);
    layoutWindow();
}

void TFontsPrinterForm::setColumnWidth(int width)
{
    m_columnWidth = width;
    layoutWindow();
}

void TFontsPrinterForm::layoutWindow()
{
    // The aligned strips: top, then the two bottom strips, the column and splitter on the
    // left, and the sheet in the rest.
    const int w = width();
    const int h = height();
    PanelTop->setGeometry(0, 0, w, TopHeight);
    Panel1->setGeometry(0, h - StatusHeight, w, StatusHeight);
    Panel2->setGeometry(0, h - StatusHeight - TextStripHeight, w, TextStripHeight);
    const int middle = std::max(0, h - TopHeight - StatusHeight - TextStripHeight);
    // The sheet keeps its 175 pixels whatever the window's width: the column gives way (down
    // to its own least width) and takes its chosen width back when the window grows again.
    const int column = splitterColumnWidth(m_columnWidth, w, SplitterWidth, SheetMinWidth, m_columnMinimum);
    PanelLeft->setGeometry(0, TopHeight, column, middle);
    // A hidden window gets its resize events only when shown: the column's controls follow now.
    if (!PanelLeft->isVisible())
        m_leftAnchors->apply();
    Splitter1->setGeometry(column, TopHeight, SplitterWidth, middle);
    // Above the sheet, a row of its own for the find field, at its right end: the sheet below
    // it is never covered.
    const int sheetLeft = column + SplitterWidth;
    const int sheetWidth = std::max(0, w - column - SplitterWidth);
    const int findRow = std::min(middle, FindHeight + 2 * FindMargin);
    const int findWidth = std::clamp(sheetWidth - 2 * FindMargin, 0, FindWidth);
    FindEdit->setGeometry(sheetLeft + sheetWidth - FindMargin - findWidth, TopHeight + FindMargin, findWidth,
                          std::max(0, findRow - 2 * FindMargin));
    FontsRichEdit->setGeometry(sheetLeft, TopHeight + findRow, sheetWidth, middle - findRow);
    // Inside the status line's 2-pixel border: the count on the right (wider when its text
    // needs it, up to half the line), the bar in the rest.
    const int inner = StatusHeight - 2 * StatusBorder;
    const int countWidth = std::clamp(PanelFontCount->fontMetrics().horizontalAdvance(PanelFontCount->text()) + 16,
                                      CountWidth, std::max(CountWidth, w / 2));
    PanelFontCount->setGeometry(w - StatusBorder - countWidth, StatusBorder, countWidth, inner);
    // The marks' count left of the fonts' count, while there are marks.
    const int markWidth = PanelMarkCount->isVisibleTo(Panel1)
        ? PanelMarkCount->fontMetrics().horizontalAdvance(PanelMarkCount->text()) + 16 : 0;
    PanelMarkCount->setGeometry(w - StatusBorder - countWidth - markWidth, StatusBorder, markWidth, inner);
    ProgressBar->setGeometry(StatusBorder, StatusBorder,
                             std::max(0, w - 2 * StatusBorder - countWidth - markWidth), inner);
    placeFacetButton();
}
