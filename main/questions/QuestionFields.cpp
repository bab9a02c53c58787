// The response fields of the single questions in the questionnaire's field catalogue, and the
// grid lists of the fields the questions type themselves. A field name already in the catalogue
// raises the catalogue's duplicate-key error to the caller.
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "model/QuestionX.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

namespace {

// The specify field of each choice that has one, as XmlHeading & "Specified_" & its number.
void addSpecifyFields(FieldCatalogue& FieldData, IQuestion& question)
{
    const std::shared_ptr<ChoiceCollection> choices = question.Choices();
    for (int i = 1; i <= choices->Count(); ++i) {
        const std::shared_ptr<ChoiceResponse>& choice = choices->Item(i);
        if (choice->HasTextField())
            FieldData.Add(choice->TextField, question.DbHeading() + QStringLiteral("Specified_") + QString::number(i));
    }
}

} // namespace

void QChooseOne::AddFieldData(FieldCatalogue& FieldData)
{
    FieldData.Add(std::shared_ptr<IDataView>(shared_from_this(), this), DbHeading());
    addSpecifyFields(FieldData, *this);
}

QString QChooseOne::ColComboList(bool ViewAsText)
{
    QString list = ViewAsText ? QStringLiteral("[Not Asked]|#0;[Not Answered]|") : QStringLiteral(" |#0;0|");
    const std::shared_ptr<ChoiceCollection> choices = Choices();
    for (int i = 1; i <= choices->Count(); ++i) {
        ChoiceResponse& choice = *choices->Item(i);
        const QString value = QString::number(choice.DbValue());
        list += u'#' + value + u';' + (ViewAsText ? choice.DisplayText() : value) + u'|';
    }
    return list;
}

void QChooseMany::AddFieldData(FieldCatalogue& FieldData)
{
    const std::shared_ptr<ChoiceCollection> choices = Choices();
    for (int n = 1; n <= choices->Count(); ++n)
        FieldData.Add(choices->Item(n), IndexedFieldName(DbHeading(), n));
    addSpecifyFields(FieldData, *this);
}

void QEssay::AddFieldData(FieldCatalogue& FieldData)
{
    FieldData.Add(std::shared_ptr<IDataView>(shared_from_this(), this), DbHeading());
}

void QFillIn::AddFieldData(FieldCatalogue& FieldData)
{
    CoreCollection& topics = *Topics();
    for (int n = 1; n <= topics.Count(); ++n)
        FieldData.Add(topics.Item(n).value<std::shared_ptr<TextResponse>>(), IndexedFieldName(DbHeading(), n));
}
