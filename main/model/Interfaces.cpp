// The interfaces' destructors, defined once so that each interface has one home for its
// type information.
#include "host/AppError.h"
#include "model/IDataView.h"
#include "model/IFillInQuestion.h"
#include "model/IMatrixQuestion.h"
#include "model/IPage.h"
#include "model/IPageElement.h"
#include "model/IPaneView.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/ISurveyImage.h"
#include "model/ITableElement.h"

// Besides the destructors, this gives the matrix interface two bodies that know nothing of a real
// matrix's column groups: one answers with an empty list, the other refuses.
IPage::~IPage() = default;
IDataView::~IDataView() = default;
IQuestionPane::~IQuestionPane() = default;
IPaneView::~IPaneView() = default;
IPageElement::~IPageElement() = default;
IQuestion::~IQuestion() = default;
ITableElement::~ITableElement() = default;
IFillInQuestion::~IFillInQuestion() = default;
IMatrixQuestion::~IMatrixQuestion() = default;
ISurveyImage::~ISurveyImage() = default;

std::shared_ptr<TableElementList> IMatrixQuestion::TableElements()
{
    // Never null, so a caller can loop without a check; each call makes a new list, so groups
    // added to it are not kept here.
    return std::make_shared<TableElementList>();
}

int IMatrixQuestion::GroupChoiceCount(const QString&)
{
    // Throws for every group, since a returned 0 would pass for a group without choices.
    throw AppError(438, QStringLiteral("The matrix question does not tell the choices of its column groups."));
}
