// The grid exports' fixture: the SPSS tests' questionnaire (a choose-one, a choose-many, an essay
// and a fill-in question; its fields Q1, Q1Specified_2, Q2_1, Q2_2, Q2Specified_2, Q2_3, Q3,
// Q4_1, Q4_2, Q4_3) with every answer and matrix class registered so it can be stored, and a
// response grid of its fields filled by hand.
#pragma once

#include "StoreClassRegistration.h"
#include "answers/AnswerClasses.h"
#include "host/GridStore.h"
#include "matrix/MatrixClasses.h"
#include "questions/tests/SpssExportFixture.h"

#include <QMap>
#include <optional>

namespace StoreTest {

class ExportFixture : public QuestionsTest::SpssExportFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::SpssExportFixture::SetUp();
        mClasses.emplace();
        mDir = TestEnv::freshDir(QStringLiteral("exports"));
        buildQuestionnaire();
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::SpssExportFixture::TearDown();
    }

    QString path(const QString& name) const { return mDir + u'/' + name; }

    // The response grid: heading row (column keys equal), column 1 the record keys 1, 2, ...,
    // then the fields' columns with the rows' texts.
    static void fill(GridStore& grid, const QStringList& fields, const QList<QStringList>& rows)
    {
        grid.resize(int(rows.size()) + 1, int(fields.size()) + 2);
        grid.setText(0, 1, QStringLiteral("RecordId"));
        grid.column(1).key = QStringLiteral("RecordId");
        for (int c = 0; c < fields.size(); ++c) {
            grid.setText(0, c + 2, fields.at(c));
            grid.column(c + 2).key = fields.at(c);
        }
        for (int r = 0; r < rows.size(); ++r) {
            grid.setText(r + 1, 1, QString::number(r + 1));
            for (int c = 0; c < rows.at(r).size(); ++c)
                grid.setText(r + 1, c + 2, rows.at(r).at(c));
        }
    }

    // Ten rows of Q1 and Q3: Q1 = 10, 20, 30, 10, ...; Q3 = "answer n".
    static void tenRows(GridStore& grid)
    {
        QList<QStringList> rows;
        for (int n = 1; n <= 10; ++n)
            rows.append({ QString::number(10 * (1 + (n - 1) % 3)), QStringLiteral("answer %1").arg(n) });
        fill(grid, { QStringLiteral("Q1"), QStringLiteral("Q3") }, rows);
    }

    QString mDir;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

} // namespace StoreTest
