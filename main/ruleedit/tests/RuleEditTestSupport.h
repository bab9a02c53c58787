// The fixture of the rule-grid tests: the real question, matrix and answer classes, the
// questionnaires of this folder's data (nine questions: a choose-one with a specify field, a
// choose-many, a fill-in with a numeric and a text field, a bar-code question, a matrix in
// random row order, a matrix with a choice and a many-choice group, a hidden essay, a question
// whose heading holds "specified", and the last question), the Advanced Branching grid over
// one, and rows written as the user leaves them.
#pragma once

#include "model/tests/FileTestSupport.h"

#include "model/Questionnaire.h"
#include "ruleedit/BranchingRules.h"
#include "ruleedit/RuleGrid.h"
#include "ruleedit/RuleTexts.h"

#include <memory>

namespace RuleEditTest {

// A row as the user leaves it: the "(", ")" and Rule cells by number (empty for an empty cell),
// the operator by number (-1: empty), the Choice's text and value.
struct Row {
    QString open;
    QString field;
    int op = -1;
    QString choice;
    QString value;
    QString close;
    QString rule;
    QString destination;
    QString checkPoint;
};

inline int addRow(RuleGrid& grid, const Row& r)
{
    const int row = grid.appendRow();
    grid.setText(row, RuleGrid::ColOpen, r.open);
    grid.setText(row, RuleGrid::ColQuestion, r.field);
    if (r.op >= 0) {
        grid.setText(row, RuleGrid::ColExpression, ExpressionAsText(r.op));
        grid.setData(row, RuleGrid::ColExpression, QString::number(r.op));
    }
    grid.setText(row, RuleGrid::ColChoice, r.choice);
    grid.setData(row, RuleGrid::ColChoice, r.value.isNull() ? r.choice : r.value);
    grid.setText(row, RuleGrid::ColClose, r.close);
    grid.setText(row, RuleGrid::ColRule, r.rule);
    grid.setText(row, BranchingRules::ColDestination, r.destination);
    grid.setText(row, BranchingRules::ColCheckPoint, r.checkPoint);
    return row;
}

// A complete closing row and a complete joining row on choose-one question 1.
inline Row goTo(const QString& open = QStringLiteral("0"), const QString& close = QStringLiteral("0"))
{
    return { open, QStringLiteral("Q1"), 0, QStringLiteral("Red"), QStringLiteral("1"), close, QStringLiteral("0"),
        QStringLiteral("Q6"), QStringLiteral("Q1") };
}
inline Row joined(
    const QString& rule, const QString& open = QStringLiteral("0"), const QString& close = QStringLiteral("0"))
{
    return { open, QStringLiteral("Q1"), 0, QStringLiteral("Red"), QStringLiteral("1"), close, rule, QString(),
        QString() };
}

class RulesFixture : public FileTest::FileFixture {
protected:
    void SetUp() override
    {
        FileTest::FileFixture::SetUp();
        prompts().clear();
        TestEnv::clearDiagnostics();
    }
    void TearDown() override
    {
        mGrid.reset();
        mDocument.reset();
        FileTest::FileFixture::TearDown();
    }

    // The questionnaire of the fixture file (in ruleedit's test data), read as the designer reads
    // it.
    std::shared_ptr<Questionnaire> open(const QString& name)
    {
        auto q = blank();
        EXPECT_TRUE(q->XmlLoad(prompts(), QStringLiteral(QUORVEX_RULEEDIT_TEST_DATA "/") + name)) << name.toStdString();
        return q;
    }
    // The Advanced Branching grid over the fixture file's questionnaire (not loaded).
    RuleGrid& grid(const QString& name = QStringLiteral("rules.que"))
    {
        mGrid.reset();
        mDocument = open(name);
        mGrid = std::make_unique<RuleGrid>(prompts(), *mDocument, mFamily);
        return *mGrid;
    }
    Questionnaire& document() { return *mDocument; }

    // The messages shown since the last call, as "title|icon|text".
    QStringList messages()
    {
        QStringList shown;
        for (const PromptMessage& m : prompts().messages())
            shown.append(m.title + u'|' + QString::number(int(m.icon)) + u'|' + m.text);
        prompts().clear();
        return shown;
    }
    // The framed cells as "row,col", in row order.
    static QStringList framed(const RuleGrid& g)
    {
        QStringList cells;
        for (int r = 0; r <= g.lastRow(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                if (g.isFramed(r, c))
                    cells.append(QStringLiteral("%1,%2").arg(r).arg(c));
        return cells;
    }

    BranchingRules mFamily;
    std::shared_ptr<Questionnaire> mDocument;
    std::unique_ptr<RuleGrid> mGrid;
};

} // namespace RuleEditTest
