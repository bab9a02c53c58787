// The survey processor's configuration file, byte for byte, and the key-field queries.
#include "WebGenTestSupport.h"

#include "host/Win1252.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "webgen/SurveyConfig.h"

namespace {

// A 58-byte address: its Base64 form is 80 characters, so it continues on a second line.
const char* const kLongAddress = "survey.administrators.of.the.northern.region@example.com.x";
// Base64 turns 3 bytes into 4 characters, so 58 bytes make 20 groups, or 80 characters. The break
// falls after 76 of them: the first 57 bytes fill the line and the last byte is left over as the
// padded group on the next line, which has a CRLF of its own.
const char* const kLongAddressLine
    = "VlmAdminEmlAdr=c3VydmV5LmFkbWluaXN0cmF0b3JzLm9mLnRoZS5ub3J0aGVybi5yZWdpb25AZXhhbXBsZS5jb20u\r\neA==\r\n";

// Tests change only the properties they are about and compare whole files. SetUp gives the common
// settings, saved() writes and reads back the file, and tail() holds the lines those settings
// produce after any key lines.
class SurveyConfig : public WebGenTest::Fixture {
protected:
    void SetUp() override
    {
        // Has to come first: the base class writes the environment file and reloads the manager,
        // and the lookup of "Office" below needs both.
        Fixture::SetUp();
        mOut = TestEnv::freshDir(QStringLiteral("out"));
        props().setEnvironment(manager().NamedEnvironment(QStringLiteral("Office")));
        props().setTableName(QStringLiteral("RESULTS"));
        props().AdminEmail = QString::fromLatin1(kLongAddress);
        // The two flags get opposite values, so that writing one under the other's name would show
        // in the expected text.
        props().PreventMultipleCompletes = true;
        props().LastPageResume = false;
    }
    // Has to agree with the name "survey" that the tests pass to SaveSurveyConfig, which adds the
    // extension itself.
    QString path() const { return mOut + QLatin1String("/survey.vlm"); }
    QByteArray saved()
    {
        // An EXPECT, since ASSERT macros can't be used in a function that returns a value. After a
        // failed save the file is still read, so the comparison then shows what is there.
        EXPECT_TRUE(SaveSurveyConfig(doc(), mOut, QStringLiteral("survey")));
        return TestEnv::readBytes(path());
    }
    // Holds only while AdminEmail is the long address and no optional output is switched on. The
    // version comes from the running application data, so a new version doesn't break the
    // comparison.
    static QByteArray tail()
    {
        return QByteArray("VlmAppVer=") + appData().FormattedVersion().toLatin1() + "\r\n" + kLongAddressLine;
    }

    QString mOut;
};

// With the table stored, each survey type is run with all four combinations of user keys and
// configuration id. Example: type 0 with table and id but no user keys gives the object and
// configuration lines, then the tail, with no resume lines although PreventMultipleCompletes is
// set.
TEST_F(SurveyConfig, KeyLinesBySurveyTypeUserKeysTableAndConfigurationId)
{
    // The first question is a fill-in with three fields.
    addFillIn(QStringLiteral("1"), 3);
    const QByteArray object = "VlmObject=UkVTVUxUUw==\r\n";
    const QByteArray config = "VlmConfigID=office\r\n";
    const QByteArray resume = "VlmPreventUpdate=True\r\nVlmLastPageResume=False\r\n";
    const QByteArray fields = "VlmInfuseKeys=Q1_1;Q1_2;Q1_3\r\n";
    // The fill-in added above has no password field, so a panel survey is keyed by the panel id
    // alone and Q1_1 to Q1_3 don't appear.
    const QByteArray panel = "VlmInfuseKeys=VlmPanelId\r\n";
    // clang-format off
    const struct { int type; bool userKeys; bool table; bool configId; QByteArray keys; } cases[] = {
        // Without the table: no table, configuration or key lines, whatever else holds.
        { 0, false, false, true,  {} }, { 0, true, false, true,  {} }, { 0, true, false, false, {} },
        { 1, false, false, true,  {} }, { 1, true, false, false, {} },
        { 2, false, false, true,  {} }, { 2, true, false, false, {} }, { 0, false, false, false, {} },
        // Open participation: key lines only with user keys.
        { 0, false, true, true,  object + config },
        { 0, false, true, false, object },
        { 0, true,  true, true,  object + config + fields + resume + "VlmAllowUserKeys=True\r\n" },
        { 0, true,  true, false, object + fields + resume + "VlmAllowUserKeys=True\r\n" },
        // Master panel: keyed by the panel id, never by user keys, with the panel-table switch.
        { 1, false, true, true,  object + config + panel + resume + "VlmAllowUserKeys=False\r\nVlmGetDemoInfo=False\r\n" },
        { 1, true,  true, true,  object + config + panel + resume + "VlmAllowUserKeys=False\r\nVlmGetDemoInfo=False\r\n" },
        { 1, false, true, false, object + panel + resume + "VlmAllowUserKeys=False\r\nVlmGetDemoInfo=False\r\n" },
        { 1, true,  true, false, object + panel + resume + "VlmAllowUserKeys=False\r\nVlmGetDemoInfo=False\r\n" },
        // List members: keyed by the first fill-in's fields.
        { 2, false, true, true,  object + config + fields + resume + "VlmAllowUserKeys=False\r\n" },
        { 2, true,  true, true,  object + config + fields + resume + "VlmAllowUserKeys=False\r\n" },
        { 2, false, true, false, object + fields + resume + "VlmAllowUserKeys=False\r\n" },
        { 2, true,  true, false, object + fields + resume + "VlmAllowUserKeys=False\r\n" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " user keys " << c.userKeys << " table " << c.table
                                        << " id " << c.configId);
        // All cases share one questionnaire, so each sets all four properties; one left out would
        // carry over from the case before.
        props().SurveyType = c.type;
        props().AllowUserKeys = c.userKeys;
        props().StoreToTable = c.table;
        // A null id stands for "not configured" and leaves out the VlmConfigID line altogether,
        // rather than writing it empty.
        props().setConfigId(c.configId ? QStringLiteral("office") : QString());
        EXPECT_EQ(saved(), c.keys + tail());
    }
}

TEST_F(SurveyConfig, OptionalLinesPlainValuesAndLineBreaks)
{
    props().SurveyType = 0;
    props().StoreToTable = true;
    // Unlike the optional lines, the administrator's address line is written even when empty, as
    // the bare "VlmAdminEmlAdr=".
    props().AdminEmail.clear();
    props().SendEmailResponse = true;
    props().EmailAddress = QStringLiteral("copy@example.com");
    props().StoreToTSV = true;
    props().TsvFilename = QStringLiteral("answers.tsv");
    props().SendRespondentEmail = true;
    props().RespondentEmailQuestion = QStringLiteral("Q3_1");
    // A line break in a value would start a line of its own, here a second table name.
    labels().RespondentEmailSubject = QStringLiteral("Thanks = done\r\nVlmObject=T0xE");
    // A lone line feed has to be dropped just like the CRLF above. Only the break goes: the text
    // behind it stays and joins the value, giving "officeVlmObject=T0xE".
    props().setConfigId(QStringLiteral("office\nVlmObject=T0xE"));
    // The order of the lines is part of the expectation. AllowUserKeys isn't set here, so no key
    // or resume lines stand between the configuration id and the version.
    const QByteArray expected = QByteArray("VlmObject=UkVTVUxUUw==\r\n") + "VlmConfigID=officeVlmObject=T0xE\r\n"
        + "VlmAppVer=" + appData().FormattedVersion().toLatin1() + "\r\n" + "VlmAdminEmlAdr=\r\n"
        + "VlmEmailAddress=Y29weUBleGFtcGxlLmNvbQ==\r\n" + "VlmSvrFil=answers.tsv\r\n" + "VlmRspEmlAdrQstHdg=Q3_1\r\n"
        + "VlmRspEmlSub=Thanks = doneVlmObject=T0xE\r\n";
    EXPECT_EQ(saved(), expected);
}

TEST_F(SurveyConfig, WrittenInOnePieceOrNotAtAll)
{
    // Old content that differs from anything a save would write, so both an untouched and a
    // replaced file can be told apart.
    TestEnv::writeBytes(path(), "VlmAppVer=old\r\n");
    // A failure while the text is built (no environment to read the handling from) leaves the
    // file of the last run as it was.
    props().setEnvironment(nullptr);
    EXPECT_FALSE(SaveSurveyConfig(doc(), mOut, QStringLiteral("survey")));
    EXPECT_EQ(TestEnv::readBytes(path()), QByteArray("VlmAppVer=old\r\n"));
    // The report is matched by routine name and number together, so changing either in
    // SaveSurveyConfig means changing it here.
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("SaveSurveyConfig"), 91)));

    props().setEnvironment(manager().NamedEnvironment(QStringLiteral("Office")));
    // The environment has to be back before this save. The result is the tail alone, which shows
    // that the old line was replaced and not appended to.
    EXPECT_EQ(saved(), tail());
    // A folder that does not exist: reported by the file writer, nothing made.
    EXPECT_FALSE(SaveSurveyConfig(doc(), mOut + QLatin1String("/none"), QStringLiteral("survey")));
    EXPECT_FALSE(QFileInfo::exists(mOut + QLatin1String("/none")));
}

// For a panel, Q1_1 joins the key only if the first question is a fill-in whose single field is a
// password; a second field beside it rules that out. In the other surveys password fields count as
// ordinary key fields.
TEST_F(SurveyConfig, KeyFieldsAndPasswordField)
{
    // clang-format off
    const struct { const char* name; int type; bool userKeys; QStringList fieldTypes; bool fillIn; int handling;
                   // fieldTypes matters only in rows where fillIn is true. handling selects the
                   // environment: 1 takes "Office", any other number "Hosted".
                   const char* keys; bool password; bool zazarezi; } cases[] = {
        { "no questions",                      1, false, {},                      false, 1, "",                false, true },
        { "panel with a password field",       1, false, { "password" },          true,  1, "VlmPanelId;Q1_1", true,  true },
        { "panel, password among two fields",  1, false, { "password", "text" },  true,  1, "VlmPanelId",      false, true },
        { "panel, a text field",               1, false, { "text" },              true,  1, "VlmPanelId",      false, true },
        { "panel, first question no fill-in",  1, false, {},                      false, 1, "VlmPanelId",      false, true },
        { "list members, two fields",          2, false, { "text", "int" },       true,  1, "Q1_1;Q1_2",       false, true },
        { "list members, fill-in without fields", 2, false, QStringList(),        true,  1, "",                false, true },
        { "open with user keys",               0, true,  { "text", "text", "text" }, true, 1, "Q1_1;Q1_2;Q1_3", false, true },
        { "open without user keys",            0, false, { "text" },              true,  1, "",                false, false },
        { "password outside a panel",          0, true,  { "password" },          true,  1, "Q1_1",            false, true },
        { "other handling: no key fields used", 1, false, { "password" },         true,  2, "VlmPanelId;Q1_1", true,  false },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new questionnaire for each row, since the keys depend on the first question and
        // questions would otherwise pile up. The properties belong to it, so they are set after
        // this line.
        mDoc = std::make_shared<Questionnaire>(questionnaireServices());
        props().setEnvironment(
            manager().NamedEnvironment(c.handling == 1 ? QStringLiteral("Office") : QStringLiteral("Hosted")));
        props().SurveyType = c.type;
        props().AllowUserKeys = c.userKeys;
        // The row without any question is recognised by its name, so renaming it would give it a
        // plain question.
        if (c.fillIn)
            doc().AddQuestion(std::make_shared<ModelTest::StandInFillIn>(QStringLiteral("1"), c.fieldTypes));
        else if (QString::fromLatin1(c.name) != QLatin1String("no questions"))
            doc().AddQuestion(ModelTest::question(QStringLiteral("1")));
        // The three queries are checked apart because they don't follow from one another: the last
        // row still yields "VlmPanelId;Q1_1" and a password field, though UsesZazarezi is false
        // under its handling.
        EXPECT_EQ(ZazareziKeys(doc()), QString::fromLatin1(c.keys));
        EXPECT_EQ(HasPasswordField(doc()), c.password);
        EXPECT_EQ(UsesZazarezi(doc()), c.zazarezi);
    }
}

} // namespace
