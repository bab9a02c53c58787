// Turning texts into string lists and back, and sorting lists: splits at a delimiter, at the
// bars of a series, at runs of one character, into quoted words and at tokens; joining; the
// settings-order sort. Splits that report a failure leave the empty marker, never a partial list.
#pragma once

#include "textlib/StrList.h"

#include <QString>
#include <cstdint>

// Compare modes of the delimiter splits.
enum ListCompare : int {
    ListCompareExact = 0, // code unit by code unit
    ListCompareText = 1, // without regard to case
};

// The list is replaced by the pieces between delimiters; a final delimiter leaves an empty last
// item, a text without the delimiter gives one item, an empty text one empty item. An empty
// delimiter is asserted against and gives the whole text as one item. A compare mode other
// than 0 or 1 is asserted against and reported as an invalid call (5); the list is then the
// empty marker.
void Lst_ParseToBuild(const QString& text, const QString& delimiter, int compareMode, StrList& list);
// The list is replaced by the items of the series: "a|b|" gives "a" and "b", "|" and "" one empty
// item. The series should end with "|" (asserted); without it, its last character is still
// dropped.
void Lst_ParseSer(const QString& series, StrList& list);
// The list is replaced by the pieces between runs of the one character c (found with the compare
// mode, the run itself continued by exact matches). Each piece keeps its run minus the run's
// last character: "Name: ______ Age: ___" gives "Name: _____" and " Age: __". A trailing empty
// piece gives no item. A `character` that is not one character long is asserted against and
// the text comes back as one item.
void Lst_ParseRptChr(const QString& text, const QString& character, int compareMode, StrList& list);
// Appends the words of a command argument line. A word ends at a blank, or at a comma unless
// `literal`; runs of delimiters make no empty items. A word that begins with the quote
// character runs to the next one and may hold blanks and commas; with `literal` it keeps its
// quotes, without it one blank and then one comma are dropped before the closing quote. A list
// that is not empty has its last item continued by the first word.
void Lst_ParseSpcDlmStr(const QString& text, StrList& list, bool literal);
// Both lists are replaced: texts[j] is the piece of the text (trimmed of control-or-blank
// characters) that precedes tokens[j]; the last pair is the tail and an empty text. Tokens come
// from the series in upper case and match the text in any case, a blank in a token matching a
// tab; at one position the first token of the series wins. Empty tokens never match.
void Lst_ParseTokens(const QString& text, const QString& tokenSeries, StrList& texts, StrList& tokens);
// The output receives the items joined with the delimiter; an empty list gives an empty text
// (asserted against). After a failure the output holds what was joined so far.
void Lst_ParseAssemble(QString& output, const QString& delimiter, const StrList& list);
// The items joined with the delimiter; an empty text after a reported failure.
QString Lst_ToStr(const StrList& list, const QString& delimiter);
// Sorts the items in place by their upper-cased texts, code unit by code unit, in n log n time
// for every order. The quicksort is not stable: texts that differ only in case end in the order
// the partitioning leaves them, the same order on every run.
void Lst_Sort(StrList& list);
// Sorts items low .. high in place; bounds outside the list are a reported subscript error.
void Lst_Sort_Engine(StrList& list, int32_t low, int32_t high);
