// The survey form of a page: the form tag by response handling, the hidden fields, the field
// lists, the piped labels, the buttons and the progress table.
//
// Quoting: every attribute value goes through EscapeHtmlAttribute; a text inside a script string
// of an onclick attribute through EscapeJavaScript and then EscapeHtmlAttribute. Both leave
// ordinary text (addresses, names, captions without quotes or markup) exactly as it is.
#include "webgen/HtmlPage.h"

#include "answers/QuestionHtml.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/QuestionFinder.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "textlib/MiscHelpers.h"
#include "textlib/String_Escape.h"
#include "webgen/ConfirmationPages.h"
#include "webgen/OutputRunCache.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

namespace {

// The line GenerateHtml_HiddenInput writes, built in one piece: a page repeats every field of
// the pages before it, thousands of lines on the last pages of a long survey.
void hidden(CoreStringBuilder& buffer, const QString& name, const QString& value = QString())
{
    // Name and value are escaped here, so callers pass plain text; escaping it beforehand would
    // show the escapes in the submitted field. A call without a value writes value="", which keeps
    // the field in the form for a script to fill.
    const QString n = EscapeHtmlAttribute(name);
    const QString v = EscapeHtmlAttribute(value);
    QString line;
    // The fixed markup comes to exactly 40 characters (27 before the name, 9 between name and
    // value, 4 at the end), so the line is built with one allocation. Adjust the number if the
    // markup changes.
    line.reserve(n.size() + v.size() + 40);
    line += QLatin1String("<input type=\"hidden\" name=\"");
    line += n;
    line += QLatin1String("\" value=\"");
    line += v;
    line += QLatin1String("\" />");
    buffer.AppendLine(line);
}

// The leading space matters: the text is appended directly behind a finished attribute. The
// "return" hands the function's result to the browser, which drops the submission when it is
// false.
const char* const kProcessPageCall = " onsubmit=\"return VlmProcessPage();\"";

} // namespace

// Decides whether the form tag calls VlmProcessPage. In a run of three pages, pages 1 and 2 get
// the call in any case; page 3, like the page of a single-page run, gets it only when the survey
// has triggers or uses validation. mLastPage must be set before this is asked.
bool HtmlPage::UsesProcessPage(int16_t PageCount)
{
    ::Questionnaire& q = doc();
    if (PageCount > 1 && !mLastPage)
        return true;
    return q.Triggers()->Count() > 0 || q.UsesValidation();
}

// Opens the survey form in mBuffer in the shape the response handling needs; the closing tag is
// not written here. The form's name, VlmSurvey, is the same in each case because the onclick
// scripts in GenerateSubmitButtons reach their fields through document.VlmSurvey.
void HtmlPage::GenerateFormTag(int16_t PageCount)
{
    guarded(QStringLiteral("GenerateFormTag"), [&] {
        const WebProperties& props = *doc().Properties();
        CoreStringBuilder& b = mBuffer;
        const int32_t handling = props.ResponseHandling();
        switch (handling) {
        case 0:
        case 1:
            b.Append(QStringLiteral("<form name=\"VlmSurvey\" action="));
            b.Append(QuotedHtmlAttribute(props.PerlPath()));
            if (UsesProcessPage(PageCount))
                b.Append(QLatin1String(kProcessPageCall));
            b.AppendLine(QStringLiteral(" method=\"post\">"));
            break;
        // The form tag is followed by an HTML comment holding the bot's settings. The comment
        // stays open across the optional blocks below and is closed by the "-->" after them, so an
        // option added later has to go before that line and begin with a space, as the others do.
        case 2:
            b.Append(QStringLiteral("<form name=\"VlmSurvey\""));
            if (UsesProcessPage(PageCount))
                b.Append(QLatin1String(kProcessPageCall));
            b.AppendLine(QStringLiteral(" action=\"--WEBBOT-SELF--\" method=\"post\">"));
            b.AppendLine(QStringLiteral("<!--WEBBOT BOT=\"SaveResults\""));
            // The file and e-mail settings are independent of each other: a survey can have both,
            // one or neither, and the comment is well formed each way.
            if (props.StoreToTSV) {
                b.Append(QStringLiteral(" U-File="));
                b.AppendLine(QuotedHtmlAttribute(props.TsvFilename));
                b.AppendLine(QStringLiteral(" S-Format=\"TEXT/TSV\""));
                b.AppendLine(QStringLiteral(" S-Label-Fields=\"TRUE\""));
                b.AppendLine(QStringLiteral(" S-Builtin-Fields=\"Date Time REMOTE_NAME REMOTE_USER HTTP_USER_AGENT\""));
                b.AppendLine(QStringLiteral(" S-Form-Fields "));
            }
            if (props.SendEmailResponse) {
                b.AppendLine(QStringLiteral(" S-Email-Format=\"TEXT/PRE\""));
                b.Append(QStringLiteral(" S-Email-Address="));
                b.AppendLine(QuotedHtmlAttribute(props.EmailAddress));
                b.AppendLine(QStringLiteral(" B-Email-Label-Fields=\"TRUE\""));
                b.AppendLine(QStringLiteral(" B-Email-ReplyTo-From-Field=\"TRUE\""));
                b.Append(QStringLiteral(" S-Email-ReplyTo="));
                b.AppendLine(QuotedHtmlAttribute(QStringLiteral("VlmAdminEmlAdr")));
                b.AppendLine(QStringLiteral(" B-Email-Subject-From-Field=\"TRUE\""));
                b.Append(QStringLiteral(" S-Email-Subject="));
                // The quoted text is the name of a form field, not the subject itself.
                // GenerateHiddenFields writes that field, so a new name there has to be repeated
                // here.
                b.AppendLine(QuotedHtmlAttribute(QStringLiteral("VlmProjectID")));
            }
            if (props.ConfirmationPageOption == 3) {
                b.Append(QStringLiteral(" U-Confirmation-Url="));
                b.AppendLine(QuotedHtmlAttribute(props.ConfirmationPage));
            }
            b.AppendLine(QStringLiteral("-->"));
            break;
        case 3:
            b.Append(QStringLiteral("<form name=\"VlmSurvey\" action="));
            // The answers go to EmailAddress, or to AdminEmail when that is empty. The address is
            // joined to "mailto:" first and the whole value is then escaped and quoted once.
            b.Append(QuotedHtmlAttribute(
                QLatin1String("mailto:") + (props.EmailAddress.isEmpty() ? props.AdminEmail : props.EmailAddress)));
            if (UsesProcessPage(PageCount))
                b.Append(QLatin1String(kProcessPageCall));
            b.AppendLine(QStringLiteral(" method=\"post\" enctype=\"text/plain\">"));
            break;
        // Any other handling gets no form tag; the value is passed to Debug_IllegalCase with the
        // procedure's name.
        default:
            Debug_IllegalCase(handling, QStringLiteral("GenerateFormTag"));
            break;
        }
    });
}

// Writes to the buffer it is given and not directly to mBuffer, so the same fields can go into the
// page body, as GenerateHiddenFields does, or into a text of the caller's own.
void HtmlPage::AddSurveyConfig(CoreStringBuilder& FieldBuffer)
{
    guarded(QStringLiteral("AddSurveyConfig"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        hidden(FieldBuffer, QStringLiteral("VlmAppVer"), appData().FormattedVersion());
        // Both e-mail addresses are written Base64-encoded, while the file name, question heading
        // and subject below are plain. Whatever reads these fields has to decode the two addresses
        // and only those.
        hidden(FieldBuffer, QStringLiteral("VlmAdminEmlAdr"), Base64EncodeString(props.AdminEmail));
        if (props.SendEmailResponse)
            hidden(FieldBuffer, QStringLiteral("VlmEmailAddress"), Base64EncodeString(props.EmailAddress));
        if (props.StoreToTSV)
            hidden(FieldBuffer, QStringLiteral("VlmSvrFil"), props.TsvFilename);
        if (props.SendRespondentEmail) {
            hidden(FieldBuffer, QStringLiteral("VlmRspEmlAdrQstHdg"), props.RespondentEmailQuestion);
            hidden(FieldBuffer, QStringLiteral("VlmRspEmlSub"), q.Labels()->RespondentEmailSubject);
        }
    });
}

// Writes the hidden fields in two groups: those up to the earlier pages' answers are for any
// handling, the rest only for forms that are not handled by the bot or by mail. PageFields must
// already hold the lists of all pages of the run, since it is copied as it is at this moment.
void HtmlPage::GenerateHiddenFields(const CoreStringBuilder& PageFields)
{
    guarded(QStringLiteral("GenerateHiddenFields"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        const WebLabels& labels = *q.Labels();
        CoreStringBuilder& b = mBuffer;
        const int32_t handling = props.ResponseHandling();

        b.AppendLine(QString());
        b.AppendLine(QStringLiteral("<!-- Do not delete or modify any of the hidden fields -->"));
        // With handling 1 the configuration fields stay out of the page.
        if (handling != 1)
            AddSurveyConfig(b);
        hidden(b, QStringLiteral("VlmProjectID"), props.ProjectID);
        // The survey's name has neither page number nor extension, unlike the current page below.
        // With the prefix "/s/" and the root "survey", page 2 gives "/s/survey" here and
        // "/s/survey002.htm" for VlmCurrentPage.
        hidden(b, QStringLiteral("VlmSurveyName"), props.PublishPrefix() + Fileroot);
        if (props.SurveyType == WebProperties::SurveyMasterPanel)
            hidden(b, QStringLiteral("VlmPanelId"), QStringLiteral("%VlmPanelId%"));
        hidden(b, QStringLiteral("VlmCurrentPage"), ServerPagePath(mPageNumber));
        // Starts empty; the onclick scripts of GenerateSubmitButtons set it to 'back', 'next',
        // 'save' or 'submit', so the field must exist under exactly this name.
        hidden(b, QStringLiteral("VlmButtonPressed"));
        if (PreviousFieldData && !PreviousFieldData->isEmpty()) {
            // hidden(name, "%" + name + "%") for every field of the earlier pages: most of a
            // late page. The lines are made once per output run, not once per page.
            if (b.indentLevel() == 0) {
                // The shared block is one ready text, and AppendLine could indent it only as a
                // whole. It is therefore used at indent level 0 alone; at a deeper level the
                // branch below writes the fields one by one. Both branches must produce the same
                // lines.
                QString lines = OutputRunCache::previousFieldLines(*PreviousFieldData);
                lines.chop(2); // AppendLine ends the last line
                b.AppendLine(lines);
            } else {
                for (const auto& field : *PreviousFieldData)
                    hidden(b, field.key, u'%' + field.key + u'%');
            }
        }
        // Forms handled by the bot or by mail end here, without field lists, messages or thank-you
        // page. The return leaves only the lambda, so it counts as a normal end and not as a
        // failure.
        if (handling == 2 || handling == 3)
            return;
        // The text consists of finished hidden-field lines from CurrentPageFieldData, already
        // escaped there, so it is appended unchanged.
        b.Append(PageFields.Text());
        AddZeroFieldInfo();
        if (q.IsOnCommandSurvey())
            GenerateOnCommandTrigger();
        if (!mPipedQuestions.isEmpty())
            GeneratePipedLabels();
        hidden(b, QStringLiteral("VlmRandomSelected"));
        const bool triggers = q.Triggers()->Count() > 0;
        if (triggers) {
            hidden(b, QStringLiteral("VlmTriggerAddress"));
            hidden(b, QStringLiteral("VlmTriggerMessage"));
            hidden(b, QStringLiteral("VlmTriggerSendResults"));
        }
        if (props.PreventMultipleCompletes)
            hidden(b, QStringLiteral("VlmCompletedResponse"), labels.CompletedResponseMessage);
        if (UsesZazarezi(q) && !props.AllowUserKeys)
            hidden(b, QStringLiteral("VlmInvalidAccess"), labels.InvalidAccessMessage);
        if (props.SendRespondentEmail)
            hidden(b, QStringLiteral("VlmRspEmlMsg"), labels.RespondentEmailMessage);
        // The first page of an on-command survey carries a fixed redirect line in place of a
        // confirmation page. Other pages take theirs from the run's cache; hidden() then escapes
        // the text for its place in the attribute.
        const QString thankYou = (mPageNumber == 1 && q.IsOnCommandSurvey())
            ? QStringLiteral("Location:%Qret%")
            : OutputRunCache::thankYouPage(mPrompts, q, SaveFolder, mPreview);
        hidden(b, QStringLiteral("VlmThankYouPage"), thankYou);
    });
}

// Writes one field that lists the page's response fields as key|type pairs, each closed by a
// semicolon. It has to run for every page before the first GenerateHtml, because each page repeats
// the lists of the whole run. A page without fields still gets its line, with an empty value.
void HtmlPage::CurrentPageFieldData(CoreStringBuilder& Buffer)
{
    // No handling of its own: a failure reaches the output run that asked for the list.
    const auto fields = PageFieldData();
    QString list;
    for (int i = 1; i <= fields->Count(); ++i)
        list += fields->key(i) + u'|' + fields->Item(i)->FieldType() + u';';
    // The width of three is a minimum: page 7 gives VlmPageData007 and page 1000 gives
    // VlmPageData1000, in step with the numbering of the page files.
    hidden(Buffer, QLatin1String("VlmPageData") + QStringLiteral("%1").arg(mPageNumber, 3, 10, QLatin1Char('0')), list);
}

// Lists the page's single and multiple choice fields, each name followed by a semicolon. Names
// containing "Specified" in any letter case are passed over whatever their type: Q1 (single),
// Q1Specified and a text field Q2 give "Q1;". The field is written even when the list is empty.
void HtmlPage::AddZeroFieldInfo()
{
    guarded(QStringLiteral("AddZeroFieldInfo"), [&] {
        // The page's fields through one index of the questions: looking each up on its own
        // compares it with every question of the questionnaire.
        ::Questionnaire& q = doc();
        // Nothing reads this object by name, but it has to live until the loop is done, since the
        // lookups by heading below run within its scope.
        const QuestionLookupScope lookups(q);
        const auto fields = PageFieldData();
        QString list;
        for (int i = 1; i <= fields->Count(); ++i) {
            const QString name = fields->key(i);
            const QString type = q.GetXmlTypeFromHeading(name);
            if ((type == QLatin1String("multiple") || type == QLatin1String("single"))
                && !name.contains(QLatin1String("Specified"), Qt::CaseInsensitive))
                list += name + u';';
        }
        hidden(mBuffer, QStringLiteral("VlmZeroFields"), list);
    });
}

// Lets each piped question write its own labels, in the order of the headings given to
// AddProperties.
void HtmlPage::GeneratePipedLabels()
{
    guarded(QStringLiteral("GeneratePipedLabels"), [&] {
        ::Questionnaire& q = doc();
        mBuffer.AppendLine(QString());
        for (const QString& heading : mPipedQuestions) {
            const auto question = q.GetQuestion(heading);
            // An unknown heading ends the loop: labels already written stay in the page, and those
            // of later headings are missing. The error names the heading so that the report points
            // to the question.
            if (!question)
                throw AppError(5, QStringLiteral("The piped question %1 is not in the questionnaire.").arg(heading));
            question->GeneratePipedLabels(mBuffer);
        }
    });
}

// Builds the message text of an on-command survey: every visible question with its number and
// body, followed by percent-sign placeholders for the answer labels. Without triggers no field is
// written.
void HtmlPage::GenerateOnCommandTrigger()
{
    guarded(QStringLiteral("GenerateOnCommandTrigger"), [&] {
        ::Questionnaire& q = doc();
        if (q.Triggers()->Count() == 0)
            return;
        // The text is gathered in a buffer of its own because it becomes the value of a single
        // field and must be escaped as a whole.
        CoreStringBuilder text;
        int number = 0;
        const auto questions = q.Questions();
        for (int i = 1; i <= questions->Count(); ++i) {
            const auto& question = questions->Item(i);
            if (question->Properties()->HideQuestion)
                continue;
            // Counts only visible questions, so the numbers have no gaps: with the second of three
            // questions hidden, the others are numbered 1 and 2. The loop index cannot be used for
            // this.
            ++number;
            text.Append(QString::number(number) + QLatin1String(". "));
            text.AppendLine(question->Body());
            const QString type = question->XMLType();
            const QString heading = question->XmlHeading();
            if (type == QLatin1String("single")) {
                text.AppendLine(u'%' + heading + QLatin1String("LBL%"));
            } else if (type == QLatin1String("multiple")) {
                // A heading Q3 with three choices gives "%Q3LBL_1%, %Q3LBL_2%, %Q3LBL_3%" on one
                // line; the last choice ends the line instead of adding a comma. Questions of
                // other types than these two show only their body.
                const int count = question->Choices()->Count();
                for (int c = 1; c <= count; ++c) {
                    text.Append(u'%' + heading + QLatin1String("LBL_") + QString::number(c) + u'%');
                    if (c < count)
                        text.Append(QStringLiteral(", "));
                    else
                        text.AppendLine(QString());
                }
            }
            text.AppendLine(QString());
        }
        hidden(mBuffer, QStringLiteral("VlmTriggerMsg"), text.Text());
    });
}

// Writes one of two button sets: ordinary submit buttons, ending with the return halfway down, or
// positioned images for on-command surveys. mPageNumber and mLastPage decide which buttons appear,
// so both must be set first.
void HtmlPage::GenerateSubmitButtons()
{
    guarded(QStringLiteral("GenerateSubmitButtons"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        const WebLabels& labels = *q.Labels();
        CoreStringBuilder& b = mBuffer;
        b.AppendLine(QStringLiteral("<p></p>"));
        if (!q.IsOnCommandSurvey()) {
            const bool zazarezi = UsesZazarezi(q);
            b.AppendLine(QStringLiteral("<a name=\"END\"></a>"));
            if (mPageNumber != 1 && zazarezi && labels.ShowBackButton) {
                b.Append(QStringLiteral(" <input class=\"submit-button\" type=\"submit\" name=\"back\" value="));
                b.Append(QuotedHtmlAttribute(labels.BackCaption));
                b.Append(QStringLiteral(" onclick=\"document.VlmSurvey.VlmButtonPressed.value='back';"));
                b.Append(QStringLiteral("document.VlmSurvey.VlmNextPage.value ='"));
                // The path stands in a script string inside an attribute and so needs both
                // escapings. On page 3 it leads to survey002.htm, on page 2 to survey.htm. The
                // button is never written on page 1, so the number passed stays at 1 or above.
                b.Append(EscapeJavaScriptInAttribute(ServerPagePath(mPageNumber - 1)));
                b.Append(QStringLiteral("';"));
                b.Append(QStringLiteral("\""));
                b.AppendLine(QStringLiteral(" />"));
            }
            if (mLastPage) {
                b.Append(QStringLiteral("<input class=\"submit-button\" type=\"submit\" name=\"submit\" value="));
                b.Append(QuotedHtmlAttribute(labels.SubmitCaption));
                b.Append(QStringLiteral(" onclick=\"document.VlmSurvey.VlmButtonPressed.value='submit';"));
                // The onclick attribute is still open here. The extra call joins it only for an
                // open survey that prevents repeated completion, outside preview and without user
                // keys; the closing quote after it is needed in either case.
                if (props.SurveyType == WebProperties::SurveyOpen && props.PreventMultipleCompletes && !mPreview
                    && !props.AllowUserKeys)
                    b.Append(QStringLiteral(" SaveCurrentPage('submitted');"));
                b.Append(QStringLiteral("\""));
                b.AppendLine(QStringLiteral(" />"));
            } else {
                b.Append(QStringLiteral("<input class=\"submit-button\" type=\"submit\" name=\"next\" value="));
                b.Append(QuotedHtmlAttribute(labels.NextCaption));
                b.Append(QStringLiteral(" onclick=\"document.VlmSurvey.VlmButtonPressed.value='next';\""));
                b.AppendLine(QStringLiteral(" />"));
                // Save is offered only between the first and the last page: the first is excluded
                // here, the last by the branch.
                if (mPageNumber != 1 && zazarezi && labels.ShowSaveButton) {
                    b.Append(QStringLiteral(" <input class=\"submit-button\" type=\"submit\" name=\"save\" value="));
                    b.Append(QuotedHtmlAttribute(labels.SaveCaption));
                    b.Append(QStringLiteral(" onclick=\"document.VlmSurvey.VlmButtonPressed.value='save';\""));
                    b.AppendLine(QStringLiteral(" />"));
                }
            }
            if (labels.ShowResetButton) {
                b.Append(QStringLiteral("<input class=\"submit-button\" type=\"reset\" name=\"reset\" value="));
                b.Append(QuotedHtmlAttribute(labels.ResetCaption));
                b.AppendLine(QStringLiteral(" />"));
            }
            return;
        }

        // One question per screen, with image buttons.
        b.Append(QStringLiteral("<input type=\"hidden\" name=\"VlmSurCfg\" value=\"livestats=0\">"));
        // Searches the page body as built so far, so the answer depends on what was appended
        // before this call. Moving the buttons ahead of the page's elements would lose the image
        // for the next question.
        if (b.Text().contains(QLatin1String("checkbox"))) {
            // A script's submit() does not fire the form's onsubmit, so the click calls
            // VlmProcessPage itself and submits only when it returns true.
            b.Append(QStringLiteral("<div style=\"position : absolute; top : 370px; left : 406px; width : 270px; "
                                    "z-index : 1;\" onClick=\"if(VlmProcessPage())document.VlmSurvey.submit();\">"));
            b.Append(QStringLiteral("<img  id=\"imgButton0\" src=\"/quellpath/images/sur_btn_nextquestion.gif\">"));
            b.Append(QStringLiteral("</div>"));
        }
        if (mPageNumber > 1 && labels.ShowBackButton) {
            b.Append(QStringLiteral("<input type=hidden name=back value=''>"));
            b.Append(QStringLiteral(
                "<div style=\"position : absolute; top : 370px; left : 306px; width : 270px; z-index : 1;\" "
                "onClick=\"document.VlmSurvey.VlmButtonPressed.value='next';document.VlmSurvey.VlmNextPage.value = "
                "document.VlmSurvey.QPreviousPage.value; document.VlmSurvey.save.value='';"
                "document.VlmSurvey.submit();\" > "));
            b.Append(QStringLiteral("<img  id=\"imgButton0\" src=\"/quellpath/images/sur_btn_back.gif\">"));
            b.AppendLine(QStringLiteral("</div>"));
        }
        // Both branches write the "save" field, because the script of the back image above clears
        // it. On the last page it starts as 'Save' and there is no exit image; on other pages it
        // starts empty and the exit image sets it before submitting.
        if (mLastPage) {
            b.AppendLine(QStringLiteral("<input type=hidden name=save value='Save'>"));
            b.AppendLine(QStringLiteral(
                "<div style=\"position : absolute; top : 405px; left : 306px; width : 270px; z-index : 1;\">"));
            b.AppendLine(QStringLiteral("<img src=\"/quellpath/images/velmora_bordered_logo2.gif\">"));
            b.AppendLine(QStringLiteral("</div>"));
        } else {
            b.AppendLine(QStringLiteral("<input type=hidden name=save value=''>"));
            b.AppendLine(QStringLiteral(
                "<div style=\"position : absolute; top : 405px; left : 306px; width : 270px; z-index : 1;\" "
                "onClick=\"document.VlmSurvey.save.value='Save';if(VlmProcessPage())document.VlmSurvey.submit();\">"));
            b.AppendLine(QStringLiteral("<img id=\"imgButton1\" src=\"/quellpath/images/sur_btn_exitsurvey.gif\">"));
            b.AppendLine(QStringLiteral("</div>"));
        }
    });
}

// Draws the progress bar as a table with one row. Page number and count come in as arguments, and
// a count below 1 writes nothing, which also keeps the division below from meeting zero.
void HtmlPage::ProgressHTML(CoreStringBuilder& Buffer, int16_t PageNumber, int16_t PageCount)
{
    guarded(QStringLiteral("ProgressHTML"), [&] {
        const WebProperties& props = *doc().Properties();
        if (PageCount < 1)
            return;
        // Short surveys are scaled to ten cells, longer ones get one cell a page. Page 2 of 3
        // gives 6.67, so 6 of 10 cells are filled in a table 80 wide; page 5 of 12 fills 5 of 12
        // cells in a table 96 wide.
        const int cells = PageCount < 10 ? 10 : PageCount;
        const double completed = PageCount < 10 ? double(PageNumber) / double(PageCount) * 10.0 : double(PageNumber);
        // The accessible output states the position in words as well; the table follows in both
        // cases.
        if (props.AccessibleHtml) {
            Buffer.Append(QStringLiteral("<div align=\"center\">"));
            Buffer.Append(QStringLiteral("Page "));
            Buffer.Append(QString::number(PageNumber));
            Buffer.Append(QStringLiteral(" of "));
            Buffer.Append(QString::number(PageCount));
            Buffer.AppendLine(QStringLiteral("</div>"));
        }
        Buffer.Append(QStringLiteral("<div align=\"center\"><table class=\"progress-table\" width="));
        Buffer.Append(CoreStringUtil::Quote(QString::number(cells * 8)));
        Buffer.AppendLine(QStringLiteral(">"));
        Buffer.Indent();
        Buffer.Append(QStringLiteral("<tr height="));
        Buffer.Append(CoreStringUtil::Quote(QStringLiteral("8")));
        Buffer.AppendLine(QStringLiteral(">"));
        for (int i = 1; i <= cells; ++i) {
            // A small tolerance, so that 3/3 x 10 counts all ten cells whatever the rounding.
            Buffer.Append(double(i) <= completed + 1e-9 ? QStringLiteral("<td class=\"completed-cell\" width=")
                                                        : QStringLiteral("<td class=\"uncompleted-cell\" width="));
            Buffer.Append(CoreStringUtil::Quote(QStringLiteral("8")));
            Buffer.AppendLine(QStringLiteral("></td>"));
        }
        Buffer.AppendLine(QStringLiteral("</tr>"));
        // Has to match the Indent above. If the level stayed raised in the page body, later lines
        // would be shifted and GenerateHiddenFields could not use its shared block of lines.
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table></div>"));
    });
}
