#pragma once

class TBaseReport;
class ReportWindow;

// The Compare layout's body: the sample text once in every font the window shows (the marked
// ones when only they are shown), one line under another at one size, each line labelled with
// its font's name in the frame face, then the same at the next size (SampleSettings::
// compareSizes). The samples start on one left edge, right of the widest label; a size's group
// begins under a heading naming the size, and a line that does not fit goes on the next page.
void printCompare(TBaseReport &canvas, ReportWindow &window);
