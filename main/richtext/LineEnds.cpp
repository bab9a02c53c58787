/*
 * Compares one character of the control's document with Qt's paragraph separator, after a bounds
 * check.
 */
#include "richtext/LineEnds.h"

#include "richtext/RichText.h"

#include <QTextDocument>

bool LineEndAt(const RichText& tx, int position)
{
    if (position < 0 || position >= tx.TextLength())
        return false;
    return tx.document()->characterAt(position) == QChar::ParagraphSeparator;
}
