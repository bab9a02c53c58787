// Test records of the four single-question classes: made-up answers written into the blank
// records the response-data window has just added, one UpdateField call per field and record,
// records in order and, within a record, choices or blanks in order.
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/TestDataValues.h"

#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "host/Debug.h"
#include "model/IDataConnection.h"

namespace {

// Keys are numbered from 1 to Count, matching the n of the record loops, and are passed on as
// text.
QString keyOf(const CoreCollection& RecordKeys, int n)
{
    return RecordKeys.Item(n).toString();
}

// One value per record, picked from the list, into one field.
void writeOnePerRecord(IDataConnection& DataConnection, const CoreCollection& RecordKeys, const QString& field,
    const QStringList& values, bool EqualDistribution)
{
    for (int n = 1; n <= RecordKeys.Count(); ++n)
        DataConnection.UpdateField(keyOf(RecordKeys, n), field, TestDataValues::pick(values, n, EqualDistribution));
}

} // namespace

bool QChooseOne::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("QChooseOne.AddTestData"), false, [&] {
        QStringList values;
        const auto choices = Choices();
        // The column holds answer codes, not positions: choices coded 10 and 20 give "10" and
        // "20". With both flags set the list becomes 10, 20, 0 and an empty text, which keeps a
        // skipped answer apart from a question not asked.
        for (int i = 1; i <= choices->Count(); ++i)
            values.append(QString::number(choices->Item(i)->DbValue()));
        if (IncludeNotAnswered)
            values.append(QStringLiteral("0"));
        if (IncludeNotAsked)
            values.append(QString());
        writeOnePerRecord(DataConnection, RecordKeys, DbHeading(), values, EqualDistribution);
        return true;
    });
}

// The two distributions work differently. Under equal distribution one value is picked per record
// and written to every choice, so a record is ticked throughout, unticked throughout or, with
// IncludeNotAsked, empty throughout. Otherwise each choice is drawn on its own and the values list
// is not read. The unnamed flag, IncludeNotAnswered in the sibling methods, has no effect.
bool QChooseMany::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("QChooseMany.AddTestData"), false, [&] {
        QStringList values { QStringLiteral("1"), QStringLiteral("0") };
        if (IncludeNotAsked)
            values.append(QString());
        const int count = Choices()->Count();
        const QString stem = DbHeading() + u'_';
        CoreRandom& random = TestDataValues::random();
        for (int n = 1; n <= RecordKeys.Count(); ++n) {
            const QString key = keyOf(RecordKeys, n);
            if (EqualDistribution) {
                const QString value = TestDataValues::pick(values, n, true);
                for (int j = 1; j <= count; ++j)
                    DataConnection.UpdateField(key, stem + QString::number(j), value);
            } else if (random.Next(10, 1) != 10) {
                // Next takes the upper bound first and can return either bound, so about one
                // record in ten draws 10, gets no UpdateField call and stays blank. In the others
                // each choice becomes 0 or 1.
                for (int j = 1; j <= count; ++j)
                    DataConnection.UpdateField(key, stem + QString::number(j), QString::number(random.Next(1, 0)));
            }
        }
        return true;
    });
}

bool QEssay::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("QEssay.AddTestData"), false, [&] {
        QStringList values = TestDataValues::sentences();
        // Both cases are an empty text for an essay, so setting both flags puts two empty entries
        // in the list and the stored data cannot tell them apart.
        if (IncludeNotAnswered)
            values.append(QString());
        if (IncludeNotAsked)
            values.append(QString());
        writeOnePerRecord(DataConnection, RecordKeys, DbHeading(), values, EqualDistribution);
        return true;
    });
}

bool QFillIn::AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
    bool IncludeNotAnswered, bool IncludeNotAsked)
{
    return guarded(QStringLiteral("QFillIn.AddTestData"), false, [&] {
        QStringList names = TestDataValues::names();
        if (IncludeNotAnswered)
            names.append(QString());
        if (IncludeNotAsked)
            names.append(QString());
        const int count = FieldCount();
        const QString stem = DbHeading() + u'_';
        CoreRandom& random = TestDataValues::random();
        for (int n = 1; n <= RecordKeys.Count(); ++n) {
            const QString key = keyOf(RecordKeys, n);
            for (int j = 1; j <= count; ++j) {
                QString value;
                // Numeric blanks do not draw on the names list, so IncludeNotAsked does not affect
                // them.
                if (Field(j)->IsNumericField()) {
                    // Both numbers are drawn under either distribution, so Equal distribution
                    // with IncludeNotAnswered still leaves about one blank in twenty empty.
                    const bool unanswered = random.Next(20, 1) == 20 && IncludeNotAnswered;
                    if (!unanswered) {
                        const int drawn = random.Next(1000, 1);
                        // Under equal distribution record 7 gets 7 in each answered numeric blank;
                        // otherwise the number lies between 1 and 1000.
                        value = QString::number(EqualDistribution ? n : drawn);
                    }
                } else {
                    // The number passed is the record's n, not the blank's j, so all text blanks
                    // of a record pick with the same number.
                    value = TestDataValues::pick(names, n, EqualDistribution);
                }
                // An unanswered numeric blank is written too, with the empty text that value
                // starts as.
                DataConnection.UpdateField(key, stem + QString::number(j), value);
            }
        }
        return true;
    });
}
