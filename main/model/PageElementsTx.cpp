// The simple page elements in the designer's Normal view and the paper form. The marks "S. ",
// ";" and the form feed are what the styled-text parser reads back as a section heading, a
// comment and a page break; a line without a mark becomes a text block or a question by its
// style. Errors go to the calling generator.
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"

#include "richtext/LineEnds.h"
#include "richtext/RichText.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/TX9_TextHelpers.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

void PageBreak::GenerateTxFormat(RichText& txControl)
{
    // The break takes the place of the line end the element before wrote. Where there is none
    // (the questionnaire's first element) or that line end is itself a break (a page left empty
    // on purpose), the break ends an empty paragraph of its own, which the parser reads back as
    // a break and nothing else.
    const int before = txControl.SelStart() - 1;
    if (txControl.SelLength() == 0 && LineEndAt(txControl, before)
        && RichTextPlainText::charAt(*txControl.document(), before) != u'\f')
        txControl.select(before, 1);
    txControl.setSelText(QStringLiteral("\f"));
}

void SectionHeading::GenerateTxFormat(RichText& txControl)
{
    txControl.setSelText(QStringLiteral("S. "));
    TX9_InsertHTML(txControl, Body);
    txControl.setSelText(kLineEnd);
}

void Comment::GenerateTxFormat(RichText& txControl)
{
    txControl.setSelText(QStringLiteral(";"));
    if (!Body.isEmpty())
        TX9_InsertHTML(txControl, Body);
    txControl.setSelText(kLineEnd);
}

void TextBlock::GenerateTxFormat(RichText& txControl)
{
    if (!Body.isEmpty())
        TX9_InsertHTML(txControl, Body);
    txControl.setSelText(kLineEnd);
}
