// The dynamic topic list of a matrix: a matrix whose only topic is "%Q3%" shows a row for each
// choice of choose-many question Q3 and hides, while the page loads, the rows whose choice was
// not selected ("%!Q3%": whose choice was selected).
//
// Row n always stands for choice n, so that the load script, the checks and the cell names
// agree. With "%!" a choice that has a specify field cannot be shown (its text is the
// respondent's own); its row is written all the same and is never shown.
#include "matrix/QMatrix.h"

#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/FormFieldReference.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

QString QMatrix::dynamicTopicText()
{
    const std::shared_ptr<CoreCollection> stored = TopicList()->Topics();
    if (stored->Count() != 1)
        return QString();
    return AuthoredPlainText(stored->Item(1).toString());
}

bool QMatrix::IsDynamicTopicList()
{
    return guarded(QStringLiteral("QMatrix.IsDynamicTopicList"), false, [&] {
        const QString topic = dynamicTopicText();
        if (!topic.startsWith(u'%') || !topic.endsWith(u'%'))
            return false;
        const std::shared_ptr<IQuestion> dependent = DependentQuestion();
        return dependent && dependent->XMLType() == QLatin1String("multiple");
    });
}

std::shared_ptr<IQuestion> QMatrix::DependentQuestion()
{
    return guarded(QStringLiteral("QMatrix.DependentQuestion"), std::shared_ptr<IQuestion>(), [&] {
        const QString topic = dynamicTopicText();
        if (topic.size() < 2)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The topic \"%1\" names no question.").arg(topic));
        QString heading = topic.mid(1, topic.size() - 2);
        if (heading.startsWith(u'!'))
            heading.remove(0, 1);
        // The topic names the question by its field name ("Q3", or its heading "3"); the cached
        // question serves as long as the topic names the same one.
        std::shared_ptr<IQuestion> cached = mDependentQuestion.lock();
        if (cached && (cached->XmlHeading().compare(heading, Qt::CaseInsensitive) == 0 || cached->Heading() == heading))
            return cached;
        const std::shared_ptr<Questionnaire> questionnaire = Parent();
        cached = questionnaire ? questionnaire->GetQuestion(heading) : nullptr;
        mDependentQuestion = cached;
        return cached;
    });
}

bool QMatrix::UseSelectedChoices()
{
    const std::shared_ptr<CoreCollection> stored = TopicList()->Topics();
    if (stored->Count() == 0)
        return true;
    return !stored->Item(1).toString().startsWith(QLatin1String("%!"));
}

bool QMatrix::RowAlwaysHidden(int TopicIndex)
{
    if (UseSelectedChoices() || !IsDynamicTopicList())
        return false;
    const std::shared_ptr<IQuestion> dependent = DependentQuestion();
    const std::shared_ptr<ChoiceCollection> choices = dependent ? dependent->Choices() : nullptr;
    if (!choices || TopicIndex < 1 || TopicIndex > choices->Count())
        return false;
    return choices->Item(TopicIndex)->HasTextField();
}

std::shared_ptr<CoreCollection> QMatrix::DependentTopics()
{
    auto topics = std::make_shared<CoreCollection>();
    guarded(QStringLiteral("QMatrix.DependentTopics"), [&] {
        const std::shared_ptr<IQuestion> dependent = DependentQuestion();
        if (!dependent)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The topic list names no question."));
        const bool selected = UseSelectedChoices();
        for (const auto& entry : *dependent->Choices()) {
            const ChoiceResponse& choice = *entry.item;
            if (choice.HasTextField() && selected)
                topics->Add(QLatin1Char('%') + dependent->XmlHeading() + QStringLiteral("Specified_")
                    + QString::number(choice.Index) + QLatin1Char('%'));
            else
                topics->Add(choice.Label);
        }
    });
    return topics;
}

void QMatrix::GenerateTopicScript(CoreStringBuilder& CodeBuffer)
{
    guarded(QStringLiteral("QMatrix.GenerateTopicScript"), [&] {
        const std::shared_ptr<IQuestion> dependent = DependentQuestion();
        if (!dependent)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The topic list names no question."));
        const QString hideWhen = UseSelectedChoices() ? QStringLiteral(".value != 1") : QStringLiteral(".value != 0");
        const int count = int(dependent->Choices()->Count());
        for (int n = 1; n <= count; ++n) {
            CodeBuffer.Append(
                QStringLiteral("if(") + FormFieldReference(dependent->XmlHeading() + u'_' + QString::number(n)));
            CodeBuffer.AppendLine(hideWhen + QStringLiteral(") {"));
            CodeBuffer.Indent();
            // A row that is not on the page (random row order writes the stored topic only) is
            // passed over rather than stopping the load script.
            const QString id = CoreStringUtil::Quote(EscapeJavaScript(XmlHeading() + u'T' + QString::number(n)));
            CodeBuffer.AppendLine(QStringLiteral("var row = VlmGetElement(") + id
                + QStringLiteral("); if (row) { row.style.display=\"none\"; } }"));
            CodeBuffer.Outdent();
        }
    });
}
