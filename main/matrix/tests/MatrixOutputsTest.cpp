// The matrix's share of the interview script, the server-side markup and the scanner XML beyond
// the questionnaire outputs' golden files: a multiple-choice group writes nothing and leaves the
// pending jumps for the next element, line breaks in topics, categories and choices stay on their
// line, the handheld's cell steps of a required matrix carry the required line, a group whose
// matrix is gone is reported instead of being followed, and a matrix has no scanner element.
#include "MatrixTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "model/WizLangServices.h"
#include "testsupport/TestHelpers.h"

using namespace MatrixTest;

namespace {

class MatrixOutputs : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        TestEnv::clearDiagnostics();
    }
};

TEST_F(MatrixOutputs, MultipleGroupsWriteNothing)
{
    auto m = matrix(QStringLiteral("5"), { QStringLiteral("Row") });
    m->AddTables(groups({ choiceGroup(QStringLiteral("multiple"), { QStringLiteral("A"), QStringLiteral("B") }) }));
    for (bool handheld : { false, true }) {
        CoreStringBuilder buffer;
        buffer.AppendLine(QStringLiteral("J1:%NQ%"));
        m->GenerateWizLang(buffer, doc(), WizLangServices(), handheld);
        EXPECT_EQ(buffer.Text(), QStringLiteral("J1:%NQ%\r\n")) << handheld;
    }
    CoreStringBuilder markup;
    m->GenerateOstrunML(markup);
    EXPECT_EQ(markup.Text(), QString());
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("GenerateWizLang"), 0)
        + QStringLiteral(" Multiple choice table sides not supported.")));

    XmlDocument xml;
    EXPECT_TRUE(m->ACXmlNode(xml, doc()).isNull());
}

TEST_F(MatrixOutputs, LineBreaksStayOnTheirLineAndHandheldCellsAreRequired)
{
    // A line break in a topic, category or choice would start a script line of its own, which
    // the wizard reads as a step line of whatever the text goes on with. The matrix is required:
    // the handheld asks every cell with its own required line, the desktop script carries none.
    const auto make = [&](int layout) {
        auto text = textGroup(QStringLiteral("Why"));
        text->setCategory(QStringLiteral("Tell\r\nus"));
        text->setLayout(layout);
        auto single = choiceGroup(QStringLiteral("single"), { QStringLiteral("Good"), QStringLiteral("Very\r\ngood") });
        single->setCategory(QStringLiteral("Rate\nit"));
        single->setLayout(layout);
        auto m = matrix(QStringLiteral("5"), { QStringLiteral("Price\r\nand value"), QStringLiteral("Speed\rnow") });
        m->setBody(QStringLiteral("How did we do?"));
        m->AddTables(groups({ text, single }));
        m->Properties()->setRequiredFlag(true);
        return m;
    };
    struct Case {
        const char* name;
        bool handheld;
        int layout;
        QStringList lines;
    };
    // clang-format off
    const Case cases[] = {
        { "desktop: a step per cell, no required line", false, 1, {
            "Q:Q5_A_1", "E:Tell us^pHow did we do?^p^pPrice and value", "A:FILLONEBLANK",
            "Q:Q5_A_2", "E:Tell us^pHow did we do?^p^pSpeed now", "A:FILLONEBLANK",
            "Q:Q5_B_1", "E:Rate it^pHow did we do?^p^pPrice and value", "C:Good", "C:Very good", "A:CHOOSEONE",
            "Q:Q5_B_2", "E:Rate it^pHow did we do?^p^pSpeed now", "C:Good", "C:Very good", "A:CHOOSEONE" } },
        { "handheld, layout 1: a step per cell, each required", true, 1, {
            "Q:Q5_A_1", "R:Please answer question Q5_A_1.", "E:Tell us^pHow did we do?^p^pPrice and value",
            "A:ESSAYQUESTION",
            "Q:Q5_A_2", "R:Please answer question Q5_A_2.", "E:Tell us^pHow did we do?^p^pSpeed now",
            "A:ESSAYQUESTION",
            "Q:Q5_B_1", "R:Please answer question Q5_B_1.", "E:Rate it^pHow did we do?^p^pPrice and value",
            "C:Good", "C:Very good", "A:CHOOSEONE",
            "Q:Q5_B_2", "R:Please answer question Q5_B_2.", "E:Rate it^pHow did we do?^p^pSpeed now",
            "C:Good", "C:Very good", "A:CHOOSEONE" } },
        { "handheld, layout 0: one step per group, the topics as fields", true, 0, {
            "Q:Q5_A", "R:Please answer question Q5_A.", "E:How did we do?^p^pTell us",
            "T:Price and value", "T:Speed now", "A:FILLINTHEBLANK",
            "Q:Q5_B", "R:Please answer question Q5_B.", "E:How did we do?^p^pRate it",
            "C:Good", "C:Very good", "T:Price and value", "T:Speed now", "A:CHOOSEONEFOREACH" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(c.layout);
        CoreStringBuilder buffer;
        m->GenerateWizLang(buffer, doc(), WizLangServices(), c.handheld);
        EXPECT_EQ(buffer.Text(), c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // The server-side markup: the topics as written for the "A:" lines, the choices on one line.
    auto m = make(1);
    CoreStringBuilder markup;
    m->GenerateOstrunML(markup);
    EXPECT_EQ(
        markup.Text(), QStringLiteral("S:How did we do?\r\nA:Price and value\r\nA:Speed now\r\nCH:Good;Very good\r\n"));
}

TEST_F(MatrixOutputs, AGroupWithoutItsMatrixIsReported)
{
    // A group outlives its matrix (the matrix of a finished parse): its writers report and write
    // nothing rather than follow the lapsed reference.
    auto text = textGroup();
    auto single = choiceGroup(QStringLiteral("single"), { QStringLiteral("Low") });
    {
        auto m = matrix(QStringLiteral("5"), { QStringLiteral("Row") });
        m->AddTables(groups({ text, single }));
    }
    const TextDictionary messages;
    CoreStringBuilder buffer;
    text->GenerateWizLang(buffer, false, messages);
    single->GenerateWizLang(buffer, true, messages);
    single->GenerateOstrunML(buffer);
    EXPECT_EQ(buffer.Text(), QString());
    const QString reports = TestEnv::diagnostics();
    for (const char* procedure :
        { "TextTable.GenerateWizLang", "ChoiceTable.GenerateWizLang", "ChoiceTable.GenerateOstrunML" })
        EXPECT_TRUE(reports.contains(TestEnv::report(QString::fromLatin1(procedure), 91))) << procedure;
}

} // namespace
