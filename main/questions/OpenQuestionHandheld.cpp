// The handheld form lines of the essay and fill-in questions: one block for the question, with
// a line group per text field of a fill-in (its type, preselection, required mark and either its
// drop-down entries, its limits or its length). In the scanner handheld variant a fill-in that
// reads bar codes is written as a bar-code loop block, after an instructions block with its text.
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/HandheldFormIndex.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/ReadTableFromFile.h"
#include "questions/HandheldLines.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

#include <algorithm>

namespace {

using HandheldLines::oneLine;
using HandheldLines::openBlock;
using HandheldLines::owner;
using HandheldLines::shownText;

// The type code of a field: the program's own input types by name, every type the questionnaire
// defines as text.
QString typeCode(const QString& type)
{
    static const QStringList kOwn { QStringLiteral("text"), QStringLiteral("password"), QStringLiteral("email"),
        QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("bar code") };
    return kOwn.contains(type) ? type : QStringLiteral("text");
}

// The "TV:", "TN:" and "TM:" lines of a field's minimum length or value range. Limits that are
// numbers are written as typed (none when the minimum is above the maximum); a limit "%Q3%"
// names the field whose answer gives it, written as that field's place in the form. Nothing when
// a limit is missing or names no field before this one.
void appendLimits(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const TextResponse& field, const HandheldFormIndex& index)
{
    QString minimum = field.Minimum;
    QString maximum = field.Maximum;
    if (Rt::isNumeric(minimum) && Rt::isNumeric(maximum)) {
        if (Rt::valUnbounded(minimum) > Rt::valUnbounded(maximum))
            return;
    } else {
        if (minimum.isEmpty() || maximum.isEmpty())
            return;
        if (!Rt::isNumeric(minimum))
            minimum = index.MFIndexedHeading(questionnaire, QString(minimum).remove(u'%'));
        if (!Rt::isNumeric(maximum))
            maximum = index.MFIndexedHeading(questionnaire, QString(maximum).remove(u'%'));
        if (minimum.isEmpty() || maximum.isEmpty())
            return;
    }
    Buffer.AppendLine(QLatin1String("TV:") + field.Validation);
    Buffer.AppendLine(QLatin1String("TN:") + minimum);
    Buffer.AppendLine(QLatin1String("TM:") + maximum);
}

// The longest answer a text field takes on the handheld: the number its maximum begins with, at
// most 255; 255 when it begins with none or with 0.
QString maximumLength(const QString& maximum)
{
    const double length = std::min(Rt::valUnbounded(maximum), 255.0);
    return length == 0 ? QStringLiteral("255") : QString::number(length);
}

void appendField(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const TextResponse& field, const HandheldFormIndex& index)
{
    Buffer.AppendLine(QLatin1String("TL:") + oneLine(field.DisplayText()));
    Buffer.AppendLine(QLatin1String("TX:") + typeCode(field.XMLType()));
    if (!field.Preselection.isEmpty())
        Buffer.AppendLine(QLatin1String("TP:") + oneLine(field.Preselection));
    if (field.Required)
        Buffer.AppendLine(QStringLiteral("TR:"));
    if (field.UsesAutoDropdown()) {
        const TextDictionary entries = ReadTableFromFile(field.DropFilepath());
        CoreCollection list;
        for (int i = 0; i < entries.Count(); ++i) {
            const QString& key = entries.Keys().at(i);
            const QString value = entries.Item(key);
            list.Add(value.isEmpty() ? key : key + u'=' + value);
        }
        Buffer.AppendLine(QLatin1String("TA:") + oneLine(list.Join()));
    } else if (field.Validation == QLatin1String("chrmin") || field.Validation == QLatin1String("range")) {
        appendLimits(Buffer, questionnaire, field, index);
    } else if (field.IsTextualField()) {
        Buffer.AppendLine(QLatin1String("TM:") + maximumLength(field.Maximum));
    }
}

// From "TC:" to "QI:": the fields, then the glossary and picture lines of the question and its
// fields.
void appendFields(QFillIn& question, Questionnaire& questionnaire, CoreStringBuilder& Buffer, const Glossary& glossary,
    CoreCollection& Images, const CoreCollection& Headings)
{
    const HandheldFormIndex index(Headings);
    const int count = question.FieldCount();
    Buffer.AppendLine(QLatin1String("TC:") + QString::number(count));
    QString text = shownText(question.DisplayText());
    QString tagged = question.Body();
    for (int n = 1; n <= count; ++n) {
        const std::shared_ptr<TextResponse> field = question.Field(n);
        appendField(Buffer, questionnaire, *field, index);
        text += u' ' + field->DisplayText();
        tagged += u' ' + field->Label;
    }
    HandheldLines::appendGlossaryLine(Buffer, questionnaire, glossary, text);
    HandheldLines::appendPictureLine(Buffer, Images, tagged);
}

void appendDestination(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const QuestionProperties& properties)
{
    if (!properties.Destination.isEmpty())
        Buffer.AppendLine(QLatin1String("QD:") + questionnaire.GetDuduviDuzirDestination(properties.Destination));
}

void reportUnlessOverflow(const AppError& e, const char* procedure)
{
    // More blocks than the form can number ends the whole form, not just this question.
    if (e.number() == Rt::ErrOverflow)
        throw e;
    Debug_Log(e.number(), e.text(), QLatin1String(procedure));
}

} // namespace

void QEssay::GenerateDuduviDuzir(
    CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images, CoreCollection& Headings, int&)
{
    const std::shared_ptr<QuestionProperties> properties = Properties();
    if (properties->HideQuestion)
        return;
    try {
        Questionnaire& questionnaire = owner(*this);
        openBlock(Buffer, Headings, XmlHeading());
        Buffer.AppendLine(QLatin1String("QH:") + XmlHeading());
        Buffer.AppendLine(QStringLiteral("QX:textarea"));
        appendDestination(Buffer, questionnaire, *properties);
        const QString text = oneLine(shownText(DisplayText()));
        Buffer.AppendLine(QLatin1String("QB:") + text);
        HandheldLines::appendPipedLine(Buffer, text, Headings);
        Buffer.AppendLine(QLatin1String("QP:") + oneLine(properties->Preselection));
        if (properties->Required())
            Buffer.AppendLine(QStringLiteral("QR:"));
        HandheldLines::appendGlossaryLine(Buffer, questionnaire, mGlossary, text);
        HandheldLines::appendPictureLine(Buffer, Images, Body());
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "QEssay.GenerateDuduviDuzir");
    }
}

bool QFillIn::IsRUVLoopQuestion()
{
    if (Properties()->ACQuestionType != 1)
        return false;
    const int looked = std::min(FieldCount(), 4);
    for (int n = 1; n <= looked; ++n) {
        const std::shared_ptr<TextResponse> field = Field(n);
        if (!field->IsNumericField())
            return field->XMLType() == QLatin1String("bar code");
    }
    return false;
}

void QFillIn::GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
    CoreCollection& Headings, int& TextBlockCount)
{
    const std::shared_ptr<QuestionProperties> properties = Properties();
    if (properties->HideQuestion)
        return;
    try {
        if (appData().IsDOZedoridRDC && IsRUVLoopQuestion()) {
            GenerateMFACNLoop(Buffer, mGlossary, Images, Headings, TextBlockCount);
            return;
        }
        Questionnaire& questionnaire = owner(*this);
        openBlock(Buffer, Headings, XmlHeading());
        Buffer.AppendLine(QLatin1String("QH:") + XmlHeading());
        Buffer.AppendLine(QStringLiteral("QX:text"));
        appendDestination(Buffer, questionnaire, *properties);
        const QString text = oneLine(shownText(DisplayText()));
        Buffer.AppendLine(QLatin1String("QB:") + text);
        HandheldLines::appendPipedLine(Buffer, text, Headings);
        Buffer.AppendLine(QLatin1String("QN:") + oneLine(properties->ListCaption()));
        Buffer.AppendLine(
            QLatin1String("QL:") + (FieldCount() == 1 ? QStringLiteral("1") : QString::number(properties->Layout)));
        if (properties->Validation == QLatin1String("allocation")) {
            Buffer.AppendLine(QStringLiteral("QV:allocation"));
            Buffer.AppendLine(QLatin1String("QF:") + properties->ForcedTotal);
        }
        appendFields(*this, questionnaire, Buffer, mGlossary, Images, Headings);
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "QFillIn.GenerateDuduviDuzir");
    }
}

void QFillIn::GenerateMFACNLoop(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
    CoreCollection& Headings, int& TextBlockCount)
{
    try {
        Questionnaire& questionnaire = owner(*this);
        const std::shared_ptr<QuestionProperties> properties = Properties();
        const QString text = oneLine(shownText(DisplayText()));
        if (!text.isEmpty()) {
            // The question's text goes first, on a screen of its own.
            if (TextBlockCount >= Rt::kInt16Max)
                throw AppError(Rt::ErrOverflow, QStringLiteral("The handheld form holds at most 32767 text blocks."));
            ++TextBlockCount;
            openBlock(Buffer, Headings, XmlHeading());
            Buffer.AppendLine(QStringLiteral("QH:Instructions"));
            Buffer.AppendLine(QStringLiteral("QX:textblock"));
            Buffer.AppendLine(QLatin1String("QB:") + text);
        }
        openBlock(Buffer, Headings, XmlHeading());
        Buffer.AppendLine(QLatin1String("QH:") + XmlHeading());
        Buffer.AppendLine(QStringLiteral("QX:acnloop"));
        appendDestination(Buffer, questionnaire, *properties);
        Buffer.AppendLine(QLatin1String("QN:") + oneLine(properties->ListCaption()));
        appendFields(*this, questionnaire, Buffer, mGlossary, Images, Headings);
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "QFillIn.GenerateMFACNLoop");
    }
}
