/*
 * Supplies the fixed colour list, turns its entries into RGB values and offers them in a
 * drop-down. The list's order ties everything together: item i of the box is entry i of the list,
 * so a selection is read back by position and a swatch is painted by position. Desktop colours
 * stay symbolic in the list and in the selection, and become RGB only when resolved against a
 * palette. That is why the swatches are painted again on a palette change, while the item texts
 * are added once.
 */
#include "ColorBox.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Inserting or moving an entry shifts the box positions with it, since the box is
// filled from this list.
const QList<ColorEntry> &colorEntries()
{
    using S = SystemColor;
    static const QList<ColorEntry> entries = {
        {QStringLiteral("Black"), TColor::fromRgb(qRgb(0, 0, 0))},
        {QStringLiteral("Maroon"), TColor::fromRgb(qRgb(128, 0, 0))},
        {QStringLiteral("Green"), TColor::fromRgb(qRgb(0, 128, 0))},
        {QStringLiteral("Olive"), TColor::fromRgb(qRgb(128, 128, 0))},
        {QStringLiteral("Navy"), TColor::fromRgb(qRgb(0, 0, 128))},
        {QStringLiteral("Purple"), TColor::fromRgb(qRgb(128, 0, 128))},
        {QStringLiteral("Teal"), TColor::fromRgb(qRgb(0, 128, 128))},
        {QStringLiteral("Gray"), TColor::fromRgb(qRgb(128, 128, 128))},
        {QStringLiteral("Silver"), TColor::fromRgb(qRgb(192, 192, 192))},
        {QStringLiteral("Red"), TColor::fromRgb(qRgb(255, 0, 0))},
        {QStringLiteral("Lime"), TColor::fromRgb(qRgb(0, 255, 0))},
        {QStringLiteral("Yellow"), TColor::fromRgb(qRgb(255, 255, 0))},
        {QStringLiteral("Blue"), TColor::fromRgb(qRgb(0, 0, 255))},
        {QStringLiteral("Fuchsia"), TColor::fromRgb(qRgb(255, 0, 255))},
        {QStringLiteral("Aqua"), TColor::fromRgb(qRgb(0, 255, 255))},
        {QStringLiteral("White"), TColor::fromRgb(qRgb(255, 255, 255))},
        {QStringLiteral("Money Green"), TColor::fromRgb(qRgb(192, 220, 192))},
        {QStringLiteral("Sky Blue"), TColor::fromRgb(qRgb(166, 202, 240))},
        {QStringLiteral("Cream"), TColor::fromRgb(qRgb(255, 251, 240))},
        {QStringLiteral("Medium Gray"), TColor::fromRgb(qRgb(160, 160, 164))},
        {QStringLiteral("Active Border"), TColor::fromSystem(S::ActiveBorder)},
        {QStringLiteral("Active Caption"), TColor::fromSystem(S::ActiveCaption)},
        {QStringLiteral("Application Workspace"), TColor::fromSystem(S::AppWorkspace)},
        {QStringLiteral("Background"), TColor::fromSystem(S::Background)},
        {QStringLiteral("Button Face"), TColor::fromSystem(S::ButtonFace)},
        {QStringLiteral("Button Highlight"), TColor::fromSystem(S::ButtonHighlight)},
        {QStringLiteral("Button Shadow"), TColor::fromSystem(S::ButtonShadow)},
        {QStringLiteral("Button Text"), TColor::fromSystem(S::ButtonText)},
        {QStringLiteral("Caption Text"), TColor::fromSystem(S::CaptionText)},
        {QStringLiteral("Gradient Active Caption"), TColor::fromSystem(S::GradientActiveCaption)},
        {QStringLiteral("Gradient Inactive Caption"), TColor::fromSystem(S::GradientInactiveCaption)},
        {QStringLiteral("Gray Text"), TColor::fromSystem(S::GrayText)},
        {QStringLiteral("Highlight Background"), TColor::fromSystem(S::Highlight)},
        {QStringLiteral("Highlight Text"), TColor::fromSystem(S::HighlightText)},
        {QStringLiteral("Hot Light"), TColor::fromSystem(S::HotLight)},
        {QStringLiteral("Inactive Border"), TColor::fromSystem(S::InactiveBorder)},
        {QStringLiteral("Inactive Caption"), TColor::fromSystem(S::InactiveCaption)},
        {QStringLiteral("Inactive Caption Text"), TColor::fromSystem(S::InactiveCaptionText)},
        {QStringLiteral("Info Background"), TColor::fromSystem(S::InfoBackground)},
        {QStringLiteral("Info Text"), TColor::fromSystem(S::InfoText)},
        {QStringLiteral("Menu Background"), TColor::fromSystem(S::Menu)},
        {QStringLiteral("Menu Bar"), TColor::fromSystem(S::MenuBar)},
        {QStringLiteral("Menu Highlight"), TColor::fromSystem(S::MenuHighlight)},
        {QStringLiteral("Menu Text"), TColor::fromSystem(S::MenuText)},
        {QStringLiteral("Scroll Bar"), TColor::fromSystem(S::ScrollBar)},
        {QStringLiteral("3D Dark Shadow"), TColor::fromSystem(S::DarkShadow3D)},
        {QStringLiteral("3D Light"), TColor::fromSystem(S::Light3D)},
        {QStringLiteral("Window Background"), TColor::fromSystem(S::Window)},
        {QStringLiteral("Window Frame"), TColor::fromSystem(S::WindowFrame)},
        {QStringLiteral("Window Text"), TColor::fromSystem(S::WindowText)},
    };
    return entries;
}

// A fixed RGB colour ignores the palette. A desktop colour is read from it on each call, so the
// same TColor can give different values before and after a theme change.
QRgb resolveColor(const TColor &color, const QPalette &palette)
{
    if (!color.isSystem)
        return color.rgb;
    // Each desktop role maps to the nearest palette role. The window manager draws captions
    // and borders, so the active caption takes the selection colour (what the desktop marks
    // "active" with) and the inactive one that colour of the inactive group. Qt keeps no
    // desktop background colour: "Background" is a fixed blue-grey.
    using S = SystemColor;
    using P = QPalette;
    // rgb() gives an opaque value, so any transparency in the palette colour is dropped.
    auto role = [&palette](P::ColorGroup group, P::ColorRole r) { return palette.color(group, r).rgb(); };
    // There is no default case, which lets compilers warn when a new SystemColor has no mapping.
    // The black after the switch is reached only by a value outside the listed roles.
    switch (color.system) {
    case S::ActiveBorder: return role(P::Active, P::Window);
    case S::ActiveCaption: return role(P::Active, P::Highlight);
    case S::AppWorkspace: return role(P::Active, P::Dark);       // what an MDI area is filled with
    case S::Background: return qRgb(58, 110, 165);
    case S::ButtonFace: return role(P::Active, P::Button);
    case S::ButtonHighlight: return role(P::Active, P::Light);
    case S::ButtonShadow: return role(P::Active, P::Dark);
    case S::ButtonText: return role(P::Active, P::ButtonText);
    case S::CaptionText: return role(P::Active, P::HighlightedText);
    case S::GradientActiveCaption: return role(P::Active, P::Highlight);
    case S::GradientInactiveCaption: return role(P::Inactive, P::Highlight);
    // Greyed text comes from the disabled group, since the active group's Text is the normal text
    // colour.
    case S::GrayText: return role(P::Disabled, P::Text);
    case S::Highlight: return role(P::Active, P::Highlight);
    case S::HighlightText: return role(P::Active, P::HighlightedText);
    case S::HotLight: return role(P::Active, P::Link);
    case S::InactiveBorder: return role(P::Inactive, P::Window);
    case S::InactiveCaption: return role(P::Inactive, P::Highlight);
    case S::InactiveCaptionText: return role(P::Inactive, P::HighlightedText);
    case S::InfoBackground: return role(P::Active, P::ToolTipBase);
    case S::InfoText: return role(P::Active, P::ToolTipText);
    case S::Menu: return role(P::Active, P::Window);
    case S::MenuBar: return role(P::Active, P::Window);
    case S::MenuHighlight: return role(P::Active, P::Highlight);
    case S::MenuText: return role(P::Active, P::WindowText);
    case S::ScrollBar: return role(P::Active, P::Mid);
    case S::DarkShadow3D: return role(P::Active, P::Shadow);
    case S::Light3D: return role(P::Active, P::Midlight);
    case S::Window: return role(P::Active, P::Base);             // the background of text views
    case S::WindowFrame: return role(P::Active, P::Shadow);
    case S::WindowText: return role(P::Active, P::Text);         // the text of text views
    }
    return qRgb(0, 0, 0);
}

QRgb resolveColor(const TColor &color)
{
    if (!color.isSystem)
        return color.rgb;
    // This is the application-wide palette, so a palette set on a single window has no effect
    // here, whereas the swatches use the box's own.
    return resolveColor(color, QApplication::palette());
}

// Window Text is passed on as a flag and not as a value, so it stays distinct from Black even when
// the palette's text is black. Other desktop colours are frozen at the value they have now; a
// later palette change needs a new call.
SheetColor sheetColor(const TColor &color)
{
    if (color.isSystem && color.system == SystemColor::WindowText)
        return SheetColor{true, 0};
    return SheetColor{false, resolveColor(color)};
}

// The order matters: the icon size must be set before the swatches are painted at that size, and
// the items must exist before they get icons or are measured. Adding the first item to an empty
// combo box also selects it, so a new box starts on Black.
TColorBox::TColorBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(14, 14));
    setMaxVisibleItems(20);
    for (const ColorEntry &entry : colorEntries())
        addItem(entry.name);
    paintSwatches();
    view()->setMinimumWidth(neededWidth());
}

TColor TColorBox::Selected() const
{
    // The index is -1 when nothing is selected; the upper bound covers items added to the box
    // beyond the colour list.
    const int index = currentIndex();
    if (index < 0 || index >= colorEntries().size())
        return TColor::fromRgb(qRgb(0, 0, 0));
    return colorEntries().at(index).color;
}

void TColorBox::setSelected(const QString &name)
{
    // An unknown name makes findText return -1, which clears the selection, and Selected() then
    // answers black. Setting the index from code does not emit activated, so handlers on that
    // signal run only for the user's own picks.
    setCurrentIndex(findText(name, Qt::MatchExactly));
}

// Measures the widest item text in the current font, then lets the style add its frame and arrow.
// The result therefore changes with the font and the style, and callers must ask again after
// either changes.
int TColorBox::neededWidth() const
{
    int text = 0;
    for (int i = 0; i < count(); ++i)
        text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // As QComboBox sizes itself to its contents: the swatch, a gap of 4, the text.
    const QSize contents(iconSize().width() + 4 + text, std::max(iconSize().height(), fontMetrics().height()));
    // With a widest text of 150 pixels the contents are 14 + 4 + 150 = 168 wide, before the
    // style's additions.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width();
}

void TColorBox::changeEvent(QEvent *event)
{
    // The base class handles the change first, so the measuring and painting below come after its
    // own update.
    QComboBox::changeEvent(event);
    // The open list shows every name whole even where the box is narrower.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        view()->setMinimumWidth(neededWidth());
    // The desktop colours' swatches follow the desktop.
    if (event->type() == QEvent::PaletteChange)
        paintSwatches();
}

// Replaces the icon of each colour item, so it can be called repeatedly; texts and selection are
// left alone.
void TColorBox::paintSwatches()
{
    const QSize size = iconSize();
    for (int i = 0; i < count() && i < colorEntries().size(); ++i) {
        QPixmap swatch(size);
        // A new pixmap's contents are undefined until filled.
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        painter.fillRect(QRect(QPoint(0, 0), size), QColor(resolveColor(colorEntries().at(i).color, palette())));
        painter.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than its rectangle each way, so a 14 by 14
        // swatch needs a 13 by 13 rectangle to keep the right and bottom edges inside.
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
        // Painting is finished before the pixmap is copied into the icon, while the painter would
        // otherwise still be active on it.
        painter.end();
        setItemIcon(i, QIcon(swatch));
    }
}
