// What the questionnaire needs of a matrix question beyond IQuestion: the column group behind a
// response field name, whether its rows are dynamic and how many choices a column group has. The matrix class
// implements it beside IQuestion; callers find it with dynamic_cast on the question.
#pragma once

#include "model/ModelTypes.h"

#include <QString>
#include <memory>
#include <vector>

class CoreStringBuilder;
class ITableElement;

class IMatrixQuestion {
public:
    virtual ~IMatrixQuestion();

    // The column group that supplies the field (Q5_A_3 gives group A), or null.
    virtual std::shared_ptr<ITableElement> GetTableElement(const QString& FieldName) = 0;
    // Whether the rows come from a dynamic topic list (filled when the page is shown).
    virtual bool IsDynamicTopicList() { return false; }
    // Page scripts of a dynamic topic list: the load-page statements that fill the rows. A matrix
    // without dynamic rows writes nothing.
    virtual void GenerateTopicScript(CoreStringBuilder& CodeBuffer) { (void)CodeBuffer; }
    // The number of choices of the column group that supplies the field. A matrix that cannot
    // tell throws AppError(438): the rule checks then end their pass rather than guess.
    virtual int GroupChoiceCount(const QString& FieldName);
    // The response field of the matrix row a name stands for (imports store an answer under it);
    // empty when no column group owns the name.
    virtual QString FieldName(const QString& /*QuestionHeading*/) { return QString(); }

    // Handheld form lines: the matrix's last column group, which a rule checked after the matrix
    // counts from; null when it has none.
    virtual std::shared_ptr<ITableElement> LastTableElement() { return nullptr; }
    // Handheld form lines: the matrix's column groups in order; empty when it has none.
    virtual std::vector<std::shared_ptr<ITableElement>> OrderedTableElements() { return {}; }

    // Page scripts of rules: the choices of the column group that supplies the field. A matrix
    // that cannot tell throws AppError(438), and the term that needs them is reported.
    virtual std::shared_ptr<ChoiceCollection> GroupChoices(const QString& FieldName);
};
