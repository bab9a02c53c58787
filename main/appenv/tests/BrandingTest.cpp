// The branding file: every field, the default extension, the maker/partner test, and the
// refusals (missing file, not XML, wrong root, a comment child, short names that cannot name the
// program's folders) with their messages.
#include "appenv/ApplicationBranding.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XML_Extensions.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// Loads branding fixtures through LoadBrandingXML and checks what each leaves behind: the return
// value, the fields, the recorded message boxes and the diagnostics. fieldsOf turns a branding
// object into a map, so one comparison can cover the whole object and a table row can name just
// the fields it cares about. The first test works on the shared appBranding() object and the other
// two on local ones. The last test shows that a load also reaches beyond its own object, because a
// property file message later carries the partner's product name.
const QString kDir = QStringLiteral(QUORVEX_TEST_DATA_DIR "/branding/");

// The keys are the names used in the tables below, so a field added to the branding needs an entry
// here before a test can see it. PerlPath is read through a method, the other ten straight from
// members.
QMap<QString, QString> fieldsOf(const ApplicationBranding& b)
{
    return {
        { "AffiliateEmail", b.AffiliateEmail },
        { "CompanyNameShort", b.CompanyNameShort },
        { "CompanyNameLong", b.CompanyNameLong },
        { "FileExtension", b.FileExtension },
        { "ProductNameShort", b.ProductNameShort },
        { "ProductNameLong", b.ProductNameLong },
        { "ProductNameBase", b.ProductNameBase },
        { "TechSupportEmailAddress", b.TechSupportEmailAddress },
        { "HelpFile", b.HelpFile },
        { "TechSupportURL", b.TechSupportURL },
        { "PerlPath", b.PerlPath() },
    };
}

using TestEnv::diagnostics;

TEST(Branding, ShippedFileNamesTheMakersBuild)
{
    ScriptedPrompter prompts;
    ApplicationBranding& b = appBranding();
    // The object is shared by the process, so an earlier test may have filled it; assigning a new
    // one makes the empty check below independent of test order.
    b = ApplicationBranding(); // as before any load in this process
    // The 11 is the number of entries in fieldsOf and must change with it. FileExtension is empty
    // here too: its default "que" comes from the load, not from construction.
    EXPECT_EQ(fieldsOf(b).values(), QStringList(11, QString())); // nothing before the load
    ASSERT_TRUE(QFile::exists(ApplicationBranding::brandingFilePath()));
    ASSERT_TRUE(b.LoadBrandingXML(prompts));
    const QMap<QString, QString> expected = {
        { "AffiliateEmail", "" },
        { "CompanyNameShort", "Velmora" },
        { "CompanyNameLong", "Velmora Software" },
        { "FileExtension", "que" },
        { "ProductNameShort", "Quorvex" },
        { "ProductNameLong", "Quorvexer" },
        { "ProductNameBase", "Quorvex" },
        { "TechSupportEmailAddress", "support@velmora.example" },
        { "HelpFile", "Help/index.htm" },
        { "TechSupportURL", "" },
        { "PerlPath", "https://surveys.velmora.example/cgi-bin/vlmforward.pl" },
    };
    // Map equality compares keys as well as values, so a field missing from either side fails the
    // test.
    EXPECT_EQ(fieldsOf(b), expected);
    EXPECT_TRUE(b.IsVelmora());
    EXPECT_FALSE(b.IsBranded());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Rows worth comparing: an absent extension gives "que" while an empty element stays empty, a
// repeated HelpFile keeps the last value, and a refused file can still leave fields filled, as
// no-company.xml does with its long product name. A row with no fields checks just the result, the
// box and the report.
TEST(Branding, FixturesGiveTheirResultAndMessage)
{
    const QString notBranding = QStringLiteral("This file is not a valid branding file.");
    const struct {
        const char* file;
        bool result;
        QMap<QString, QString> fields; // the fields that matter for the case
        QString message; // the whole box text; empty for no box
        bool reported = false; // a report as LoadBrandingXML
    } cases[] = {
        { "partner.xml", true,
            { { "AffiliateEmail", "partner@acme.example" }, { "CompanyNameShort", "Acme" },
                { "CompanyNameLong", "Acme Research Ltd." }, { "FileExtension", "svy" },
                { "ProductNameShort", "AcmeSurvey" }, { "ProductNameLong", "Acme Survey Studio" },
                { "ProductNameBase", "Acme Survey" }, { "TechSupportEmailAddress", "help@acme.example" },
                { "HelpFile", "Help/acme.htm" }, { "TechSupportURL", "https://acme.example/support" },
                { "PerlPath", "https://acme.example/cgi-bin/survey.pl" } },
            "" },
        { "missing.xml", false, {}, "" },
        { "wrong-root.xml", false, {}, notBranding },
        { "empty-extension.xml", true, { { "FileExtension", "" } }, "" },
        { "no-extension.xml", true, { { "FileExtension", "que" } }, "" },
        { "duplicate-helpfile.xml", true, { { "HelpFile", "second.htm" } }, "" },
        { "element-without-text.xml", true, { { "ProductNameLong", "" } }, "" },
        { "company-case.xml", true, { { "CompanyNameShort", "VELMORA" } }, "" },
        { "UPPER-CASE-NAME.xml", true, { { "FileExtension", "qx" } }, "" },
        // A comment stops the reading; what came before it stays.
        { "comment-child.xml", false, { { "ProductNameLong", "Quorvexer" }, { "CompanyNameShort", "" } }, "", true },
        { "no-company.xml", false, { { "ProductNameLong", "Quorvexer" } },
            notBranding + "\r\n\r\n" + kDir
                + "no-company.xml\r\nIt does not give the company's short name (CompanyNameShort)." },
        { "empty-root.xml", false, { { "FileExtension", "que" } },
            notBranding + "\r\n\r\n" + kDir
                + "empty-root.xml\r\nIt does not give the company's short name (CompanyNameShort)." },
        { "company-escapes.xml", false, {},
            notBranding + "\r\n\r\n" + kDir
                + "company-escapes.xml\r\nThe company's short name (CompanyNameShort) \"../..\" cannot be used as a "
                  "folder name." },
        { "no-product.xml", false, {},
            notBranding + "\r\n\r\n" + kDir
                + "no-product.xml\r\nIt does not give the product's short name (ProductNameShort)." },
        { "malformed.xml", false, {},
            kDir
                + "malformed.xml is not a valid xml file.\r\n\r\n14\r\nStart-end tags mismatch\r\nPosition: line 5, "
                  "character 20" },
    };
    for (const auto& c : cases) {
        // The report check below searches the collected text, so the report from comment-child.xml
        // would otherwise be found again in the rows after it.
        TestEnv::clearDiagnostics();
        ScriptedPrompter prompts;
        // A new object for each row keeps one file's values from passing as another's.
        ApplicationBranding b;
        EXPECT_EQ(b.LoadBrandingXML(prompts, kDir + QLatin1String(c.file)), c.result) << c.file;
        const QMap<QString, QString> actual = fieldsOf(b);
        for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it)
            EXPECT_EQ(actual.value(it.key()), it.value()) << c.file << " " << it.key().toStdString();
        // Exactly one of the two holds, even after a failed load. Which one it is gets checked in
        // the other two tests.
        EXPECT_NE(b.IsBranded(), b.IsVelmora()) << c.file;
        if (c.message.isEmpty()) {
            // value(0) gives a default message when the list is empty, where first() would need an
            // element.
            EXPECT_TRUE(prompts.messages().isEmpty())
                << c.file << ": " << prompts.messages().value(0).text.toStdString();
        } else {
            // Asserted because first() below needs an element; a wrong count ends the test and
            // leaves the remaining rows unrun.
            ASSERT_EQ(prompts.messages().size(), 1) << c.file;
            EXPECT_EQ(prompts.messages().first().text, c.message) << c.file;
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("File Error")) << c.file;
            EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning) << c.file;
        }
        // Compared with the expected flag in both directions, so an unexpected report fails a row
        // just as a missing one does.
        EXPECT_EQ(diagnostics().contains(QLatin1String("'LoadBrandingXML', 13,")), c.reported) << c.file;
    }
}

TEST(Branding, PartnerBuildIsBrandedAndNamesItsPropertyFiles)
{
    ApplicationBranding b;
    ASSERT_TRUE(b.LoadBrandingXML(prompter(), kDir + QLatin1String("partner.xml")));
    EXPECT_TRUE(b.IsBranded());
    EXPECT_FALSE(b.IsVelmora());

    const QString path = TestEnv::freshDir(QStringLiteral("props")) + QLatin1String("/p.xml");
    // Well-formed XML with another root, so the refusal concerns the kind of document and not its
    // syntax.
    TestEnv::writeBytes(path, "<Settings/>");
    ScriptedPrompter prompts;
    // The branding object is not passed in, yet the message names AcmeSurvey: the product name
    // reaches this call through state that the partner load above has set.
    EXPECT_FALSE(XML_LoadProperties(prompts, path).has_value());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("This file is not a valid AcmeSurvey property file."));
}

} // namespace
