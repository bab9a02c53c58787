// The terms of a handheld survey's glossary (a ".gls" file of its own): the glossary dialog edits
// it, the handheld survey writer loads it and asks which terms occur in a question's text.
//
// File format: an XML document declared windows-1252, root "Glossary" without attributes, one
// "GlossaryItem" child per item in Items order (written and read by GlossaryItem). An item's
// Index is its place among the "GlossaryItem" elements of the file it was loaded from, from 1.
#pragma once

#include "answers/GlossaryItem.h"
#include "host/KeyedList.h"

#include <QString>

class Prompter;

class Glossary {
public:
    using ItemList = KeyedList<GlossaryItem>;

    // The items in file order; empty when the glossary is created.
    ItemList& Items() { return mItems; }
    const ItemList& Items() const { return mItems; }

    // Appends the item; its Index stays as it is.
    void AddItem(const std::shared_ptr<GlossaryItem>& GlosItem);
    // The items whose term occurs in the text as a whole word, in Items order, each once. The
    // term is matched literally and with letter case, between ASCII word boundaries: cat matches
    // in "a cat." but not in "category", and "C++" only where a letter, digit or underscore
    // stands before its "C" (nothing follows a "+" that a boundary needs). An empty term matches
    // nothing (it would otherwise match every text). Empty after a failure reported as
    // "MatchingItems".
    ItemList MatchingItems(const QString& SourceString) const;
    // Appends the file's items (the items held stay), numbered from 1 in this file. A file that
    // is missing or not well-formed has shown its "File Error" box; another root shows "This file
    // is not a valid <product> property file." ("File Error"); the boxes go to `prompts`. Elements
    // of other names are passed over; a child of the root that is not an element is reported as
    // "XmlLoad". False in all these cases; the items read before a failure stay.
    bool XmlLoad(Prompter& prompts, const QString& FileName);
    // Writes the glossary to the file, replacing it atomically (the old file stays whole when
    // the write fails). Failures are reported as "XmlSave" and give false; no message box. The
    // reason of a failure, for a caller that tells the user, goes into `failure` when given.
    bool XmlSave(const QString& FileName, QString* failure = nullptr) const;

private:
    ItemList mItems;
};
