// How a question or an answer part shows itself in the designer's property pane: its rows in the
// pane's question list and the pane's view of the selected item, both without the pane's widgets
// (PaneRowList, IPaneView).
#pragma once

#include "model/IPaneView.h"
#include "model/ModelTypes.h"
#include "model/PaneRowList.h"

#include <cstdint>

class IQuestionPane {
public:
    virtual ~IQuestionPane();

    // Appends the implementer's rows to the question list; Level is what the pane passes (3),
    // which the views do not use. A question passes the call on to its answer parts.
    virtual void AddHeading(PaneRowList& HeadingList, int Level) = 0;
    // Fills the pane for the selected item: Choice 0 is the question itself, a positive Choice
    // the choice or field at that position, FillIn 1 the choice's specify field.
    virtual void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) = 0;
};
