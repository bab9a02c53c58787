// The handheld form lines of skip-logic rules and choice conditions. The handheld evaluates a
// condition with a stack, so it is written in postfix order with "|" between the items: a
// field's name in the form, "Q" (take that field's answer), the value, the comparison; the
// connectors AND and OR follow their operands, those inside parentheses after the group's last
// term, and apply in the order they stand.
#include "model/Branch.h"
#include "model/ChoiceCondition.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/IHandheldFormIndex.h"
#include "model/IMatrixQuestion.h"
#include "model/ITableElement.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

#include <QStringList>

namespace {

const QLatin1String kEnd("End");

QString trimBars(QString text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u'|')
        ++start;
    qsizetype end = text.size();
    while (end > start && text.at(end - 1) == u'|')
        --end;
    return text.mid(start, end - start);
}

// The condition text of the criteria. With fieldValues, a value "%field%" naming a field of the
// form index is written as that field's name followed by "|Q".
QString conditionText(Questionnaire& questionnaire, const IHandheldFormIndex& index,
    const KeyedList<BranchCriteria>& criteria, bool fieldValues)
{
    QString text;
    QString pending = QStringLiteral("|");
    const int count = criteria.Count();
    for (int i = 1; i <= count; ++i) {
        const BranchCriteria& c = *criteria.Item(i);
        // Without a connector the handheld would end with two answers on its stack. A connector
        // after the last term is never written, and parentheses only move connectors, so they
        // need no repair.
        if (i < count && c.Rule != BranchCriteria::RuleAnd && c.Rule != BranchCriteria::RuleOr)
            throw AppError(5,
                QLatin1String("Criterion ") + QString::number(i) + QLatin1String(" of ") + QString::number(count)
                    + QLatin1String(" (") + c.Heading
                    + QLatin1String(") ends the condition before its last criterion; it is left out."));
        text += index.MFIndexedHeading(questionnaire, c.Heading) + QLatin1String("|Q|");
        QString field;
        if (fieldValues && CoreStringUtil::CountOf(c.value, QStringLiteral("%")) == 2)
            field = index.MFIndexedHeading(questionnaire, QString(c.value).remove(u'%'));
        text += field.isEmpty() ? c.value : field + QLatin1String("|Q");
        text += u'|' + BranchCriteria::Operator(c.Expression);
        // A term that opens a group holds its connector back until the group's end.
        if (c.LeftParen != 0 && c.LeftParen != c.RightParen) {
            text += u'|';
        } else {
            text += pending;
            pending = QStringLiteral("|");
        }
        if (c.Rule == BranchCriteria::RuleAnd)
            pending = QLatin1String("|AND") + pending;
        else if (c.Rule == BranchCriteria::RuleOr)
            pending = QLatin1String("|OR") + pending;
    }
    return trimBars(text);
}

std::shared_ptr<IQuestion> namedQuestion(Questionnaire& questionnaire, const QString& name, const char* role)
{
    std::shared_ptr<IQuestion> q = questionnaire.GetQuestion(name);
    if (!q)
        throw AppError(5,
            QLatin1String("The rule's ") + QLatin1String(role) + QLatin1String(" names no question: \"") + name + u'"');
    return q;
}

bool isHidden(IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> p = question.Properties();
    return p && p->HideQuestion;
}

// The place of the field that a rule checked after the question starts from: for a matrix, its
// last column group's last row.
int branchPoint(Questionnaire& questionnaire, const IHandheldFormIndex& index, IQuestion& question, const QString& name)
{
    if (question.XMLType() != QLatin1String("matrix"))
        return index.IndexOf(index.GetDuduviDuzirDestination(questionnaire, name));
    auto* matrix = dynamic_cast<IMatrixQuestion*>(&question);
    const std::shared_ptr<ITableElement> group = matrix ? matrix->LastTableElement() : nullptr;
    if (!group)
        throw AppError(5, QLatin1String("The matrix ") + name + QLatin1String(" has no column group."));
    const int lastRow = question.Topics()->Count() - 1;
    if (group->XmlType() == QLatin1String("multiple"))
        return index.IndexOf(group->XmlHeading()) + lastRow;
    if (group->XmlType() == QLatin1String("single") && group->Layout() == 1)
        return index.IndexOf(group->XmlHeading() + QLatin1String("_1")) + lastRow;
    return index.IndexOf(group->XmlHeading());
}

// The destination the handheld goes to: a hidden question gives way to the first question after
// it that is not hidden, or to the end.
QString shownDestination(Questionnaire& questionnaire, const QString& destination)
{
    if (destination == kEnd)
        return destination;
    const std::shared_ptr<IQuestion> target = namedQuestion(questionnaire, destination, "destination");
    if (!isHidden(*target))
        return destination;
    const QuestionList& questions = *questionnaire.Questions();
    for (int i = questions.IndexOf(target.get()) + 1; i >= 2 && i <= questions.Count(); ++i) {
        const std::shared_ptr<IQuestion>& next = questions.Item(i);
        if (next && !isHidden(*next))
            return next->XmlHeading();
    }
    return kEnd;
}

} // namespace

bool Branch::GenerateDuduviDuzir(
    Questionnaire& questionnaire, const IHandheldFormIndex& Headings, CoreStringBuilder& PMLBuffer) const
{
    return guarded(QStringLiteral("Branch.GenerateDuduviDuzir"), false, [&] {
        for (const auto& entry : mCriteria) {
            if (isHidden(*namedQuestion(questionnaire, entry.item->Heading, "criterion")))
                return false;
        }
        const QString condition = conditionText(questionnaire, Headings, mCriteria, true);
        const std::shared_ptr<IQuestion> checkPoint = namedQuestion(questionnaire, CheckPoint, "check point");
        QStringList lines;
        lines << QLatin1String("BP:") + QString::number(branchPoint(questionnaire, Headings, *checkPoint, CheckPoint));
        const QString destination = shownDestination(questionnaire, Destination);
        lines << (destination == kEnd ? QStringLiteral("BD:-1")
                                      : QLatin1String("BD:")
                    + QString::number(
                        Headings.IndexOf(Headings.GetDuduviDuzirDestination(questionnaire, destination))));
        lines << QLatin1String("BE:") + condition;
        // Written only whole: the form's rule count must match the rules in the file.
        for (const QString& line : lines)
            PMLBuffer.AppendLine(line);
        return true;
    });
}

QString ChoiceCondition::GenerateDuduviDuzir(Questionnaire& questionnaire, const IHandheldFormIndex& Headings) const
{
    return guarded(QStringLiteral("ChoiceCondition.GenerateDuduviDuzir"), QString(), [&] {
        for (const auto& entry : mCriteria)
            namedQuestion(questionnaire, entry.item->Heading, "criterion");
        return conditionText(questionnaire, Headings, mCriteria, false);
    });
}
