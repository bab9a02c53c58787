// How a question or an answer part shows itself in the designer's property pane: its rows in the
// pane's question list and the pane's view of the selected item.
#pragma once

#include "model/ModelTypes.h"

#include <cstdint>

class IQuestionPane {
public:
    virtual ~IQuestionPane();

    // Appends the implementer's rows to the question list at the outline level (3 for a
    // question); a question passes the call on to its answer parts.
    virtual void AddHeading(Grid& HeadingList, int Level) = 0;
    // Fills the pane for the selected item: Choice 0 is the question itself, a positive Choice
    // the choice at that position, FillIn 1 the choice's specify field.
    virtual void SetItemView(
        QuestionPropertyPane& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn)
        = 0;
};
