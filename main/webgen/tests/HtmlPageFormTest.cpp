// The survey form of a page: which fields, buttons and calls a page carries for each response
// handling, page position, on-command and interviewer page; the form tag's addresses; the field
// lists; the progress table; and the on-command trigger message.
#include "PageTestSupport.h"

#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/Trigger.h"
#include "websettings/WebLabels.h"

#include <QRegularExpression>

namespace {

// Generates survey pages to disk and examines the form that results: its tag, hidden fields,
// buttons and submit call. Most tests set properties on the shared document and then call
// pageText(), which gathers the field data of the whole run, writes one page and reads it back.
// The progress table and the trigger message are instead reached through HtmlPageTestAccess,
// without writing a page. Properties must be set before the page is generated, and a loop has to
// set again whatever an earlier case changed.
class SurveyForm : public WebGenTest::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        bindTo(QStringLiteral("Office"));
        // Both buttons are allowed for every test, so a missing back or save button comes from the
        // handling, the page's position or the kind of page and not from the labels.
        labels().ShowBackButton = true;
        labels().ShowSaveButton = true;
    }

    // Page n of `count`, with the field lists of all pages of the run in the field buffer, as
    // the output run writes it; the page's text.
    QString pageText(
        int n, int count, bool interviewer = false, const QList<std::shared_ptr<IPageElement>>& elements = {})
    {
        // The buffer stands for the whole run: the other pages' field data goes in first and page
        // n's last, so page 2 of 3 gives the order 1, 3, 2. Skipping n in the loop keeps its data
        // from being added twice.
        CoreStringBuilder fields;
        for (int i = 1; i <= count; ++i)
            if (i != n)
                page(i)->CurrentPageFieldData(fields);
        // The same page object supplies the field data and the HTML, so both describe the given
        // elements. The other pages are made without elements.
        auto p = page(n, elements);
        p->CurrentPageFieldData(fields);
        // The result is dropped here, so a test that cares whether generation succeeded has to
        // call GenerateHtml itself.
        p->GenerateHtml(int16_t(count), fields, false, interviewer);
        return textOf(*p);
    }

    // Whether the page carries a field or button of that name (quoted or not).
    static bool carries(const QString& text, const QString& name)
    {
        // The closing quote or space makes the match cover the whole name: "save" is found in
        // name="save" and in an unquoted name=save followed by a space, but not in name="saved".
        return QRegularExpression(QLatin1String("name=\"?") + QRegularExpression::escape(name) + QLatin1String("[\" ]"))
            .match(text)
            .hasMatch();
    }
};

// Each row states the complete set of names its page may carry out of the list below, so an
// unexpected field fails as surely as a missing one.
TEST_F(SurveyForm, FieldsByHandlingPagePositionOnCommandAndInterviewer)
{
    // A name absent from this list is never checked, so a new field has to be added here as well
    // as to the rows. "onsubmit" is an attribute of the form and not a field, and is looked up
    // differently below.
    const QStringList universe
        = { QStringLiteral("VlmAppVer"), QStringLiteral("VlmAdminEmlAdr"), QStringLiteral("VlmProjectID"),
              QStringLiteral("VlmSurveyName"), QStringLiteral("VlmPanelId"), QStringLiteral("VlmCurrentPage"),
              QStringLiteral("VlmButtonPressed"), QStringLiteral("VlmPageData001"), QStringLiteral("VlmZeroFields"),
              QStringLiteral("VlmRandomSelected"), QStringLiteral("VlmThankYouPage"), QStringLiteral("QPreviousPage"),
              QStringLiteral("VlmNextPage"), QStringLiteral("VlmSurCfg"), QStringLiteral("next"),
              QStringLiteral("submit"), QStringLiteral("back"), QStringLiteral("save"), QStringLiteral("onsubmit") };
    // These three groups end in a space so that they can be joined. The first is in every row, the
    // configuration group in every row except those with handling 1, and the lists only with
    // handling 0 or 1.
    const QString always = QStringLiteral("VlmProjectID VlmSurveyName VlmPanelId VlmCurrentPage VlmButtonPressed ");
    const QString config = QStringLiteral("VlmAppVer VlmAdminEmlAdr ");
    const QString lists = QStringLiteral("VlmPageData001 VlmZeroFields VlmRandomSelected VlmThankYouPage ");
    // A master-panel survey: with the survey processor (handling 1) it checks respondents' keys,
    // which gives middle and last pages their back and save buttons.
    // clang-format off
    const struct { const char* name; int handling; bool onCommand; bool interviewer; int page; int count;
                   // Position decides the rest: a last page ends in "submit" without an onsubmit
                   // call, and a single page has no VlmNextPage. On-command pages carry neither
                   // "next" nor "submit" but add QPreviousPage and VlmSurCfg. Interviewer pages
                   // always get "next", even when single, and lose the back and save buttons.
                   QString expected; } cases[] = {
        { "forwarder, first",       0, false, false, 1, 3, config + always + lists + "VlmNextPage next onsubmit" },
        { "forwarder, middle",      0, false, false, 2, 3, config + always + lists + "VlmNextPage next onsubmit" },
        { "forwarder, last",        0, false, false, 3, 3, config + always + lists + "VlmNextPage submit" },
        { "forwarder, single",      0, false, false, 1, 1, config + always + lists + "submit" },
        { "processor, first",       1, false, false, 1, 3, always + lists + "VlmNextPage next onsubmit" },
        { "processor, middle",      1, false, false, 2, 3, always + lists + "VlmNextPage next back save onsubmit" },
        { "processor, last",        1, false, false, 3, 3, always + lists + "VlmNextPage submit back" },
        { "processor, single",      1, false, false, 1, 1, always + lists + "submit" },
        { "form handler, middle",   2, false, false, 2, 3, config + always + "VlmNextPage next onsubmit" },
        { "form handler, last",     2, false, false, 3, 3, config + always + "VlmNextPage submit" },
        { "mailto, first",          3, false, false, 1, 3, config + always + "VlmNextPage next onsubmit" },
        { "mailto, single",         3, false, false, 1, 1, config + always + "submit" },
        { "on command, first",      1, true,  false, 1, 3, always + lists + "QPreviousPage VlmNextPage VlmSurCfg save onsubmit" },
        { "on command, middle",     1, true,  false, 2, 3, always + lists + "QPreviousPage VlmNextPage VlmSurCfg back save onsubmit" },
        { "on command, last",       1, true,  false, 3, 3, always + lists + "QPreviousPage VlmNextPage VlmSurCfg back save" },
        { "on command, forwarder",  0, true,  false, 2, 3, config + always + lists + "QPreviousPage VlmNextPage VlmSurCfg back save onsubmit" },
        { "interviewer, middle",    1, false, true,  2, 3, always + lists + "VlmNextPage next onsubmit" },
        { "interviewer, last",      1, false, true,  3, 3, always + lists + "VlmNextPage next" },
        { "interviewer, mailto",    3, false, true,  1, 1, config + always + "next" },
    };
    // clang-format on
    props().SurveyType = WebProperties::SurveyMasterPanel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        props().setResponseHandling(c.handling);
        // The style sheet's name is what makes a page on-command. It is cleared for the other rows
        // because the interviewer rows follow the on-command ones on the same properties.
        props().StyleSheet = c.onCommand ? QStringLiteral("OnCommand") : QString();
        const QString text = pageText(c.page, c.count, c.interviewer);
        // Splitting into a list makes contains() compare whole names; as a plain text search,
        // "submit" would also be found inside "onsubmit".
        const QStringList expected = c.expected.split(u' ', Qt::SkipEmptyParts);
        for (const QString& name : universe) {
            // The leading space ties the match to an attribute within a tag, which carries() would
            // not find because it looks for name= only.
            const bool present
                = name == QLatin1String("onsubmit") ? text.contains(QLatin1String(" onsubmit=")) : carries(text, name);
            EXPECT_EQ(present, expected.contains(name)) << name.toStdString();
        }
    }
}

// With mailto the form goes to the copy address when there is one and otherwise to the
// administrator's, as the last two rows show.
TEST_F(SurveyForm, FormTagAddressesByHandling)
{
    props().AdminEmail = QStringLiteral("admin@example.com");
    // clang-format off
    const struct { int handling; const char* copyTo; const char* tag; } cases[] = {
        { 1, "", "<form name=\"VlmSurvey\" action=\"http://intranet.example/cgi-bin/vlm.pl\" method=\"post\">\r\n" },
        { 2, "", "<form name=\"VlmSurvey\" action=\"--WEBBOT-SELF--\" method=\"post\">\r\n"
                 "<!--WEBBOT BOT=\"SaveResults\"\r\n-->\r\n" },
        { 3, "", "<form name=\"VlmSurvey\" action=\"mailto:admin@example.com\" method=\"post\" enctype=\"text/plain\">\r\n" },
        { 3, "copy@example.com",
          "<form name=\"VlmSurvey\" action=\"mailto:copy@example.com\" method=\"post\" enctype=\"text/plain\">\r\n" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        props().setResponseHandling(c.handling);
        // Set in each round, even to empty, since an empty address is what selects the
        // administrator's in the third row.
        props().EmailAddress = QString::fromLatin1(c.copyTo);
        const QString text = pageText(1, 1);
        // The tag has to be the very first thing on the page. For handling 2 this also shows that
        // the handler comment closes at once when no storage or mail option is set.
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.tag))) << text.left(200).toStdString();
    }
}

// The same settings must show up twice: as entries of the handler comment and as hidden fields of
// the form.
TEST_F(SurveyForm, HandlerCommentAndConfigurationFields)
{
    props().setResponseHandling(2);
    props().StoreToTSV = true;
    props().TsvFilename = QStringLiteral("_private/results.txt");
    props().SendEmailResponse = true;
    // The two addresses differ so that a mix-up between the administrator's field and the copy
    // field would show in their encoded values.
    props().EmailAddress = QStringLiteral("copy@example.com");
    props().AdminEmail = QStringLiteral("admin@example.com");
    // Option 3 is the redirect, so the given address itself is expected in the comment and no
    // generated page. It must also be the last entry, as the match includes the comment's end.
    props().ConfirmationPageOption = 3;
    props().ConfirmationPage = QStringLiteral("http://example.com/thanks.htm");
    const QString text = pageText(1, 1);
    EXPECT_TRUE(text.contains(QLatin1String(" U-File=\"_private/results.txt\"\r\n S-Format=\"TEXT/TSV\"\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String(" S-Email-Address=\"copy@example.com\"\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String(" U-Confirmation-Url=\"http://example.com/thanks.htm\"\r\n-->\r\n")));
    // The addresses go as Base64, never plain.
    EXPECT_TRUE(text.contains(QLatin1String("name=\"VlmAdminEmlAdr\" value=\"YWRtaW5AZXhhbXBsZS5jb20=\"")));
    EXPECT_TRUE(text.contains(QLatin1String("name=\"VlmEmailAddress\" value=\"Y29weUBleGFtcGxlLmNvbQ==\"")));
    EXPECT_TRUE(text.contains(QLatin1String("name=\"VlmSvrFil\" value=\"_private/results.txt\"")));
}

// The submit call is left out of a single page unless there is something for it to do. Validation
// and triggers are tried one after the other, each on its own.
TEST_F(SurveyForm, SinglePageCallsTheProcessPageOnlyWithTriggersOrValidation)
{
    EXPECT_FALSE(pageText(1, 1).contains(QLatin1String("onsubmit=")));

    auto validating = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("1"));
    validating->validates = true;
    // The question goes into the document as well as onto the page, because pageText() does not
    // add its elements to the document.
    doc().Questions()->Add(validating);
    EXPECT_TRUE(
        pageText(1, 1, false, { validating }).contains(QLatin1String(" onsubmit=\"return VlmProcessPage();\"")));
    // Without this the validating question would remain in the document and the trigger would no
    // longer be the only possible reason for the call.
    doc().Questions()->Clear();

    // A trigger with nothing filled in is enough to bring both the submit call and the three
    // trigger fields.
    doc().Triggers()->Add(std::make_shared<Trigger>());
    const QString text = pageText(1, 1);
    EXPECT_TRUE(text.contains(QLatin1String(" onsubmit=\"return VlmProcessPage();\"")));
    for (const char* name : { "VlmTriggerAddress", "VlmTriggerMessage", "VlmTriggerSendResults" })
        EXPECT_TRUE(carries(text, QString::fromLatin1(name))) << name;
}

// A choice question with an extra text field stands next to a plain question, to separate what
// goes into the page data from what goes into the zero fields.
TEST_F(SurveyForm, FieldListsOfAPageAndOfAnEmptyPage)
{
    auto choice = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("1"), QStringLiteral("single"));
    choice->fields = QStringList { QStringLiteral("Q1"), QStringLiteral("Q1Specified") };
    auto text = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("2"));
    doc().Questions()->Add(choice);
    doc().Questions()->Add(text);
    const QString page1 = pageText(1, 2, false, { choice, text });
    // Checks names, order and closing semicolons while leaving the part after each bar open. Q2 is
    // expected although the second question was given no field names. The quote at the end rules
    // out further entries.
    EXPECT_TRUE(page1.contains(QRegularExpression(
        QStringLiteral("name=\"VlmPageData001\" value=\"Q1\\|[^;]*;Q1Specified\\|[^;]*;Q2\\|[^;]*;\""))))
        << page1.toStdString();
    // Only the choice itself is listed, neither its "Specified" text field nor the plain question.
    EXPECT_TRUE(page1.contains(QLatin1String("name=\"VlmZeroFields\" value=\"Q1;\"")));

    // The document still holds both questions, but neither page of this run has elements. The
    // fields must be present all the same, with empty values.
    const QString empty = pageText(2, 2);
    EXPECT_TRUE(empty.contains(QLatin1String("name=\"VlmPageData002\" value=\"\"")));
    EXPECT_TRUE(empty.contains(QLatin1String("name=\"VlmZeroFields\" value=\"\"")));
}

// The caption is escaped for its attribute only, whereas the address passes through two layers of
// quoting.
TEST_F(SurveyForm, BackButtonAddressIsQuotedForScriptAndAttribute)
{
    // With the processor, a middle page has a back button only in a survey that checks
    // respondents' keys.
    props().SurveyType = WebProperties::SurveyMasterPanel;
    labels().BackCaption = QStringLiteral("<Back \"now\">");
    // The address stands in a script string inside the onclick attribute: escaped for the script
    // first ("'" as "\'"), then for the attribute ("'" as "&#39;", "&" as "&amp;"), so that the
    // browser's attribute decoding gives the script back its "\'". The other order would leave a
    // bare "'" that ends the script's string.
    const struct {
        // Only the path of the location reaches the button. For the second one, /Tom's & Jerry's/
        // first becomes /Tom\'s & Jerry\'s/ for the script, and then each "'" turns into "&#39;"
        // and the "&" into "&amp;", while the backslashes stay.
        const char* location;
        const char* address;
    } cases[] = {
        { "http://intranet.example/surveys/", "/surveys/survey.htm" },
        { "http://intranet.example/Tom's & Jerry's/", "/Tom\\&#39;s &amp; Jerry\\&#39;s/survey.htm" },
    };
    for (const auto& c : cases) {
        props().setPublishLocation(QString::fromLatin1(c.location));
        // Page 2 of 3 is used because its back button leads to the first page, whose file is
        // survey.htm without a number.
        const QString text = pageText(2, 3);
        EXPECT_TRUE(text.contains(
            QLatin1String(
                "<input class=\"submit-button\" type=\"submit\" name=\"back\" value=\"&lt;Back &quot;now&quot;&gt;\" "
                "onclick=\"document.VlmSurvey.VlmButtonPressed.value='back';document.VlmSurvey.VlmNextPage.value ='")
            + QLatin1String(c.address) + QLatin1String("';\" />\r\n")))
            << c.location << '\n'
            << text.toStdString();
    }
}

// An unknown handling is reported and makes the page count as failed, but the page is still
// written, so its text can be read afterwards.
TEST_F(SurveyForm, IllegalHandlingWritesNoFormTagButClosesTheForm)
{
    props().setResponseHandling(7);
    // Cleared so that the report found at the end can only come from this run.
    TestEnv::clearDiagnostics();
    // Goes around pageText(), which would throw away the result that matters here. The field
    // buffer stays empty, as no field data is needed.
    auto p = page(1);
    CoreStringBuilder fields;
    EXPECT_FALSE(p->GenerateHtml(1, fields, false, false));
    const QString text = textOf(*p);
    EXPECT_FALSE(text.contains(QLatin1String("<form")));
    EXPECT_TRUE(text.contains(QLatin1String("</form>")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("GenerateFormTag")));
}

// The table has one cell per page but at least 10, and the completed share is rounded down. Page 2
// of 3 gives 2 * 10 / 3 = 6 cells and not 7; page 4 of 12 gives 4 of 12 cells.
TEST_F(SurveyForm, ProgressTable)
{
    // clang-format off
    const struct { int n; int m; int cells; int completed; } cases[] = {
        { 1, 3, 10, 3 }, { 2, 3, 10, 6 }, { 3, 3, 10, 10 }, { 4, 12, 12, 4 }, { 12, 12, 12, 12 }, { 1, 9, 10, 1 },
    };
    // clang-format on
    auto p = page(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.n).arg(c.m).toStdString());
        CoreStringBuilder b;
        HtmlPageTestAccess::ProgressHTML(*p, b, c.n, c.m);
        const QString t = b.Text();
        // Each cell counts for 8 in the width: 10 cells give 80 and 12 give 96.
        EXPECT_TRUE(
            t.startsWith(QStringLiteral("<div align=\"center\"><table class=\"progress-table\" width=\"%1\">\r\n")
                             .arg(c.cells * 8)));
        // The opening quote is needed, because "uncompleted-cell" contains "completed-cell" and
        // would otherwise be counted too.
        EXPECT_EQ(t.count(QLatin1String("\"completed-cell\"")), c.completed);
        EXPECT_EQ(t.count(QLatin1String("\"uncompleted-cell\"")), c.cells - c.completed);
        EXPECT_TRUE(t.endsWith(QLatin1String("</tr>\r\n</table></div>\r\n")));
    }
    // The page object is the one made before the loop, so this also shows that the setting is read
    // when the table is written. The accessible form puts a line of text in front.
    props().AccessibleHtml = true;
    CoreStringBuilder b;
    HtmlPageTestAccess::ProgressHTML(*p, b, 2, 3);
    EXPECT_TRUE(b.Text().startsWith(QLatin1String("<div align=\"center\">Page 2 of 3</div>\r\n")));
}

// The message is built from the document's questions and not the page's elements, as the page here
// has none.
TEST_F(SurveyForm, OnCommandTriggerMessage)
{
    auto one = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("1"), QStringLiteral("single"));
    one->setBody(QStringLiteral("Colour?"));
    auto hidden = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("2"));
    // A hidden question takes no number: the question with the heading "3" therefore appears as
    // "2." in the message.
    hidden->Properties()->HideQuestion = true;
    auto many = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("3"), QStringLiteral("multiple"));
    many->setBody(QStringLiteral("Sports?"));
    doc().Questions()->Add(one);
    doc().Questions()->Add(hidden);
    doc().Questions()->Add(many);
    auto p = page(1);
    // No triggers: no field.
    EXPECT_EQ(HtmlPageTestAccess::OnCommandTrigger(*p), QString());
    // Added after the page was made, so the triggers are looked up at the time of the call. In the
    // expected text the answer's placeholder uses the question's own name, as in %Q1LBL%, and line
    // breaks are written as "&#10;" because the message sits in an attribute.
    doc().Triggers()->Add(std::make_shared<Trigger>());
    // A choose-many question without choices gives its numbered body and an empty line.
    EXPECT_EQ(HtmlPageTestAccess::OnCommandTrigger(*p),
        QStringLiteral("<input type=\"hidden\" name=\"VlmTriggerMsg\" value=\"1. Colour?&#10;%Q1LBL%&#10;&#10;"
                       "2. Sports?&#10;&#10;\" />\r\n"));
}

} // namespace
