#pragma once

class TBaseReport;
class ReportWindow;

// The Proof layout's body: for each font of the window's list, on pages of its own, its details,
// its waterfall of sizes, its features off and on, its axes and named instances, the languages it
// covers and nearly covers, then every character it maps by Unicode block and the glyphs only its
// features reach. Every sample and character is drawn from the face's own file (no other face
// stands in); the outline has an entry per font and one under it per section.
void printProofPages(TBaseReport &canvas, ReportWindow &window);
