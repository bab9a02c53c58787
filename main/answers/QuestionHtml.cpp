/*
 * Builds small HTML fragments for survey pages and derives published file names. The three
 * Generate functions write to the caller's buffer, so their calls must follow the order of the
 * page, while WebFileName returns a new string and touches no buffer. Attribute values go through
 * QuotedHtmlAttribute, which supplies the quotes, so the literals around them hold none.
 */
#include "answers/QuestionHtml.h"

#include "answers/WebText.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "textlib/String_Escape.h"

void GenerateHtml_HiddenInput(CoreStringBuilder& Buffer, const QString& Name, const QString& Value)
{
    Buffer.Append(QStringLiteral("<input type=\"hidden\" name=") + QuotedHtmlAttribute(Name) + QStringLiteral(" value=")
        + QuotedHtmlAttribute(Value));
    Buffer.AppendLine(QStringLiteral(" />"));
}

void GenerateHtml_AnchorRow(CoreStringBuilder& Buffer, const AnchorList& Anchors, int16_t Columns)
{
    guarded(QStringLiteral("GenerateHtml_AnchorRow"), [&] {
        const int count = Anchors.Count();
        // This return leaves just the lambda, and it also keeps a count of zero from reaching the
        // division below.
        if (count == 0) {
            Buffer.Append(QStringLiteral("<th colspan=") + QuotedHtmlAttribute(QString::number(Columns))
                + QStringLiteral(" class=\"anchor-row\">"));
            Buffer.AppendLine(QStringLiteral("</th>"));
            return;
        }
        // 7 columns and 3 anchors give 2.33, so 2: the cells span 2, 2 and, as the last takes the
        // rest, 3. 5 columns and 2 anchors give 2.5, which rounds to the even 2, then 3.
        const int defaultSpan = int(Rt::roundHalfEven(double(Columns) / count));
        // The columns the cells written so far cover, their own spans included, so a last
        // default anchor after anchors with spans of their own does not run past the table.
        int covered = 0;
        for (int i = 1; i <= count; ++i) {
            ChoiceAnchor& anchor = *Anchors.Item(i);
            int span = anchor.span != 0 ? int(anchor.span) : defaultSpan;
            if (i == count && anchor.span == 0)
                span = std::max(1, Columns - covered);
            // An anchor's own span never reaches past the scale, leaving a column for each anchor
            // after it: the row would be wider than the table's columns.
            if (anchor.span != 0)
                span = std::max(1, std::min(span, Columns - covered - (count - i)));
            // With 5 columns and own spans of 9, 1 and 1, the first cell is cut to 5 - 0 - 2 = 3
            // and the row comes to 3 + 1 + 1. Both limits above read covered before this cell is
            // added, so the sum has to come after them.
            covered += span;
            QString alignment;
            // A single anchor is both first and last; the order of the tests makes it "left".
            if (anchor.span == 0 && i == 1)
                alignment = QStringLiteral("left");
            else if (anchor.span == 0 && i == count)
                alignment = QStringLiteral("right");
            anchor.GenerateAnchor(Buffer, int16_t(span), alignment);
        }
    });
}

void GenerateHtml_AddListPlaceholder(
    CoreStringBuilder& Buffer, IQuestion& Question, const QString& Appearance, bool Selected)
{
    guarded(QStringLiteral("GenerateHtml_AddListPlaceholder"), [&] {
        Buffer.Append(QStringLiteral("<option value=\"0\""));
        if (Selected)
            Buffer.Append(QStringLiteral(" selected=\"selected\""));
        Buffer.Append(QStringLiteral(">"));
        // The comparison is case-sensitive, and with another appearance the option stays without
        // text.
        if (Appearance == QLatin1String("combobox"))
            Buffer.Append(EscapeHtml(Question.Properties()->ListCaption()));
        Buffer.AppendLine(QStringLiteral("</option>"));
    });
}

QString WebFileName(const QString& Path, const QString& Extension)
{
    QString name = Path;
    name.replace(u'\\', u'/');
    // Without a separator lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    // Searched after the folders are gone, so a dot in a folder name cannot cut the file name.
    // Just the last extension goes: "a.b.que" leaves "a.b".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    name = name.replace(u' ', u'_').toLower();
    if (!Extension.isEmpty())
        name += u'.' + Extension.toLower();
    return name;
}
