#pragma once

#include "BlockProducer.h"
#include "FontSource.h"
#include "SheetDocument.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>

class FacetTable;
class FontNameList;
class FontSheetView;

// What a sheet build reads from and does to the main window besides the sheet: the facets
// chosen, and the screen's progress, count and cursor. All on the GUI thread. The fonts'
// blocks come from the font source (FontBlock.h), made on the producer's threads.
class SheetHost
{
public:
    virtual ~SheetHost() = default;

    // Of the positions of names the find text keeps, those the facets chosen keep too.
    virtual QList<int> chosenPositions(const QStringList &names, const QList<int> &positions)
    {
        Q_UNUSED(names);
        return positions;
    }
    // The facets SampleSettings::where is tested on, once read (the families view keeps the
    // faces they choose); none: every face. Kept alive by the build that reads it.
    virtual std::shared_ptr<const FacetTable> sheetFacets() { return {}; }

    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void stepProgress() = 0;
    virtual void setCountText(const QString &text) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // The build has run its closing steps; failure is what stopped it (the blocks before it
    // stay), null when it ran to its end. Not called for a build a newer one replaced.
    virtual void sheetBuilt(quint64 build, std::exception_ptr failure)
    {
        Q_UNUSED(build);
        Q_UNUSED(failure);
    }
};

// Builds the sheet: empties it and fills it with one block per font of a list that the find
// text (SampleSettings::filter) matches and the facets chosen keep (SheetHost::chosenPositions);
// in the families view, one per family of the list with a face they keep (familyPositions),
// leaving out the fonts the "hide" choice drops ("N of M Fonts" while either narrows the list).
//
// The blocks are made by a BlockProducer off the GUI thread, for the settings read at the
// start and the look (size, colour, style choice, text) the shared settings hold when each font
// is reached. They come back in list order through the event loop, which appends them to the
// sheet in slices short enough to keep the window live, steps the progress bar by font and
// shows the first screenful as soon as it is in; the count reads "0 Fonts" until the end. At
// the end the closing steps run: count text, progress at 0, caret and view at the top, default
// cursor, also when making a block failed (the blocks before it stay).
//
// Starting a build while one runs starts a new build number: the older build's blocks are
// dropped and its closing steps never run.
class SheetBuilder : public QObject
{
    Q_OBJECT

public:
    SheetBuilder(FontSheetView &sheet, FontSource &fonts, SheetHost &host,
                 std::shared_ptr<const SharedSettings> settings, QObject *parent = nullptr);
    ~SheetBuilder() override;

    // A new build of list (its names are copied: the list may be reloaded during the build),
    // with the settings the shared value holds now. Gives the build's number.
    quint64 start(const FontNameList &list);
    bool isBuilding() const { return m_building; }
    quint64 buildNumber() const { return m_number; }

    // The producer's worker threads (the machine's cores unless set).
    void setThreadCount(int threads) { m_producer.setThreadCount(threads); }

signals:
    void built(quint64 build);   // after the closing steps of a build that ran to its end or failed

private:
    void deliver(quint64 build);
    void finish(std::exception_ptr failure, int othersDrawing);

    FontSheetView &m_sheet;
    FontSource &m_fonts;
    SheetHost &m_host;
    std::shared_ptr<const SharedSettings> m_settings;
    BlockProducer m_producer;
    quint64 m_number = 0;
    bool m_building = false;
    // The running build's counts.
    int m_total = 0;
    int m_shown = 0;
    int m_hidden = 0;
    bool m_narrowed = false;
    bool m_countOthers = false;
    SampleSettings m_first;
};
