#pragma once

class QCoreApplication;

// Loads the program's texts, and Qt's own (the standard dialogs' buttons, the file dialog), in
// the user's language when a translation of it is there; English, the texts' own language,
// needs none. Call once, right after the application object is made and before any text is read.
void installTranslations(QCoreApplication &app);
