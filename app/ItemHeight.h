#pragma once

class QComboBox;

// Gives every item of the drop-down list of box the given height in pixels.
void setItemHeight(QComboBox *box, int height);
