// The questionnaire's page-structure operations: pages are split at the page breaks among the
// page elements. The operations that insert or remove breaks build a new list and put it in
// place only at the end, so a failure leaves the page elements as they were.
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IPage.h"
#include "model/PageBreak.h"
#include "model/QuestionFinder.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QSet>

namespace {

bool isPageBreak(const std::shared_ptr<IPageElement>& element)
{
    return dynamic_cast<const PageBreak*>(element.get()) != nullptr;
}

IQuestion* asQuestion(const std::shared_ptr<IPageElement>& element)
{
    return dynamic_cast<IQuestion*>(element.get());
}

// The question's properties; a question always has them.
QuestionProperties& propertiesOf(IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> p = question.Properties();
    if (!p)
        throw AppError(
            91, QStringLiteral("The question ") + question.Heading() + QStringLiteral(" has no properties."));
    return *p;
}

} // namespace

bool Questionnaire::IsMultipage()
{
    return guarded(QStringLiteral("IsMultipage"), false, [&] {
        for (const auto& entry : *PageElements())
            if (isPageBreak(entry.item))
                return true;
        return false;
    });
}

bool Questionnaire::IsOnCommandSurvey()
{
    return Properties()->StyleSheet == QLatin1String("OnCommand");
}

std::shared_ptr<QuestionList> Questionnaire::RandomizedQuestions(int32_t PageNumber)
{
    return guarded(QStringLiteral("RandomizedQuestions"), std::make_shared<QuestionList>(), [&] {
        auto result = std::make_shared<QuestionList>();
        for (const auto& entry : *Questions()) {
            const std::shared_ptr<IPage> page = entry.item->Page();
            if (!page)
                throw AppError(
                    91, QStringLiteral("The question ") + entry.item->Heading() + QStringLiteral(" has no page."));
            if (propertiesOf(*entry.item).Randomize && page->PageNumber() == PageNumber)
                result->Add(entry.item);
        }
        return result;
    });
}

void Questionnaire::AddBreaksBeforeDestinations()
{
    guarded(QStringLiteral("AddBreaksBeforeDestinations"), [&] {
        QSet<QString> destinations;
        for (const auto& entry : *Questions())
            for (const QString& d : entry.item->GetDestinations())
                destinations.insert(d);
        for (const auto& entry : *Branches())
            destinations.insert(entry.item->Destination);

        const std::shared_ptr<PageElementList>& old = PageElements();
        auto list = std::make_shared<PageElementList>();
        for (int i = 1; i <= old->Count(); ++i) {
            const std::shared_ptr<IPageElement>& element = old->Item(i);
            if (const IQuestion* q = asQuestion(element)) {
                if (i > 1 && destinations.contains(q->XmlHeading()) && !isPageBreak(old->Item(i - 1)))
                    list->Add(std::make_shared<PageBreak>());
            }
            list->Add(element);
        }
        mPageElements = list;
    });
}

void Questionnaire::AddBreaksBeforeQuestions()
{
    guarded(QStringLiteral("AddBreaksBeforeQuestions"), [&] {
        bool passedShown = false; // a shown question has been passed
        bool breakSinceQuestion = false; // a page break stands since the last question
        bool lastHidden = false; // the last question was hidden
        auto list = std::make_shared<PageElementList>();
        for (const auto& entry : *PageElements()) {
            IQuestion* q = asQuestion(entry.item);
            if (!passedShown) {
                if (q && !propertiesOf(*q).HideQuestion)
                    passedShown = true;
            } else if (q) {
                if (!breakSinceQuestion && !lastHidden)
                    list->Add(std::make_shared<PageBreak>());
                breakSinceQuestion = false;
                lastHidden = propertiesOf(*q).HideQuestion;
            } else if (isPageBreak(entry.item)) {
                breakSinceQuestion = true;
            }
            list->Add(entry.item);
        }
        mPageElements = list;
    });
}

void Questionnaire::RemoveAllBreaks()
{
    guarded(QStringLiteral("RemoveAllBreaks"), [&] {
        auto list = std::make_shared<PageElementList>();
        for (const auto& entry : *PageElements())
            if (!isPageBreak(entry.item))
                list->Add(entry.item);
        mPageElements = list;
    });
}

void Questionnaire::RenumberQuestions()
{
    guarded(QStringLiteral("RenumberQuestions"), [&] {
        QSet<const IQuestion*> renumbered;
        // The collection follows the new headings, so a lookup by heading (the next parse taking
        // each question's settings over from this questionnaire) finds the question that bears
        // it now, not the one that bore it before. A key another question holds already is left
        // out: the question is still found by its heading.
        const auto rekey = [&] {
            auto list = std::make_shared<QuestionList>();
            for (const auto& entry : *Questions()) {
                QString key = renumbered.contains(entry.item.get()) ? entry.item->Heading() : entry.key;
                if (!key.isEmpty() && list->ExistsKey(key))
                    key.clear();
                list->Add(entry.item, key);
            }
            mQuestions = list;
            // An open lookup scope answers from the new headings as well.
            if (mLookup)
                mLookup = std::make_shared<const QuestionFinder>(*this);
        };
        try {
            // The number is a 16-bit counter: past 32,767 numeric headings the rest keep theirs.
            int counter = 1;
            for (const auto& entry : *Questions()) {
                if (!Rt::isNumeric(entry.item->Heading()))
                    continue;
                if (counter > 32767)
                    throw AppError(6);
                entry.item->setHeading(QString::number(counter));
                renumbered.insert(entry.item.get());
                ++counter;
            }
        } catch (const AppError&) {
            rekey();
            throw;
        }
        rekey();
    });
}

bool Questionnaire::UsesValidation()
{
    return guarded(QStringLiteral("UsesValidation"), false, [&] {
        for (const auto& entry : *Questions()) {
            const QuestionProperties& p = propertiesOf(*entry.item);
            if (!p.HideQuestion && (p.Required() || entry.item->UsesValidation()))
                return true;
        }
        return false;
    });
}
