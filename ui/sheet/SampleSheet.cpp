#include "SampleSheet.h"

#include "FontNameList.h"
#include "FontSheetView.h"
#include "StyleChoice.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// One sample line in the given style; face and character set stay as the header set them.
void addSampleLine(FontSheetView &sheet, SheetHost &host, StyleSet style)
{
    sheet.setSize(host.fontSize());
    sheet.setColor(host.fontColor());
    sheet.setStyle(style);
    sheet.addText(host.sampleText());
    sheet.addText(LineEnd);
}

void addFontBlock(FontSheetView &sheet, SheetHost &host, const QString &name, const ProbeResult &probe)
{
    sheet.addText(probe.trueType ? QStringLiteral("-- %1 -- (TrueType)").arg(name)
                                 : QStringLiteral("-- %1 --").arg(name));
    sheet.setFace(name);
    sheet.setCharSet(probe.charSet);
    sheet.addText(LineEnd);
    for (const StyleSet &style : styleVariants(host.styleChoice()))
        addSampleLine(sheet, host, style);
    sheet.addText(LineEnd);
}

} // namespace

void buildFontSheet(FontSheetView &sheet, const FontNameList &list, SheetHost &host)
{
    host.setBusyCursor(true);
    int n = 0;
    bool suspended = false;
    // The closing steps run whatever happened; a failure then passes on.
    auto finish = [&] {
        host.setCountText(QStringLiteral("%1 Fonts").arg(n));
        host.setProgressPosition(0);
        if (suspended)
            sheet.resumeRepaint();
        sheet.caretToStart();
        sheet.scrollToCaret();
        host.setBusyCursor(false);
    };
    try {
        host.repaintPending();
        sheet.suspendRepaint();
        suspended = true;
        sheet.clear();
        n = list.count();   // read once: the loop runs exactly n times
        host.setProgressMaximum(n);
        host.setProgressPosition(0);
        host.setCountText(QStringLiteral("0 Fonts"));
        sheet.caretToEnd();
        for (int i = 0; i < n; ++i) {
            host.stepProgress();
            sheet.setFace(QStringLiteral("Arial"));
            sheet.setStyle({});
            sheet.setSize(host.fontSize());
            sheet.setColor(host.fontColor());
            const QString name = list.at(i);
            const ProbeResult probe = host.probe(name);
            addFontBlock(sheet, host, name, probe);
            host.repaintPending();
            host.processEvents();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
