// The page scripts: the script section that replaces %SCRIPT% (the script library, the
// auto-submit script and the load-page function) and the submit-time block inside the form
// (process-page, validation, skip-logic and trigger functions).
//
// Each generator reports a failure under its own name and keeps what it had appended. The page
// then counts as failed (GenerateHtml returns false), so a page whose script stopped part-way,
// with a function left open, is never taken for a whole page.
#include "webgen/HtmlPage.h"

#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/SurveyImage.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/Branch.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/Trigger.h"
#include "textlib/String_Escape.h"
#include "webgen/OutputRunCache.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFileInfo>

namespace {

// The "<!--" hides the script from browsers that don't know script elements, and a script engine
// skips the rest of that line. The code therefore has to start on a new line, which is why this
// text goes out through AppendLine. The closing text hides its "-->" behind "//" for the same
// reason.
const char* const kScriptOpen = "<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--";
const char* const kScriptClose = "// --></script>";

// A script string literal in apostrophes.
QString jsString(const QString& text)
{
    return u'\'' + EscapeJavaScript(text) + u'\'';
}

// A heading inside a "//" comment of the page script: a line break in it would end the comment
// and a "</" could end the script element, so it is escaped as a script string's body is.
QString commentText(const QString& text)
{
    return EscapeJavaScript(text);
}

// A script string literal in double quotes.
QString jsQuoted(const QString& text)
{
    // The text is escaped before it is quoted; the other way round, the enclosing quotes would be
    // escaped too.
    return CoreStringUtil::Quote(EscapeJavaScript(text));
}

} // namespace

// Builds the section in a local buffer: the library first, then the auto-submit script if the
// submission option needs it, then VlmLoadPage from GenerateOnLoad. A failure caught here gives
// the empty text.
QString HtmlPage::GenerateJavaScript()
{
    return guarded(QStringLiteral("GenerateJavaScript"), QString(), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        CoreStringBuilder out;
        const QString library = appData().ReservedFile(QStringLiteral("velmora6.js"));
        // The library is linked only if files are not embedded and ResponseHandling is not 0. In
        // the other cases its whole text is copied into the page, so the page needs no second
        // file.
        if (!EmbedFiles && props.ResponseHandling() != 0) {
            QString src;
            // A ScriptPath that is set wins even in a preview. Without one, a preview links the
            // local library file and a real page links the copy in the server folder.
            if (!props.ScriptPath.isEmpty())
                src = props.ScriptPath;
            else if (mPreview)
                src = LocalFileUrl(QFileInfo(library).absoluteFilePath());
            else
                src = ServerFolder() + QLatin1String("velmora6.js");
            out.Append(QStringLiteral("<script type=\"text/javascript\" src="));
            out.Append(CoreStringUtil::Quote(EscapeHtmlAttribute(src)));
            out.AppendLine(QStringLiteral("></script>"));
        } else {
            out.AppendLine(QLatin1String(kScriptOpen));
            out.AppendLine(OutputRunCache::readFile(mPrompts, library));
            out.AppendLine(QLatin1String(kScriptClose));
        }
        // This file goes in as it stands, without the script tags that the library gets above.
        if (props.SubmissionOption == WebProperties::SubmitAfterFiveMinutes
            || props.SubmissionOption == WebProperties::ResetAfterFiveMinutes)
            out.AppendLine(OutputRunCache::readFile(mPrompts, appData().ReservedFile(QStringLiteral("vlmauto.js"))));
        GenerateOnLoad(out);
        return out.Text();
    });
}

// Collects the statements of VlmLoadPage in a buffer of its own, because only the end shows
// whether the function is needed. A failure on the way thus leaves no half-written function in
// Buffer. The order counts: the check for a repeated response comes first, as it can leave the
// function before anything else runs.
void HtmlPage::GenerateOnLoad(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateOnLoad"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        const WebLabels& labels = *q.Labels();
        CoreStringBuilder body;
        // Only an open survey without user keys gets the check for an earlier response. A preview
        // leaves it out, so trying the survey again is not blocked by the cookie.
        if (props.SurveyType == WebProperties::SurveyOpen && props.PreventMultipleCompletes && !mPreview
            && !props.AllowUserKeys) {
            body.AppendLine(QStringLiteral("var CurrentPage = GetCookieValue(CurrentPageCookieName());"));
            body.AppendLine(QStringLiteral("if ((CurrentPage) && (CurrentPage == 'submitted')) {"));
            body.AppendLine(
                QStringLiteral("if (document.VlmSurvey.VlmNextPage) document.VlmSurvey.VlmNextPage.value = '';"));
            body.AppendLine(
                QStringLiteral("if (document.VlmSurvey.next != undefined) document.VlmSurvey.next.disabled=true;"));
            body.AppendLine(QStringLiteral(
                "if (document.VlmSurvey.submit.disabled != undefined) document.VlmSurvey.submit.disabled=true;"));
            body.AppendLine(
                QStringLiteral("alert(") + jsQuoted(labels.CompletedResponseMessage) + QStringLiteral(");"));
            // Leaves VlmLoadPage, so a respondent who has already submitted gets no randomizing,
            // no restored choices and no auto-submit timer.
            body.AppendLine(QStringLiteral("return;"));
            body.AppendLine(QStringLiteral("}"));
        }
        // Page 1 copies the "id" parameter of its own address into the form; later pages get no
        // such statement.
        if (mPageNumber == 1 && props.SurveyType == WebProperties::SurveyMasterPanel)
            body.AppendLine(QStringLiteral("document.VlmSurvey.VlmPanelId.value = VlmGetUrlParameter('id');"));

        const bool zazarezi = UsesZazarezi(q);
        const auto questions = q.Questions();
        // The model's collections count from 1, so the loop runs up to and including Count(). A
        // question that has no page is skipped like one on another page.
        for (int i = 1; i <= questions->Count(); ++i) {
            const auto& question = questions->Item(i);
            const auto page = question->Page();
            const bool onThisPage = page && page->PageNumber() == mPageNumber;
            if (!onThisPage)
                continue;
            const QString type = question->XMLType();
            // Dynamic topics and choices get their scripts only in real output, not in a preview.
            if (question->IsDynamicQuestion() && !mPreview) {
                if (type == QLatin1String("matrix")) {
                    // The type name alone does not prove the class, so the cast is checked before
                    // the topic list is used.
                    auto* matrix = dynamic_cast<IMatrixQuestion*>(question.get());
                    if (matrix && matrix->IsDynamicTopicList())
                        matrix->GenerateTopicScript(body);
                } else if (type == QLatin1String("multiple") || type == QLatin1String("single")) {
                    if (const auto list = question->ChoiceList())
                        list->GenerateConditionalChoiceScript(q, body);
                }
            }
            const auto& qp = *question->Properties();
            // Only lists and combo boxes are randomized by this call. Randomized check boxes and
            // radio buttons go through LoadRandomizedState and SaveRandomizedState instead.
            if ((qp.Appearance == QLatin1String("list") || qp.Appearance == QLatin1String("combobox"))
                && qp.Randomize) {
                const QString heading = question->XmlHeading();
                body.Append(QStringLiteral("RandomizeChoices(") + jsString(heading));
                // The second argument is the choice to select. For heading Q3 the call is
                // RandomizeChoices('Q3','%Q3%') with a placeholder, or RandomizeChoices('Q3',2) if
                // the preselected item has index 2. With neither, the heading stands alone. The
                // placeholder takes precedence over a preselection.
                if (zazarezi || mInterviewer)
                    body.Append(u',' + jsString(u'%' + heading + u'%'));
                else if (!qp.Preselection.isEmpty())
                    body.Append(u',' + QString::number(question->GetItemIndex(qp.Preselection)));
                body.AppendLine(QStringLiteral("); "));
            }
        }
        LoadRandomizedState(body);
        // The timer is started only in a questionnaire of one page. The argument true stands for
        // resetting the form and false for submitting it.
        if (!q.IsMultipage()) {
            if (props.SubmissionOption == WebProperties::ResetAfterFiveMinutes)
                body.AppendLine(QStringLiteral("AutoSubmit(true); "));
            else if (props.SubmissionOption == WebProperties::SubmitAfterFiveMinutes)
                body.AppendLine(QStringLiteral("AutoSubmit(false); "));
        }

        // mOnLoad records whether VlmLoadPage was written. It is set on both paths, so a value
        // from an earlier generation does not linger.
        if (body.Text().isEmpty()) {
            mOnLoad = false;
            return;
        }
        mOnLoad = true;
        Buffer.AppendLine(QLatin1String(kScriptOpen));
        Buffer.AppendLine(QStringLiteral("function VlmLoadPage(){"));
        Buffer.Append(body.Text());
        Buffer.AppendLine(QStringLiteral("  }"));
        Buffer.AppendLine(QLatin1String(kScriptClose));
    });
}

// Lists the element ids of the page's randomized check boxes and radio buttons as script
// arguments. Saving and restoring both take their list from here, so they deal with the same
// elements. A question Q5 with choices of index 1 and 2 gives 'Q5_1', 'Q5_2'.
QString HtmlPage::PageRandomizedChoices()
{
    return guarded(QStringLiteral("PageRandomizedChoices"), QString(), [&] {
        QStringList items;
        const auto questions = PageQuestions();
        for (int i = 1; i <= questions->Count(); ++i) {
            const auto& question = questions->Item(i);
            const auto& qp = *question->Properties();
            if (!qp.Randomize
                || (qp.Appearance != QLatin1String("checkbox") && qp.Appearance != QLatin1String("radio")))
                continue;
            const auto choices = question->Choices();
            if (!choices)
                continue;
            for (int c = 1; c <= choices->Count(); ++c) {
                const auto& choice = choices->Item(c);
                // Choices with Visibility 1 are left out. The id takes the choice's own Index,
                // which need not equal the loop position c.
                if (choice->Visibility != 1)
                    items.append(jsString(question->DbHeading() + u'_' + QString::number(choice->Index)));
            }
        }
        return items.join(QStringLiteral(", "));
    });
}

// Writes the statements that tick again what SaveRandomizedState stored. With "Q5_1|Q5_3" in the
// hidden field, the script clears the listed buttons, splits the value at "|" and checks Q5_1 and
// Q5_3. An empty field leaves the page as it was loaded.
void HtmlPage::LoadRandomizedState(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("LoadRandomizedState"), [&] {
        const QString list = PageRandomizedChoices();
        if (list.isEmpty())
            return;
        Buffer.AppendLine(QStringLiteral("if (document.VlmSurvey.VlmRandomSelected.value) {"));
        // Clearing comes before the loop, or buttons checked by default would stay checked beside
        // the restored ones.
        Buffer.AppendLine(QStringLiteral("VlmClearCheckboxes(") + list + QStringLiteral(");"));
        Buffer.AppendLine(QStringLiteral("var ids = document.VlmSurvey.VlmRandomSelected.value.split('|');"));
        Buffer.AppendLine(QStringLiteral("for (var x=0;x<ids.length;x++){"));
        Buffer.AppendLine(QStringLiteral("VlmGetElement(ids[x]).checked = true;"));
        Buffer.AppendLine(QStringLiteral("}"));
        // The stored value is used once; emptied, it cannot override the respondent's choices if
        // VlmLoadPage runs again.
        Buffer.AppendLine(QStringLiteral("document.VlmSurvey.VlmRandomSelected.value = '';"));
        Buffer.AppendLine(QStringLiteral("}"));
    });
}

// Writes one statement without a line end, so the caller has to end the line. Nothing is written
// when the page has no randomized buttons.
void HtmlPage::SaveRandomizedState(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("SaveRandomizedState"), [&] {
        const QString list = PageRandomizedChoices();
        if (!list.isEmpty())
            Buffer.Append(QStringLiteral("document.VlmSurvey.VlmRandomSelected.value = VlmSelectedButtons(") + list
                + QStringLiteral(");"));
    });
}

// Writes VlmProcessPage, which runs the submit steps in order, and then the functions it calls.
// Those may follow it because a script's function declarations are known before its statements
// run. Each call must be written under a condition that also writes its function, or submitting
// would stop at an undefined name.
void HtmlPage::GenerateOnSubmit(int16_t PageCount, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateOnSubmit"), [&] {
        ::Questionnaire& q = doc();
        const WebLabels& labels = *q.Labels();
        mLastPage = PageCount == mPageNumber;
        const bool onCommand = q.IsOnCommandSurvey();
        // With PageCount 3, page 2 has more to come and page 3 has not. The test for more than one
        // page keeps a count of 0 or 1 from producing next-page logic.
        const bool moreToCome = PageCount > 1 && !mLastPage;
        CoreStringBuilder& b = Buffer;
        b.AppendLine(QString());
        b.AppendLine(QLatin1String(kScriptOpen));
        b.AppendLine(QString());
        b.AppendLine(QStringLiteral("function VlmProcessPage(){"));
        b.Indent();
        // Going back or saving returns before validation, so unanswered questions don't hold the
        // respondent on the page. It also skips every later step, including the choice of the next
        // page.
        if (mPageNumber != 1 && UsesZazarezi(q) && (labels.ShowBackButton || labels.ShowSaveButton)) {
            b.AppendLine(QString());
            b.AppendLine(QStringLiteral("if((document.VlmSurvey.VlmButtonPressed.value==\"back\") || "
                                        "(document.VlmSurvey.VlmButtonPressed.value==\"save\")) return true;"));
        }
        // A result of false cancels the submit. An on-command survey never makes this call, though
        // the function itself is still written below.
        if (!onCommand && q.UsesValidation()) {
            b.AppendLine(QString());
            b.AppendLine(QStringLiteral("if(VlmValidateQuestions()==false) return false;"));
        }
        if (onCommand) {
            b.AppendLine(QString());
            b.AppendLine(QStringLiteral("if (document.VlmSurvey.save.value == 'Save') {"));
            // Turns each "%26" back into "&", so "a%26b" becomes "a&b"; the g flag makes it
            // replace all of them.
            b.AppendLine(QStringLiteral("document.VlmSurvey.VlmThankYouPage.value = "
                                        "document.VlmSurvey.VlmThankYouPage.value.replace(/%26/g,\"&\");"));
            b.AppendLine(QStringLiteral("}"));
        }
        if (moreToCome) {
            b.AppendLine(QString());
            b.AppendLine(QStringLiteral("VlmNextPage();"));
        }
        if (q.Triggers()->Count() > 0) {
            b.AppendLine(QString());
            b.AppendLine(QStringLiteral("VlmTriggers();"));
        }
        SaveRandomizedState(b);
        // Ends the line that SaveRandomizedState left open.
        b.AppendLine(QString());
        if (onCommand)
            b.AppendLine(
                QStringLiteral("document.VlmSurvey.QPreviousPage.value =document.VlmSurvey.VlmCurrentPage.value;"));
        b.AppendLine(QStringLiteral("return true;"));
        b.Outdent();
        b.AppendLine(QStringLiteral("}"));
        GenerateValidationCode(b);
        if (moreToCome) {
            b.AppendLine(QString());
            GenerateSkipLogic(b);
        }
        GenerateTriggers(b);
        b.AppendLine(QLatin1String(kScriptClose));
    });
}

// The function is written even if no question on the page adds a check; it then just returns true,
// so the call in VlmProcessPage has something to find.
void HtmlPage::GenerateValidationCode(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateValidationCode"), [&] {
        ::Questionnaire& q = doc();
        Buffer.AppendLine(QStringLiteral("function VlmValidateQuestions(){"));
        Buffer.Indent();
        const auto messages = q.ValidationMessages();
        const TextDictionary empty;
        const auto questions = PageQuestions();
        for (int i = 1; i <= questions->Count(); ++i) {
            const auto& question = questions->Item(i);
            // A hidden question gets no check, since the respondent could not see it to correct
            // the answer. Without validation messages, questions receive an empty dictionary
            // rather than a null pointer.
            if (!question->Properties()->HideQuestion)
                question->GenerateValidationScript(Buffer, messages ? *messages : empty);
        }
        Buffer.AppendLine(QStringLiteral("return true;"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
    });
}

// Writes VlmNextPage from general to specific: first the following page as the default, then the
// branches, then each question's own rules. A later assignment replaces an earlier one, and a
// return keeps what has been set so far.
void HtmlPage::GenerateSkipLogic(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateSkipLogic"), [&] {
        ::Questionnaire& q = doc();
        const bool onCommand = q.IsOnCommandSurvey();
        Buffer.AppendLine(QStringLiteral("function VlmNextPage(){"));
        Buffer.Indent();
        // Page 1 of a questionnaire for which UsesZazarezi holds gets no default; the value
        // already in the field stands unless a rule below changes it.
        if (!(mPageNumber == 1 && UsesZazarezi(q))) {
            Buffer.Append(QStringLiteral("document.VlmSurvey.VlmNextPage.value ="));
            Buffer.AppendLine(jsQuoted(ServerPagePath(mPageNumber + 1)) + u';');
            Buffer.AppendLine(QString());
        }
        // Only the rules this page writes, not every rule on every page.
        const auto branches = q.Branches();
        for (const int i : q.BranchesForPage(mPageNumber))
            branches->Item(i)->GenerateJS(q, Buffer, mPageNumber);
        const auto questions = PageQuestions();
        for (int i = 1; i <= questions->Count(); ++i) {
            const auto& question = questions->Item(i);
            // The question's own rules go before its Destination, because the Destination ends
            // with an unconditional return and nothing after it would be reached. For the same
            // reason, the first Destination written on a page also cuts off the rules of later
            // questions.
            question->GenerateSkipLogic(Buffer, q);
            const QString destination = question->Properties()->Destination;
            if (destination.isEmpty())
                continue;
            if (destination == QLatin1String("End")) {
                // The comment ends its own line: the statements after it would otherwise be part of it.
                Buffer.Append(
                    QStringLiteral("// Question ") + commentText(question->Heading()) + QStringLiteral(" goes to End"));
                Buffer.AppendLine(QString());
                // A control without a name is not sent with the form, so clearing the button's
                // name drops it from the submitted data. The empty VlmNextPage value leaves no
                // page to go to.
                Buffer.Append(QStringLiteral("document.VlmSurvey.next.name='';"));
                Buffer.Append(QStringLiteral("document.VlmSurvey.VlmNextPage.value='';"));
                if (onCommand)
                    Buffer.Append(QStringLiteral("document.VlmSurvey.save.value='Save';"));
                Buffer.AppendLine(QStringLiteral("return;"));
                continue;
            }
            // A destination that names no question stops the generation instead of silently
            // leading to the following page.
            const auto target = q.GetQuestion(destination);
            if (!target)
                throw AppError(5,
                    QStringLiteral("Question %1 goes to %2, which is not in the questionnaire.")
                        .arg(question->Heading(), destination));
            const auto ownPage = question->Page();
            const auto targetPage = target->Page();
            // A Destination leads only forward. From page 3, a target on page 5 sets the next page
            // to page 5, while one on page 2 or 3 writes nothing and leaves the rules above in
            // force.
            if (!ownPage || !targetPage || targetPage->PageNumber() <= ownPage->PageNumber())
                continue;
            Buffer.Append(QStringLiteral("// Question ") + commentText(question->Heading()));
            Buffer.AppendLine(QStringLiteral(" goes to question ") + commentText(target->Heading()) + u'.');
            Buffer.Append(QStringLiteral("document.VlmSurvey.VlmNextPage.value ="));
            Buffer.Append(jsQuoted(targetPage->PageNameFull()) + u';');
            Buffer.AppendLine(QStringLiteral(" return;"));
        }
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
    });
}

// Uses the same test on the trigger count as the call in VlmProcessPage, so function and call
// appear together. All triggers of the questionnaire are asked, each with the page number, not
// just those of this page's questions.
void HtmlPage::GenerateTriggers(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateTriggers"), [&] {
        ::Questionnaire& q = doc();
        const auto triggers = q.Triggers();
        if (triggers->Count() == 0)
            return;
        Buffer.AppendLine(QStringLiteral("function VlmTriggers(){"));
        Buffer.Indent();
        for (int i = 1; i <= triggers->Count(); ++i)
            triggers->Item(i)->GenerateJS(q, Buffer, mPageNumber);
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
    });
}
