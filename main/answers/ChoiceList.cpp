/*
 * Keeps a question's choices and anchors in order, loads and saves them as XML, and answers
 * lookups by code, label and position. Both collections are created on first access, so the
 * methods go through Anchors() and Choices() rather than the fields. Positions count from 1. Fixed
 * choices are treated as a run at the head and a run at the tail of the list; leadingRunEnd and
 * trailingRunStart find the two, and SetFixed and DisplayChoices both build on that split.
 */
#include "answers/ChoiceList.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

#include <QList>

namespace {
const QString kGotoMarker = QStringLiteral(" [Go to question ");
} // namespace

const std::shared_ptr<AnchorList>& ChoiceList::Anchors()
{
    if (!mAnchors)
        mAnchors = std::make_shared<AnchorList>();
    return mAnchors;
}

const std::shared_ptr<ChoiceCollection>& ChoiceList::Choices()
{
    if (!mChoices)
        mChoices = std::make_shared<ChoiceCollection>();
    return mChoices;
}

// The question is held weakly and may be gone; the type is then empty, and SetPreselection leaves
// the other choices as they are.
QString ChoiceList::parentXmlType() const
{
    const std::shared_ptr<IQuestion> question = Parent.lock();
    return question ? question->XMLType() : QString();
}

bool ChoiceList::parentReverses() const
{
    const std::shared_ptr<IQuestion> question = Parent.lock();
    return question && question->Properties()->ReverseChoices;
}

// The raw pointer is good only as long as the caller keeps holder, which shares ownership of the
// questionnaire. It is null when holder was passed in empty and there is no question.
Questionnaire* ChoiceList::parentQuestionnaire(std::shared_ptr<Questionnaire>& holder) const
{
    if (const std::shared_ptr<IQuestion> question = Parent.lock())
        holder = question->Parent();
    return holder.get();
}

void ChoiceList::AddChoice(const QString& ChoiceText, int16_t ChoiceIndex)
{
    guarded(QStringLiteral("AddChoice"), [&] {
        auto choice = std::make_shared<ChoiceResponse>();
        // "Yes [Go to question 12]" becomes the label "Yes" and the destination "Q12". The marker
        // starts with a space, so the label keeps no trailing blank from it.
        const qsizetype p = ChoiceText.indexOf(kGotoMarker, 0, Qt::CaseInsensitive);
        if (p >= 0) {
            QString target = ChoiceText.mid(p + kGotoMarker.size());
            target.remove(u']');
            choice->Destination = QLatin1Char('Q') + target;
            choice->Label = ChoiceText.left(p);
        } else {
            choice->Label = ChoiceText;
        }
        choice->Index = ChoiceIndex;
        Choices()->Add(choice);
    });
}

void ChoiceList::XmlLoad(const ::XmlNode& QstElement)
{
    const QString procedure = QStringLiteral("ChoiceList.XmlLoad");
    const ::XmlNode list = QstElement.firstDescendantElement(QStringLiteral("ChoiceList"));
    if (list.isNull()) {
        Debug_Log(Rt::ErrObjectNotSet, QStringLiteral("The question has no choice list."), procedure);
        return;
    }
    // The attributes, each choice and each anchor have their own guard, so a failure in one of
    // them does not stop the rest of the list from loading.
    guarded(procedure, [&] {
        Cols = XML_GetIntAttribute(list, QStringLiteral("cols"), 1);
        Layout = XML_GetIntAttribute(list, QStringLiteral("layout"), 0);
        ShowChoiceLabels = XML_GetBoolAttribute(list, QStringLiteral("showlabels"), true);
    });
    std::shared_ptr<Questionnaire> holder;
    Questionnaire* questionnaire = parentQuestionnaire(holder);
    int16_t position = 0;
    for (const ::XmlNode& element : list.descendantElements(QStringLiteral("Choice"))) {
        // Counts the elements and not the successful loads, so a choice after a failed one still
        // gets its own place in the file.
        ++position;
        auto choice = std::make_shared<ChoiceResponse>();
        guarded(procedure, [&] { choice->XmlLoad(element, position, questionnaire); });
        // A guard separate from the load: the choice is added even if reading it failed part of
        // the way, which keeps the number of choices in step with the file.
        guarded(procedure, [&] { Choices()->Add(choice, QString::number(choice->Index)); });
    }
    for (const ::XmlNode& element : list.descendantElements(QStringLiteral("Anchor"))) {
        auto anchor = std::make_shared<ChoiceAnchor>();
        guarded(procedure, [&] { anchor->XmlLoad(element); });
        // Anchors may share a label: the later one is kept without a key.
        const bool keyFree = !anchor->Label.isEmpty() && !Anchors()->ExistsKey(anchor->Label);
        Anchors()->Add(anchor, keyFree ? anchor->Label : QString());
    }
}

::XmlNode ChoiceList::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("ChoiceList.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("ChoiceList"));
        e.setAttribute(QStringLiteral("cols"), QString::number(Cols));
        e.setAttribute(QStringLiteral("layout"), QString::number(Layout));
        XML_SetBoolAttribute(e, QStringLiteral("showlabels"), ShowChoiceLabels);
        for (const auto& entry : *Anchors()) {
            const ::XmlNode child = entry.item->XmlNode(XmlDoc);
            // A null child means that the anchor's own guard has already caught a failure.
            // Throwing here gives up the whole element, so the caller gets the null node and not a
            // list that lacks an entry.
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("An anchor could not be written."));
            e.appendChild(child);
        }
        for (const auto& entry : *Choices()) {
            const ::XmlNode child = entry.item->XmlNode(XmlDoc);
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("A choice could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}

void ChoiceList::AddProperties(ChoiceList& OldChoiceList)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        Layout = OldChoiceList.Layout;
        Cols = OldChoiceList.Cols;
        ShowChoiceLabels = OldChoiceList.ShowChoiceLabels;
        const ChoiceCollection& now = *Choices();
        const ChoiceCollection& old = *OldChoiceList.Choices();
        // Choices are paired by position, which means something only if both lists are equally
        // long. The three list settings above are carried over in either case.
        if (now.Count() != old.Count())
            return;
        std::shared_ptr<Questionnaire> holder;
        Questionnaire* questionnaire = parentQuestionnaire(holder);
        for (int i = 1; i <= now.Count(); ++i) {
            ChoiceResponse& fresh = *now.Item(i);
            ChoiceResponse& before = *old.Item(i);
            // The texts must agree apart from case. With "Yes", "No" before and "YES", "Maybe"
            // now, only the first choice takes over the old properties.
            if (fresh.DisplayText().toUpper() == before.DisplayText().toUpper())
                fresh.AddProperties(before, questionnaire);
        }
    });
}

void ChoiceList::ClearPreselection()
{
    for (const auto& entry : *Choices())
        entry.item->Preselected = false;
}

// Gives a position, or 0 if nothing is preselected. The loop runs to the end, so the last one
// wins: with choices 2 and 4 preselected the result is 4.
int16_t ChoiceList::GetPreselection()
{
    int16_t found = 0;
    const ChoiceCollection& choices = *Choices();
    for (int i = 1; i <= choices.Count(); ++i)
        if (choices.Item(i)->Preselected)
            found = int16_t(i);
    return found;
}

void ChoiceList::SetPreselection(int16_t Index)
{
    // A question of type "single" can have one preselected choice, so the earlier one is cleared
    // first; for other types the preselections add up. Index is a position, not an answer code.
    if (parentXmlType() == QLatin1String("single"))
        ClearPreselection();
    Choices()->Item(Index)->Preselected = true;
}

std::shared_ptr<ChoiceResponse> ChoiceList::ChoiceWithValue(const ChoiceCollection& choices, int16_t ChoiceValue)
{
    // A choice's own answer code wins over another choice's position: with the codes 5 and 1,
    // the value 1 is the second choice. Without codes of their own the codes are the positions,
    // so both readings agree.
    for (const auto& entry : choices)
        if (entry.item->DbValue() == ChoiceValue)
            return entry.item;
    // Reached only if no code matches. With the codes 5 and 7, the value 2 gives the second
    // choice, while 3 lies past the end and gives null.
    if (ChoiceValue >= 1 && ChoiceValue <= choices.Count())
        return choices.Item(ChoiceValue);
    return std::shared_ptr<ChoiceResponse>();
}

std::shared_ptr<ChoiceResponse> ChoiceList::GetChoiceFromValue(int16_t ChoiceValue)
{
    return guarded(QStringLiteral("GetChoiceFromValue"), std::shared_ptr<ChoiceResponse>(),
        [&] { return ChoiceWithValue(*Choices(), ChoiceValue); });
}

// Returns the position of the first choice whose label matches apart from case, not its Index
// field; 0 means no match.
int16_t ChoiceList::GetChoiceIndex(const QString& ChoiceLabel)
{
    return guarded(QStringLiteral("GetChoiceIndex"), int16_t(0), [&] {
        const ChoiceCollection& choices = *Choices();
        const QString wanted = ChoiceLabel.toUpper();
        for (int i = 1; i <= choices.Count(); ++i)
            if (choices.Item(i)->Label.toUpper() == wanted)
                return int16_t(i);
        return int16_t(0);
    });
}

bool ChoiceList::ContainsSpecifies()
{
    return guarded(QStringLiteral("ChoiceList.ContainsSpecifies"), false, [&] {
        for (const auto& entry : *Choices())
            if (entry.item->HasTextField())
                return true;
        return false;
    });
}

bool ChoiceList::ContainsDestinations()
{
    return guarded(QStringLiteral("ChoiceList.ContainsDestinations"), false, [&] {
        for (const auto& entry : *Choices())
            if (!entry.item->Destination.isEmpty())
                return true;
        return false;
    });
}

// Looks at codes alone, without the fallback to positions in ChoiceWithValue: with the codes 5 and
// 7, the value 2 is not contained.
bool ChoiceList::ContainsValue(int16_t value)
{
    for (const auto& entry : *Choices())
        if (entry.item->DbValue() == value)
            return true;
    return false;
}

int16_t ChoiceList::VoVisibleCount()
{
    int16_t count = 0;
    // This test is narrower than the one in DisplayChoices, which leaves out only choices with a
    // Visibility of 1.
    for (const auto& entry : *Choices())
        if (entry.item->Visibility == 0)
            ++count;
    return count;
}

bool ChoiceList::IsDynamic()
{
    for (const auto& entry : *Choices())
        if (entry.item->Conditions()->Count() > 0)
            return true;
    return false;
}

// A choice may be fixed if it is first or last, or if all choices before it or all after it are
// fixed, so that fixed choices stay in unbroken runs from the ends. With only choice 1 of five
// fixed, 2 qualifies but 3 does not.
bool ChoiceList::IsFixable(int16_t Index)
{
    const ChoiceCollection& choices = *Choices();
    const int count = choices.Count();
    if (Index == count || Index == 1)
        return true;
    bool before = true;
    for (int i = 1; i < Index && before; ++i)
        before = choices.Item(i)->FixedPosition;
    if (before)
        return true;
    for (int i = Index + 1; i <= count; ++i)
        if (!choices.Item(i)->FixedPosition)
            return false;
    return true;
}

// Position of the last choice in the fixed run at the head; 0 if the first choice is not fixed,
// the count if all are.
int ChoiceList::leadingRunEnd()
{
    const ChoiceCollection& choices = *Choices();
    int last = 0;
    while (last < choices.Count() && choices.Item(last + 1)->FixedPosition)
        ++last;
    return last;
}

// Position of the first choice in the fixed run at the tail, or count + 1 if there is none. The
// search stops at after, so the runs cannot overlap: with all four choices fixed, the head ends at
// 4 and the tail starts at 5, empty.
int ChoiceList::trailingRunStart(int after)
{
    const ChoiceCollection& choices = *Choices();
    const int count = choices.Count();
    int first = count + 1;
    while (first - 1 > after && choices.Item(first - 1)->FixedPosition)
        --first;
    return first;
}

void ChoiceList::SetFixed(int16_t Index, bool Fixed)
{
    const ChoiceCollection& choices = *Choices();
    choices.Item(Index)->FixedPosition = Fixed;
    if (Fixed)
        return;
    // Releasing a choice can cut a run in two, and the part no longer joined to an end must be
    // released as well. With 1 to 3 of five fixed, releasing 2 leaves a head of 1 and no tail, so
    // 3 loses its mark too.
    const int leading = leadingRunEnd();
    const int trailing = trailingRunStart(leading);
    for (int i = leading + 1; i < trailing; ++i)
        choices.Item(i)->FixedPosition = false;
}

// The collection is new on each call but shares the choice objects with the list, so a change to a
// shown choice reaches the original.
std::shared_ptr<ChoiceCollection> ChoiceList::DisplayChoices()
{
    auto shown = std::make_shared<ChoiceCollection>();
    const ChoiceCollection& choices = *Choices();
    const auto take = [&](int position) {
        const std::shared_ptr<ChoiceResponse>& choice = choices.Item(position);
        if (choice->Visibility != 1)
            shown->Add(choice);
    };
    if (!parentReverses()) {
        for (int i = 1; i <= choices.Count(); ++i)
            take(i);
        return shown;
    }
    // The runs are found among all choices, hidden ones included; visibility is applied only when
    // a choice is taken.
    const int leading = leadingRunEnd();
    const int trailing = trailingRunStart(leading);
    for (int i = 1; i <= leading; ++i)
        take(i);
    // Only the choices between the runs are reversed. With 1 and 5 of five fixed, the order is 1,
    // 4, 3, 2, 5.
    for (int i = trailing - 1; i > leading; --i)
        take(i);
    for (int i = trailing; i <= choices.Count(); ++i)
        take(i);
    return shown;
}
