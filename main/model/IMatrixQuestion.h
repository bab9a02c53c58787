// What the questionnaire needs of a matrix question beyond IQuestion: the column group behind a
// response field name. The matrix class implements it beside IQuestion; callers find it with
// dynamic_cast on the question.
#pragma once

#include <QString>
#include <memory>

class ITableElement;

class IMatrixQuestion {
public:
    virtual ~IMatrixQuestion();

    // The column group that supplies the field (Q5_A_3 gives group A), or null.
    virtual std::shared_ptr<ITableElement> GetTableElement(const QString& FieldName) = 0;
};
