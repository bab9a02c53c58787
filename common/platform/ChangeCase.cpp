/*
 * Changes the letter case of the text selected in a control, either by stepping to the next form
 * on each call or by a choice from a list. The overloads that take a widget wrap its selection in
 * a TextSelection and pass it to the overloads that do the work. Those read the text, convert it,
 * write it back and select the result again, so a repeated call works on the same words.
 */
#include "platform/ChangeCase.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "platform/ControlHelpers.h"
#include "platform/ListDialog.h"
#include "platform/TextSelection.h"
#include "textlib/Case_Conversions.h"

namespace {

// Limits the list command only; a selection of exactly 30000 characters still passes.
constexpr int kMaxChangeCaseLength = 30000;

// Accented letters and the null QChar that stands for a missing character both give false.
bool isUpperAscii(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isLowerAscii(QChar c)
{
    return c >= u'a' && c <= u'z';
}

// Each word's first letter a capital and its other letters small; words end at white space.
QString properCase(const QString& text)
{
    QString s = text.toLower();
    bool wordStart = true;
    for (QChar& c : s) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            // The first character uses up the word start even when it is no letter, so "(note"
            // stays "(note".
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return s;
}

// The first two characters alone decide the step: "Report" gives "REPORT", "REPORT" gives
// "report", and a small first letter goes to Case_CapitalizeWords. A lone "A" has no small second
// letter, so it becomes "a".
QString switched(const QString& text)
{
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    const QChar second = text.size() > 1 ? text.at(1) : QChar();
    if (isUpperAscii(first)) {
        if (isLowerAscii(second))
            return text.toUpper();
        return text.toLower();
    }
    if (isLowerAscii(first))
        return Case_CapitalizeWords(text);
    return text.toUpper();
}

template <typename F> void withSelection(QWidget* control, const QString& procedure, F&& f)
{
    guarded(procedure, [&] {
        // The wrapper lives only until f returns, so f must not keep the reference.
        const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
        if (!sel)
            throw AppError(438);
        f(*sel);
    });
}

} // namespace

void Case_SwitchCase(TextSelection& control)
{
    guarded(QStringLiteral("Case_SwitchCase"), [&] {
        QString text = Ctl_GetSelText(control);
        if (text.isEmpty())
            return;
        App_ShowWaitCursor(QString());
        qsizetype skip = 0;
        // Leading characters that are no A-Z letter leave the selection, since switched judges by
        // the first one. With "(report" selected at 10, n is 6 and the start moves to 10 + 7 - 6 =
        // 11.
        while (skip < text.size() && !isUpperAscii(text.at(skip).toUpper()))
            ++skip;
        text.remove(0, skip);
        const int n = int(text.size());
        control.setSelStart(control.SelStart() + control.SelLength() - n);
        control.setSelLength(n);
        const QString result = switched(text);
        // A conversion that failed gives "", which must not wipe out the selection.
        if (!(result.isEmpty() && n > 0)) {
            control.setSelText(result);
            const int m = int(result.size());
            // Counts on setSelText leaving the start behind the inserted text.
            control.setSelStart(control.SelStart() - m);
            control.setSelLength(m);
        }
        App_RestoreCursor();
    });
}

void Case_SwitchCase(QWidget* control)
{
    withSelection(control, QStringLiteral("Case_SwitchCase"), [](TextSelection& s) { Case_SwitchCase(s); });
}

void Case_ChgCase_Dlg(Prompter& prompts, TextSelection& control)
{
    const QString name = QStringLiteral("Case_ChgCase_Dlg");
    guarded(name, [&] {
        const int start = control.SelStart();
        const int length = control.SelLength();
        if (length > kMaxChangeCaseLength) {
            App_SetStatusText(QStringLiteral("The selection is too long to modify with Change Case.  Select fewer "
                                             "characters at a time, and then Change Case."));
            return;
        }
        const QString text = Ctl_GetSelText(control);
        // Choices count from 1 in the order of this list, so the cases below must change with it;
        // 0 leaves the text alone.
        const int choice = ListDialog::GetChoiceIndex(prompts,
            QStringLiteral("UPPERCASE|lowercase|Title Case|Case for Headings|Sentence case.|tOGGLE cASE"), 5,
            QStringLiteral("Change Case"), 0, false);
        QString result;
        switch (choice) {
        case 0:
            return;
        case 1:
            result = text.toUpper();
            break;
        case 2:
            result = text.toLower();
            break;
        case 3:
            result = properCase(text);
            break;
        case 4:
            result = Case_CaseforHeadings(text);
            break;
        case 5:
            result = Case_SentenceCase(text);
            break;
        case 6:
            result = Case_ToggleCase(text);
            break;
        default:
            // Converting nothing must not delete the selection either.
            Debug_IllegalCase(choice, name);
            return;
        }
        control.setSelText(result);
        control.setSelStart(start);
        // The converted text can differ in length (the capital of "ß" is "SS").
        control.setSelLength(int(result.size()));
    });
}

void Case_ChgCase_Dlg(Prompter& prompts, QWidget* control)
{
    withSelection(
        control, QStringLiteral("Case_ChgCase_Dlg"), [&prompts](TextSelection& s) { Case_ChgCase_Dlg(prompts, s); });
}
