// The survey page generator: page names, the template's placeholders, the repairs of authors'
// tags and image links, the style section, the tag line, the page file's encoding and when a
// page counts as failed.
#include "PageTestSupport.h"

#include "answers/SurveyImage.h"
#include "model/Questionnaire.h"
#include "model/TextBlock.h"

namespace {

using WebGenTest::PageFixture;

class Pages : public PageFixture { };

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
        EXPECT_EQ(p->SaveLocation(), mOut + u'/' + QString::fromLatin1(c.name));
    }
}

TEST_F(Pages, PlaceholdersInTheirOrderOnEveryOccurrence)
{
    doc().Header = QStringLiteral("HEAD");
    doc().Footer = QStringLiteral("FOOT");
    props().SurveyTitle = QStringLiteral("Fish & Chips");
    labels().Charset = QStringLiteral("windows-1252");
    // clang-format off
    const struct { const char* name; const char* templ; const char* body; const char* header; const char* footer;
                   const char* expected; } cases[] = {
        { "all nine", "%CHARSET%|%TITLE%|%SCRIPT%|%HEADER%|%BODYTAG%%FORM%|%FOOTER%|%ONLOAD%", "BODY", nullptr, nullptr,
          "windows-1252|Fish &amp; Chips|<script type=\"text/javascript\" src=\"/surveys/velmora6.js\"></script>\r\n"
          "|HEAD|<body onLoad=\"\">BODY|FOOT|" },
        { "no form", "<title>%TITLE%</title>%HEADER%", "BODY", nullptr, nullptr,
          "<title>Fish &amp; Chips</title>HEAD" },
        { "title twice", "%TITLE%-%TITLE%", "", nullptr, nullptr, "Fish &amp; Chips-Fish &amp; Chips" },
        { "lower case stays", "%title% %Form% %FORM%", "BODY", nullptr, nullptr, "%title% %Form% BODY" },
        { "a question holding the footer's placeholder", "%FORM%", "see %FOOTER% here", nullptr, nullptr,
          "see FOOT here" },
        { "a footer holding the form's placeholder", "%FORM%/%FOOTER%", "BODY", nullptr, "end %FORM%",
          "BODY/end %FORM%" },
        { "a header holding the body tag's placeholder", "%HEADER%", "", "<i>%BODYTAG%</i>", nullptr,
          "<i><body onLoad=\"\"></i>" },
        { "a body holding a placeholder filled before it stays", "%FORM%", "%TITLE% %CHARSET%", nullptr, nullptr,
          "%TITLE% %CHARSET%" },
        // A placeholder made whole by the body and the template beside it is filled as well.
        { "a footer's placeholder completed after the body", "%FORM%TER%", "<b>see %FOO", nullptr, nullptr,
          "<b>see FOOT" },
        { "a header's placeholder completed before the body", "%HEA%FORM%", "DER% <b>x</b>", nullptr, nullptr,
          "HEAD <b>x</b>" },
        { "a body twice around the footer", "%FORM%|%FOOTER%|%FORM%", "<b>B</b>", nullptr, nullptr,
          "<b>B</b>|FOOT|<b>B</b>" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc().Header = c.header ? QString::fromLatin1(c.header) : QStringLiteral("HEAD");
        doc().Footer = c.footer ? QString::fromLatin1(c.footer) : QStringLiteral("FOOT");
        auto p = page(1);
        EXPECT_EQ(HtmlPageTestAccess::fill(*p, QString::fromLatin1(c.body), QString::fromLatin1(c.templ)),
            QString::fromLatin1(c.expected));
    }
}

TEST_F(Pages, FixUserTagsTurnsEncodedTagsIntoTagsLineByLine)
{
    // clang-format off
    const struct { const char* in; const char* out; } cases[] = {
        { "Say &lt;b&gt;yes&lt;/b&gt; now", "Say <b>yes</b> now" },
        { "less &lt;1 and more &gt; stay", "less &lt;1 and more &gt; stay" },
        { "&lt;a href=&quot;x.htm&quot;&gt;link&lt;/a&gt;", "<a href=\"x.htm\">link</a>" },
        // The stretch never crosses a line end; each line is repaired on its own.
        { "a &lt;i&gt;x\r\n&lt;/i&gt; b", "a <i>x\r\n</i> b" },
        { "open &lt;b\r\n&gt; close", "open &lt;b\r\n&gt; close" },
        // From the first opening to the last closing of the line, whatever lies between.
        { "&lt;u&gt; 3 &lt;4 &lt;/u&gt;", "<u> 3 <4 </u>" },
        // Found again after the first decoding, as long as a pass changes something.
        { "&lt;b&gt;&amp;lt;i&amp;gt;&lt;/b&gt;", "<b><i></b>" },
        // An entity spelled in capitals is found but not decoded: left as it is, and done.
        { "&LT;b&GT;loud&LT;/b&GT;", "&LT;b&GT;loud&LT;/b&GT;" },
        { "", "" },
        { "no tags at all\r\n", "no tags at all\r\n" },
    };
    // clang-format on
    auto p = page(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        CoreStringBuilder b;
        b.Append(QString::fromLatin1(c.in));
        HtmlPageTestAccess::FixUserTags(*p, b);
        EXPECT_EQ(b.Text(), QString::fromLatin1(c.out));
    }
}

TEST_F(Pages, FixUserTagsRepairsEveryLineOfALongPage)
{
    // Every line holds a tag pair and a lone "&lt;" before a digit: each pair is repaired on its
    // own line and every lone sign stays, on the last line (without a line end) too.
    const QString line = QStringLiteral("&lt;b&gt;bold&lt;/b&gt; and 1 &lt;2");
    CoreStringBuilder b;
    for (int i = 0; i < 2000; ++i)
        b.AppendLine(line);
    b.Append(line);
    auto p = page(1);
    HtmlPageTestAccess::FixUserTags(*p, b);
    const QString fixed = QStringLiteral("<b>bold</b> and 1 &lt;2");
    EXPECT_EQ(b.Text(), (fixed + QLatin1String("\r\n")).repeated(2000) + fixed);
}

TEST_F(Pages, FixImageLinksByEnvironmentEmbeddingAndPreview)
{
    auto image = std::make_shared<SurveyImage>(QStringLiteral("/pics/my photo.gif"));
    doc().Images()->Add(image);
    const QString tx = QStringLiteral("<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">");
    ASSERT_EQ(image->TXTag(), tx);
    // clang-format off
    const struct { const char* name; const char* environment; bool embed; bool preview; const char* in;
                   const char* out; } cases[] = {
        { "published beside the pages", "Office", false, false, "a <IMG SRC=\"FILE:///pics/my%20photo.gif\" alt=\"[image]\"> b",
          "a <img src=\"/surveys/my photo.gif\" alt=\"[image]\"> b" },
        { "form handler: site root", "Hosted", false, false, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"/my photo.gif\" alt=\"[image]\">" },
        { "embedded: the publish location", "Office", true, false, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"http://intranet.example/surveys/my photo.gif\" alt=\"[image]\">" },
        { "easy environment: bare name", "Easy (Velmora Server)", false, false,
          "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">", "<img src=\"my photo.gif\" alt=\"[image]\">" },
        { "preview: the local file", "Office", false, true, "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">",
          "<img src=\"file:///pics/my%20photo.gif\" alt=\"[image]\">" },
        { "encoded form", "Office", false, false,
          "&lt;img src=&quot;file:///pics/my%20photo.gif&quot; alt=&quot;[image]&quot;&gt;",
          "&lt;img src=&quot;/surveys/my photo.gif&quot; alt=&quot;[image]&quot;&gt;" },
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
        auto p = page(1);
        p->EmbedFiles = c.embed;
        HtmlPageTestAccess::setPreview(*p, c.preview);
        QString text = QString::fromLatin1(c.in);
        HtmlPageTestAccess::FixImageLinks(*p, text);
        EXPECT_EQ(text, QString::fromLatin1(c.out));
    }
}

TEST_F(Pages, StyleSectionRules)
{
    const QString sheet = mStyles + QLatin1String("/Ocean Blue.CSS");
    TestEnv::writeBytes(sheet, "body { color: red; }\r\n");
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
        props().StyleSheet = c.exists ? sheet : missing;
        bindTo(QString::fromLatin1(c.environment));
        auto p = page(1);
        p->EmbedFiles = c.embed;
        HtmlPageTestAccess::setPreview(*p, c.preview);
        EXPECT_EQ(p->GenerateStyleSection(), c.expected);
    }
}

TEST_F(Pages, QuestionsAndFieldsOfThePage)
{
    auto text = std::make_shared<TextBlock>();
    text->Body = QStringLiteral("Welcome");
    auto first = element(QStringLiteral("1"), QString());
    auto second = element(QStringLiteral("2"), QString());
    second->fields = QStringList { "Q2_1", "Q2_2" };
    auto p = page(1, { text, first, second });
    EXPECT_EQ(text->Page().get(), p.get());
    const auto questions = HtmlPageTestAccess::PageQuestions(*p);
    ASSERT_EQ(questions->Count(), 2);
    EXPECT_EQ(questions->Item(1).get(), static_cast<IQuestion*>(first.get()));
    EXPECT_EQ(questions->Item(2).get(), static_cast<IQuestion*>(second.get()));
    // Fixed at the first use: the same list afterwards.
    p->PageElements->Add(element(QStringLiteral("3"), QString()));
    EXPECT_EQ(HtmlPageTestAccess::PageQuestions(*p), questions);
    EXPECT_EQ(questions->Count(), 2);

    const auto fields = HtmlPageTestAccess::PageFieldData(*p);
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_EQ(fields->key(1), QStringLiteral("Q1"));
    EXPECT_EQ(fields->key(3), QStringLiteral("Q2_2"));
    // A new catalogue every time.
    EXPECT_NE(HtmlPageTestAccess::PageFieldData(*p), fields);

    // A page that is not held by a shared pointer cannot hand itself to its elements.
    HtmlPage loose;
    auto list = std::make_shared<PageElementList>();
    list->Add(element(QStringLiteral("4"), QString()));
    TestEnv::clearDiagnostics();
    loose.AddProperties(list, 1, mOut, QStringLiteral("survey"), {});
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("AddProperties"), 91)));
    EXPECT_EQ(list->Item(1)->Page(), nullptr);
}

} // namespace
