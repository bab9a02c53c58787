// The choice list's text slides: the typed answers of the specify fields.

#include "answers/ChoiceList.h"

#include "answers/SlideMarkup.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "model/IQuestion.h"

// Adds one slide for each choice that has a specify field, in list order. Nothing is added when
// text slides are not wanted, since every slide made here is a text slide.
void ChoiceList::AddSlides(CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    if (!IncludeTextSlides)
        return;
    guarded(QStringLiteral("ChoiceList.AddSlides"), [&] {
        const std::shared_ptr<IQuestion> question = Parent.lock();
        if (!question)
            throw AppError(91);
        const QString heading = question->Heading();
        const QString xmlHeading = question->XmlHeading();
        const QString questionText = question->DisplayText();
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        // Positions count from 1 and include the choices without a field, so the numbering may
        // have gaps: fields on choices 2 and 5 give Specified_2 and Specified_5.
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choices->Item(i);
            if (!choice)
                throw AppError(91);
            if (!choice->HasTextField())
                continue;
            // The specify field of choice i is named after the position, as the response store
            // names it.
            const QString specified = QStringLiteral("Specified_") + QString::number(i);
            const QString both = questionText + QStringLiteral(" - ") + choice->DisplayText();
            // Heading and field name are joined without a space: heading Q5 and choice 3 give
            // "Question Q5Specified_3".
            const QString title = UseBodyForTitle ? both : QStringLiteral("Question ") + heading + specified;
            SlideCollection.Add(
                slideVerbatimText(title, heading + specified + QStringLiteral(" ") + both, xmlHeading + specified));
        }
    });
}
