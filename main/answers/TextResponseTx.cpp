// A text field in the designer's rich text: the line the styled-text parser reads back as a
// "Fill In The Blank" item.
#include "answers/TextResponse.h"

#include "host/Debug.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

void TextResponse::GenerateTxFormat(RichText& txControl, bool NewRow)
{
    guarded(QStringLiteral("TextResponse.GenerateTxFormat"), [&] {
        const QString blank(std::max<int>(Size, 0), u'_');
        txControl.setSelText(QStringLiteral("\t"));
        if (TopicFirst) {
            TX9_InsertHTML(txControl, Label);
            txControl.setSelText(Label.isEmpty() ? blank : QLatin1Char(' ') + blank);
        } else {
            txControl.setSelText(Label.isEmpty() ? blank : blank + QLatin1Char(' '));
            TX9_InsertHTML(txControl, Label);
        }
        if (NewRow)
            txControl.setSelText(QStringLiteral("\r\n"));
    });
}
