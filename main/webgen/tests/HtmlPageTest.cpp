// The survey page generator: page names, the template's placeholders, the repairs of authors'
// tags and image links, the style section, the tag line, the page file's encoding and when a
// page counts as failed.
#include "PageTestSupport.h"

#include "answers/SurveyImage.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/TextBlock.h"
#include "questions/QEssay.h"

namespace {

using WebGenTest::PageFixture;

// Adds nothing to the fixture; it gives the tests of this file a suite name of their own.
class Pages : public PageFixture { };

// Page 1 carries no number. Later pages are padded to three digits, so 9 becomes 009, while 1000
// keeps its four. The prefix shows in the full name for Office but not for Hosted or Mailto.
TEST_F(Pages, NamesByNumberAndPublishPrefix)
{
    // clang-format off
    const struct { int n; const char* environment; const char* name; const char* full; } cases[] = {
        { 1,    "Office", "survey.htm",     "/surveys/survey.htm" },
        { 9,    "Office", "survey009.htm",  "/surveys/survey009.htm" },
        { 12,   "Office", "survey012.htm",  "/surveys/survey012.htm" },
        { 123,  "Office", "survey123.htm",  "/surveys/survey123.htm" },
        { 1000, "Office", "survey1000.htm", "/surveys/survey1000.htm" },
        { 1,    "Hosted", "survey.htm",     "survey.htm" },
        { 9,    "Hosted", "survey009.htm",  "survey009.htm" },
        { 1000, "Mailto", "survey1000.htm", "survey1000.htm" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        bindTo(QString::fromLatin1(c.environment));
        auto p = page(c.n);
        EXPECT_EQ(p->PageName(), QString::fromLatin1(c.name));
        EXPECT_EQ(p->PageNameFull(), QString::fromLatin1(c.full));
        // The file is saved in the output folder under the bare name; the publish prefix must not
        // get into the local path.
        EXPECT_EQ(p->SaveLocation(), mOut + u'/' + QString::fromLatin1(c.name));
    }
}

// Runs the template filling alone, with a given body, and compares the whole result. Most rows
// place a placeholder inside inserted text, or split one across the join, to show that inserted
// text is not searched again.
TEST_F(Pages, PlaceholdersFilledInOnePassOnEveryOccurrence)
{
    doc().Header = QStringLiteral("HEAD");
    doc().Footer = QStringLiteral("FOOT");
    props().SurveyTitle = QStringLiteral("Fish & Chips");
    props().Language = QStringLiteral("English (U.S.)");
    labels().Charset = QStringLiteral("windows-1252");
    // clang-format off
    const struct { const char* name; const char* templ; const char* body; const char* header; const char* footer;
                   // A null header or footer stands for the default HEAD or FOOT set in the loop.
                   // In the split rows, "%FORM%TER%" with a body ending in "%FOO" yields a
                   // complete "%FOOTER%", which must stay as text; filling the placeholders one
                   // after another would replace it with FOOT.
                   const char* expected; } cases[] = {
        { "all ten", "%LANGUAGE%|%CHARSET%|%TITLE%|%SCRIPT%|%HEADER%|%BODYTAG%%FORM%|%FOOTER%|%ONLOAD%", "BODY", nullptr,
          nullptr, "en-US|windows-1252|Fish &amp; Chips|<script type=\"text/javascript\" src=\"/surveys/velmora6.js\"></script>\r\n"
          "|HEAD|<body onLoad=\"\">BODY|FOOT|" },
        { "no form", "<title>%TITLE%</title>%HEADER%", "BODY", nullptr, nullptr,
          "<title>Fish &amp; Chips</title>HEAD" },
        { "title twice", "%TITLE%-%TITLE%", "", nullptr, nullptr, "Fish &amp; Chips-Fish &amp; Chips" },
        { "lower case stays", "%title% %Form% %FORM%", "BODY", nullptr, nullptr, "%title% %Form% BODY" },
        // What a placeholder brings in is never searched again: a question, a header or a
        // respondent's answer that mentions a placeholder shows it as it is.
        { "a question holding the footer's placeholder", "%FORM%", "see %FOOTER% here", nullptr, nullptr,
          "see %FOOTER% here" },
        { "a footer holding the form's placeholder", "%FORM%/%FOOTER%", "BODY", nullptr, "end %FORM%",
          "BODY/end %FORM%" },
        { "a header holding the body tag's placeholder", "%HEADER%", "", "<i>%BODYTAG%</i>", nullptr,
          "<i>%BODYTAG%</i>" },
        { "a body holding a placeholder filled before it", "%FORM%", "%TITLE% %CHARSET%", nullptr, nullptr,
          "%TITLE% %CHARSET%" },
        { "a footer's placeholder split by the body", "%FORM%TER%", "<b>see %FOO", nullptr, nullptr,
          "<b>see %FOOTER%" },
        { "a header's placeholder split by the body", "%HEA%FORM%", "DER% <b>x</b>", nullptr, nullptr,
          "%HEADER% <b>x</b>" },
        { "a body twice around the footer", "%FORM%|%FOOTER%|%FORM%", "<b>B</b>", nullptr, nullptr,
          "<b>B</b>|FOOT|<b>B</b>" },
        // The header and footer are the author's texts: typed tags repaired, nothing else.
        { "typed tags of the header", "%HEADER%", "", "&lt;b&gt;Caf\xe9&lt;/b&gt; &lt;script&gt;", nullptr,
          "<b>Caf\xe9</b> &lt;script&gt;" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc().Header = c.header ? QString::fromLatin1(c.header) : QStringLiteral("HEAD");
        doc().Footer = c.footer ? QString::fromLatin1(c.footer) : QStringLiteral("FOOT");
        auto p = page(1);
        // The body goes straight into the page's buffer, so no page elements are needed and no
        // file is written.
        EXPECT_EQ(HtmlPageTestAccess::fill(*p, QString::fromLatin1(c.body), QString::fromLatin1(c.templ)),
            QString::fromLatin1(c.expected));
    }
}

// A name written in lower case is still recognised, a region in brackets gives a tag with a
// region, and an unknown or empty name gives an empty tag.
TEST_F(Pages, LanguageTagsOfSurveyLanguages)
{
    // clang-format off
    const struct { const char* name; const char* tag; } cases[] = {
        { "English (U.S.)", "en-US" }, { "English (U.K.)", "en-GB" }, { "German", "de" }, { "french", "fr" },
        { "Spanish (MX)", "es-MX" }, { "Klingon", "" }, { "", "" },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(PageLanguageTag(QString::fromLatin1(c.name)), QString::fromLatin1(c.tag)) << c.name;
}

TEST_F(Pages, OnlyTheAuthorsTypedTagsBecomeMarkup)
{
    // A page of the real question classes: what a respondent, a profile or a panel put into a
    // preselection stays text, in a hidden field as in a text area; the tags the author typed
    // into a text block and a question become markup.
    auto block = std::make_shared<TextBlock>();
    // The stored text holds typed tags in encoded form. The bold tags must be turned into markup,
    // while the script tags and the lone less-than sign before 2 must stay encoded.
    block->Body = QStringLiteral("Say &lt;b&gt;yes&lt;/b&gt; &lt;script&gt;alert(3)&lt;/script&gt; 1 &lt;2");
    auto hidden = make<QEssay>(QStringLiteral("textarea"));
    hidden->setHeading(QStringLiteral("1"));
    hidden->Properties()->HideQuestion = true;
    // The quote after the first tag would end the hidden field's value attribute and start a new
    // one if it were written as it is.
    hidden->Properties()->Preselection = QStringLiteral("<b>\" onfocus=\"alert(1)\" <i>");
    auto shown = make<QEssay>(QStringLiteral("textarea"));
    shown->setHeading(QStringLiteral("2"));
    shown->setBody(QStringLiteral("Tell &lt;i&gt;us&lt;/i&gt;"));
    // Begins with a closing tag, which would end the text area early and let the script run if it
    // were not encoded.
    shown->Properties()->Preselection = QStringLiteral("</textarea><script>alert(2)</script>");
    auto p = page(1, { block, hidden, shown });
    // Stops the test here on failure, since the checks below read the generated file.
    ASSERT_TRUE(generate(*p, 1)) << TestEnv::diagnostics().toStdString();
    const QString text = textOf(*p);
    EXPECT_TRUE(text.contains(
        QLatin1String("<div class=\"text-block\">Say <b>yes</b> &lt;script&gt;alert(3)&lt;/script&gt; 1 &lt;2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(
        "<input type=\"hidden\" name=\"Q1\" value=\"&lt;b&gt;&quot; onfocus=&quot;alert(1)&quot; &lt;i&gt;\" />")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("<span class=\"question-text\">Tell <i>us</i></span>")));
    EXPECT_TRUE(text.contains(QLatin1String(">&lt;/textarea&gt;&lt;script&gt;alert(2)&lt;/script&gt;</textarea>")))
        << text.toStdString();
    // Searches the whole page for the live forms, beyond the exact places checked above. The
    // encoded copy has onfocus= followed by &quot; and not by a real quote, so it does not match.
    for (const char* live : { "<script>alert", "onfocus=\"", "<i>\"" })
        EXPECT_FALSE(text.contains(QLatin1String(live))) << live;
}

// Each row sends one piece of HTML through the image repair. The environment, embedding and
// preview decide the new address, and the text around the tag stays as it was.
TEST_F(Pages, FixImageLinksByEnvironmentEmbeddingAndPreview)
{
    auto image = std::make_shared<SurveyImage>(QStringLiteral("/pics/my photo.gif"));
    doc().Images()->Add(image);
    const QString tx = QStringLiteral("<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">");
    // The rows below repeat this tag by hand, with the space written as %20. If the spelling
    // changed, they would no longer test the match, so the test stops here.
    ASSERT_EQ(image->TXTag(), tx);
    // clang-format off
    const struct { const char* name; const char* environment; bool embed; bool preview; const char* in;
                   // The first row's tag is in upper case and still found, and it comes out in
                   // lower case. In the easy environment a plain tag keeps the bare file name, but
                   // an encoded one shrinks to its alternative text.
                   const char* out; } cases[] = {
        { "published beside the pages", "Office", false, false, "a <IMG SRC=\"FILE:///pics/my%20photo.gif\" alt=\"[image]\"> b",
          "a <img src=\"/surveys/my%20photo.gif\" alt=\"[image]\"> b" },
        { "form handler: site root", "Hosted", false, false, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"/my%20photo.gif\" alt=\"[image]\">" },
        { "embedded: the publish location", "Office", true, false, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"http://intranet.example/surveys/my%20photo.gif\" alt=\"[image]\">" },
        { "easy environment: bare name", "Easy (Velmora Server)", false, false,
          "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">", "<img src=\"my%20photo.gif\" alt=\"[image]\">" },
        { "preview: the local file", "Office", false, true, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">" },
        { "encoded form", "Office", false, false,
          "&lt;img src=&quot;file:///pics/my%20photo.gif&quot; alt=&quot;[image]&quot;&gt;",
          "&lt;img src=&quot;/surveys/my%20photo.gif&quot; alt=&quot;[image]&quot;&gt;" },
        { "encoded form, easy environment: the alternative text", "Easy (Velmora Server)", false, false,
          "&lt;img src=&quot;file:///pics/my%20photo.gif&quot; alt=&quot;[image]&quot;&gt;", "[image]" },
        { "a path without its %20 is not the tag", "Office", false, false,
          "<img src=\"file:///pics/my photo.gif\" alt=\"[image]\">",
          "<img src=\"file:///pics/my photo.gif\" alt=\"[image]\">" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bindTo(QString::fromLatin1(c.environment));
        // A new page for each row, so the embedding and preview flags of one row cannot reach the
        // next.
        auto p = page(1);
        p->EmbedFiles = c.embed;
        // The flag is set directly because the repair is called on its own, without generating the
        // page.
        HtmlPageTestAccess::setPreview(*p, c.preview);
        QString text = QString::fromLatin1(c.in);
        // Changes the text in place, so the same string is the input and the result.
        HtmlPageTestAccess::FixImageLinks(*p, text);
        EXPECT_EQ(text, QString::fromLatin1(c.out));
    }
}

// A sheet that exists is either linked, with an address that depends on preview and environment,
// or copied into the page. A missing one is linked by its path.
TEST_F(Pages, StyleSectionRules)
{
    // The name has a space and capitals on purpose. The published link turns it into
    // ocean_blue.css, while the local preview keeps the capitals and writes the space as %20.
    const QString sheet = mStyles + QLatin1String("/Ocean Blue.CSS");
    TestEnv::writeBytes(sheet, "body { color: red; }\r\n");
    // This file is not created, so the path is valid in form but leads nowhere.
    const QString missing = mStyles + QLatin1String("/gone.css");
    const QString link = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\" />\r\n");
    const QString inline_ = QStringLiteral("<style type=\"text/css\">\r\nbody { color: red; }\r\n</style>\r\n");
    // clang-format off
    const struct { const char* name; bool exists; const char* environment; bool preview; bool embed; QString expected; } cases[] = {
        { "missing: linked by its path", false, "Office", true, true, link.arg(missing) },
        { "preview: the local file", true, "Office", true, false,
          link.arg(QLatin1String("file://") + QString(mStyles).replace(u' ', QLatin1String("%20")) + QLatin1String("/Ocean%20Blue.CSS")) },
        { "published: the server folder", true, "Office", false, false, link.arg(QLatin1String("/surveys/ocean_blue.css")) },
        { "form handler: the site root", true, "Hosted", false, false, link.arg(QLatin1String("/ocean_blue.css")) },
        { "embedded", true, "Office", false, true, inline_ },
        { "hosted forwarding", true, "Easy (Velmora Server)", false, false, inline_ },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page is asked for its style section, which is returned as text and not
        // written to a file.
        props().StyleSheet = c.exists ? sheet : missing;
        bindTo(QString::fromLatin1(c.environment));
        auto p = page(1);
        p->EmbedFiles = c.embed;
        HtmlPageTestAccess::setPreview(*p, c.preview);
        EXPECT_EQ(p->GenerateStyleSection(), c.expected);
    }
}

// Covers what a page derives from its elements: the link back to the page, the list of questions,
// and the catalogue of their field names.
TEST_F(Pages, QuestionsAndFieldsOfThePage)
{
    auto text = std::make_shared<TextBlock>();
    text->Body = QStringLiteral("Welcome");
    auto first = element(QStringLiteral("1"), QString());
    auto second = element(QStringLiteral("2"), QString());
    // One question with two fields, so the number of fields differs from the number of questions
    // and a mix-up between them would show.
    second->fields = QStringList { "Q2_1", "Q2_2" };
    auto p = page(1, { text, first, second });
    // Adding the elements also sets their page, and this holds for a text block as well as for
    // questions.
    EXPECT_EQ(text->Page().get(), p.get());
    const auto questions = HtmlPageTestAccess::PageQuestions(*p);
    // The text block is an element but not a question, so two of the three elements count. A wrong
    // count stops the test before the items are read.
    ASSERT_EQ(questions->Count(), 2);
    // The items are counted from 1. The cast gives both sides the same pointer type, so the
    // comparison is about the object itself.
    EXPECT_EQ(questions->Item(1).get(), static_cast<IQuestion*>(first.get()));
    EXPECT_EQ(questions->Item(2).get(), static_cast<IQuestion*>(second.get()));
    // Fixed at the first use: the same list afterwards.
    p->PageElements->Add(element(QStringLiteral("3"), QString()));
    // Compares the pointers: the list must be the same object, and question 3, added after the
    // first use, must not be in it.
    EXPECT_EQ(HtmlPageTestAccess::PageQuestions(*p), questions);
    EXPECT_EQ(questions->Count(), 2);

    const auto fields = HtmlPageTestAccess::PageFieldData(*p);
    // Question 1 gives Q1 and question 2 gives Q2_1 and Q2_2, three in page order. Question 3 adds
    // none, because the catalogue follows the list fixed earlier.
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_EQ(fields->key(1), QStringLiteral("Q1"));
    EXPECT_EQ(fields->key(3), QStringLiteral("Q2_2"));
    // A new catalogue every time.
    EXPECT_NE(HtmlPageTestAccess::PageFieldData(*p), fields);

    // A page that is not held by a shared pointer cannot hand itself to its elements.
    HtmlPage loose(prompts());
    auto list = std::make_shared<PageElementList>();
    list->Add(element(QStringLiteral("4"), QString()));
    TestEnv::clearDiagnostics();
    loose.AddProperties(list, 1, mOut, QStringLiteral("survey"), {});
    // The failure is reported as error 91 from AddProperties and does not reach the caller as an
    // exception.
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("AddProperties"), 91)));
    // After the failure the element has no page, so it is not left pointing at a page that will
    // soon be gone.
    EXPECT_EQ(list->Item(1)->Page(), nullptr);
}

} // namespace
