// The designer's editing commands on the Normal view: the Insert menu (answer marks, question
// parts, piping, library items, pictures, files, hyperlinks, bullets, the calculator), the Format
// menu, the Table menu of plain tables and the Table menu of table questions.
//
// An Insert command runs under the bracket switch and always leaves the text marked changed,
// an error in it included, so that the next parse sees what it wrote. A table-question command
// checks the table's shape at the caret itself before it inserts or deletes anything: the tool
// states it was clicked in may be older than the caret.
#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBarTool.h"
#include "platform/ChangeCase.h"
#include "platform/CommonDialogs.h"
#include "platform/TextSelection.h"
#include "richtext/QuickStyles.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/Calculator.h"
#include "richtextui/RichTextView.h"
#include "richtextui/TxEditing.h"

#include <QFont>
#include <QTextCharFormat>
#include <algorithm>

namespace {

bool is(const CommandBarTool& tool, const char* name)
{
    return tool.name() == QLatin1String(name);
}

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// The table-question shapes: one row (the choices), two (categories, choices) or three
// (headings, categories, choices).
constexpr int kHeadingRows = 3;

// The caret at the start of the table's first cell.
void toFirstRow(RichText& tx, int table)
{
    tx.setSelStart(std::max(0, tx.tables().CellStart(table, 1, 1) - 1));
}

// The caret's row deleted.
void deleteCaretRow(RichText& tx)
{
    tx.setSelLength(0);
    TX9_TableDeleteRows(tx);
}

} // namespace

// --- Insert --------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Insert(CommandBarTool& Tool)
{
    RichText& tx = mTXNormal;
    {
        // The switch is put back however the command ends.
        const RichTextBracket quiet(tx);
        guarded(procedure("MenuCommands_Insert"), [&] {
            const auto marks = [&](int style) { QStyleEx_InsertSymbol(tx, style); };
            if (is(Tool, "miIResponseCircle")) {
                marks(QuickStyleNo::ChooseOne);
            } else if (is(Tool, "miICheckBox")) {
                marks(QuickStyleNo::ChooseMany);
            } else if (is(Tool, "miIBlankLine")) {
                int line = tx.LineFromPosition(tx.SelStart());
                if (line < 0)
                    line = tx.LineCount() - 1;
                const QString paragraph = line < 0 ? QString() : TX9_GetLineText(tx, line).text;
                if (paragraph.trimmed().isEmpty() && !paragraph.contains(u'\t'))
                    QStyleEx_Insert(tx, QuickStyleNo::FillInLabelFirst, QString(), true);
                else
                    marks(QuickStyleNo::FillInLabelFirst);
            } else if (is(Tool, "miIEssayLines")) {
                marks(QuickStyleNo::Essay);
            } else if (is(Tool, "miITableQuestion")) {
                QD_InsertTableQuestion();
            } else if (is(Tool, "miIChoiceGroup")) {
                marks(QuickStyleNo::ChoiceGroup);
            } else if (is(Tool, "miIPipedAnswer")) {
                QD_InsertPipedAnswer();
            } else if (is(Tool, "miISelectedPipedChoices")) {
                QD_InsertPipedChoices(true);
            } else if (is(Tool, "miIUnselectedPipedChoices")) {
                QD_InsertPipedChoices(false);
            } else if (is(Tool, "miIPipedPanelField")) {
                QD_InsertPipedPanelField();
            } else if (is(Tool, "miILibraryQuestion")) {
                services().libraryQuestion(*this);
            } else if (is(Tool, "miILibraryScale")) {
                QD_InsertScale();
            } else if (is(Tool, "miIPageBreak")) {
                QD_InsertBreak();
            } else if (is(Tool, "miIDateAndTime")) {
                TX9_InsertDateTime(prompts(), tx);
            } else if (is(Tool, "miISymbol")) {
                TX9_InsertSymbol(prompts(), tx);
            } else if (is(Tool, "miIPicture")) {
                TX9_InsertImage(prompts(), tx);
            } else if (is(Tool, "miIFile")) {
                TX9_InsertFile(prompts(), tx);
            } else if (is(Tool, "miIHyperlink")) {
                TX9_InsertHyperlink(tx);
            } else if (is(Tool, "miIBullet")) {
                TX9_ToggleBullet(tx, tx.paragraphs().ListType() == 1);
            } else if (is(Tool, "miICalculation")) {
                Calculator::Af_Open(prompts(), services().helpViewer, tx, this);
            } else {
                Debug_NotImplemented();
            }
        });
    }
    // Whatever the command did, an error included, reaches the next parse.
    mTextChanged = true;
    UpdateFileMenu();
    mTyping->TXNormal_SelChange();
    return true;
}

// --- Format --------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Format(CommandBarTool& Tool)
{
    RichText& tx = mTXNormal;
    const bool done = guarded(procedure("MenuCommands_Format"), false, [&] {
        if (is(Tool, "miOBold")) {
            TX9_FormatBold(tx);
        } else if (is(Tool, "miOItalic")) {
            TX9_FormatItalic(tx);
        } else if (is(Tool, "miOUnderline")) {
            TX9_FormatUnderline(tx);
        } else if (is(Tool, "miOFormatPainter")) {
            Tool.setChecked(!Tool.checked());
            if (Tool.checked())
                services().formatPainter->copy(tx);
            else
                services().formatPainter->end();
        } else if (is(Tool, "miOFontColor")) {
            TX9_FormatColorDialog(tx);
        } else if (is(Tool, "miOChangeCase")) {
            Case_ChgCase_Dlg(prompts(), *mViews->TXNormalView());
        } else if (is(Tool, "miOSwitchCase")) {
            Case_SwitchCase(*mViews->TXNormalView());
        } else if (is(Tool, "miOResetFont")) {
            TX9_ResetFont(tx);
        } else if (is(Tool, "miOGrowFont")) {
            // The control reads 0 for a selection of mixed sizes: nothing changes then.
            if (const int size = tx.FontSize(); size != 0)
                tx.setFontSize(size + 1);
        } else if (is(Tool, "miOShrinkFont")) {
            if (const int size = tx.FontSize(); size > 2)
                tx.setFontSize(size - 1);
        } else if (is(Tool, "miOBullets")) {
            Debug_NotImplemented();
        } else if (is(Tool, "miOStyle")) {
            QD_FormatStyle();
        } else if (is(Tool, "miOFont")) {
            // The font dialog's own errors are ignored.
            try {
                QFont font = mViews->TXNormalView()->charFormat().font();
                if (Prompt_FontDialog(font)) {
                    QTextCharFormat format;
                    format.setFont(font);
                    mViews->TXNormalView()->mergeCharFormat(format);
                }
            } catch (const AppError&) {
            }
        } else if (is(Tool, "miOAlignLeft")) {
            tx.paragraphs().setAlignment(RichTextAlign::Left);
        } else if (is(Tool, "miOAlignRight")) {
            tx.paragraphs().setAlignment(RichTextAlign::Right);
        } else if (is(Tool, "miOAlignCenter")) {
            tx.paragraphs().setAlignment(RichTextAlign::Center);
        } else {
            Debug_NotImplemented();
        }
        return true;
    });
    // After an error the report ends the command.
    if (done)
        mMenus.UpdateFormatMenu();
    return true;
}

// --- Plain tables ----------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Table(CommandBarTool& Tool)
{
    RichText& tx = mTXNormal;
    return guarded(procedure("MenuCommands_Table"), true, [&] {
        if (is(Tool, "miTXTInsertTable")) {
            TX9_TableInsertDialog(prompts(), services().helpViewer, tx);
        } else if (is(Tool, "miTXTInsertColumnsLeft")) {
            TX9_TableInsertColumnsLeft(tx);
        } else if (is(Tool, "miTXTInsertColumnsRight")) {
            TX9_TableInsertColumnsRight(tx);
        } else if (is(Tool, "miTXTInsertRowsAbove")) {
            TX9_TableInsertRowsAbove(tx);
        } else if (is(Tool, "miTXTInsertRowsBelow")) {
            TX9_TableInsertRowsBelow(tx);
        } else if (is(Tool, "miTXTDeleteTable")) {
            TX9_TableDelete(tx);
        } else if (is(Tool, "miTXTDeleteColumn")) {
            TX9_TableDeleteColumn(tx);
        } else if (is(Tool, "miTXTDeleteRows")) {
            TX9_TableDeleteRows(tx);
        } else if (is(Tool, "miTXTSelectTable")) {
            TX9_TableSelect(tx);
        } else if (is(Tool, "miTXTSelectRow")) {
            TX9_TableSelectRow(tx);
        } else if (is(Tool, "miTXTSelectCell")) {
            TX9_TableSelectCell(tx);
        } else if (is(Tool, "miTXTGridlines")) {
            Tool.setChecked(!Tool.checked());
            tx.setTableGridLines(Tool.checked());
        } else {
            return false;
        }
        return true;
    });
}

// --- Table questions -------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_QDTable(CommandBarTool& Tool)
{
    RichText& tx = mTXNormal;
    int table = 0;
    try {
        table = tx.tables().TableAtCaret();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("MenuCommands_QDTable"));
        return false;
    }
    return guarded(procedure("MenuCommands_QDTable"), true, [&] {
        // The shape at the caret as it is now, whatever the tools showed when clicked.
        const int rows = tx.tables().TableRows(table);
        const int columns = tx.tables().TableColumns(table);
        const int column = tx.tables().TableCaretColumn();
        if (is(Tool, "miQTInsert")) {
            QD_InsertTableQuestion();
        } else if (is(Tool, "miQTDelete")) {
            if (table != 0)
                TX9_TableDelete(tx);
        } else if (is(Tool, "miQTHeadingInsert")) {
            // A one-row table receives a category row and a heading row, a two-row table a
            // heading row; a table with its headings keeps its shape.
            if (table != 0 && rows < kHeadingRows) {
                toFirstRow(tx, table);
                TX9_TableInsertRowsAbove(tx);
                if (tx.tables().TableRows(table) == 2) {
                    toFirstRow(tx, table);
                    TX9_TableInsertRowsAbove(tx);
                }
            }
        } else if (is(Tool, "miQTHeadingDelete")) {
            // Only a table with a heading row has one to delete: never the choices.
            if (table != 0 && rows == kHeadingRows) {
                toFirstRow(tx, table);
                deleteCaretRow(tx);
            }
        } else if (is(Tool, "miQTCategoryInsert")) {
            if (table != 0 && rows == 1) {
                tx.setSelLength(0);
                TX9_TableInsertRowsAbove(tx);
            }
        } else if (is(Tool, "miQTCategoryDelete")) {
            // The heading row goes with the category row.
            if (table != 0 && tx.tables().TableRows(table) == kHeadingRows) {
                toFirstRow(tx, table);
                deleteCaretRow(tx);
            }
            if (table != 0 && tx.tables().TableRows(table) == 2) {
                toFirstRow(tx, table);
                deleteCaretRow(tx);
            }
        } else if (is(Tool, "miQTSideLeft")) {
            // Never left of the topics.
            if (table != 0 && column > 1) {
                TX9_TableInsertColumnsLeft(tx);
                int none = 0;
                mTyping->TXNormal_KeyPress(none);
            }
        } else if (is(Tool, "miQTSideRight")) {
            if (table != 0 && column >= 1) {
                TX9_TableInsertColumnsRight(tx);
                int none = 0;
                mTyping->TXNormal_KeyPress(none);
            }
        } else if (is(Tool, "miQTSideDelete")) {
            // The topics and at least one side stay.
            if (table != 0 && columns > 2 && column > 1) {
                TX9_TableDeleteColumn(tx);
                TX9_TableFitColumns(tx, table);
            }
        } else {
            return false;
        }
        return true;
    });
}
