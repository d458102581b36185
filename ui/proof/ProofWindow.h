#pragma once

#include "FontProof.h"
#include "TextShaper.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class FaceLibrary;
class FontSource;
class QCheckBox;
class QLabel;
class QSlider;
class QThread;
class QVBoxLayout;

// Lines of one text in one face at given sizes, each with its size before it, drawn from the face's
// own outlines with the layout features and variation coordinates asked for (the waterfall, a
// feature's off and on samples, an instance's line).
class ProofWaterfall : public QWidget
{
public:
    ProofWaterfall(std::shared_ptr<FontFace> face, const QString &text, QList<int> sizes, QWidget *parent = nullptr);

    void setFeatures(const QByteArray &features);       // HarfBuzz's spelling: "ss01=1,kern=0"
    void setVariations(const QByteArray &variations);   // "wght=700"
    QByteArray features() const { return m_features; }
    QByteArray variations() const { return m_variations; }
    void setLabelWidth(int pixels) { m_labelWidth = pixels; }
    // The text as the shaper gives it now, with the features and coordinates; the same line is
    // drawn at every size.
    ShapedLine shapedLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<FontFace> m_face;
    QString m_text;
    QList<int> m_sizes;
    QByteArray m_features, m_variations;
    int m_labelWidth = 48;
};

// The characters by Unicode block: a grid of cells, each the glyph and its code point, a block's
// name above its cells; then the glyphs only a feature reaches, each with its feature's tag. The
// character's name (ICU) is the tooltip of a cell and, for the cell with the focus (arrow keys,
// a click), the text of the line under the grid. Only the cells in view are drawn.
class ProofCharacterGrid : public QWidget
{
    Q_OBJECT

public:
    struct Block
    {
        QString name;
        char32_t first = 0, last = 0;
        QList<char32_t> characters;
        QList<ProofReachedGlyph> reached;   // the glyphs only features reach: a block of its own
    };
    ProofCharacterGrid(std::shared_ptr<FontFace> face, QList<Block> blocks, QWidget *parent = nullptr);

    static constexpr int kColumns = 16;
    int cellCount() const;
    int currentCell() const { return m_current; }
    void setCurrentCell(int cell);
    // What a cell says of itself: "U+0041 LATIN CAPITAL LETTER A", or for a reached glyph its
    // name and feature.
    QString cellText(int cell) const;
    QRect cellRect(int cell) const;
    int cellAt(QPoint pos) const;

    QSize sizeHint() const override;

signals:
    void currentCellChanged(int cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Place
    {
        int block = 0, index = 0;
    };
    Place placeOf(int cell) const;
    void layOut();

    std::shared_ptr<FontFace> m_face;
    QList<Block> m_blocks;
    QList<int> m_blockTop;     // y of each block's heading
    QList<int> m_blockFirst;   // first cell of each block
    int m_height = 0;
    int m_current = -1;
};

// A font's proof in a window of its own, non-modal, one per font: its details, the waterfall of
// the sample text (a check box per feature applies it there, a slider per axis moves it), each
// feature off and on, the named instances, the languages it covers, and its characters by block,
// which a thread of its own reads, so a face of 65,000 glyphs opens at once.
class ProofWindow : public QWidget
{
    Q_OBJECT

public:
    // Opens the proof of name, or raises the one already open. text: the sample text (the face's
    // own-script line where it cannot draw it). The source is not owned and must outlive the window.
    static ProofWindow *open(const QString &name, FontSource &source, const QString &text, QWidget *parent = nullptr);
    // The open proof of name, or nullptr.
    static ProofWindow *find(const QString &name);
    ~ProofWindow() override;

    QString fontName() const { return m_name; }
    ProofWaterfall *waterfall() const { return m_waterfall; }
    ProofCharacterGrid *characterGrid() const { return m_grid; }
    bool detailsReady() const { return m_detailsReady; }
    bool charactersReady() const { return m_grid != nullptr; }

signals:
    void detailsShown();
    void charactersShown();

private:
    ProofWindow(const QString &name, FontSource &source, const QString &text, QWidget *parent);
    void showDetails(const FontProof &proof);
    void showCharacters(QList<ProofCharacterGrid::Block> blocks);
    void applyChoices();

    QString m_name;
    QString m_sample;
    FaceLocation m_location;
    std::unique_ptr<FaceLibrary> m_library;
    std::shared_ptr<FontFace> m_face;
    QVBoxLayout *m_column = nullptr;
    ProofWaterfall *m_waterfall = nullptr;
    QList<ProofWaterfall *> m_instanceLines;
    QLabel *m_detailsLabel = nullptr;
    QVBoxLayout *m_featuresColumn = nullptr;
    QVBoxLayout *m_instancesColumn = nullptr;
    QLabel *m_coverageLabel = nullptr;
    QVBoxLayout *m_charactersColumn = nullptr;
    QLabel *m_charactersNote = nullptr;
    QLabel *m_cellName = nullptr;
    ProofCharacterGrid *m_grid = nullptr;
    struct FeatureBox
    {
        QCheckBox *box;
        ProofFeature feature;
        bool byDefault;
    };
    QList<FeatureBox> m_featureBoxes;
    struct AxisSlider
    {
        QSlider *slider;
        QLabel *value;
        ProofAxis axis;
    };
    QList<AxisSlider> m_axisSliders;
    bool m_detailsReady = false;
    QThread *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};
