// Test records of the matrix question: the matrix hands the call to its column groups, and each
// group writes the cells of its column for every topic row, by the value lists and picking
// rules of the single questions.
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "host/Debug.h"
#include "model/IDataConnection.h"
#include "questions/TestDataValues.h"

namespace {

// n counts from 1, as the collection does, so the record loops below run to Count() inclusive.
QString keyOf(const CoreCollection& RecordKeys, int n)
{
    return RecordKeys.Item(n).toString();
}

} // namespace

bool QMatrix::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("QMatrix.AddTestData"), false, [&] {
        const auto groups = TableElements();
        for (int g = 1; g <= groups->Count(); ++g)
            groups->Item(g)->AddTestData(
                DataConnection, RecordKeys, EqualDistribution, IncludeNotAnswered, IncludeNotAsked);
        return true;
    });
}

bool TextTable::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("TextTable.AddTestData"), false, [&] {
        // With both flags set the list ends in two blanks, which gives a blank twice the share of
        // a single name. The numeric branch below does not use this list.
        QStringList names = TestDataValues::names();
        if (IncludeNotAnswered)
            names.append(QString());
        if (IncludeNotAsked)
            names.append(QString());
        const int topics = topicCount();
        // A group without a text field counts as not numeric and is filled with names.
        const bool numeric = TextField && TextField->IsNumericField();
        // For the heading Q5_A, row 2 is written to Q5_A_2.
        const QString stem = XmlHeading() + u'_';
        CoreRandom& random = TestDataValues::random();
        for (int n = 1; n <= RecordKeys.Count(); ++n) {
            const QString key = keyOf(RecordKeys, n);
            for (int i = 1; i <= topics; ++i) {
                QString value;
                if (numeric) {
                    // The draw stands before the flag in the condition, so it is taken even when
                    // blanks are not wanted. With the flag set, about one cell in 20 stays blank.
                    const bool unanswered = random.Next(20, 1) == 20 && IncludeNotAnswered;
                    if (!unanswered) {
                        // Drawn even when equal distribution then uses the record number instead,
                        // so both modes take the same count of numbers from the shared generator.
                        // In equal mode record 7 holds 7 in its answered rows.
                        const int drawn = random.Next(1000, 1);
                        value = QString::number(EqualDistribution ? n : drawn);
                    }
                } else {
                    value = TestDataValues::pick(names, n, EqualDistribution);
                }
                // A blank is written as well, so a value already in the cell does not survive.
                DataConnection.UpdateField(key, stem + QString::number(i), value);
            }
        }
        return true;
    });
}

bool ChoiceTable::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("ChoiceTable.AddTestData"), false, [&] {
        const bool single = XmlType() == QLatin1String("single");
        if (!single && XmlType() != QLatin1String("multiple"))
            return true;
        const auto choices = Choices();
        const int c = choices->Count();
        QStringList values;
        if (single) {
            // The stored value is the answer code, not the choice's position: codes 1, 2 and 5
            // give the list 1, 2, 5, followed by 0 for not answered and a blank for not asked when
            // those flags are set.
            for (int k = 1; k <= c; ++k)
                values.append(QString::number(choices->Item(k)->DbValue()));
            if (IncludeNotAnswered)
                values.append(QStringLiteral("0"));
        } else {
            // IncludeNotAnswered adds nothing here, as 0 already stands for an unticked box. The
            // list serves equal distribution only; the random branch draws its boxes directly.
            values = QStringList { QStringLiteral("1"), QStringLiteral("0") };
        }
        if (IncludeNotAsked)
            values.append(QString());
        const int topics = topicCount();
        const QString stem = XmlHeading() + u'_';
        CoreRandom& random = TestDataValues::random();
        // Row by row, and within a row record by record.
        for (int i = 1; i <= topics; ++i) {
            // The text group nests these loops the other way round. Swapping them here would
            // change which cell receives which number from the generator.
            for (int n = 1; n <= RecordKeys.Count(); ++n) {
                const QString key = keyOf(RecordKeys, n);
                if (single) {
                    DataConnection.UpdateField(
                        key, stem + QString::number(i), TestDataValues::pick(values, n, EqualDistribution));
                } else if (EqualDistribution) {
                    // Picked once per row and record, outside the choice loop, so the boxes of a
                    // row are all ticked, all unticked or all blank together.
                    const QString value = TestDataValues::pick(values, n, true);
                    // Cells run on across the rows: with 4 choices, row 3's second choice is cell
                    // (3 - 1) * 4 + 2 = 10.
                    for (int k = 1; k <= c; ++k)
                        DataConnection.UpdateField(key, stem + QString::number((i - 1) * c + k), value);
                } else if (random.Next(10, 1) != 10) {
                    for (int k = 1; k <= c; ++k)
                        DataConnection.UpdateField(
                            key, stem + QString::number((i - 1) * c + k), QString::number(random.Next(1, 0)));
                }
            }
        }
        return true;
    });
}
