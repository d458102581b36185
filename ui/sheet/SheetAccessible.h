#pragma once

// Screen readers' view of the sample sheet: a list with one item per font block, named after
// the font, its description the block's sample lines; the block holding the caret is the focused
// item. Installed once as a factory for FontSheetView.
void installSheetAccessibility();
