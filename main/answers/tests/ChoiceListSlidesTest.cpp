// The choice list's text slides: one per specify field, byte-exact, with the question and choice
// texts encoded where they land.
#include "AnswersTestSupport.h"
#include "SlideTestSupport.h"

#include "answers/TextResponse.h"
#include "testsupport/TestHelpers.h"

using namespace AnswersTest;
using namespace SlideTest;
using namespace TestEnv;

namespace {

// Supplies a list of four choices in which the second and the fourth have a specify field. The
// gaps are deliberate for the checks: slide names must end in the choice's position, Specified_2
// and Specified_4, and not in a running count of the slides.
class ChoiceListSlides : public AnswersFixture {
protected:
    // Red, Other (specify), Blue, Else (specify) under the question text.
    std::shared_ptr<ChoiceList> colours(const QString& body, const QString& other = QStringLiteral("Other"))
    {
        auto list = listOf();
        mQuestion->setBody(body);
        // The number passed with each label is the count so far plus one, so it runs from 1 to 4
        // and matches the position.
        for (const QString& label : { QStringLiteral("Red"), other, QStringLiteral("Blue"), QStringLiteral("Else") })
            list->AddChoice(label, int16_t(list->Choices()->Count() + 1));
        // An empty TextResponse is enough, because the slides take their wording from the choice's
        // label and not from the field's.
        list->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
        list->Choices()->Item(4)->TextField = std::make_shared<TextResponse>();
        return list;
    }
};

TEST_F(ChoiceListSlides, OneVerbatimSlidePerSpecifyField)
{
    // The flag include decides whether there are slides at all. useBody changes just the title
    // attribute, "Question 5Specified_2" against "Which colour? - Other"; the bold line shows the
    // question text either way.
    struct Case {
        bool useBody;
        bool include;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        { false, false, {} },
        { true,  false, {} },
        { false, true, crlf({
            "<slide><text title=\"Question 5Specified_2\">\n"
            "<b>Q.5Specified_2 Which colour? - Other</b><p><lookup field=\"Q5Specified_2\"type=\"verbatim\">No answers</lookup>"
            "<p><p><i>Sample Answering: <calc field=\"Q5Specified_2\" stat=\"smpans\" format=\"0\">0</calc> responses</i>"
            "</text></slide>\n",
            "<slide><text title=\"Question 5Specified_4\">\n"
            "<b>Q.5Specified_4 Which colour? - Else</b><p><lookup field=\"Q5Specified_4\"type=\"verbatim\">No answers</lookup>"
            "<p><p><i>Sample Answering: <calc field=\"Q5Specified_4\" stat=\"smpans\" format=\"0\">0</calc> responses</i>"
            "</text></slide>\n" }) },
        { true, true, crlf({
            "<slide><text title=\"Which colour? - Other\">\n"
            "<b>Q.5Specified_2 Which colour? - Other</b><p><lookup field=\"Q5Specified_2\"type=\"verbatim\">No answers</lookup>"
            "<p><p><i>Sample Answering: <calc field=\"Q5Specified_2\" stat=\"smpans\" format=\"0\">0</calc> responses</i>"
            "</text></slide>\n",
            "<slide><text title=\"Which colour? - Else\">\n"
            "<b>Q.5Specified_4 Which colour? - Else</b><p><lookup field=\"Q5Specified_4\"type=\"verbatim\">No answers</lookup>"
            "<p><p><i>Sample Answering: <calc field=\"Q5Specified_4\" stat=\"smpans\" format=\"0\">0</calc> responses</i>"
            "</text></slide>\n" }) },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "useBody " << c.useBody << " include " << c.include);
        // The body carries tags on purpose: the slides must show it as the plain text "Which
        // colour?".
        auto list = colours(QStringLiteral("<p>Which <b>colour</b>?</p>"));
        CoreCollection collection;
        // An entry that is there beforehand shows that AddSlides appends to the caller's
        // collection and neither clears nor reorders it.
        collection.Add(QStringLiteral("earlier slide"));
        list->AddSlides(collection, c.useBody, c.include);
        EXPECT_EQ(slides(collection), QStringList { QStringLiteral("earlier slide") } + c.expected);
    }
}

TEST_F(ChoiceListSlides, HostileTextsAreEncodedWhereTheyLand)
{
    // Plain texts reach the markup: a quote, "<", ">" or "&" is encoded for the title attribute,
    // "<" and "&" for the bold text; an apostrophe stays. The texts are decoded once: what the
    // author typed is what the slide shows.
    auto list = colours(QStringLiteral("Say &quot;hi&quot; &amp; 1 &lt; 2"), QStringLiteral("Don't &lt;3&gt;"));
    CoreCollection collection;
    list->AddSlides(collection, true, true);
    // Stops the test here on a wrong count, since the next check reads the first item.
    ASSERT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection.Item(1).toString(),
        crlf("<slide><text title=\"Say &quot;hi&quot; &amp; 1 &lt; 2 - Don't &lt;3&gt;\">\n"
             "<b>Q.5Specified_2 Say \"hi\" &amp; 1 &lt; 2 - Don't &lt;3></b><p><lookup "
             "field=\"Q5Specified_2\"type=\"verbatim\">"
             "No answers</lookup><p><p><i>Sample Answering: <calc field=\"Q5Specified_2\" stat=\"smpans\" "
             "format=\"0\">0</calc>"
             " responses</i></text></slide>\n"));
}

TEST_F(ChoiceListSlides, AFailureKeepsTheSlidesBeforeAndIsReported)
{
    auto list = colours(QStringLiteral("Which colour?"));
    // The gap pushes Blue to position 4 and Else to 5. The slide for Other, at position 2, is
    // finished before the gap is reached, and the one for Else is never begun, which gives the
    // count of 1 below.
    list->Choices()->Insert(nullptr, 3); // a broken list: no choice at position 3
    // Empties the diagnostics so that the report found below must come from this call.
    clearDiagnostics();
    CoreCollection collection;
    list->AddSlides(collection, false, true);
    ASSERT_EQ(collection.Count(), 1);
    EXPECT_TRUE(
        collection.Item(1).toString().startsWith(QLatin1String("<slide><text title=\"Question 5Specified_2\">")));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("ChoiceList.AddSlides"), 91)));

    // A list that no question owns has nothing to title its slides with.
    ChoiceList orphan;
    // The orphan has a specify field like the lists above, so there is a slide to make and the
    // missing owner is what stops it.
    orphan.AddChoice(QStringLiteral("Other"), 1);
    orphan.Choices()->Item(1)->TextField = std::make_shared<TextResponse>();
    clearDiagnostics();
    orphan.AddSlides(collection, false, true);
    // The collection still holds the slide from the first half, so a count of 1 means that the
    // orphan added nothing.
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("ChoiceList.AddSlides"), 91)));
}

} // namespace
