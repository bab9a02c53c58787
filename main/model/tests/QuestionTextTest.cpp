// The members every question class shares: heading forms, the plain-text forms of the body, the
// page reference, and the labels built from question texts.
#include "ModelTestSupport.h"
#include "model/IPage.h"
#include "model/QuestionX.h"

#include <gtest/gtest.h>

using ModelTest::BareQuestion;

namespace {

// Both forms are trimmed, lose their tags, decode entities and show an image as its alt text. They
// part at "&&", which DisplayText turns into "&" and DDPlainText leaves alone. Tags that appear
// through decoding go as well: "&lt;b&gt;bold&lt;/b&gt;" ends as "bold", while the decoded "<x>"
// stays as text.
TEST(QuestionText, DisplayTextDecodesOnceAndDictionaryTextKeepsDoubleAmpersands)
{
    // clang-format off
    const struct { const char* body; const char* display; const char* dictionary; } cases[] = {
        { " <b>Age</b> && sex\r\n",             "Age & sex",          "Age && sex" },
        // Decoded once: what the author typed is what the text says.
        { "Tom &amp;amp; Jerry",                "Tom &amp; Jerry",    "Tom &amp; Jerry" },
        { "a &lt;x&gt; b",                      "a <x> b",            "a <x> b" },
        { "&lt;b&gt;bold&lt;/b&gt; text",       "bold text",          "bold text" },
        { "Pick <img src=\"a.gif\" alt=\"[image]\"> one", "Pick [image] one", "Pick [image] one" },
        { "\t Caf\u00e9 &#8364;5 \r\n",         "Caf\u00e9 \u20ac5",  "Caf\u00e9 \u20ac5" },
        { "",                                   "",                   "" },
    };
    // clang-format on
    for (const auto& c : cases) {
        BareQuestion q;
        q.setBody(QString::fromUtf8(c.body));
        EXPECT_EQ(q.DisplayText(), QString::fromUtf8(c.display)) << c.body;
        EXPECT_EQ(q.DDPlainText(), QString::fromUtf8(c.dictionary)) << c.body;
        EXPECT_EQ(q.Body(), QString::fromUtf8(c.body)); // the stored text is never changed
    }
}

TEST(QuestionText, HeadingFormsAndStoredTexts)
{
    BareQuestion q;
    q.setHeading(QStringLiteral("5"));
    q.setHeadingDelimiter(QStringLiteral(". "));
    EXPECT_EQ(q.XmlHeading(), QStringLiteral("Q5"));
    EXPECT_EQ(q.DbHeading(), QStringLiteral("Q5"));
    EXPECT_EQ(q.HeadingDelimiter(), QStringLiteral(". "));
    EXPECT_EQ(IndexedFieldName(q.XmlHeading(), 2), QStringLiteral("Q5_2"));
    EXPECT_EQ(q.XmlHeading() + QStringLiteral("Specified_2"), QStringLiteral("Q5Specified_2"));

    q.setHeading(QStringLiteral("12a"));
    EXPECT_EQ(q.XmlHeading(), QStringLiteral("Q12a"));
    // Question_BaseHeading takes the index off again: "Q12a" becomes "Q12a_7" and comes back as
    // "Q12a", with its own letter kept.
    EXPECT_EQ(Question_BaseHeading(IndexedFieldName(q.DbHeading(), 7)), q.XmlHeading());
}

// A page with constant answers. The 2 from PageNumber shows that a call made through the question
// reached this very object.
class FixedPage : public IPage {
public:
    int PageNumber() const override { return 2; }
    QString PageNameFull() const override { return QStringLiteral("survey002.htm"); }
    QString SaveLocation() const override { return QStringLiteral("/tmp/survey002.htm"); }
};

TEST(QuestionText, ThePageIsOneReferenceThatLapsesWithItsRun)
{
    auto q = std::make_shared<BareQuestion>();
    EXPECT_EQ(q->Page(), nullptr);
    EXPECT_EQ(q->Parent(), nullptr);
    {
        auto page = std::make_shared<FixedPage>();
        // The page is set through one interface and read through the other, so both must lead to
        // the same reference.
        IPageElement& element = *q;
        element.setPage(page);
        IQuestion& question = *q;
        ASSERT_EQ(question.Page(), page);
        EXPECT_EQ(question.Page()->PageNumber(), 2);
        EXPECT_EQ(page.use_count(), 1); // the question does not keep the page alive
    }
    // The inner block held the one owner of the page. Once that is destroyed, the question must
    // answer null and not a pointer to a dead page.
    EXPECT_EQ(q->Page(), nullptr);
}

TEST(QuestionText, SpssLabelsAreMadePlain)
{
    // Tags and entities are resolved in both parts, in the answer's text and in the question's
    // text inside the brackets.
    EXPECT_EQ(GeneralQuestionLabel(QStringLiteral("<i>Red</i> Specify"), QStringLiteral("Which &amp; why?")),
        QStringLiteral("Red Specify [General Question: Which & why?]"));
    EXPECT_EQ(TopicQuestionLabel(QStringLiteral("Good"), QStringLiteral("<b>Food</b>"), QStringLiteral("Rate us")),
        QStringLiteral("Good [Topic: Food General Question: Rate us]"));
    // Null strings still give the whole frame, including the space that would have followed the
    // answer's text.
    EXPECT_EQ(GeneralQuestionLabel(QString(), QString()), QStringLiteral(" [General Question: ]"));
    int index = 7;
    // The name comes back as it was given; the 7 leaves no trace in it.
    EXPECT_EQ(SPSSVariableName(QStringLiteral("Q5_2"), index), QStringLiteral("Q5_2"));
}

} // namespace
