#include "ProofWindow.h"

#include "CharacterSet.h"
#include "FontSample.h"
#include "FontSource.h"
#include "GlyphPainter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace {

// The features HarfBuzz applies of itself in horizontal text: their boxes start checked, and
// unchecking one turns it off.
bool onByDefault(const QString &tag)
{
    static const QSet<QString> tags{
        "abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "calt", "clig", "curs", "dist", "kern", "liga",
        "rclt", "rvrn", "init", "medi", "fina", "isol", "med2", "fin2", "fin3", "akhn", "rphf", "blwf", "half",
        "pstf", "vatu", "cjct", "pres", "abvs", "blws", "psts", "haln", "nukt", "pref", "rkrf", "ljmo", "vjmo",
        "tjmo", "ltra", "ltrm", "rtla", "rtlm", "abvf", "cfar", "frac"};
    return tags.contains(tag) && tag != QLatin1String("frac");
}

// Glyph outlines at given variation coordinates, from HarfBuzz's own drawing (the face's outline
// cache holds its default coordinates only).
struct PathSink
{
    QPainterPath path;
    double scale = 1;
};

void moveTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *)
{
    auto *sink = static_cast<PathSink *>(data);
    sink->path.moveTo(x * sink->scale, -y * sink->scale);
}
void lineTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *)
{
    auto *sink = static_cast<PathSink *>(data);
    sink->path.lineTo(x * sink->scale, -y * sink->scale);
}
void quadTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float cx, float cy, float x, float y, void *)
{
    auto *sink = static_cast<PathSink *>(data);
    sink->path.quadTo(cx * sink->scale, -cy * sink->scale, x * sink->scale, -y * sink->scale);
}
void cubicTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void *)
{
    auto *sink = static_cast<PathSink *>(data);
    sink->path.cubicTo(c1x * sink->scale, -c1y * sink->scale, c2x * sink->scale, -c2y * sink->scale, x * sink->scale,
                       -y * sink->scale);
}
void closePath(hb_draw_funcs_t *, void *data, hb_draw_state_t *, void *)
{
    static_cast<PathSink *>(data)->path.closeSubpath();
}

hb_draw_funcs_t *drawFuncs()
{
    static hb_draw_funcs_t *funcs = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, moveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, lineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, quadTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, cubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, closePath, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

void drawVariedLine(QPainter &painter, const FontFace &face, const ShapedLine &line, QPointF origin, double pixelSize,
                    const QByteArray &variations, const QColor &colour)
{
    hb_font_t *font = hb_font_create(face.hbFace());
    const int upem = face.unitsPerEm();
    hb_font_set_scale(font, upem, upem);
    std::vector<hb_variation_t> values;
    for (const QByteArray &spelled : variations.split(',')) {
        hb_variation_t variation;
        if (hb_variation_from_string(spelled.constData(), -1, &variation))
            values.push_back(variation);
    }
    hb_font_set_variations(font, values.data(), unsigned(values.size()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    double x = origin.x();
    for (const ShapedGlyph &glyph : line.glyphs) {
        PathSink sink;
        sink.scale = pixelSize / upem;
        hb_font_get_glyph_shape(font, glyph.glyph, drawFuncs(), &sink);
        painter.drawPath(sink.path.translated(x + glyph.xOffset * pixelSize, origin.y() - glyph.yOffset * pixelSize));
        x += glyph.xAdvance * pixelSize;
    }
    painter.restore();
    hb_font_destroy(font);
}

void drawLine(QPainter &painter, const FontFace &face, const ShapedLine &line, QPointF origin, double pixelSize,
              const QByteArray &variations, const QColor &colour)
{
    if (variations.isEmpty() || !face.hbFace())
        drawShapedLine(painter, face, line, origin, pixelSize, colour);
    else
        drawVariedLine(painter, face, line, origin, pixelSize, variations, colour);
}

double pixelsPerPoint(const QWidget *widget)
{
    return widget->logicalDpiY() / 72.0;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

QString listed(const QList<char32_t> &codes, int limit)
{
    QStringList parts;
    for (qsizetype i = 0; i < codes.size() && i < limit; ++i) {
        const char32_t code = codes.at(i);
        parts << QStringLiteral("U+%1 %2").arg(codePointText(code), QString::fromUcs4(&code, 1));
    }
    if (codes.size() > limit)
        parts << QCoreApplication::translate("ProofWindow", "and %1 more").arg(codes.size() - limit);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// --- the waterfall

ProofWaterfall::ProofWaterfall(std::shared_ptr<FontFace> face, const QString &text, QList<int> sizes, QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_text(text), m_sizes(std::move(sizes))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProofWaterfall::setFeatures(const QByteArray &features)
{
    if (features == m_features)
        return;
    m_features = features;
    update();
}

void ProofWaterfall::setVariations(const QByteArray &variations)
{
    if (variations == m_variations)
        return;
    m_variations = variations;
    update();
}

ShapedLine ProofWaterfall::shapedLine() const
{
    return m_face ? m_face->shape(m_text, false, m_features, m_variations) : ShapedLine();
}

QSize ProofWaterfall::sizeHint() const
{
    double height = 4;
    for (const int size : m_sizes)
        height += size * pixelsPerPoint(this) * 1.3;
    return {600, int(std::ceil(height))};
}

void ProofWaterfall::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().base());
    if (!m_face)
        return;
    const ShapedLine line = shapedLine();
    const QColor ink = palette().color(QPalette::Text);
    double top = 2;
    for (const int size : m_sizes) {
        const double pixels = size * pixelsPerPoint(this);
        const double lineHeight = pixels * 1.3;
        const QRectF band(0, top, width(), lineHeight);
        if (band.intersects(event->rect())) {
            const double baseline = top + pixels * std::clamp(m_face->ascent(), 0.5, 1.2) + pixels * 0.05;
            if (m_sizes.size() > 1) {
                painter.setPen(palette().color(QPalette::PlaceholderText));
                painter.drawText(QRectF(0, top, m_labelWidth - 6, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("%1 pt").arg(size));
            }
            painter.save();
            painter.setClipRect(QRectF(m_labelWidth, top, width() - m_labelWidth, lineHeight));
            drawLine(painter, *m_face, line, QPointF(m_labelWidth, baseline), pixels, m_variations, ink);
            painter.restore();
        }
        top += lineHeight;
    }
}

// --- the characters grid

namespace {
constexpr int kCellWidth = 46, kCellHeight = 56, kHeadingHeight = 26, kGlyphPixels = 26;
}

ProofCharacterGrid::ProofCharacterGrid(std::shared_ptr<FontFace> face, QList<Block> blocks, QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_blocks(std::move(blocks))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    layOut();
    setFixedSize(sizeHint());
    setAccessibleName(tr("Characters"));
}

void ProofCharacterGrid::layOut()
{
    int y = 0, cell = 0;
    for (const Block &block : std::as_const(m_blocks)) {
        m_blockTop.append(y);
        m_blockFirst.append(cell);
        const int count = int(block.characters.size() + block.reached.size());
        y += kHeadingHeight + (count + kColumns - 1) / kColumns * kCellHeight;
        cell += count;
    }
    m_blockFirst.append(cell);
    m_height = y;
}

int ProofCharacterGrid::cellCount() const
{
    return m_blockFirst.isEmpty() ? 0 : m_blockFirst.last();
}

QSize ProofCharacterGrid::sizeHint() const
{
    return {kColumns * kCellWidth + 1, std::max(m_height, 1)};
}

ProofCharacterGrid::Place ProofCharacterGrid::placeOf(int cell) const
{
    const auto it = std::upper_bound(m_blockFirst.begin(), m_blockFirst.end(), cell);
    const int block = int(it - m_blockFirst.begin()) - 1;
    return {block, cell - m_blockFirst.at(block)};
}

QRect ProofCharacterGrid::cellRect(int cell) const
{
    if (cell < 0 || cell >= cellCount())
        return {};
    const Place place = placeOf(cell);
    return QRect((place.index % kColumns) * kCellWidth,
                 m_blockTop.at(place.block) + kHeadingHeight + (place.index / kColumns) * kCellHeight, kCellWidth,
                 kCellHeight);
}

int ProofCharacterGrid::cellAt(QPoint pos) const
{
    if (pos.x() < 0 || pos.x() >= kColumns * kCellWidth || m_blockTop.isEmpty())
        return -1;
    const auto it = std::upper_bound(m_blockTop.begin(), m_blockTop.end(), pos.y());
    const int block = int(it - m_blockTop.begin()) - 1;
    if (block < 0)
        return -1;
    const int y = pos.y() - m_blockTop.at(block) - kHeadingHeight;
    if (y < 0)
        return -1;
    const int index = (y / kCellHeight) * kColumns + pos.x() / kCellWidth;
    const Block &b = m_blocks.at(block);
    if (index >= b.characters.size() + b.reached.size())
        return -1;
    return m_blockFirst.at(block) + index;
}

QString ProofCharacterGrid::cellText(int cell) const
{
    if (cell < 0 || cell >= cellCount())
        return {};
    const Place place = placeOf(cell);
    const Block &block = m_blocks.at(place.block);
    if (place.index < block.characters.size()) {
        const char32_t code = block.characters.at(place.index);
        return QStringLiteral("U+%1 %2").arg(codePointText(code), characterName(code));
    }
    const ProofReachedGlyph &glyph = block.reached.at(place.index - block.characters.size());
    QString text = tr("Glyph %1").arg(glyph.glyph);
    if (!glyph.glyphName.isEmpty())
        text += QStringLiteral(" (%1)").arg(glyph.glyphName);
    text += tr(", reached through %1").arg(glyph.feature);
    if (!glyph.text.isEmpty())
        text += tr(" from U+%1").arg(codePointText(glyph.text.toUcs4().value(0)));
    return text;
}

void ProofCharacterGrid::setCurrentCell(int cell)
{
    if (cell < 0 || cell >= cellCount() || cell == m_current)
        return;
    const QRect old = cellRect(m_current);
    m_current = cell;
    update(old);
    update(cellRect(cell));
    setAccessibleDescription(cellText(cell));
    emit currentCellChanged(cell);
}

void ProofCharacterGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().base());
    if (!m_face)
        return;
    const QColor ink = palette().color(QPalette::Text);
    const QColor faint = palette().color(QPalette::PlaceholderText);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    QFont bold = font();
    bold.setBold(true);
    for (int b = 0; b < m_blocks.size(); ++b) {
        const Block &block = m_blocks.at(b);
        const int top = m_blockTop.at(b);
        const int bottom = b + 1 < m_blockTop.size() ? m_blockTop.at(b + 1) : m_height;
        if (bottom < area.top() || top > area.bottom())
            continue;
        if (QRect(0, top, width(), kHeadingHeight).intersects(area)) {
            painter.setFont(bold);
            painter.setPen(ink);
            const QString title = block.reached.isEmpty()
                ? QStringLiteral("%1  U+%2\u2013U+%3  (%4)")
                      .arg(block.name, codePointText(block.first), codePointText(block.last))
                      .arg(block.characters.size())
                : block.name;
            painter.drawText(QRect(4, top, width() - 8, kHeadingHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        }
        const int count = int(block.characters.size() + block.reached.size());
        // Only the rows in view.
        const int firstRow = std::max(0, (area.top() - top - kHeadingHeight) / kCellHeight);
        const int lastRow = (area.bottom() - top - kHeadingHeight) / kCellHeight;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int index = row * kColumns + column;
                if (index >= count)
                    break;
                const int cell = m_blockFirst.at(b) + index;
                const QRect rect = cellRect(cell);
                painter.setPen(palette().color(QPalette::Mid));
                painter.setBrush(cell == m_current ? palette().highlight() : palette().base());
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
                QString text, label;
                QByteArray features;
                if (index < block.characters.size()) {
                    const char32_t code = block.characters.at(index);
                    if (!needsNoGlyph(code))
                        text = QString::fromUcs4(&code, 1);
                    label = codePointText(code);
                } else {
                    const ProofReachedGlyph &glyph = block.reached.at(index - block.characters.size());
                    text = glyph.text;
                    features = (glyph.feature + QStringLiteral("=1")).toLatin1();
                    label = glyph.feature;
                }
                const QColor cellInk = cell == m_current ? palette().color(QPalette::HighlightedText) : ink;
                if (!text.isEmpty()) {
                    const ShapedLine line = m_face->shape(text, false, features);
                    const double x = rect.left() + (rect.width() - line.width * kGlyphPixels) / 2.0;
                    drawShapedLine(painter, *m_face, line, QPointF(x, rect.top() + 6 + kGlyphPixels * 0.9),
                                   kGlyphPixels, cellInk);
                }
                painter.setFont(small);
                painter.setPen(cell == m_current ? cellInk : faint);
                painter.drawText(rect.adjusted(1, 0, -1, -2), Qt::AlignHCenter | Qt::AlignBottom, label);
            }
        }
    }
}

bool ProofCharacterGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int cell = cellAt(help->pos());
        if (cell >= 0)
            QToolTip::showText(help->globalPos(), cellText(cell), this, cellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ProofCharacterGrid::mousePressEvent(QMouseEvent *event)
{
    setCurrentCell(cellAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void ProofCharacterGrid::keyPressEvent(QKeyEvent *event)
{
    const int count = cellCount();
    int target = m_current < 0 ? 0 : m_current;
    switch (event->key()) {
    case Qt::Key_Left: --target; break;
    case Qt::Key_Right: ++target; break;
    case Qt::Key_Up: target -= kColumns; break;
    case Qt::Key_Down: target += kColumns; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    setCurrentCell(std::clamp(target, 0, std::max(0, count - 1)));
}

// --- the window

namespace {
QHash<QString, QPointer<ProofWindow>> &openProofs()
{
    static QHash<QString, QPointer<ProofWindow>> windows;
    return windows;
}
} // namespace

ProofWindow *ProofWindow::find(const QString &name)
{
    return openProofs().value(name).data();
}

ProofWindow *ProofWindow::open(const QString &name, FontSource &source, const QString &text, QWidget *parent)
{
    if (ProofWindow *window = find(name)) {
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    auto *window = new ProofWindow(name, source, text, parent);
    openProofs().insert(name, window);
    window->show();
    return window;
}

ProofWindow::ProofWindow(const QString &name, FontSource &source, const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Window), m_name(name), m_library(std::make_unique<FaceLibrary>(2, FaceLibrary::Files::Mapped))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("%1 \u2014 Proof").arg(name));
    resize(860, 720);

    // What the first screenful needs is read here, quickly: the face and the sample. The rest
    // (details, features, coverage, characters) comes from a thread of its own.
    m_location = source.faceLocation(name);
    FaceCoverage coverage = source.coverage(name);
    coverage.languages = coverage.languageTags();
    coverage.languageSet = nullptr;   // valid only on the source's thread
    coverage.pattern = nullptr;
    m_face = m_location.file.isEmpty() ? nullptr : m_library->face(m_location.file, m_location.index);
    m_sample = chooseFontSample(coverage, text, MissingGlyphs::OwnScript).lineText(text);
    if (m_sample.trimmed().isEmpty())
        m_sample = text;

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    m_column = new QVBoxLayout(page);
    auto *title = new QLabel(name, page);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setTextFormat(Qt::PlainText);
    m_column->addWidget(title);
    m_detailsLabel = new QLabel(m_face ? tr("Reading the face\u2026") : tr("The face's file cannot be read as a font."), page);
    m_detailsLabel->setObjectName(QStringLiteral("ProofDetails"));
    m_detailsLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detailsLabel->setWordWrap(true);
    m_column->addWidget(heading(tr("Details"), page));
    m_column->addWidget(m_detailsLabel);
    m_column->addWidget(heading(tr("Waterfall"), page));
    m_waterfall = new ProofWaterfall(m_face, m_sample, QList<int>(kWaterfallSizes.begin(), kWaterfallSizes.end()), page);
    m_waterfall->setObjectName(QStringLiteral("ProofWaterfall"));
    m_column->addWidget(m_waterfall);
    m_column->addWidget(heading(tr("Features"), page));
    m_featuresColumn = new QVBoxLayout;
    m_column->addLayout(m_featuresColumn);
    m_instancesColumn = new QVBoxLayout;
    m_column->addLayout(m_instancesColumn);
    m_column->addWidget(heading(tr("Coverage"), page));
    m_coverageLabel = new QLabel(page);
    m_coverageLabel->setTextFormat(Qt::PlainText);
    m_coverageLabel->setWordWrap(true);
    m_coverageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_column->addWidget(m_coverageLabel);
    m_column->addWidget(heading(tr("Characters"), page));
    m_charactersNote = new QLabel(m_face ? tr("Reading the characters\u2026") : QString(), page);
    m_column->addWidget(m_charactersNote);
    m_charactersColumn = new QVBoxLayout;
    m_column->addLayout(m_charactersColumn);
    m_column->addStretch(1);
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    if (!m_face)
        return;
    // The worker opens the face itself (a face is used from one thread at a time) and hands
    // its results over queued to this window, which waits for it when it closes.
    const QString file = m_location.file;
    const FaceLocation location = m_location;
    const QString sampleText = text;
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    m_worker = QThread::create([this, name, location, coverage, sampleText, stop, file] {
        const FontProof proof = readFontProof(name, location, coverage, sampleText);
        if (*stop)
            return;
        QMetaObject::invokeMethod(this, [this, proof] { showDetails(proof); }, Qt::QueuedConnection);
        FaceLibrary library(1);
        const std::unique_ptr<FontFace> face = library.open(file, location.index);
        if (!face)
            return;
        QList<ProofCharacterGrid::Block> blocks;
        forEachCharacterBlock(*face, [&](const ProofCharacterBlock &block) {
            blocks.append({block.name, block.first, block.last, block.characters, {}});
            return !*stop;
        });
        if (*stop)
            return;
        const QList<ProofReachedGlyph> reached = featureOnlyGlyphs(*face, proof.features);
        if (!reached.isEmpty())
            blocks.append({tr("Glyphs reached through features"), 0, 0, {}, reached});
        if (*stop)
            return;
        QMetaObject::invokeMethod(this, [this, blocks] { showCharacters(blocks); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

ProofWindow::~ProofWindow()
{
    *m_stop = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
    // The widgets drawing the face go before the face and its library do.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_face.reset();
    // The entry may already name a newer window of the same font.
    if (openProofs().value(m_name) == this || openProofs().value(m_name).isNull())
        openProofs().remove(m_name);
}

void ProofWindow::showDetails(const FontProof &proof)
{
    QStringList lines;
    for (const ProofDetail &detail : proof.details)
        lines << detail.label + QStringLiteral(": ") + detail.value;
    lines << tr("Characters: %1").arg(proof.characterCount);
    m_detailsLabel->setText(lines.join(QLatin1Char('\n')));

    QWidget *page = m_detailsLabel->parentWidget();
    if (proof.features.isEmpty())
        m_featuresColumn->addWidget(new QLabel(tr("The face has no OpenType layout features."), page));
    auto *grid = new QGridLayout;
    int row = 0;
    for (const ProofFeature &feature : proof.features) {
        auto *box = new QCheckBox(feature.name.isEmpty() ? feature.tag : feature.tag + QStringLiteral("  ") + feature.name, page);
        box->setObjectName(QStringLiteral("feature:") + feature.tag);
        box->setToolTip(tr("Applies the feature to the waterfall"));
        const bool byDefault = onByDefault(feature.tag);
        box->setChecked(byDefault);
        m_featureBoxes.append({box, feature, byDefault});
        connect(box, &QCheckBox::toggled, this, &ProofWindow::applyChoices);
        auto *off = new ProofWaterfall(m_face, feature.sample, {14}, page);
        off->setLabelWidth(0);
        off->setFeatures(feature.off());
        auto *on = new ProofWaterfall(m_face, feature.sample, {14}, page);
        on->setLabelWidth(0);
        on->setFeatures(feature.on());
        grid->addWidget(box, row, 0);
        grid->addWidget(off, row, 1);
        grid->addWidget(on, row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    m_featuresColumn->addLayout(grid);

    if (!proof.axes.isEmpty() || !proof.instances.isEmpty()) {
        m_instancesColumn->addWidget(heading(tr("Instances"), page));
        auto *axes = new QGridLayout;
        int axisRow = 0;
        for (const ProofAxis &axis : proof.axes) {
            auto *name = new QLabel(QCoreApplication::translate("ProofWindow", "%1 %2 (%3 to %4, default %5)")
                                        .arg(axis.tag, axis.name).arg(axis.minimum).arg(axis.maximum).arg(axis.defaultValue),
                                    page);
            auto *slider = new QSlider(Qt::Horizontal, page);
            slider->setObjectName(QStringLiteral("axis:") + axis.tag);
            // A thousand steps over the axis's range, whatever its units.
            slider->setRange(0, 1000);
            const double span = axis.maximum - axis.minimum;
            slider->setValue(span > 0 ? int(std::lround((axis.defaultValue - axis.minimum) / span * 1000)) : 0);
            slider->setAccessibleName(axis.name.isEmpty() ? axis.tag : axis.name);
            auto *value = new QLabel(QString::number(axis.defaultValue), page);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00000.0")));
            m_axisSliders.append({slider, value, axis});
            connect(slider, &QSlider::valueChanged, this, &ProofWindow::applyChoices);
            axes->addWidget(name, axisRow, 0);
            axes->addWidget(slider, axisRow, 1);
            axes->addWidget(value, axisRow, 2);
            ++axisRow;
        }
        axes->setColumnStretch(1, 1);
        m_instancesColumn->addLayout(axes);
        for (const ProofInstance &instance : proof.instances) {
            auto *row = new QHBoxLayout;
            auto *button = new QPushButton(instance.name, page);
            button->setObjectName(QStringLiteral("instance:") + instance.name);
            button->setToolTip(tr("Sets the sliders to this instance: %1").arg(QString::fromLatin1(instance.variations)));
            auto *line = new ProofWaterfall(m_face, m_sample, {18}, page);
            line->setLabelWidth(0);
            line->setVariations(instance.variations);
            m_instanceLines.append(line);
            connect(button, &QPushButton::clicked, this, [this, instance] {
                for (const QByteArray &spelled : instance.variations.split(',')) {
                    const QList<QByteArray> parts = spelled.split('=');
                    for (AxisSlider &axis : m_axisSliders) {
                        if (parts.size() == 2 && axis.axis.tag.toLatin1() == parts.first()) {
                            const double span = axis.axis.maximum - axis.axis.minimum;
                            axis.slider->setValue(span > 0 ? int(std::lround((parts.at(1).toDouble() - axis.axis.minimum) / span * 1000)) : 0);
                        }
                    }
                }
            });
            row->addWidget(button);
            row->addWidget(line, 1);
            m_instancesColumn->addLayout(row);
        }
    }

    QStringList coverage;
    coverage << (proof.languages.isEmpty() ? tr("Covers no language (fontconfig).")
                                           : tr("Covers %1 languages (fontconfig): %2")
                                                 .arg(proof.languages.size())
                                                 .arg(proof.languages.join(QStringLiteral(", "))));
    for (const ProofLanguage &language : proof.nearlyCovered) {
        QString line = tr("Nearly %1 %2: lacks %3").arg(language.tag, language.name, listed(language.lacking, 40));
        if (!language.lackingAuxiliary.isEmpty())
            line += tr("; of its auxiliary letters %1").arg(listed(language.lackingAuxiliary, 40));
        coverage << line;
    }
    m_coverageLabel->setText(coverage.join(QLatin1Char('\n')));
    m_detailsReady = true;
    emit detailsShown();
}

void ProofWindow::showCharacters(QList<ProofCharacterGrid::Block> blocks)
{
    QWidget *page = m_detailsLabel->parentWidget();
    qsizetype characters = 0;
    for (const ProofCharacterGrid::Block &block : std::as_const(blocks))
        characters += block.characters.size();
    m_charactersNote->setText(tr("%1 characters in %2 blocks; the name of a character shows where the pointer rests "
                                 "or the focus stands (arrow keys)")
                                  .arg(characters)
                                  .arg(blocks.size()));
    m_grid = new ProofCharacterGrid(m_face, std::move(blocks), page);
    m_grid->setObjectName(QStringLiteral("ProofCharacters"));
    m_cellName = new QLabel(page);
    m_cellName->setObjectName(QStringLiteral("ProofCharacterName"));
    m_cellName->setTextFormat(Qt::PlainText);
    connect(m_grid, &ProofCharacterGrid::currentCellChanged, this,
            [this](int cell) { m_cellName->setText(m_grid->cellText(cell)); });
    m_charactersColumn->addWidget(m_cellName);
    m_charactersColumn->addWidget(m_grid, 0, Qt::AlignLeft);
    emit charactersShown();
}

void ProofWindow::applyChoices()
{
    QByteArrayList features;
    for (const FeatureBox &entry : std::as_const(m_featureBoxes)) {
        if (entry.box->isChecked() != entry.byDefault)
            features << (entry.box->isChecked() ? entry.feature.on() : entry.feature.off());
    }
    QByteArrayList variations;
    for (const AxisSlider &entry : std::as_const(m_axisSliders)) {
        const double value = entry.axis.minimum + (entry.axis.maximum - entry.axis.minimum) * entry.slider->value() / 1000.0;
        entry.value->setText(QString::number(value, 'f', value == std::round(value) ? 0 : 1));
        variations << entry.axis.tag.toLatin1() + '=' + QByteArray::number(value, 'f', 2);
    }
    m_waterfall->setFeatures(features.join(','));
    m_waterfall->setVariations(variations.join(','));
}
