#include "AboutFM.h"

#include "FileDate.h"
#include "ProductInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>

#include <utility>

#include "typeshelf.xpm"

TAboutForm *AboutForm = nullptr;

namespace {

const QColor LinkColour(0, 0, 255);     // clBlue
const QColor HotLinkColour(255, 0, 0);  // clRed
// Between a bold label's end and its value: the design's narrowest ("Email:" ends at 65).
constexpr int LabelValueGap = 10;

// Labels show "&&" as one ampersand; a lone "&" only marks an access key.
QString labelText(const QString &caption)
{
    QString out;
    // A pair is taken whole before a lone sign is dropped, so "A && &B" becomes "A & B", and "&&&"
    // becomes one "&".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out.append(u'&');
                ++i;
            }
            continue;
        }
        out.append(caption[i]);
    }
    return out;
}

void setCaption(QLabel *label, const QString &caption)
{
    label->setText(labelText(caption));
    // No layout manages these labels, so without this a longer text would be cut off at the old
    // size.
    label->adjustSize();
}

QFont sansSerif(int pixels, bool bold = false, bool italic = false, bool underline = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Pixels, not points, keep the text in proportion to the fixed pixel positions used in the
    // constructor.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QLabel *makeLabel(QWidget *parent, int left, int top, const QString &caption, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // a version string is never read as markup
    label->setFont(font);
    label->move(left, top);
    // Only the links and the bare surfaces react to the pointer; everything else keeps it.
    label->setAttribute(Qt::WA_NoMousePropagation);
    setCaption(label, caption);
    return label;
}

void setLinkColour(QLabel *link, const QColor &colour)
{
    // A changed copy of the link's own palette is set back, so its other colours stay as they
    // were.
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, colour);
    link->setPalette(p);
}

} // namespace

TAboutForm::TAboutForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About"));
    setFixedSize(392, 305);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);
    setFont(sansSerif(13));
    setMouseTracking(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(11, 7, 369, 112);
    Panel1->setMouseTracking(true);
    Panel1->setAttribute(Qt::WA_NoMousePropagation);
    Panel1->installEventFilter(this);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(17, 27, 53, 53);
    Image1->setPixmap(QPixmap::fromImage(aboutPicture()));
    Image1->setAttribute(Qt::WA_NoMousePropagation);

    const QFont windowFont = font();
    const QFont boldLabel = sansSerif(15, true);
    const QFont linkFont = sansSerif(15, false, false, true);

    AppNameLbl = makeLabel(Panel1, 87, 13, QStringLiteral("Typeshelf"), sansSerif(20, true, true));
    VersionLbl = makeLabel(Panel1, 89, 38, tr("Version"), windowFont);
    BuildLbl = makeLabel(Panel1, 89, 60, tr("Build"), windowFont);
    DateLbl = makeLabel(Panel1, 89, 82, tr("Date"), windowFont);
    Label5 = makeLabel(this, 12, 133, tr("Author:"), boldLabel);
    AuthorLbl = makeLabel(this, 75, 133, QString::fromUtf8(typeshelf::product::CompanyName), windowFont);
    Label7 = makeLabel(this, 21, 155, tr("Email:"), boldLabel);
    EmailLbl = makeLabel(this, 75, 155, QString::fromUtf8(typeshelf::product::SupportEmail), linkFont);
    Label10 = makeLabel(this, 26, 177, tr("Web:"), boldLabel);
    WebLbl = makeLabel(this, 75, 177, QString::fromUtf8(typeshelf::product::WebPage), linkFont);
    // The bold labels end a gap before their values, as a dialog's form does; the font that stands
    // in for "MS Sans Serif" (or a translation) may be wider than the design's, and a label then
    // moves left rather than run into its value.
    for (auto [label, value] : {std::pair{Label5, AuthorLbl}, {Label7, EmailLbl}, {Label10, WebLbl}}) {
        const int right = value->x() - LabelValueGap;
        if (label->x() + label->width() > right)
            label->move(qMax(0, right - label->width()), label->y());
    }
    for (QLabel *link : {EmailLbl, WebLbl}) {
        setLinkColour(link, LinkColour);
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }
    const struct { QLabel *label; const char *name; } names[] = {
        {AppNameLbl, "AppNameLbl"}, {VersionLbl, "VersionLbl"}, {BuildLbl, "BuildLbl"}, {DateLbl, "DateLbl"},
        {Label5, "Label5"}, {AuthorLbl, "AuthorLbl"}, {Label7, "Label7"}, {EmailLbl, "EmailLbl"},
        {Label10, "Label10"}, {WebLbl, "WebLbl"}};
    for (const auto &n : names)
        n.label->setObjectName(QString::fromLatin1(n.name));

    OKButton = new QPushButton(tr("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(287, 260, 91, 31);
    OKButton->setDefault(true);
    OKButton->setAttribute(Qt::WA_NoMousePropagation);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(OKButton); });
    OKButton->setFocus();
}

QUrl TAboutForm::emailAddress()
{
    // Built from parts so that nothing in the address can turn into another scheme or query.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromUtf8(typeshelf::product::SupportEmail));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Subject"), QString::fromUtf8(typeshelf::product::MailSubject));
    url.setQuery(query);
    return url;
}

QUrl TAboutForm::webAddress()
{
    // Strict parsing turns a malformed address into an invalid URL instead of letting Qt repair it
    // by guesswork.
    return QUrl(QString::fromUtf8(typeshelf::product::WebPage), QUrl::StrictMode);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Ignoring them leaves the window where the user put it and avoids reading the
    // executable again.
    if (event->spontaneous())
        return;
    if (QScreen *s = screen()) {
        // With an available area of 1920 x 1040 at the origin and a frame of 400 x 340, the centre
        // is (959, 519) and the window goes to (759, 349).
        const QRect area = s->availableGeometry();
        // The whole window, frame included, as the platform's own centring places it.
        const QSize whole = frameGeometry().size();
        move(area.center() - QPoint(whole.width() / 2, whole.height() / 2));
    }
    FormShow(this);
}

void TAboutForm::FormShow(QObject *)
{
    const QString executable = QCoreApplication::applicationFilePath();
    ReadVersionInfo(executable);
    setCaption(VersionLbl, tr("Version ") + VersionInfo.ProductVersion);
    setCaption(BuildLbl, tr("Build ") + VersionInfo.FileVersion);
    setCaption(DateLbl, GetFileDateText(executable));
}

void TAboutForm::OKButtonClick(QObject *)
{
    // Closing the visible dialog ends the exec() call in openAboutWindow; destroying the form is
    // left to that function.
    close();
}

void TAboutForm::EmailLblClick(QObject *)
{
    QDesktopServices::openUrl(emailAddress());
    // The pointer still rests on the link after a click, so the hover colour is taken back here;
    // the next move over the link sets it again.
    setLinkColour(EmailLbl, LinkColour);
}

void TAboutForm::WebLblClick(QObject *)
{
    QDesktopServices::openUrl(webAddress());
    setLinkColour(WebLbl, LinkColour);
}

void TAboutForm::EmailLblMouseMove(QObject *, Qt::KeyboardModifiers, int, int)
{
    // Each move handler sets both links, so going straight from one to the other cannot leave two
    // of them red.
    setLinkColour(EmailLbl, HotLinkColour);
    setLinkColour(WebLbl, LinkColour);
}

void TAboutForm::WebLblMouseMove(QObject *, Qt::KeyboardModifiers, int, int)
{
    setLinkColour(EmailLbl, LinkColour);
    setLinkColour(WebLbl, HotLinkColour);
}

void TAboutForm::FormMouseMove(QObject *, Qt::KeyboardModifiers, int, int)
{
    setLinkColour(EmailLbl, LinkColour);
    setLinkColour(WebLbl, LinkColour);
}

void TAboutForm::ReadVersionInfo(const QString &FileName)
{
    // A block that will not load, or a file that cannot be read, is not queried: every field
    // stays "Not defined".
    m_versionBlock = readVersionBlock(FileName).valueOr(QByteArray());
    // The queries go through QueryVersionValue, which reads m_versionBlock. The block must
    // therefore be stored before this line and may be released only after it.
    VersionInfo = versionInfoFrom([this](const QString &key) { return QueryVersionValue(key); });
    m_versionBlock = QByteArray();
}

QString TAboutForm::QueryVersionValue(const QString &Key) const
{
    return versionStringValue(m_versionBlock, Key);
}

QString TAboutForm::GetFileDateText(const QString &FileName) const
{
    return fileDateText(FileName);
}

void TAboutForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    FormMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TAboutForm::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the OK button, as Enter does through the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() sends Esc down the same path as a press with the pointer, ending
        // in OKButtonClick.
        OKButton->click();
        // The event stops here; QDialog has its own handling of Esc, which would reject the dialog
        // as well.
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs before the watched widget sees the event. Returning true ends its delivery; what is not
// handled here goes on to QDialog.
bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const QPoint at = me->position().toPoint();
        if (watched == EmailLbl)
            EmailLblMouseMove(watched, me->modifiers(), at.x(), at.y());
        else if (watched == WebLbl)
            WebLblMouseMove(watched, me->modifiers(), at.x(), at.y());
        else if (watched == Panel1)
            FormMouseMove(watched, me->modifiers(), at.x(), at.y());
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == EmailLbl || watched == WebLbl)) {
        const auto *me = static_cast<QMouseEvent *>(event);
        auto *link = static_cast<QLabel *>(watched);
        // After a press Qt keeps sending pointer events to the same label, even when the pointer
        // has left it. The rectangle test lets the user drag off the link and release there
        // without opening it.
        if (me->button() == Qt::LeftButton && link->rect().contains(me->position().toPoint())) {
            if (watched == EmailLbl)
                EmailLblClick(watched);
            else
                WebLblClick(watched);
        }
        // The release is used up even when it was no click, such as one with the right button.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void openAboutWindow(QWidget *owner)
{
    // If creating fails, nothing is shown and AboutForm stays empty.
    QPointer<TAboutForm> form = new TAboutForm(owner);
    // Set before exec(), so that code run by the dialog's event loop finds the open window.
    AboutForm = form;
    // Cleans up in its destructor, so the form is deleted and the global emptied even if exec()
    // leaves by an exception.
    struct Release
    {
        // A QPointer becomes null if the owner destroys the form while it is open; the delete then
        // does nothing instead of freeing it twice.
        QPointer<TAboutForm> &form;
        ~Release()
        {
            delete form.data();
            AboutForm = nullptr;
        }
    } release{form};
    form->exec();
}

QImage productPicture()
{
    return QImage(typeshelf_xpm);
}

QImage aboutPicture()
{
    // Needed before setPixel: in a palette image setPixel takes a colour index, not a colour, and
    // this format also has room for transparency.
    QImage picture = productPicture().convertToFormat(QImage::Format_ARGB32);
    // The bottom left pixel decides what counts as background, and every pixel of exactly that
    // colour is cleared, inside the drawing too. It is saved first because the loop overwrites it.
    const QRgb background = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == background)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    // Scaling comes last and without smoothing, so no half-background colours appear along the
    // edges. As 53 is no multiple of 24, some source pixels become two wide and others three.
    return picture.scaled(53, 53, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon productIcon()
{
    // Uses the picture as stored, without the background clearing done in aboutPicture.
    return QIcon(QPixmap::fromImage(productPicture()));
}
