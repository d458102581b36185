#include "AboutFM.h"

// The About window: not built yet.
void openAboutWindow(QWidget *)
{
}

QIcon productIcon()
{
    return {};
}
