// The response fields the single questions enter in the field catalogue, the grid lists of the
// fields they type themselves, and the clean-up of the rich-text control's HTML.
#include "QuestionsTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "questions/CleanTxHtml.h"
#include "testsupport/TestHelpers.h"

using namespace QuestionsTest;

namespace {

class QuestionFields : public QuestionsFixture {
protected:
    // Each entry as "name=code".
    static QStringList entries(const FieldCatalogue& catalogue)
    {
        QStringList texts;
        for (const auto& entry : catalogue)
            texts << entry.key + u'=' + entry.item->FieldType();
        return texts;
    }
};

TEST_F(QuestionFields, EachClassAddsItsFieldsInOrder)
{
    auto one = chooseOne({ "A", "B", "C", "D" });
    auto many = chooseMany({ "A", "B", "C", "D" });
    for (IQuestion* q : { static_cast<IQuestion*>(one.get()), static_cast<IQuestion*>(many.get()) })
        for (int i : { 2, 4 })
            q->Choices()->Item(i)->TextField = std::make_shared<TextResponse>();
    auto fill = fillIn({ "Age", "Town" });
    fill->setHeading(QStringLiteral("6"));
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("7"));

    struct Case {
        IQuestion* question;
        QStringList fields;
    };
    const Case cases[] = {
        { one.get(), { "Q5=N", "Q5Specified_2=T", "Q5Specified_4=T" } },
        { many.get(), { "Q5_1=N", "Q5_2=N", "Q5_3=N", "Q5_4=N", "Q5Specified_2=T", "Q5Specified_4=T" } },
        { fill.get(), { "Q6_1=T", "Q6_2=T" } },
        { essay.get(), { "Q7=M" } },
    };
    for (const Case& c : cases) {
        FieldCatalogue catalogue;
        c.question->AddFieldData(catalogue);
        EXPECT_EQ(entries(catalogue), c.fields) << c.question->XMLType().toStdString();
    }
    // The items are the objects that type the fields: the question, the choice's specify field.
    FieldCatalogue catalogue;
    one->AddFieldData(catalogue);
    EXPECT_EQ(catalogue.Item(1).get(), static_cast<IDataView*>(one.get()));
    EXPECT_EQ(catalogue.Item(3), std::shared_ptr<IDataView>(one->Choices()->Item(4)->TextField));
    // A field name already present is refused to the caller.
    EXPECT_EQ(TestEnv::errorOf([&] { one->AddFieldData(catalogue); }), 457);
}

TEST_F(QuestionFields, GridListsOfTheChooseOneAndEssayFields)
{
    auto one = chooseOne({ "Yes", "No" });
    EXPECT_EQ(one->ColComboList(true), "[Not Asked]|#0;[Not Answered]|#1;Yes|#2;No|");
    EXPECT_EQ(one->ColComboList(false), " |#0;0|#1;1|#2;2|");
    one->Choices()->Item(2)->setDbValue(-1);
    EXPECT_EQ(one->ColComboList(true), "[Not Asked]|#0;[Not Answered]|#1;Yes|#-1;No|");
    EXPECT_EQ(make<QEssay>(QStringLiteral("textarea"))->ColComboList(true), "");
}

TEST(CleanTxHtml, MarkersAndSteps)
{
    struct Case {
        const char* html;
        const char* cleaned;
        bool reported;
    };
    // clang-format off
    const Case cases[] = {
        // No marker: unchanged.
        { "<p>Plain</p>", "<p>Plain</p>", false },
        // Lower case: sizes, font families and the emptied style go.
        { "TX_HTML32 9<body lang=\"en\"><span style=\"font-family:Arial;font-size:12pt;\">A</span></body>",
          "<span>A</span>", false },
        // A bare <font> goes with its closing tag; CR LF pairs go; paragraph ends and line breaks
        // are line breaks.
        { "<!-- TX_HTML32 9 --><body><font>X</font> <font size=\"4\" >Y</font>\r\n<p>Z<br></body>",
          "X <font >Y</font><br />Z<br />", false },
        // An empty paragraph between two is an empty line; a trailing one a line break.
        { "TX_HTML32 9<body>A<p><p>B</body>", "A<br /><br />B", false },
        { "TX_HTML32 9<body>A<p></body>", "A<br />", false },
        // A declaration without ";" ends with its attribute; a bare tag without closing tag goes alone.
        { "TX_HTML32 9<body><span style=\"font-family:Arial\">A</span><font>B</body>",
          "<span>A</span>B", false },
        // Upper case: the first paragraph's tags go, later paragraph breaks become line breaks.
        { "TX_HTML32 10<HTML><BODY BGCOLOR=\"#FFFFFF\"><P ALIGN=\"left\">One </P>\r\n<P ALIGN=\"left\"><SPAN>Two</SPAN> "
          "<SPAN STYLE=\"FONT-FAMILY:Arial; color:#000000;\">x</SPAN></P></BODY></HTML>",
          "One<br />Two x", false },
        // A style empty from the start keeps an 11pt size.
        { "TX_HTML32 10<BODY><SPAN STYLE=\"\">a</SPAN></BODY>", "<SPAN STYLE=\"FONT-SIZE:11pt;\">a</SPAN>", false },
        // A last </P> with no tag after it becomes a line break alone.
        { "TX_HTML32 10<BODY>A</P><P X>B</P></BODY>", "A<br />B<br />", false },
        // A marker without the body tags: reported, nothing.
        { "TX_HTML32 9<p>A</p>", "", true },
        { "TX_HTML32 10<BODY>A", "", true },
    };
    // clang-format on
    for (const Case& c : cases) {
        TestEnv::clearDiagnostics();
        EXPECT_EQ(CleanTxHtml(QString::fromLatin1(c.html)), QString::fromLatin1(c.cleaned)) << c.html;
        EXPECT_EQ(TestEnv::diagnostics().contains(TestEnv::report("CleanTxHtml", 5)), c.reported) << c.html;
    }
}

} // namespace
