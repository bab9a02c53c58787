/*
 * Keeps an ordered set of text fields for one question and fills it from a command string, another
 * collection or an XML element. All three ways go through appendField, which makes this question
 * the Parent of the field. Fields are numbered from 1 and reached through Field, which raises an
 * error rather than give null. Format commands and older validation settings apply only to fields
 * that exist, so the command string or element must be read before them.
 */
#include "questions/QFillIn.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "host/xml/XML_Extensions.h"
#include "model/QuestionX.h"
#include "model/QuestionXml.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

#include <cmath>

namespace {

// An item that holds another type gives a null pointer, which the callers test for.
std::shared_ptr<TextResponse> fieldOf(const QVariant& item)
{
    return item.value<std::shared_ptr<TextResponse>>();
}

// Item n (from 1) of a series of items each ended by "|"; empty beyond its end.
QString seriesItem(const QStringList& items, int n)
{
    // Splitting leaves one piece after the last bar, which does not count: "10|20|" splits into
    // "10", "20" and "", so n = 2 gives "20" and n = 3 the empty text.
    return n <= items.size() - 1 ? items.at(n - 1) : QString();
}

} // namespace

std::shared_ptr<QFillIn> QFillIn::create()
{
    std::shared_ptr<QFillIn> question(new QFillIn);
    question->Properties();
    return question;
}

std::shared_ptr<CoreCollection> QFillIn::Topics()
{
    // Made at first use, so callers never get null and appendField can add straight away.
    if (!mTopics)
        mTopics = std::make_shared<CoreCollection>();
    return mTopics;
}

void QFillIn::appendField(const std::shared_ptr<TextResponse>& field)
{
    field->Parent = self();
    Topics()->Add(QVariant::fromValue(field));
}

void QFillIn::setTopics(const std::shared_ptr<CoreCollection>& cTopics)
{
    // Read first: the collection given may be the question's own.
    QList<std::shared_ptr<TextResponse>> fields;
    if (cTopics)
        for (const QVariant& item : *cTopics)
            if (const std::shared_ptr<TextResponse> field = fieldOf(item))
                fields.append(field);
    // A new collection replaces the old one, so a holder of the old one no longer follows this
    // question. The field objects themselves are reused, not copied. A null argument leaves no
    // fields.
    mTopics = std::make_shared<CoreCollection>();
    for (const auto& field : fields)
        appendField(field);
}

std::shared_ptr<TextResponse> QFillIn::Field(int n)
{
    const std::shared_ptr<TextResponse> field = fieldOf(Topics()->Item(n));
    if (!field)
        throw AppError(Rt::ErrSubscript);
    return field;
}

int QFillIn::FieldCount()
{
    return Topics()->Count();
}

QString QFillIn::FieldXmlType(int n)
{
    return Field(n)->XMLType();
}

void QFillIn::setFieldsRequired(bool IsRequired)
{
    for (int n = 1; n <= FieldCount(); ++n)
        Field(n)->Required = IsRequired;
}

void QFillIn::AddProperties(IQuestion& OldQuestion)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        if (OldQuestion.XMLType() != XMLType())
            return;
        const std::shared_ptr<Questionnaire> questionnaire = Parent();
        if (&OldQuestion == static_cast<IQuestion*>(this)) {
            // After a language file: the fields bind again to the questionnaire's input types.
            if (!questionnaire || !questionnaire->InputTypes())
                return;
            for (int n = 1; n <= FieldCount(); ++n)
                Field(n)->setInputType(questionnaire->InputTypes()->Item(Field(n)->XMLType()));
            return;
        }
        adoptProperties(OldQuestion);
        auto* old = dynamic_cast<QFillIn*>(&OldQuestion);
        if (!old)
            return;
        IncludeTotal = old->IncludeTotal;
        TotalLabel = old->TotalLabel;
        const int count = qMin(FieldCount(), old->FieldCount());
        for (int n = 1; n <= count; ++n) {
            const std::shared_ptr<TextResponse> field = Field(n);
            const std::shared_ptr<TextResponse> oldField = old->Field(n);
            // Fields are paired by place, not searched for: when two fields with different labels
            // have swapped places, neither takes over any settings.
            if (String_FromHTM(oldField->Label) != String_FromHTM(field->Label))
                continue;
            if (!questionnaire)
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The question stands in no questionnaire."));
            field->AddProperties(*oldField, *questionnaire);
        }
    });
}

int QFillIn::GetItemIndex(const QString& Item)
{
    // Compares the label as stored, markup included, so a plain-text item does not match a label
    // that holds escaped characters.
    for (int n = 1; n <= FieldCount(); ++n)
        if (Field(n)->Label == Item)
            return n;
    return 0;
}

QString QFillIn::GetQuestionText(const QString& ColHeading_zs)
{
    return guarded(QStringLiteral("QFillIn.GetQuestionText"), QString(), [&] {
        const int n = Question_SubIndex(ColHeading_zs);
        // Q5_2 gives 2 and so field 2's label. A number beyond the last field raises an error in
        // Field, and the result is then the empty text, not the question's text alone.
        if (n == 0)
            return DisplayText();
        return DisplayText() + QLatin1String("\r\n\r\n") + AuthoredPlainText(Field(n)->Label);
    });
}

void QFillIn::ParseCommandString(const QString& CmdString_zs, const QString& Delimeter)
{
    guarded(QStringLiteral("QFillIn.ParseCommandString"), [&] {
        QString command = CmdString_zs;
        const QString tab = QStringLiteral("\t");
        // Both spellings, with a space or a tab, are rewritten, and whatever followed VALUE is
        // dropped.
        if (command.startsWith(QLatin1String("^GET VALUE")))
            command = QStringLiteral("^GET MULTITEXT \"#\"");
        else if (command.startsWith(QLatin1String("^GET") + tab + QLatin1String("VALUE")))
            command = QLatin1String("^GET") + tab + QLatin1String("MULTITEXT") + tab + QLatin1String("\"#\"");
        // indexOf counts from 0 and gives -1 for no match; adding 1 turns this into a position
        // from 1, or 0 for none. In ^GET MULTITEXT "#" the first quote is at index 15, so start is
        // 16.
        int start = int(command.indexOf(QLatin1Char('"'))) + 1;
        if (start == 0)
            return; // no double quote: no items
        for (const QString& item : ItemsFromString(command, Delimeter, start)) {
            auto field = std::make_shared<TextResponse>();
            field->Label = EscapeHtml(item); // the command's items are plain text
            appendField(field);
        }
    });
}

void QFillIn::ParseFormatCommands(const TextDictionary& FormatCommands)
{
    guarded(QStringLiteral("QFillIn.ParseFormatCommands"), [&] {
        const auto series = [&](const char* key) {
            return FormatCommands.Item(QString::fromLatin1(key)).remove(QLatin1Char('"')).split(QLatin1Char('|'));
        };
        if (FormatCommands.Exists(QStringLiteral("SIZE"))) {
            const QStringList items = series("SIZE");
            // Every field is set: one beyond the end of the series gets the number read from empty
            // text and does not keep its Size.
            for (int n = 1; n <= FieldCount(); ++n)
                Field(n)->Size = Rt::toInt16(Rt::val(seriesItem(items, n).trimmed()));
        }
        if (FormatCommands.Exists(QStringLiteral("BREAK"))) {
            const QStringList items = series("BREAK");
            int16_t row = 1;
            for (int n = 1; n <= FieldCount(); ++n) {
                // The row is given before the break is looked at, so a break moves the next field:
                // with a break as item 2 of 3, fields 1 and 2 are in row 1 and field 3 in row 2.
                Field(n)->Row = row;
                if (seriesItem(items, n).trimmed() == QLatin1String("<BR>"))
                    ++row;
            }
        }
    });
}

void QFillIn::SetPreselection(const QString& Preselection, int Index)
{
    if (Index != 0)
        Field(Index)->Preselection = Preselection;
}

void QFillIn::ProfilePreselection(const QString& QuestionHeading, const QString& Preselection)
{
    // A name without a number gives 0, which Field refuses with an error that goes to the caller.
    Field(Question_SubIndex(QuestionHeading))->Preselection = Preselection;
}

void QFillIn::SetLegacyValidation(const ::XmlNode& QstElement)
{
    guarded(QStringLiteral("QFillIn.SetLegacyValidation"), [&] {
        const QList<::XmlNode> topics = QstElement.descendantElements(QStringLiteral("TOPIC"));
        const std::shared_ptr<Questionnaire> questionnaire = Parent();
        const auto typeOf = [&](const char* name) -> std::shared_ptr<InputType> {
            if (!questionnaire || !questionnaire->InputTypes())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The questionnaire has no input types."));
            return questionnaire->InputTypes()->Item(QString::fromLatin1(name));
        };
        for (int n = 1; n <= topics.size() && n <= FieldCount(); ++n) {
            const ::XmlNode& topic = topics.at(n - 1);
            const std::shared_ptr<TextResponse> field = Field(n);
            field->setInputType(typeOf("text"));
            field->Required = XML_GetBoolAttribute(topic, QStringLiteral("required"), false);
            field->Minimum = XML_GetStrAttribute(topic, QStringLiteral("min"), QString());
            const QString max = XML_GetStrAttribute(topic, QStringLiteral("max"), QString());
            const QString validation = XML_GetStrAttribute(topic, QStringLiteral("validation"), QString());
            // Any name containing "num" makes the field numeric, but only the three names below
            // set a range; plain "num" leaves Maximum and Validation untouched.
            if (validation.contains(QLatin1String("num"))) {
                field->setInputType(typeOf("float"));
                if (validation == QLatin1String("nummax") || validation == QLatin1String("nummin")
                    || validation == QLatin1String("numminmax")) {
                    field->Validation = QStringLiteral("range");
                    field->Maximum = max;
                }
            } else if (validation == QLatin1String("email")) {
                field->setInputType(typeOf("email"));
            } else if (validation == QLatin1String("chrminmax") || validation == QLatin1String("chrmax")
                || validation == QLatin1String("chrlen")) {
                // All three length rules end up as "chrmin" with the limit in Maximum: max "40"
                // gives "40", and a max that is not a number gives "0".
                double value = Rt::isNumeric(max) ? Rt::valUnbounded(max) : 0.0;
                // A length beyond the range of numbers allows the longest text a field takes.
                if (std::isinf(value))
                    value = value > 0 ? 255.0 : 0.0;
                field->Maximum = QString::number(value, 'g', 15);
                field->Validation = QStringLiteral("chrmin");
            } else {
                // Other names, the empty one included, are stored as they are, and max is not
                // used.
                field->Validation = validation;
            }
        }
    });
}

XmlNode QFillIn::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("QFillIn.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode element = QuestionXml_Node(*this, XmlDoc);
        XML_SetBoolAttribute(element, QStringLiteral("includetotal"), IncludeTotal);
        element.setAttribute(QStringLiteral("totallabel"), TotalLabel);
        for (int n = 1; n <= FieldCount(); ++n) {
            const ::XmlNode field = Field(n)->XmlNode(XmlDoc);
            // A field left out would move the later ones up a place when the element is loaded, so
            // the whole write stops and gives the null node.
            if (field.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("A text field gave no element."));
            element.appendChild(field);
        }
        return element;
    });
}

void QFillIn::XmlLoad(const ::XmlNode& QstElement)
{
    guarded(QStringLiteral("QFillIn.XmlLoad"), [&] {
        QuestionXml_Load(*this, QstElement);
        IncludeTotal = XML_GetBoolAttribute(QstElement, QStringLiteral("includetotal"), true);
        TotalLabel = XML_GetStrAttribute(QstElement, QStringLiteral("totallabel"), QStringLiteral("Total"));
        const QList<::XmlNode> fields = QstElement.descendantElements(QStringLiteral("TextField"));
        const std::shared_ptr<Questionnaire> questionnaire = Parent();
        // The fields are added to those already there, so loading twice into one question doubles
        // them.
        for (const ::XmlNode& element : fields) {
            auto field = std::make_shared<TextResponse>();
            // Appended before loading, so that the field already has its Parent while it loads; a
            // field whose loading fails therefore stays in the list.
            appendField(field);
            field->XmlLoad(element, questionnaire.get());
        }
    });
}
