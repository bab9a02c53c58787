// The table appearance view of the property pane without its window: what its controls show for
// one table question or for all of them, the edits of its controls, and the column-width grid
// with its total. The window (the list of table questions, the grid's cells and the option
// buttons) calls these and shows their results.
//
// Controls set through IPaneView: ChkIndicateOddEven, ChkRepeatCategorieRows, CmbRepeatCats,
// BorderRulesCombo, BorderWidthNum, CmbTableAlignment, TxtTableWidth, OptTablePixel (0 "In
// Pixels", 1 "In Percent"), NumCellPadding, NumCellSpacing. The rules and alignment lists hold
// their entries from the pane's start (PaneTable_Rules, PaneTable_Alignments).
#pragma once

#include "model/IPaneView.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class IQuestion;
class Questionnaire;

// The entries of BorderRulesCombo and of CmbTableAlignment.
QStringList PaneTable_Rules();
QStringList PaneTable_Alignments();

// The table questions (XML type "matrix") in document order.
QList<std::shared_ptr<IQuestion>> PaneTable_Questions(Questionnaire& questionnaire);

// Loads the controls for all table questions (the root row): the odd/even box ticked, grayed or
// clear by how many are marked; the repeat controls disabled and emptied; every other control
// the value the questions share, or nothing when they differ (an empty field, no entry
// selected, the width options as they were). Common rules or a common alignment that the list
// cannot show leave that list without a selection, are reported once under "SetAllTableQuestions"
// and the loading goes on.
void PaneTable_ShowAll(IPaneView& pane, Questionnaire& questionnaire);

// A row of the column-width grid: the column's name, its width as text and its wrap flag.
struct PaneTableColumn {
    QString column;
    QString width;
    bool wrap = false;
};

// Loads the controls for one table question and gives the grid's rows: "Topics", then one row per
// column group (its category as plain text, or "Side " and its letter when it has none). Each
// control shows this question's own value; an alignment or repeat count its list cannot show
// leaves that list without a selection, reported once under "SetTableView". Stored rules the
// list cannot show become "none" (a repair, the questionnaire is not marked changed). Errors of
// the question itself go to the caller.
QList<PaneTableColumn> PaneTable_ShowOne(IPaneView& pane, IQuestion& matrix);

// The total of the Width cells: each a number, the running total rounded half to even after each
// addition. Not valid as soon as one cell is not a number.
struct PaneTableTotal {
    bool valid = true;
    int total = 0;
    QString text; // the total, or "Invalid"
    int32_t color = 0; // 0x00BBGGRR: dark blue (0, 0, 192) for exactly 100, else red
};
PaneTableTotal PaneTable_Total(const QStringList& widths);

// ---- Edits. Each applies to the selected table question, or with none selected (the root row)
// to every table question in document order. They do not mark the questionnaire changed: the
// window does that. A text that cannot be stored throws an AppError and stores nothing.

void PaneTable_SetOddEven(Questionnaire& questionnaire, IQuestion* selected, bool ticked);
// The selected question only: the list's number when ticked, else 0.
void PaneTable_SetRepeat(IQuestion& selected, bool ticked, const QString& listText);
// The rules item; a question left with border 0 by rules other than "none" gets border 1, so
// that the rules show. Questions with a border of their own keep it.
void PaneTable_SetRules(Questionnaire& questionnaire, IQuestion* selected, const QString& rules);
// What BorderWidthNum shows for the selection: the selected question's border, or the one all
// table questions share (empty when they differ).
QString PaneTable_BorderText(Questionnaire& questionnaire, IQuestion* selected);
// A whole number 0 to 32767 (blanks around it allowed); anything else, the empty text included,
// throws AppError(13) and stores nothing.
void PaneTable_SetBorder(Questionnaire& questionnaire, IQuestion* selected, const QString& text);
void PaneTable_SetCellPadding(Questionnaire& questionnaire, IQuestion* selected, const QString& text);
void PaneTable_SetCellSpacing(Questionnaire& questionnaire, IQuestion* selected, const QString& text);
// "Default" stores the empty alignment, any other item itself.
void PaneTable_SetAlignment(Questionnaire& questionnaire, IQuestion* selected, const QString& item);
// A number stores its text, followed by "%" in percent; any other text stores nothing and gives
// false.
bool PaneTable_SetWidth(Questionnaire& questionnaire, IQuestion* selected, const QString& text, bool percent);

// The grid of the selected question: row 1 the topics, row 1 + k column group k. A width that is
// a number is stored rounded half to even and gives true; any other text stores nothing and gives
// false. A row beyond the groups throws AppError(9).
bool PaneTable_SetColumnWidth(IQuestion& selected, int row, const QString& text);
void PaneTable_SetColumnWrap(IQuestion& selected, int row, bool wrap);
