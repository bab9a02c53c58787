// The look every rich-text control starts from: its colour codes and the family of text without
// a font of its own.
#pragma once

#include <QColor>
#include <QString>

// A colour as the control's code: red + 256 * green + 65536 * blue; 0 is black.
int RichText_ColorValue(const QColor& color);
// The colour of a code; an invalid colour for a negative code (a mixed reading).
QColor RichText_ColorOf(int value);

// The family text without a format of its own shows in: the designer's default font (the
// setting "QD.Default Font"), else Arial.
QString RichText_DefaultFamily();
