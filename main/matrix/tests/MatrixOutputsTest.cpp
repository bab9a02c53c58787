// The matrix's share of the interview script, the server-side markup and the scanner XML beyond
// the questionnaire outputs' golden files: a multiple-choice group writes nothing and leaves the
// pending jumps for the next element, a group whose matrix is gone is reported instead of being
// followed, and a matrix has no scanner element.
#include "MatrixTestSupport.h"

#include "host/xml/XmlDocument.h"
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
        m->GenerateWizLang(buffer, doc(), handheld);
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
