/*
 * Gives a question its list of choices and routes the work on choices through that list. The
 * methods reach it through ChoiceList(), which makes the list on first use and keeps its link back
 * to the question, so they need no null check. Choices come in from a command string, from XML or
 * from an older question of the same type, and go out as a child of the question's XML element.
 * Choice numbers count from 1 throughout.
 */
#include "questions/ChoiceQuestion.h"

#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionX.h"
#include "model/QuestionXml.h"
#include "questions/QuestionFiles.h"
#include "textlib/String_Escape.h"

std::shared_ptr<ChoiceCollection> ChoiceQuestion::Choices()
{
    return ChoiceList()->Choices();
}

// Never returns null. The link to the question is weak, so list and question do not keep each
// other alive, and it is set again whenever it is found empty.
std::shared_ptr<::ChoiceList> ChoiceQuestion::ChoiceList()
{
    if (!mChoiceList)
        mChoiceList = std::make_shared<::ChoiceList>();
    if (!mChoiceList->Parent.lock())
        mChoiceList->Parent = self();
    return mChoiceList;
}

// Takes over the given list itself, not a copy, and makes this question its parent. A null list is
// replaced by a new empty one.
void ChoiceQuestion::setChoiceList(const std::shared_ptr<::ChoiceList>& cList)
{
    mChoiceList = cList ? cList : std::make_shared<::ChoiceList>();
    mChoiceList->Parent = self();
}

void ChoiceQuestion::ClearPreselection()
{
    ChoiceList()->ClearPreselection();
}

// Lists the question's own destination first, then those of the choices in order. Empty ones are
// skipped, but duplicates stay.
QStringList ChoiceQuestion::GetDestinations()
{
    return guarded(QStringLiteral("GetDestinations"), QStringList(), [&] {
        QStringList destinations = ownDestination();
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        for (const auto& entry : *choices)
            if (!entry.item->Destination.isEmpty())
                destinations.append(entry.item->Destination);
        return destinations;
    });
}

int ChoiceQuestion::GetItemIndex(const QString& Item)
{
    return ChoiceList()->GetChoiceIndex(Item);
}

bool ChoiceQuestion::MatchesHeading(const QString& QuestionHeading)
{
    // Compared in two parts rather than against a joined string: field lookups ask every
    // question in turn, and the join allocated on each call.
    const QString own = XmlHeading();
    const QLatin1String specified("Specified");
    const QStringView name(QuestionHeading);
    // The length is tested first, so both slices lie inside the name. Text after "Specified" is
    // allowed: for a heading "Q1" the name "q1specified2" matches, while "Q1" alone is too short.
    return name.size() >= own.size() + specified.size() && name.left(own.size()).compare(own, Qt::CaseInsensitive) == 0
        && name.mid(own.size(), specified.size()).compare(specified, Qt::CaseInsensitive) == 0;
}

bool ChoiceQuestion::HeadingMatches(QStringList&, QStringList& prefixes)
{
    prefixes.append(XmlHeading() + QLatin1String("Specified"));
    return true;
}

void ChoiceQuestion::AddSpecified(const QString& Choices)
{
    ::AddSpecified(Choices, *ChoiceList());
}

void ChoiceQuestion::ParseCommandString(const QString& CmdString_zs, const QString& Delimeter)
{
    guarded(className() + QLatin1String(".ParseCommandString"), [&] {
        // Items begin after the first double quote. A missing quote gives -1 + 1 = 0, which is
        // what the next test catches.
        int start = int(CmdString_zs.indexOf(QLatin1Char('"'))) + 1;
        if (start == 0)
            return; // no double quote: no items
        const QStringList items = ItemsFromString(CmdString_zs, Delimeter, start);
        const bool cut = cutsValueNumbers(CmdString_zs);
        for (int i = 0; i < items.size(); ++i) {
            QString text = items.at(i);
            // Only the part up to the first ". " is a value number: "1. Dr. Who" becomes "Dr.
            // Who".
            const qsizetype dot = text.indexOf(QLatin1String(". "));
            if (cut && dot >= 0)
                text = text.mid(dot + 2);
            // The command's items are plain text; a label is HTML: "Under <5" and "a &amp; b"
            // show as typed.
            ChoiceList()->AddChoice(EscapeHtml(text), Rt::toInt16(i + 1));
        }
    });
}

// An Index of 0 means that the choice is looked up by its label; with another Index the label is
// not used.
void ChoiceQuestion::SetPreselection(const QString& Preselection, int Index)
{
    const int count = Choices()->Count();
    if (Index == 0)
        Index = ChoiceList()->GetChoiceIndex(Preselection);
    // Resolved before anything is cleared, so a label that names no choice keeps the marks.
    if (Index < 1 || Index > count)
        return;
    ChoiceList()->SetPreselection(int16_t(Index));
}

// There are no topics here, so each call gives a new empty collection, and adding to it does not
// change the question.
std::shared_ptr<CoreCollection> ChoiceQuestion::Topics()
{
    return std::make_shared<CoreCollection>();
}

XmlNode ChoiceQuestion::XmlNode(XmlDocument& XmlDoc)
{
    return guardedNamed([&]() -> QString { return className() + QLatin1String(".XmlNode"); }, ::XmlNode(),
        [&] {
            ::XmlNode element = QuestionXml_Node(*this, XmlDoc);
            // A list that yields no element raises an error, so that a question is not written
            // without its choices.
            const ::XmlNode list = ChoiceList()->XmlNode(XmlDoc);
            if (list.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The choice list gave no element."));
            element.appendChild(list);
            return element;
        });
}

void ChoiceQuestion::XmlLoad(const ::XmlNode& QstElement)
{
    guardedNamed([&]() -> QString { return className() + QLatin1String(".XmlLoad"); },
        [&] {
            // The question's own data is read first. The choice list is then given the whole
            // question element, not its child, and finds its part there.
            QuestionXml_Load(*this, QstElement);
            ChoiceList()->XmlLoad(QstElement);
        });
}

// Returns false when the heading is not about a choice's text field. Otherwise the number in the
// heading picks the choice, and a number out of range or a choice without a text field raises a
// subscript error.
bool ChoiceQuestion::profileSpecified(const QString& QuestionHeading, const QString& Preselection)
{
    if (!QuestionHeading.contains(QLatin1String("Specified")))
        return false;
    const int n = Question_SubIndex(QuestionHeading);
    const std::shared_ptr<ChoiceCollection> choices = Choices();
    if (n < 1 || n > choices->Count() || !choices->Item(n)->TextField)
        throw AppError(Rt::ErrSubscript);
    choices->Item(n)->TextField->Preselection = Preselection;
    return true;
}

bool ChoiceQuestion::adoptChoices(IQuestion& OldQuestion)
{
    if (OldQuestion.XMLType() != XMLType())
        return false;
    // A question must not adopt from itself, or its list would be added to itself. The cast makes
    // both addresses refer to the same base type.
    if (&OldQuestion == static_cast<IQuestion*>(this))
        return false;
    adoptProperties(OldQuestion);
    // An old question without a choice list still counts as adopted: its general properties have
    // been taken over.
    if (const std::shared_ptr<::ChoiceList> old = OldQuestion.ChoiceList())
        ChoiceList()->AddProperties(*old);
    return true;
}
