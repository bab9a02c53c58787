// The confirmation-page value of every option, in preview and published, by response handling;
// the standard page with and without the maker's logo; the results page.
#include "PageTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppCon.h"
#include "model/Questionnaire.h"
#include "webgen/ConfirmationPages.h"

namespace {

using WebGenTest::HtmlElement;

// Pins down what a survey hands on as its confirmation value, and when producing that value also
// leaves a file in the output folder. The fixture gives the document a name and a template whose
// literal brackets and bars separate the filled-in pieces, so standard() can rebuild the expected
// page character for character. Tests change labels, properties and the bound environment, then go
// through value(), which applies the confirmation option, or call StandardThankYouPage directly to
// look at the standard page alone.
class Confirmation : public WebGenTest::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The capitals and the space are deliberate input: endFile() expects "Customer Survey.que"
        // to give customer_surveyend.htm.
        doc().QueFilepath = QStringLiteral("/work/Customer Survey.que");
        doc().Header = QStringLiteral("H");
        doc().Footer = QStringLiteral("F");
        // standard() mirrors this order, so change the two together. The script and onload places
        // are expected to come out empty here.
        useTemplate("[%TITLE%]%BODYTAG%%SCRIPT%%ONLOAD%%FORM%|%HEADER%|%FOOTER%");
        labels().ThankYouTitle = QStringLiteral("Done");
        labels().ThankYouText = QStringLiteral("<b>Thanks</b>");
        // Off by default so that the expected pages have nothing between the rule and the header;
        // the logo test switches it on again.
        labels().ShowVelmoraLogo = false;
    }
    QString endFile() const { return mOut + QLatin1String("/customer_surveyend.htm"); }
    QString value(bool preview) { return ThankYouPage(prompts(), doc(), mOut, preview); }

    // The standard page of the template above.
    static QString standard(const QString& title, const QString& text, const QString& logo = QString())
    {
        // The title is expected twice, once from the template's brackets and once as the heading
        // inside the form's place.
        return u'[' + title + QLatin1String("]<body><br /><h2>") + title + QLatin1String("</h2><p>\r\n")
            + QLatin1String("<span class=\"text-block\">") + text + QLatin1String("</span></p><br />\r\n<hr />\r\n")
            + logo + QLatin1String("|H|F");
    }
};

// One table covers both results a case can have: the returned value and whether the end page was
// written. With option 0 the page text itself comes back in preview or with hosted forwarding; the
// other environments get a "Location:" line and the file.
TEST_F(Confirmation, OptionsByPreviewAndResponseHandling)
{
    const QString page = standard(QStringLiteral("Done"), QStringLiteral("<b>Thanks</b>"));
    const QString custom = mStyles + QLatin1String("/thanks.htm");
    // The byte E9 is one Windows-1252 letter and must come back as U+00E9, while %HEADER% in an
    // author's own page must stay unfilled.
    TestEnv::writeBytes(custom, "<html>%HEADER% \xe9</html>");
    // clang-format off
    const struct { const char* name; int option; const char* environment; bool preview; QString confirmation;
                   QString expected; bool fileWritten; } cases[] = {
        { "standard in preview",             0, "Office", true,  {}, page, false },
        { "standard, hosted forwarding",     0, "Easy (Velmora Server)", false, {}, page, false },
        { "standard, survey processor",      0, "Office", false, {}, "Location:/surveys/customer_surveyend.htm", true },
        { "standard, form handler",          0, "Hosted", false, {}, "Location:/customer_surveyend.htm", true },
        { "standard, mailto",                0, "Mailto", false, {}, "Location:/customer_surveyend.htm", true },
        { "redirect without an address",     3, "Office", false, {}, "Location:", false },
        { "redirect",                        3, "Office", true,  "http://example.com/t?a=1", "Location:http://example.com/t?a=1", false },
        { "own page, unchanged",             4, "Office", false, custom, QString::fromUtf8("<html>%HEADER% \u00e9</html>"), false },
        { "own page missing, in preview",    4, "Office", true,  mStyles + "/none.htm", page, false },
        { "own page missing, published",     4, "Office", false, mStyles + "/none.htm", "Location:/surveys/customer_surveyend.htm", true },
        { "no such option",                  7, "Office", false, {}, "", false },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would make the existence check below pass or fail
        // wrongly.
        QFile::remove(endFile());
        bindTo(QString::fromLatin1(c.environment));
        props().ConfirmationPageOption = c.option;
        props().ConfirmationPage = c.confirmation;
        // This call is what writes the file, so it has to run before the check on endFile().
        EXPECT_EQ(value(c.preview), c.expected);
        EXPECT_EQ(QFileInfo::exists(endFile()), c.fileWritten);
        if (c.fileWritten) {
            // The written file must hold the same page that preview returns; its text is plain
            // ASCII, so the Latin-1 conversion loses nothing.
            EXPECT_EQ(TestEnv::readBytes(endFile()), page.toLatin1());
        }
    }
    // Falling back from a missing own page to the standard one happens without a message to the
    // user.
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// An empty title stays empty, leaving "[]" and an empty heading, but an empty text is replaced by
// a default sentence.
TEST_F(Confirmation, StandardPageTexts)
{
    bindTo(QStringLiteral("Office"));
    // clang-format off
    const struct { const char* name; const char* title; const char* text; QString expected; } cases[] = {
        { "empty title and text", "", "", standard(QString(), QStringLiteral("Thank you for completing this survey.")) },
        // The template is filled in one pass: a placeholder inside the text stays as it is.
        { "a text holding the header's placeholder", "T", "see %HEADER%", standard(QStringLiteral("T"), QStringLiteral("see %HEADER%")) },
        { "markup unchanged", "<i>T</i>", "a &amp; b", standard(QStringLiteral("<i>T</i>"), QStringLiteral("a &amp; b")) },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        labels().ThankYouTitle = QString::fromLatin1(c.title);
        labels().ThankYouText = QString::fromLatin1(c.text);
        EXPECT_EQ(StandardThankYouPage(prompts(), doc(), mOut, true), c.expected);
    }
}

// The cases run in sequence on the same settings, each changing only what differs from the one
// before.
TEST_F(Confirmation, MakersLogoByAffiliateSettingAndBuild)
{
    labels().ShowVelmoraLogo = true;
    props().AdminEmail = QStringLiteral("Ann@Example.com");
    const QString image = QStringLiteral(
        "<img src=\"https://www.velmora.example/images/logos/newlogo.gif\" width=\"351\" height=\"100\"></a>\r\n");
    const QString affiliate
        = QStringLiteral("<div align=\"center\">\r\n  <a href=\"https://www.velmora.example/e?zmm@vcznkov.xln\">")
        + image + QLatin1String("</div>");
    const QString plain
        = QStringLiteral("<div align=\"center\">\r\n  <a href=\"https://www.velmora.example/fromsurv.htm\">") + image
        + QLatin1String("</div>");
    // The logo's place holds "%1", which turns the expected page into a pattern that arg()
    // completes for each case. No other numbered place marker may occur in it.
    const QString page = standard(QStringLiteral("Done"), QStringLiteral("<b>Thanks</b>"), QStringLiteral("%1"));

    AppCon_SetVal(QStringLiteral("Velmora Affiliate"), QStringLiteral("1"));
    EXPECT_EQ(StandardThankYouPage(prompts(), doc(), mOut, true), page.arg(affiliate));
    AppCon_SetVal(QStringLiteral("Velmora Affiliate"), QStringLiteral("0"));
    EXPECT_EQ(StandardThankYouPage(prompts(), doc(), mOut, true), page.arg(plain));
    // Out of range is limited to 2, which is no affiliate link.
    AppCon_SetVal(QStringLiteral("Velmora Affiliate"), QStringLiteral("9"));
    EXPECT_EQ(StandardThankYouPage(prompts(), doc(), mOut, true), page.arg(plain));
    // Comes last because it stays in force for the rest of the test. The logo label is still on,
    // yet no logo is expected.
    partnerBuild();
    EXPECT_EQ(StandardThankYouPage(prompts(), doc(), mOut, true), page.arg(QString()));
}

// Option 1 collects the elements' tables and option 2 their charts, in document order with a line
// break after each. The page text comes back directly even when publishing.
TEST_F(Confirmation, ResultsPageOfEveryElementWithTheTagLineInTheMakersBuild)
{
    bindTo(QStringLiteral("Office"));
    useTemplate("%TITLE%|%BODYTAG%|%FORM%|%FOOTER%");
    // The survey title is escaped on this page ("&" becomes "&amp;"), unlike the thank-you title,
    // whose markup passes unchanged.
    props().SurveyTitle = QStringLiteral("Q & A");
    props().TagLineOption = 2;
    props().CustomTagLine = QStringLiteral("<i>ours</i>");
    doc().AddQuestion(std::make_shared<HtmlElement>(QStringLiteral("1"), QString()));
    doc().AddQuestion(std::make_shared<HtmlElement>(QStringLiteral("2"), QString()));
    props().ConfirmationPageOption = 1;
    EXPECT_EQ(value(false), QStringLiteral("Q &amp; A|<body>|table of 1\r\ntable of 2\r\n<br />\r\n<i>ours</i>\r\n|F"));
    props().ConfirmationPageOption = 2;
    // The tag line option still asks for the custom text, but this build drops it and keeps only
    // the line break before it.
    partnerBuild();
    EXPECT_EQ(value(false), QStringLiteral("Q &amp; A|<body>|chart of 1\r\nchart of 2\r\n<br />\r\n|F"));
}

} // namespace
