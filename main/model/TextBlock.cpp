/*
 * Holds one authored HTML body and writes it for each output in that output's form. The HTML page
 * takes the body as a fragment, while the text, wizard-language and handheld outputs start from
 * its plain text. The handheld writer also changes state shared across elements: the buffer, the
 * picture and heading lists and the running screen count.
 */
#include "model/TextBlock.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "model/HandheldFormIndex.h"
#include "model/HandheldHarvest.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

QString TextBlock::DisplayText() const
{
    return AuthoredPlainText(Body);
}

void TextBlock::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    if (questionnaire.IsOnCommandSurvey()) {
        Buffer.Append(QStringLiteral("<div style='position : absolute; top : 128px; left : 64px; width : 196px; "
                                     "text-align : center; font : 14pt Verdana, Arial; color : #C0C0C0; z-index : 2; "
                                     "visibility: visible;' >")
            + HtmlFragment::fromAuthored(Body).html() + QLatin1String("</div>"));
    } else {
        Buffer.Append(QLatin1String("<div class=\"text-block\">") + HtmlFragment::fromAuthored(Body).html());
        Buffer.AppendLine(QStringLiteral("<br /></div>"));
    }
}

void TextBlock::GenerateText(CoreStringBuilder& Buffer, const TextDictionary&, bool)
{
    Buffer.AppendLine(DisplayText());
}

void TextBlock::GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire&, const WizLangServices&, bool)
{
    if (Body.isEmpty())
        return;
    Buffer.AppendLine(QStringLiteral("Q:"));
    // The entry must stay on one line, so "a", a line end and "b" give "E:a^p^pb".
    Buffer.AppendLine(
        QLatin1String("E:") + AuthoredPlainText(Body).replace(QLatin1String("\r\n"), QLatin1String("^p^p")));
    Buffer.AppendLine(QStringLiteral("A:"));
}

void TextBlock::GenerateDuduviDuzir(
    CoreStringBuilder& Buffer, Glossary&, CoreCollection& Images, CoreCollection& Headings, int& TextBlockCount)
{
    // A block of pictures alone is empty once the "[image]" marks are gone; it returns before it
    // takes a number, so its pictures are not listed either.
    const QString shown = DisplayText().remove(QLatin1String("[image]"), Qt::CaseInsensitive);
    if (shown.trimmed().isEmpty())
        return;
    // Checked before the count moves: T32767 is the last key, and a further block raises error 6
    // with buffer and lists untouched.
    if (TextBlockCount >= 32767)
        throw AppError(6);
    ++TextBlockCount;
    const QString key = QLatin1Char('T') + QString::number(TextBlockCount);
    HandheldFormIndex::AddKey(Headings, key);
    // Runs before this screen's lines are appended, so a "%NQ%" in the block's own text is not
    // replaced here.
    if (Buffer.Length() > 0)
        Buffer.SetText(QString(Buffer.Text()).replace(QLatin1String("%NQ%"), key));
    Buffer.AppendLine(QStringLiteral("QH:Instructions"));
    Buffer.AppendLine(QStringLiteral("QX:textblock"));
    Buffer.AppendLine(QLatin1String("QB:") + shown);
    const QString piped = DuduviDuzirHarvestPipedAnswers(DisplayText(), Headings);
    if (!piped.isEmpty())
        Buffer.AppendLine(QLatin1String("QM:") + piped);
    // Pictures come from the HTML Body, which holds their paths; names is this screen's list,
    // Images the one that runs on across screens.
    CoreCollection names;
    DuduviDuzirHarvestImages(Body, Images, names);
    if (names.Count() > 0)
        Buffer.AppendLine(QLatin1String("QI:") + names.Join());
}

::XmlNode TextBlock::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("Text Block.XmlNode"), ::XmlNode(),
        [&] { return XML_NewTextElement(XmlDoc, QStringLiteral("TextBlock"), Body); });
}

void TextBlock::XmlLoad(const ::XmlNode& XmlElement)
{
    Body = XML_GetText(XmlElement, QString());
}
