// The shared dialog for picking one item from a list: the caller hands over the choices (a
// collection, or a text of items separated by "|"), a title, a picture number and the item to
// preselect, and gets back the 1-based position or the text of the chosen item. The question
// goes through the prompter, so tests script it; the program's prompter shows ListDialogForm.
#pragma once

#include "host/CoreCollection.h"

#include <QString>

class Prompter;

class ListDialog {
public:
    // The question goes to `prompts`.
    // The 1-based position of the chosen item in the list as shown (sorted when `Sorted`), or 0
    // after Cancel and after a failure (reported under "ListDialog.GetChoiceIndex"). `Default`
    // above 0 preselects the item at that position (through its text, so the first of equal
    // texts); 0 or less preselects the first item. With `Sorted` a caller's collection is sorted
    // in place (without regard to case). `PictureIndex` numbers a DialogPicture, 0 for none.
    static int GetChoiceIndex(Prompter& prompts, CoreCollection& ChoiceList, int PictureIndex, const QString& Title,
        int Default, bool Sorted);
    static int GetChoiceIndex(
        Prompter& prompts, const QString& ChoiceList, int PictureIndex, const QString& Title, int Default, bool Sorted);
    // The chosen item's text, or "" after Cancel and after a failure (reported under
    // "ListDialog.GetChoiceString"). A non-empty `Default` preselects the item of that text (the
    // first item when there is none); an empty one the first item.
    static QString GetChoiceString(Prompter& prompts, CoreCollection& ChoiceList, int PictureIndex,
        const QString& Title, const QString& Default, bool Sorted);
    static QString GetChoiceString(Prompter& prompts, const QString& ChoiceList, int PictureIndex, const QString& Title,
        const QString& Default, bool Sorted);
};
