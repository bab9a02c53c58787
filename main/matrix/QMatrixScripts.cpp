// What the page scripts of rules read of a matrix: the choices of a choice column group.
#include "matrix/QMatrix.h"

#include "host/AppError.h"
#include "matrix/ChoiceTable.h"

std::shared_ptr<ChoiceCollection> QMatrix::GroupChoices(const QString& FieldName)
{
    const std::shared_ptr<ITableElement> group = GetTableElement(FieldName);
    if (!group)
        throw AppError(91, QLatin1String("No column group supplies the field ") + FieldName + u'.');
    auto* choices = dynamic_cast<ChoiceTable*>(group.get());
    if (!choices)
        throw AppError(438, QLatin1String("The column group of ") + FieldName + QLatin1String(" has no choices."));
    return choices->Choices();
}
