#pragma once

#include <QString>

// Why FreeType cannot draw a face (its file unreadable, of a format FreeType does not know,
// damaged, or of bitmaps only), as the end of a sentence "cannot be drawn: ..."; empty when
// the face can be drawn.
QString whyFaceCannotBeDrawn(const QString &file, int index);
