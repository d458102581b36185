#pragma once

#include "SampleSheet.h"

#include <QComboBox>
#include <QList>
#include <QRgb>
#include <QString>

class QPalette;

// The desktop roles that items 21 to 50 of the colour selector stand for, in list order.
enum class SystemColor {
    ActiveBorder, ActiveCaption, AppWorkspace, Background, ButtonFace, ButtonHighlight,
    ButtonShadow, ButtonText, CaptionText, GradientActiveCaption, GradientInactiveCaption,
    GrayText, Highlight, HighlightText, HotLight, InactiveBorder, InactiveCaption,
    InactiveCaptionText, InfoBackground, InfoText, Menu, MenuBar, MenuHighlight, MenuText,
    ScrollBar, DarkShadow3D, Light3D, Window, WindowFrame, WindowText,
};

// A colour as the selectors deliver it: a fixed RGB value, or a reference to a desktop
// colour that is looked up when the colour is used.
struct TColor
{
    bool isSystem = false;
    QRgb rgb = 0;                          // when !isSystem
    SystemColor system = SystemColor::WindowText;

    static TColor fromRgb(QRgb rgb) { return {false, rgb, SystemColor::WindowText}; }
    static TColor fromSystem(SystemColor role) { return {true, 0, role}; }
    bool operator==(const TColor &) const = default;
};

struct ColorEntry
{
    QString name;
    TColor color;
};

// The 50 colours of the selectors, in order.
const QList<ColorEntry> &colorEntries();

// The RGB value a colour has now, under the given palette.
QRgb resolveColor(const TColor &color, const QPalette &palette);
QRgb resolveColor(const TColor &color);    // under the application's palette
// The colour applied to sheet text: "Window Text" is the sheet's automatic colour, another
// desktop colour its value at this moment, an RGB colour itself.
SheetColor sheetColor(const TColor &color);

// A choice-only drop-down of the 50 colours, each shown as a framed swatch and its name.
class TColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorBox(QWidget *parent = nullptr);

    // The selected item's colour (black when nothing is selected).
    TColor Selected() const;
    void setSelected(const QString &name);
    // The width at which every colour name shows whole, swatch and drop-down arrow included,
    // in the box's font (the desktop's, or the one set on it).
    int neededWidth() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintSwatches();
};
