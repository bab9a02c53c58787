/*
 * Turns field names into block numbers of the handheld form and finds where a jump lands. As the
 * writer appends keys, IndexOf catches up with the list in a hash of case-folded names.
 * MFIndexedHeading builds on it, trying the field's own name, then its table heading, then its
 * base heading. PositionIn scans the list afresh and leaves the hash alone. Jump destinations come
 * from the questionnaire and do not consult the keys.
 */
#include "model/HandheldFormIndex.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestion.h"
#include "model/ITableElement.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"

namespace {

QString folded(const QString& key)
{
    return key.toCaseFolded();
}

} // namespace

HandheldFormIndex::HandheldFormIndex(const CoreCollection& keys)
    : mKeys(keys)
{
}

int HandheldFormIndex::IndexOf(const QString& heading) const
{
    // A list that has shrunk makes the remembered positions unreliable, so the hash is rebuilt
    // from the first key.
    if (mKeys.Count() < mRead) {
        mFirst.clear();
        mRead = 0;
    }
    for (; mRead < mKeys.Count(); ++mRead) {
        const QString key = folded(mKeys.items().at(mRead).toString());
        // A repeated key keeps its first place, counted from 1 so that 0 can mean absent.
        if (!mFirst.contains(key))
            mFirst.insert(key, mRead + 1);
    }
    return mFirst.value(folded(heading), 0);
}

int HandheldFormIndex::PositionIn(const CoreCollection& keys, const QString& key)
{
    const QList<QVariant>& items = keys.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).toString().compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

void HandheldFormIndex::AddKey(CoreCollection& keys, const QString& key)
{
    if (keys.Count() >= 32767)
        throw AppError(6, QStringLiteral("The handheld form holds at most 32767 screens."));
    keys.Add(key);
}

QString HandheldFormIndex::MFIndexedHeading(Questionnaire& questionnaire, const QString& FieldName) const
{
    // Declared outside the try, so a value found before an error is still returned.
    QString result;
    try {
        const int own = IndexOf(FieldName);
        if (own > 0)
            return QString::number(own);
        const int b = IndexOf(Question_TableHeading(FieldName));
        if (b > 0) {
            const std::shared_ptr<IQuestion> question = questionnaire.GetQuestion(FieldName);
            auto* matrix = dynamic_cast<IMatrixQuestion*>(question.get());
            const std::shared_ptr<ITableElement> group = matrix ? matrix->GetTableElement(FieldName) : nullptr;
            if (group && group->XmlType() == QLatin1String("multiple")) {
                const int choices = matrix->GroupChoiceCount(FieldName);
                // The count divides below, so zero has to stop here.
                if (choices <= 0)
                    throw AppError(
                        5, QLatin1String("The column group of ") + FieldName + QLatin1String(" has no choices."));
                // Each row has its own block. With b = 4, three choices and sub-index 5, the row
                // lies (5 - 1) / 3 = 1 block further and the choice is (5 - 1) % 3 + 1 = 2, giving
                // "5_2".
                const int n = Question_SubIndex(FieldName);
                return QString::number(b + (n - 1) / choices) + u'_' + QString::number((n - 1) % choices + 1);
            }
            if (!(group && group->XmlType() == QLatin1String("single") && group->Layout() == 0))
                return QString::number(b);
            result = QString::number(b) + u'_' + QString::number(Question_SubIndex(FieldName));
        }
        // A block under the base heading takes precedence over the group's result from above.
        const int d = IndexOf(Question_BaseHeading(FieldName));
        if (d > 0)
            result = QString::number(d) + u'_' + QString::number(Question_SubIndex(FieldName));
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("MFIndexedHeading"));
    }
    return result;
}

QString HandheldFormIndex::GetDuduviDuzirDestination(Questionnaire& questionnaire, const QString& heading) const
{
    return questionnaire.GetDuduviDuzirDestination(heading);
}

QString Questionnaire::GetDuduviDuzirDestination(const QString& heading)
{
    return guarded(QStringLiteral("GetDuduviDuzirDestination"), QString(), [&] {
        // Passed through before the lookup, and only in this exact letter case.
        if (heading == QLatin1String("End"))
            return heading;
        const std::shared_ptr<IQuestion> question = GetQuestion(heading);
        if (!question)
            throw AppError(5, QLatin1String("The destination \"") + heading + QLatin1String("\" names no question."));
        if (question->XMLType() != QLatin1String("matrix"))
            return question->XmlHeading();
        auto* matrix = dynamic_cast<IMatrixQuestion*>(question.get());
        if (!matrix)
            return QString();
        // The first group of type single, multiple or text decides, and other types are passed
        // over. A single group with a layout other than 0 is entered at its first row, hence "_1".
        for (const std::shared_ptr<ITableElement>& group : matrix->OrderedTableElements()) {
            if (!group)
                continue;
            const QString type = group->XmlType();
            if (type == QLatin1String("single"))
                return group->Layout() == 0 ? group->XmlHeading() : group->XmlHeading() + QLatin1String("_1");
            if (type == QLatin1String("multiple") || type == QLatin1String("text"))
                return group->XmlHeading();
        }
        return QString();
    });
}
