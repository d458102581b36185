#pragma once

#include "FacetQuery.h"
#include "FontMarks.h"
#include "LiveReportWindow.h"
#include "ReportWindow.h"
#include "SampleSheet.h"
#include "WindowMenu.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AnchorKeeper;
class FacetChooser;
class FontNameList;
class FontSheetView;
class FontSource;
class PrintServer;
class PrinterSource;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QThread;
class QToolButton;
class QPushButton;
class QRadioButton;
class TBaseReport;
class TColorBox;
class TRvRenderHTML;
class TRvRenderPDF;
class TRvSystem;
class TSpinEdit;
class TSplitter;

// The family the window's controls are drawn in: the one the font source resolves the designed
// "MS Sans Serif" to.
QString formFamily(FontSource &fonts);

// The sample text as "Set &Text" checks it: leading and trailing characters of code 32 or
// less cut off.
QString trimBlanks(const QString &text);

// The main window: mode and printer along the top, the settings column on the left, the
// sample sheet in the middle, the sample text and the status line along the foot.
//
// The sheet is built by a SheetBuilder whose blocks are made off the GUI thread: every handler
// runs from the event loop with no build beneath it on the stack. A rebuild asked for while a
// build runs starts a new build number, and the older build's blocks are dropped; the builder
// reads a copy of the list's names, so a list may be reloaded meanwhile. The controls' values
// are kept in a shared settings value, updated as they change, that the builder reads font by
// font.
class TFontsPrinterForm : public QWidget, public SheetHost, public ReportWindow
{
    Q_OBJECT

public:
    // What the window reaches outside itself, none of it owned (it must outlive the window):
    // fonts gives the screen list, the probe and the faces the sheet and the report draw with,
    // printers the printer selector's names and each printer's fonts, printServer what the
    // report prints on. The program passes fontconfig and CUPS; tests, fakes.
    TFontsPrinterForm(FontSource &fonts, PrinterSource &printers, PrintServer &printServer,
                      QWidget *parent = nullptr);
    ~TFontsPrinterForm() override;

    // Controls, named as the window's design names them.
    QWidget *PanelTop;
    QRadioButton *ScreenFontsRB;
    QRadioButton *PrinterFontsRB;
    QComboBox *PrinterComboBox;
    QWidget *PanelLeft;
    QFrame *Bevel1;
    QPushButton *SetSizeBtn;
    QLabel *Label1;
    QComboBox *ComboBoxStyles;
    QLabel *Label2;
    TColorBox *FontColorComboBox;
    QLabel *Label3;
    TColorBox *BackgroundColorComboBox;
    QFrame *Bevel2;
    QPushButton *RefreshBitBtn;
    QPushButton *PrinTButton;
    QLabel *Label4;
    QComboBox *MissingComboBox;   // what fonts lacking the text's characters show
    QToolButton *ScriptLineButton;   // fonts made for another script add a line in it
    QPushButton *AbouTButton;
    QPushButton *CloseBitBtn;
    TSplitter *Splitter1;
    FontSheetView *FontsRichEdit;
    QWidget *Panel2;
    QLineEdit *EditText;
    QPushButton *ButtonSetText;
    QPushButton *ButtonDefault;
    QWidget *Panel1;
    QProgressBar *ProgressBar;
    QLabel *PanelFontCount;
    // The find field: narrows the sheet (and what "Print Fonts" prints) to the fonts whose
    // name holds every word typed. It floats at the sheet's top right corner, so every other
    // control keeps its place; Ctrl+F focuses it, Escape or its clear button empties it.
    QLineEdit *FindEdit;
    // The facet choices, left of the find field: a menu of the kinds, formats, languages,
    // scripts, weights, widths, slants, OpenType features and axes the installed faces have,
    // each narrowing the sheet, the count and the report like the find text; "Save the List
    // Shown..." keeps the names shown in a file. Enabled once the facets are read, in the
    // background after the first sheet is built.
    QToolButton *FacetButton;
    // Every name (unchecked, the default) or one block per typographic family whose lines are
    // the family's faces, each drawn in itself with its style name. Left of the facet choices;
    // the screen fonts only (a printer's fonts are names, not faces).
    QToolButton *FamiliesButton;
    // Only the marked fonts (unchecked, the default: every font), left of the families view.
    // A font is marked by the box in its header, Space at the caret or its context menu.
    QToolButton *MarkedButton;
    QLabel *PanelMarkCount;   // "3 marked" on the status line while any font is marked

    // Members the window creates and owns.
    TRvSystem *RptSys = nullptr;
    TRvRenderHTML *RenderHTML = nullptr;
    TRvRenderPDF *RenderPDF = nullptr;
    TSpinEdit *SizeSpinEdit = nullptr;
    bool FontsShown = false;
    std::unique_ptr<FontNameList> ScreenFontList;
    std::unique_ptr<FontNameList> PrinterFontList;
    std::unique_ptr<FontNameList> FamilyFontList;   // read when the families view is first chosen
    TWindowMenu SystemMenu;
    FontMarks Marks;   // the fonts marked on the sheet, by block name

    // Window events.
    void FormCreate();
    void FormActivate();
    void FormDestroy();

    // Control events.
    void ScreenFontsRBClick();
    void PrinterFontsRBClick();
    void PrinterComboBoxChange();
    void SetSizeBtnClick();
    void ComboBoxStylesChange();
    void FontColorComboBoxChange();
    void BackgroundColorComboBoxChange();
    void MissingComboBoxChange();
    void ScriptLineButtonChange();
    void RefreshBitBtnClick();
    void PrinTButtonClick();
    void AbouTButtonClick();
    void CloseBitBtnClick();
    void ButtonSetTextClick();
    void ButtonDefaultClick();
    void FindEditChange();
    void FacetChoiceChange();
    void FamiliesButtonClick();
    void SaveListClick();
    void OpenListClick();
    void MarkedButtonClick();
    void ClearMarksClick();
    // The marks changed (a click, a key, the context menu): the count, and the sheet when it
    // shows only the marked fonts.
    void MarksChange();
    // Reads a list file into the marks and shows only them: the names the mode's list holds,
    // in the file's order; the others are left out.
    void openNameList(const QString &path);
    // Writes the names shown (the report's list) to a list file.
    void saveNameList(const QString &path);

    // The context menu of the sheet's block (the window menu where there is no block).
    void showFontMenu(int block, const QPoint &globalPos);
    // Opens a font's proof; the menu offers "Proof..." once one is given.
    // The sheet as the Compare layout prints it: the sample text in every font shown (the
    // marked ones, in the order they were marked, when only they are shown) at each compare size.
    void setCompareView(bool on);
    bool compareView() const { return m_compareView; }
    void setProofOpener(std::function<void(const QString &name)> opener) { m_proofOpener = std::move(opener); }
    // The proof of a font in a window of its own (one per font, raised when open), with the
    // sample text as it stands. The window's own opener, and double click or Enter on a block.
    void openFontProof(const QString &name);

    // The facets chosen, as a query ("kind:mono lang:pl,el"); setting one that does not read
    // chooses none. The menu sets it one choice at a time.
    void setFacetQuery(const QString &text);
    // The values of one key (languages, scripts, features) chosen, the other keys as they are.
    void setFacetValues(FacetQuery::Key key, const QStringList &values);
    // Opens the chooser of a key's values (languages, scripts or features) below the Facets
    // button, window-modal; its choice is taken when it is accepted. Null before the facets are read.
    FacetChooser *openFacetChooser(FacetQuery::Key key);
    QString facetQueryText() const { return m_facetQuery.text(); }
    bool facetsReady() const { return m_facetTable != nullptr; }
    // Names the window's list would show for the chosen facets and find text, in order.
    QStringList chosenNames() const { return fontNames(); }

    // A command of the window menu: 1 is "&About...", anything else a standard window command.
    void SystemCommand(unsigned command);
    // Pops the window menu up at a global position.
    void showWindowMenu(const QPoint &globalPos);

    // The report's callbacks.
    void RptSysPrint(TBaseReport &canvas);
    void RptSysPrintHeader(TBaseReport &canvas);
    void RptSysPrintFooter(TBaseReport &canvas);

    // Helpers.
    void RefreshFontSheet();
    void LoadPrinterFonts();
    bool IsTrueTypeFont(const QString &name, quint8 &charSet);
    void FillFontSheet(bool screenMode);

    // Once the window has first been drawn (or when something needs it sooner: the first
    // build, the print command): Qt's whole font database where it was narrowed for the
    // start, and the screen list, read once.
    void afterFirstPaint();
    void readScreenFonts();
    bool screenFontsRead() const { return m_screenFontsRead; }

    // The sheet's build: running or not, and the number of the last one started.
    bool isBuilding() const;
    quint64 buildNumber() const;
    SheetBuilder &sheetBuilder() { return *m_sheetBuilder; }

    // ReportWindow: the controls read at the moment of use, as one value.
    SampleSettings sampleSettings() const override;
    // SheetHost.
    QList<int> chosenPositions(const QStringList &names, const QList<int> &positions) override;
    std::shared_ptr<const FacetTable> sheetFacets() override { return m_facetTable; }
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    void stepProgress() override;
    void setCountText(const QString &text) override;
    void setBusyCursor(bool busy) override;
    void sheetBuilt(quint64 build, std::exception_ptr failure) override;

    // ReportWindow.
    QStringList fontNames() const override;
    FontSource &fontSource() override { return m_fonts; }
    const FacetTable *facetTable() const override { return m_facetTable.get(); }
    bool printerMode() const;

    // The frame the window manager draws around the client area, as the window system reports
    // it once the window is shown; 4/24/4/4 where it reports none.
    QMargins frameExtents() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void layoutWindow();
    void setColumnWidth(int width);
    void fitColumnToColourNames();
    void updateMinimumSize();
    void centreOnScreen();
    void followRealFrame();
    // The controls' values into the shared settings the sheet's producer reads.
    void publishSettings();
    void startFacetIndex();
    void showFacetMenu();
    void placeFacetButton();
    void showMarkCount();
    QStringList compareNames() const;
    void nameControlsForScreenReaders();
    // The list the sheet shows in the current mode and view.
    const FontNameList *shownList() const;
    // The tooltip over a block: the details of its font (or, on a family's face line, of that
    // face), read when first shown and kept; fuller once the facets are read.
    QString detailsText(const QString &name, const StyledFace &face);

    FontSource &m_fonts;
    PrinterSource &m_printers;
    PrintServer &m_printServer;
    QStringList m_printerNames;
    AnchorKeeper *m_topAnchors = nullptr;
    AnchorKeeper *m_leftAnchors = nullptr;
    AnchorKeeper *m_footAnchors = nullptr;
    int m_columnWidth = 176;        // as set by the splitter; the sheet's 175 pixels come first
    int m_columnMinimum = 175;      // the column gives way down to this
    bool m_controlsMade = false;
    QMargins m_centredWithFrame;    // the frame the window was centred with
    QPoint m_centredAt;
    bool m_centring = false;        // until the window system has shown the window with its frame
    bool m_shownOnce = false;
    bool m_activatedByDesktop = false;
    bool m_fallbackActivated = false;
    bool m_painted = false;           // the window has been drawn once
    bool m_screenFontsRead = false;
    // The window's sheet state: the controls' values as the producer reads them, and the
    // builder, whose build number says which build is the current one.
    std::shared_ptr<SharedSettings> m_settings = std::make_shared<SharedSettings>();
    std::unique_ptr<SheetBuilder> m_sheetBuilder;
    QElapsedTimer m_progressFrame;  // the progress bar is drawn at most once per frame
    int m_progress = 0;
    std::shared_ptr<FacetTable> m_facetTable;   // null until read
    // What a report's producer thread reads of the window, made when its generation starts.
    std::unique_ptr<LiveReportWindow> m_reportView;
    ReportWindow &reportView();
    FacetQuery m_facetQuery;
    QThread *m_facetThread = nullptr;
    QHash<QString, QString> m_detailsShown;     // "index:file" -> detailsText
    std::function<void(const QString &name)> m_proofOpener;
    bool m_compareView = false;
    int m_compareCount = 0;   // the fonts the compare view shows
};
