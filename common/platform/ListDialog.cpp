/*
 * Prepares a list question, puts it to the prompter and returns the answer as a position or a
 * text. The text overloads split their items into a collection and call the collection overloads,
 * which prepare the list, work out the preselection and show it. Failures are caught at two
 * levels, around the prompter call and around the whole function, and end as an empty choice.
 */
#include "platform/ListDialog.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

namespace {

CoreCollection splitChoices(const QString& choices)
{
    CoreCollection c;
    c.Split(choices, QStringLiteral("|"));
    return c;
}

// The list as it will be shown, sorted when asked; an empty list cannot take the preselection.
PromptList prepare(CoreCollection& choices, int picture, const QString& title, bool sorted)
{
    if (sorted)
        choices.Sort();
    // Thrown inside the callers' guarded blocks, so an empty list returns 0 or "" without a
    // question being shown.
    if (choices.Count() == 0)
        throw AppError(Rt::ErrInvalidPropertyValue);
    return PromptList { title, choices.toStringList(), 0, picture };
}

PromptChoice show(Prompter& prompts, const PromptList& list)
{
    return guarded(QStringLiteral("ListDialog.Af_Open"), PromptChoice(), [&] { return prompts.choose(list); });
}

} // namespace

int ListDialog::GetChoiceIndex(
    Prompter& prompts, CoreCollection& ChoiceList, int PictureIndex, const QString& Title, int Default, bool Sorted)
{
    return guarded(QStringLiteral("ListDialog.GetChoiceIndex"), 0, [&] {
        PromptList list = prepare(ChoiceList, PictureIndex, Title, Sorted);
        // Looked up after prepare has sorted the collection, so the position refers to the sorted
        // order: 1 in "b|a" sorted is "a". The result is 0-based, unlike Default; with "x|y|x", 3
        // finds "x" at 0.
        if (Default > 0)
            list.current = int(list.choices.indexOf(ChoiceList.Item(Default).toString()));
        return show(prompts, list).index;
    });
}

int ListDialog::GetChoiceIndex(
    Prompter& prompts, const QString& ChoiceList, int PictureIndex, const QString& Title, int Default, bool Sorted)
{
    // The split items live in a local collection, so sorting leaves the caller's text as it was.
    CoreCollection choices = splitChoices(ChoiceList);
    return GetChoiceIndex(prompts, choices, PictureIndex, Title, Default, Sorted);
}

QString ListDialog::GetChoiceString(Prompter& prompts, CoreCollection& ChoiceList, int PictureIndex,
    const QString& Title, const QString& Default, bool Sorted)
{
    return guarded(QStringLiteral("ListDialog.GetChoiceString"), QString(), [&] {
        PromptList list = prepare(ChoiceList, PictureIndex, Title, Sorted);
        // A text that is not found gives -1, which is raised to 0, the first item.
        if (!Default.isEmpty())
            list.current = std::max(0, int(list.choices.indexOf(Default)));
        return show(prompts, list).text;
    });
}

QString ListDialog::GetChoiceString(Prompter& prompts, const QString& ChoiceList, int PictureIndex,
    const QString& Title, const QString& Default, bool Sorted)
{
    CoreCollection choices = splitChoices(ChoiceList);
    return GetChoiceString(prompts, choices, PictureIndex, Title, Default, Sorted);
}
