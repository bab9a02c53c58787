/*
 * Holds a matrix's column of text boxes, in which a single TextResponse stands for the cells of
 * all topics and mCells keeps the initial text of each. ClearPreselection must come before
 * SetPreselection, because it creates the cells that the latter fills. The field's Parent follows
 * the group's, whichever of the two is set first. XmlNode and XmlLoad write and read the same
 * attributes and the nested field.
 */
#include "matrix/TextTable.h"

#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/QuestionX.h"

void TextTable::setAppearance(const QString&)
{
    notImplemented();
}

void TextTable::setXmlType(const QString&)
{
    notImplemented();
}

void TextTable::AddTextField(const std::shared_ptr<TextResponse>& FillIn)
{
    // A null field is accepted and leaves the group without one; AddFieldData and GenerateHtml
    // then raise an error.
    TextField = FillIn;
    if (TextField)
        TextField->Parent = mParent;
}

void TextTable::setParent(const std::shared_ptr<IQuestion>& value)
{
    TableElementCore::setParent(value);
    if (TextField)
        TextField->Parent = mParent;
}

void TextTable::AddFieldData(FieldCatalogue& FieldData)
{
    guarded(QStringLiteral("TextTable.AddFieldData"), [&] {
        if (!TextField)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The text column has no text field."));
        // The same field is registered once per topic under the cell's name: three topics give
        // names ending in "_1", "_2" and "_3".
        const int rows = topicCount();
        for (int r = 1; r <= rows; ++r)
            FieldData.Add(TextField, cellFieldName(r));
    });
}

void TextTable::AddProperties(ITableElement& OldElement)
{
    // Only the display settings are taken over; category, heading, position and text field stay as
    // they are.
    setLayout(OldElement.Layout());
    setWidth(OldElement.Width());
    setWrap(OldElement.Wrap());
}

void TextTable::ClearPreselection(int TopicCount)
{
    guarded(QStringLiteral("TextTable.ClearPreselection"), [&] {
        // A TopicCount of 0 gives an empty list, which GenerateHtml treats like no cell texts at
        // all.
        QStringList cells;
        for (int r = 0; r < TopicCount; ++r)
            cells.append(QString());
        mCells = cells;
    });
}

void TextTable::SetPreselection(const QString& QuestionHeading, const QString& Preselection)
{
    // The cell number comes from the heading and counts from 1. The error for a missing cell is
    // not guarded here, so it reaches the caller.
    const int n = Question_SubIndex(QuestionHeading);
    if (!mCells || n < 1 || n > mCells->size())
        throw AppError(Rt::ErrSubscript, QStringLiteral("The text column has no cell %1.").arg(n));
    (*mCells)[n - 1] = Preselection;
}

QString TextTable::XmlHeading()
{
    const QString procedure = QStringLiteral("TextTable.XmlHeading");
    return guarded(procedure, QString(), [&] { return xmlHeadingOrThrow(procedure); });
}

XmlNode TextTable::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("TextTable.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("TextTable"), mCategory);
        // The heading is saved with its "Q", and XmlLoad puts it straight into mOwnHeading; going
        // through setHeading would add a second "Q".
        e.setAttribute(QStringLiteral("heading"), mOwnHeading);
        e.setAttribute(QStringLiteral("layout"), QString::number(mLayout));
        e.setAttribute(QStringLiteral("width"), QString::number(mWidth));
        XML_SetBoolAttribute(e, QStringLiteral("wrap"), mWrap);
        if (TextField) {
            const ::XmlNode field = TextField->XmlNode(XmlDoc);
            if (field.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The text field gave no element."));
            e.appendChild(field);
        }
        return e;
    });
}

void TextTable::XmlLoad(const ::XmlNode& XmlElement)
{
    const QString procedure = QStringLiteral("TextTable.XmlLoad");
    guarded(procedure, [&] {
        mCategory = XML_GetText(XmlElement, QString());
        mOwnHeading = XML_GetStrAttribute(XmlElement, QStringLiteral("heading"), QString());
    });
    // Each setting is read under a guard of its own, so a bad value in one does not stop the
    // others from being read.
    guarded(procedure, [&] { mLayout = XML_GetIntAttribute(XmlElement, QStringLiteral("layout"), 0); });
    guarded(procedure, [&] { mWidth = XML_GetIntAttribute(XmlElement, QStringLiteral("width"), 0); });
    guarded(procedure, [&] { mWrap = XML_GetBoolAttribute(XmlElement, QStringLiteral("wrap"), true); });
    const std::shared_ptr<IQuestion> matrix = Parent();
    const std::shared_ptr<Questionnaire> questionnaire = matrix ? matrix->Parent() : nullptr;
    // If there are several TextField elements the last one stays; if there is none, the present
    // field is kept.
    for (const ::XmlNode& child : XmlElement.childElements(QStringLiteral("TextField"))) {
        auto field = std::make_shared<TextResponse>();
        field->Parent = mParent;
        // The field reports its own bad values and keeps what it read.
        field->XmlLoad(child, questionnaire.get());
        TextField = field;
    }
}

bool TextTable::NeedsChoiceRow()
{
    return TextField && !TextField->Label.isEmpty();
}
