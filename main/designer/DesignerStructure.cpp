// The designer's operations on the structure of the whole questionnaire and the inserted parts
// that come from lists and dialogs: page breaks added by a rule or removed, numeric headings
// renumbered, a scale of the scale list inserted as "Choose One" lines, a page break or breaks
// chosen in the page-break dialog, an empty table question with its prompts, and a quick style
// applied by its name.
//
// The structure operations work on the questionnaire, not on the text: they parse the Normal view
// first, change the questionnaire, and write the Normal view anew from it. When the text does not
// parse, nothing is changed: the user's text is never replaced by an older questionnaire.
#include "DesignerModelHistory.h"
#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "platform/ListDialog.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "styledtext/QuickStyleApply.h"
#include "webgen/RichTextViews.h"

namespace {

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// The grey of a table question's prompts (red, green and blue 150).
constexpr int kPromptGrey = 150 + 256 * 150 + 65536 * 150;

// The page-break dialog's kinds.
constexpr int kBreakAtCaret = 1;
constexpr int kBreaksBeforeDestinations = 2;
constexpr int kBreaksBeforeQuestions = 3;

// Writes a prompt at the caret as a placeholder field: grey, its text not editable, the field
// deletable, tagged so that the caret entering it removes it.
void writePlaceholder(RichText& tx, const QString& prompt)
{
    tx.setTextColor(kPromptGrey);
    const int id = tx.fields().FieldInsert(prompt);
    tx.fields().setFieldEditable(id, false);
    tx.fields().setFieldDeletable(id, true);
    tx.fields().setFieldTag(tx.fields().CurrentField(), QStringLiteral("Place Holder"));
    tx.setTextColor(0);
}

} // namespace

// --- Breaks and renumbering ----------------------------------------------------------------------

bool QuestionnaireDesigner::parseForStructure()
{
    QD_Parse();
    // A text that did not parse stays marked changed: the questionnaire is older than the text.
    return mQuestionnaire && !mTextChanged;
}

void QuestionnaireDesigner::rebuildNormalView()
{
    GenTX_Normal(*mQuestionnaire, mTXTemp);
    {
        const RichTextBracket quiet(mTXNormal);
        mTXNormal.LoadFromMemory(mTXTemp.SaveToMemory(RichTextFormat::Copy));
        mTXNormal.setSelStart(0);
        mViews->fitNormalTables();
    }
    // There is no undo for the operation: the history starts from the new text.
    mHistory->start();
    // The questions stand elsewhere in the new text (and under new headings).
    mPlaces.reset();
    services().paneConnect(*mQuestionnaire);
    QD_Refresh();
    mQuestionnaire->IsDirty = true;
    UpdateFileMenu();
}

void QuestionnaireDesigner::QD_AddBreaks(int kind)
{
    guarded(procedure("QD_AddBreaks"), [&] {
        if (!parseForStructure())
            return;
        if (kind == kBreaksBeforeDestinations)
            mQuestionnaire->AddBreaksBeforeDestinations();
        else if (kind == kBreaksBeforeQuestions)
            mQuestionnaire->AddBreaksBeforeQuestions();
        rebuildNormalView();
    });
}

void QuestionnaireDesigner::QD_RemoveBreaks()
{
    guarded(procedure("QD_RemoveBreaks"), [&] {
        if (!parseForStructure())
            return;
        mQuestionnaire->RemoveAllBreaks();
        rebuildNormalView();
    });
}

void QuestionnaireDesigner::QD_RenumberQuestions()
{
    guarded(procedure("QD_RenumberQuestions"), [&] {
        const PromptAnswer answer
            = prompts().message({ QStringLiteral("This will renumber all numeric question headings in the survey.\r\n"
                                                 "Please note there is no undo for this operation.\r\n\r\n"
                                                 "Do you want to continue?"),
                QStringLiteral("Renumber Questions"), PromptIcon::Information, PromptButtons::YesNo });
        if (answer != PromptAnswer::Yes)
            return;
        if (!parseForStructure())
            return;
        mQuestionnaire->RenumberQuestions();
        rebuildNormalView();
    });
}

// --- Inserted parts ------------------------------------------------------------------------------

void QuestionnaireDesigner::QD_InsertScale()
{
    // The Insert menu's frame reports a failure, keeps the bracket switch and marks the text
    // changed. A list that cannot be read has been reported by the reader: nothing to offer.
    std::optional<CoreCollection> scales = File_ToCollection(appData().ReservedFile(QStringLiteral("SCALELST.TXT")));
    if (!scales || scales->Count() == 0)
        return;
    const QString chosen
        = ListDialog::GetChoiceString(prompts(), *scales, 6, QStringLiteral("Insert Scale"), QString(), false);
    if (chosen.isEmpty())
        return;
    RichText& tx = mTXNormal;
    const RichTextBracket quiet(tx);
    // The items as they stand between the commas: a blank after a comma stays with its item.
    for (const QString& item : chosen.split(u',')) {
        QStyleEx_InsertSymbol(tx, QuickStyleNo::ChooseOne);
        tx.setSelText(item + QLatin1String("\r\n"));
    }
}

void QuestionnaireDesigner::QD_InsertBreak()
{
    guarded(procedure("QD_InsertBreak"), [&] {
        const int kind = services().pageBreakDialog(*this);
        if (kind == kBreakAtCaret) {
            {
                const RichTextBracket quiet(mTXNormal);
                TX9_InsertPageBreak(mTXNormal);
            }
            mTextChanged = true;
            UpdateFileMenu();
        } else if (kind == kBreaksBeforeDestinations || kind == kBreaksBeforeQuestions) {
            QD_AddBreaks(kind);
        }
    });
}

void QuestionnaireDesigner::QD_InsertTableQuestion()
{
    RichText& tx = mTXNormal;
    guarded(procedure("QD_InsertTableQuestion"), [&] {
        int sides = 0;
        bool categories = false;
        bool headings = false;
        if (!services().tableQuestionLayout(*this, sides, categories, headings) || sides < 1)
            return;
        const RichTextBracket quiet(tx);
        // A table right before the caret: the new one starts on a line of its own rather than
        // joining it.
        const int caret = tx.SelStart();
        if (caret > 1) {
            tx.setSelStart(caret - 1);
            const bool afterTable = tx.tables().TableAtCaret() != 0;
            tx.setSelStart(caret);
            if (afterTable)
                tx.setSelText(QStringLiteral("\r\n"));
        }
        const int rows = 1 + (headings ? 1 : 0) + (categories ? 1 : 0);
        const int table = TX9_TableInsert(tx, rows, sides + 1);
        if (table == 0)
            return;
        const auto prompt = [&](int row, int column, const QString& text) {
            tx.setSelStart(tx.tables().CellStart(table, row, column) - 1);
            writePlaceholder(tx, text);
        };
        prompt(rows, 1, QStringLiteral("Insert Topics"));
        for (int column = 2; column <= sides + 1; ++column) {
            if (headings)
                prompt(1, column, QStringLiteral("Insert Heading"));
            if (categories)
                prompt(rows - 1, column, QStringLiteral("Insert Category"));
            prompt(rows, column, QStringLiteral("Insert Choices"));
        }
    });
    // Whatever was written, an error included, reaches the next parse.
    mTextChanged = true;
    UpdateFileMenu();
}

void QuestionnaireDesigner::QD_FormatStyle()
{
    guarded(procedure("QD_FormatStyle"), [&] {
        const auto& styles = QuickStyles();
        CoreCollection names;
        for (int style = QuickStyleNo::SectionHeading; style <= QuickStyleNo::FillInBlankFirst; ++style)
            names.Add(styles[size_t(style)].Name);
        names.Add(styles[QuickStyleNo::Comment].Name);
        const QString chosen
            = ListDialog::GetChoiceString(prompts(), names, 22, QStringLiteral("Format Style"), QString(), false);
        if (chosen.isEmpty())
            return;
        // The first style of that name: both fill-in styles apply the label-first one.
        for (int style = 0; style < kQuickStyleSlots; ++style) {
            if (styles[size_t(style)].Name == chosen) {
                QStyleEx_Apply(prompts(), mTXNormal, style);
                mTextChanged = true;
                UpdateFileMenu();
                return;
            }
        }
    });
}
