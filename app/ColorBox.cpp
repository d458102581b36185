#include "ColorBox.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

const QList<ColorEntry> &colorEntries()
{
    using S = SystemColor;
    static const QList<ColorEntry> entries = {
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Black")), TColor::fromRgb(qRgb(0, 0, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Maroon")), TColor::fromRgb(qRgb(128, 0, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Green")), TColor::fromRgb(qRgb(0, 128, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Olive")), TColor::fromRgb(qRgb(128, 128, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Navy")), TColor::fromRgb(qRgb(0, 0, 128))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Purple")), TColor::fromRgb(qRgb(128, 0, 128))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Teal")), TColor::fromRgb(qRgb(0, 128, 128))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Gray")), TColor::fromRgb(qRgb(128, 128, 128))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Silver")), TColor::fromRgb(qRgb(192, 192, 192))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Red")), TColor::fromRgb(qRgb(255, 0, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Lime")), TColor::fromRgb(qRgb(0, 255, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Yellow")), TColor::fromRgb(qRgb(255, 255, 0))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Blue")), TColor::fromRgb(qRgb(0, 0, 255))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Fuchsia")), TColor::fromRgb(qRgb(255, 0, 255))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Aqua")), TColor::fromRgb(qRgb(0, 255, 255))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "White")), TColor::fromRgb(qRgb(255, 255, 255))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Money Green")), TColor::fromRgb(qRgb(192, 220, 192))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Sky Blue")), TColor::fromRgb(qRgb(166, 202, 240))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Cream")), TColor::fromRgb(qRgb(255, 251, 240))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Medium Gray")), TColor::fromRgb(qRgb(160, 160, 164))},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Active Border")), TColor::fromSystem(S::ActiveBorder)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Active Caption")), TColor::fromSystem(S::ActiveCaption)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Application Workspace")), TColor::fromSystem(S::AppWorkspace)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Background")), TColor::fromSystem(S::Background)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Button Face")), TColor::fromSystem(S::ButtonFace)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Button Highlight")), TColor::fromSystem(S::ButtonHighlight)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Button Shadow")), TColor::fromSystem(S::ButtonShadow)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Button Text")), TColor::fromSystem(S::ButtonText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Caption Text")), TColor::fromSystem(S::CaptionText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Gradient Active Caption")), TColor::fromSystem(S::GradientActiveCaption)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Gradient Inactive Caption")), TColor::fromSystem(S::GradientInactiveCaption)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Gray Text")), TColor::fromSystem(S::GrayText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Highlight Background")), TColor::fromSystem(S::Highlight)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Highlight Text")), TColor::fromSystem(S::HighlightText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Hot Light")), TColor::fromSystem(S::HotLight)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Inactive Border")), TColor::fromSystem(S::InactiveBorder)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Inactive Caption")), TColor::fromSystem(S::InactiveCaption)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Inactive Caption Text")), TColor::fromSystem(S::InactiveCaptionText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Info Background")), TColor::fromSystem(S::InfoBackground)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Info Text")), TColor::fromSystem(S::InfoText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Menu Background")), TColor::fromSystem(S::Menu)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Menu Bar")), TColor::fromSystem(S::MenuBar)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Menu Highlight")), TColor::fromSystem(S::MenuHighlight)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Menu Text")), TColor::fromSystem(S::MenuText)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Scroll Bar")), TColor::fromSystem(S::ScrollBar)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "3D Dark Shadow")), TColor::fromSystem(S::DarkShadow3D)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "3D Light")), TColor::fromSystem(S::Light3D)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Window Background")), TColor::fromSystem(S::Window)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Window Frame")), TColor::fromSystem(S::WindowFrame)},
        {QStringLiteral(QT_TRANSLATE_NOOP("TColorBox", "Window Text")), TColor::fromSystem(S::WindowText)},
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

TColorBox::TColorBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(14, 14));
    setMaxVisibleItems(20);
    // Shown in the user's language; chosen by the English name, which each item keeps.
    for (const ColorEntry &entry : colorEntries())
        addItem(QCoreApplication::translate("TColorBox", entry.name.toUtf8().constData()), entry.name);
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
    setCurrentIndex(findData(name, Qt::UserRole, Qt::MatchExactly));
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
