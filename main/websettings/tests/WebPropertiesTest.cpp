// A questionnaire's web properties and labels: their elements read over the user's defaults and
// written back byte for byte, the older forms, the binding to a shared environment, the import
// of older web-settings files and the paths, names and prefixes resolved from the settings.
#include "websettings/WebProperties.h"
#include "WebSettingsTestSupport.h"
#include "files/AppProperties.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"
#include "websettings/WebLabels.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace WebSettingsTest;

namespace {

// Every test here starts from the same state: a manager filled from environments/two.xml and fixed
// customer details in the application data. The tests then drive WebProperties and WebLabels
// against it, either loading XML and comparing the bytes written back, or setting values and
// checking what the getters resolve. A properties object made from the manager begins on its
// default environment, which is a shared object, so a test that must not disturb it installs an
// environment of its own first.
class WebSettings : public Fixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the manager and the application data used below
        // belong to the fixture.
        Fixture::SetUp();
        managerWithFixture("environments/two.xml");
        appData().CustomerName = "Customer Name";
        appData().CustomerCompany = "Customer Co";
    }
};

// The caller passes in the document so that it outlives the call: the returned node points into
// it, and callers go on to read the sibling WebLabels from the same document. That makes the order
// matter, since the document is filled only by this call. A failed load gives a null node.
XmlNode elementOf(XmlDocument& doc, const QString& fixture, const QString& name)
{
    if (!doc.load(dataFile(fixture)))
        return XmlNode();
    return doc.documentElement().firstChildElement(name);
}

// A questionnaire's two elements as the file writes them.
QByteArray saved(const WebProperties& props, const WebLabels& labels, bool saveAll)
{
    // The result is compared byte for byte with files on disk, so the encoding and the order of
    // the two elements are part of what is checked. The saveAll switch reaches only the
    // properties; labels are written the same way in both modes.
    XmlDocument out = XML_NewDocument("windows-1252");
    XmlNode root = out.createElement("Questionnaire");
    root.appendChild(props.XmlNode(out, saveAll));
    root.appendChild(labels.XmlNode(out));
    out.appendChild(root);
    return out.toBytes();
}

// A new questionnaire's settings: the user's defaults loaded first.
void loadUserDefaults(WebProperties& props, WebLabels& labels, const WebEnvironmentManager& manager)
{
    XmlDocument user;
    // A failed ASSERT leaves only this helper, not the calling test, which would carry on with
    // partly loaded settings and show further failures after the first one.
    ASSERT_TRUE(props.XmlLoad(elementOf(user, "properties/user.xml", "WebProperties"), manager));
    ASSERT_TRUE(labels.XmlLoad(user.documentElement().firstChildElement("WebLabels")));
}

} // namespace

TEST_F(WebSettings, QuestionnaireElementsRoundTripOverTheUserDefaults)
{
    WebProperties props(manager());
    WebLabels labels;
    loadUserDefaults(props, labels, manager());

    // The user's defaults carry no per-questionnaire values and no environment, and write back
    // as they were read.
    EXPECT_EQ(props.EnvironmentName(), "Intranet");
    EXPECT_EQ(saved(props, labels, false), dataBytes("properties/user.xml"));

    // The same two objects are loaded a second time without a reset, so whatever the questionnaire
    // file leaves out keeps the value taken from the user's defaults.
    XmlDocument file;
    ASSERT_TRUE(props.XmlLoad(elementOf(file, "properties/questionnaire.xml", "WebProperties"), manager()));
    ASSERT_TRUE(labels.XmlLoad(file.documentElement().firstChildElement("WebLabels")));

    // An environment the manager does not know (its misspelt company name repaired) is the
    // questionnaire's own.
    EXPECT_EQ(props.EnvironmentName(), "Velmora Intranet");
    // Loading must not register the unknown environment; the manager's list stays as it was.
    EXPECT_FALSE(manager().Exists("Velmora Intranet"));
    // A prefix that is not empty needs response handling 1, so this also shows that the
    // environment read from the file supplies both the handling and the location.
    EXPECT_EQ(props.PublishPrefix(), "/s/");
    // The respondent e-mail question is read only while the respondent e-mail is on.
    EXPECT_EQ(props.RespondentEmailQuestion, "Q7");

    // Both forms are written from the same objects one after the other, so writing must not change
    // them. The two expected files differ only through the saveAll argument.
    EXPECT_EQ(saved(props, labels, true), dataBytes("properties/questionnaire-saved.xml"));
    EXPECT_EQ(saved(props, labels, false), dataBytes("properties/questionnaire-defaults.xml"));

    // What was saved whole reads back into a fresh questionnaire's settings unchanged.
    WebProperties again(manager());
    WebLabels againLabels;
    // The defaults go in first here too, so a value missing from the fully saved file would show
    // up as the user's default in the comparison below.
    loadUserDefaults(again, againLabels, manager());
    XmlDocument savedDoc;
    ASSERT_TRUE(again.XmlLoad(elementOf(savedDoc, "properties/questionnaire-saved.xml", "WebProperties"), manager()));
    ASSERT_TRUE(againLabels.XmlLoad(savedDoc.documentElement().firstChildElement("WebLabels")));
    EXPECT_EQ(saved(again, againLabels, true), dataBytes("properties/questionnaire-saved.xml"));
}

TEST_F(WebSettings, LabelsInOlderAndMixedFormsAndAnEmptyCharset)
{
    XmlDocument cases;
    ASSERT_TRUE(cases.load(dataFile("properties/labels.xml")));
    XmlDocument out = XML_NewDocument("windows-1252");
    XmlNode root = out.createElement("Cases");
    // Each case gets new objects with the defaults loaded again, so nothing read for one element
    // leaks into the next. The properties serve only to satisfy the helper. The results gather
    // under one root in input order, and a single comparison covers them all.
    for (const XmlNode& element : cases.documentElement().childElements("WebLabels")) {
        WebProperties props(manager());
        WebLabels labels;
        loadUserDefaults(props, labels, manager());
        EXPECT_TRUE(labels.XmlLoad(element));
        root.appendChild(labels.XmlNode(out));
    }
    out.appendChild(root);
    EXPECT_EQ(out.toBytes(), dataBytes("properties/labels-saved.xml"));

    // An empty character set is written as an element without text and comes back as the default.
    WebLabels empty;
    XmlDocument doc = XML_NewDocument("windows-1252");
    doc.appendChild(empty.XmlNode(doc));
    XmlDocument reread;
    ASSERT_TRUE(reread.loadBytes(doc.toBytes()));
    WebLabels back;
    // Preset to another value so that the default has to come from reading: if the loader skipped
    // the empty element, "utf-8" would still be here.
    back.Charset = "utf-8";
    ASSERT_TRUE(back.XmlLoad(reread.documentElement()));
    EXPECT_EQ(back.Charset, "windows-1252");
}

TEST_F(WebSettings, MalformedValueEndsOnlyThatElement)
{
    XmlDocument doc;
    ASSERT_TRUE(
        doc.loadBytes("<Questionnaire>"
                      "<WebProperties title='Kept' stylesheet='Red' showtitle='perhaps' autojump='True'/>"
                      "<WebLabels showreset='True' showsave='maybe'><NextCaption>unread</NextCaption></WebLabels>"
                      "</Questionnaire>"));
    WebProperties props(manager());
    // Both presets differ from the values in the document (False against True, Blue against Red),
    // so an attribute that was read after all would be noticed.
    props.AutoJump = false;
    props.StyleSheet = "Blue";
    // Loading stops at showtitle='perhaps', which is no boolean, and keeps what was read up to
    // then. The order is the loader's own and not that of the text: stylesheet stands before
    // showtitle in the markup, yet it is still unread when the fault occurs.
    EXPECT_FALSE(props.XmlLoad(doc.documentElement().firstChildElement("WebProperties"), manager()));
    EXPECT_TRUE(reported("XmlLoad", 13));
    EXPECT_EQ(props.SurveyTitle, "Kept"); // read before the faulty attribute
    EXPECT_EQ(props.StyleSheet, "Blue"); // after it: unread
    EXPECT_FALSE(props.AutoJump);

    // The labels come from the same document and start afresh, so the failure in the properties
    // has no bearing on them. Here showreset is read before the faulty showsave, while the
    // NextCaption child is never reached.
    WebLabels labels;
    EXPECT_FALSE(labels.XmlLoad(doc.documentElement().firstChildElement("WebLabels")));
    EXPECT_TRUE(labels.ShowResetButton);
    EXPECT_EQ(labels.NextCaption, "");
}

TEST_F(WebSettings, QuestionnairesShareTheirEnvironment)
{
    WebProperties first(manager());
    WebProperties second(manager());
    ASSERT_EQ(first.Environment(), manager().DefaultEnvironment);
    // The setters write through to the shared environment object, so a change made by one
    // questionnaire is seen by the other and by the manager.
    first.setPublishLocation("http://intranet/new/");
    first.setConfigId("43");
    EXPECT_EQ(second.PublishLocation(), "http://intranet/new/");
    EXPECT_EQ(manager().NamedEnvironment("Intranet")->ConfigId, "43");

    // A questionnaire naming a known environment (in another letter case) binds to it.
    XmlDocument doc;
    // Two environment elements in a row: the first is unknown to the manager, the second matches
    // "Hosted copy" regardless of case, and the binding ends on the second.
    ASSERT_TRUE(doc.loadBytes("<WebProperties><WebEnvironment name='Vlemora Office' publishlocation='private'"
                              " responseoption='1'/><WebEnvironment name='HOSTED COPY' responseoption='3'/>"
                              "</WebProperties>"));
    ASSERT_TRUE(first.XmlLoad(doc.documentElement(), manager()));
    EXPECT_EQ(first.Environment(), manager().NamedEnvironment("Hosted copy"));
    // Binding takes the manager's object as it stands. The result is neither the 1 of the first
    // element nor the 3 of the second, so the element's values are not copied into a known
    // environment.
    EXPECT_EQ(first.ResponseHandling(), 0);

    // An unknown one stays private until the manager learns the name.
    XmlDocument own;
    ASSERT_TRUE(own.loadBytes("<WebProperties><WebEnvironment name='Vlemora Office' publishlocation='private'"
                              " responseoption='1'/></WebProperties>"));
    ASSERT_TRUE(second.XmlLoad(own.documentElement(), manager()));
    EXPECT_EQ(second.EnvironmentName(), "Velmora Office");
    EXPECT_EQ(second.PublishLocation(), "private");
    // With no match in the manager, a reload leaves the private environment and its values in
    // place.
    second.ReloadEnvironment(manager());
    EXPECT_EQ(second.PublishLocation(), "private");
    auto office = std::make_shared<WebEnvironment>();
    // The name differs in letter case from the one the questionnaire holds, so the reload below
    // has to match without regard to case. On a match the manager's object replaces the private
    // one, and the location "private" is given up with it.
    office->Name = "velmora office";
    office->PublishLocation = "http://office/s/";
    manager().AddEnvironment(office);
    second.ReloadEnvironment(manager());
    EXPECT_EQ(second.Environment(), office);
    EXPECT_EQ(second.PublishLocation(), "http://office/s/");

    // Renaming through the properties renames the object; the manager's key stays.
    second.setEnvironmentName("Office");
    EXPECT_EQ(office->Name, "Office");
    EXPECT_EQ(manager().NamedEnvironment("velmora office"), office);
}

TEST_F(WebSettings, ReadQuwImportsOlderWebSettings)
{
    // The defaults repeat what the loop presets before each import, so a row names only what its
    // file is expected to change; the presets and these defaults must be altered together.
    // Designated initialisers have to follow the order of declaration, which matters when a field
    // is added.
    struct Case {
        const char* file {};
        bool result = true;
        QString title {};
        bool showTitle = false;
        QString styleSheet {};
        bool autoJump = false;
        bool progress = false;
        int32_t handling = 3;
        QString perlPath = "preset";
        QString configId = "preset";
        bool sendEmail = false;
        bool storeTsv = false;
        bool storeTable = false;
        QString tableName {};
        int32_t confirmation = 1;
        QString confirmationPage = "keep";
        bool respondent = false;
        QString respondentQuestion = "held";
    };
    // Confirmation 4 and 3 share one field: "results.htm" is a page for 4, the web address a
    // redirect for 3, and rows naming no page keep "keep". Likewise the respondent question stays
    // "held" while the respondent e-mail is off, but sparse.quw turns it on without a question and
    // so overwrites it with an empty one.
    const Case cases[] = {
        { .file = "full.quw",
            .title = "Customer survey",
            .showTitle = true,
            .styleSheet = "Blue.css",
            .handling = 1,
            .perlPath = "http://own/cgi-bin/vlm.pl",
            .configId = "12",
            .sendEmail = true,
            .storeTable = true,
            .tableName = "CUSTOMERS",
            .confirmation = 4,
            .confirmationPage = "thanks.htm",
            .respondent = true,
            .respondentQuestion = "Q3" },
        // Missing flag keys read as set, so the missing "LivStdCnfPag" chooses the standard page;
        // the script address and configuration id count only for the survey processor.
        { .file = "sparse.quw",
            .title = "Old survey",
            .showTitle = true,
            .autoJump = true,
            .progress = true,
            .handling = 2,
            .sendEmail = true,
            .storeTsv = true,
            .storeTable = true,
            .confirmation = 0,
            .respondent = true,
            .respondentQuestion = "" },
        { .file = "results-tables.quw", .confirmation = 1 },
        { .file = "results-charts.quw", .confirmation = 2 },
        { .file = "custom-results.quw", .confirmation = 4, .confirmationPage = "results.htm" },
        { .file = "redirect.quw", .confirmation = 3, .confirmationPage = "http://example.com/bye" },
        { .file = "no-confirmation.quw", .handling = 0 },
        // Without its file nothing changes.
        { .file = "missing.quw", .result = false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WebProperties p(manager());
        auto env = std::make_shared<WebEnvironment>();
        env->ResponseHandling = 3;
        env->setPerlPath("preset");
        env->ConfigId = "preset";
        // The import writes handling, script address and configuration id through the bound
        // environment. Binding a private one beforehand keeps the manager's shared default
        // untouched, and the pointer held here lets the checks read the results directly.
        p.setEnvironment(env);
        p.ConfirmationPageOption = 1;
        p.ConfirmationPage = "keep";
        p.RespondentEmailQuestion = "held";

        EXPECT_EQ(p.ReadQuw(dataFile(QLatin1String("quw/") + c.file)), c.result);
        EXPECT_EQ(p.SurveyTitle, c.title);
        EXPECT_EQ(p.ShowSurveyTitle, c.showTitle);
        EXPECT_EQ(p.StyleSheet, c.styleSheet);
        EXPECT_EQ(p.AutoJump, c.autoJump);
        EXPECT_EQ(p.ShowProgressBar, c.progress);
        EXPECT_EQ(env->ResponseHandling, c.handling);
        // The stored value is compared, because PerlPath() may resolve to another address, as the
        // hosted handling does.
        EXPECT_EQ(env->storedPerlPath(), c.perlPath);
        EXPECT_EQ(env->ConfigId, c.configId);
        EXPECT_EQ(p.SendEmailResponse, c.sendEmail);
        EXPECT_EQ(p.StoreToTSV, c.storeTsv);
        EXPECT_EQ(p.StoreToTable, c.storeTable);
        EXPECT_EQ(p.BasicTablename(), c.tableName);
        EXPECT_EQ(p.ConfirmationPageOption, c.confirmation);
        EXPECT_EQ(p.ConfirmationPage, c.confirmationPage);
        EXPECT_EQ(p.SendRespondentEmail, c.respondent);
        EXPECT_EQ(p.RespondentEmailQuestion, c.respondentQuestion);
    }
    EXPECT_TRUE(reported("WebProperties.ReadQuw", 53));
}

TEST_F(WebSettings, PathsNamesAndPrefixesResolveFromTheSettings)
{
    const QString styles = appData().StylesDir;
    // The results below depend on which files exist, so leftovers from an earlier run have to go
    // first.
    TestEnv::removeTree(styles);
    QDir().mkpath(styles);
    // Blue has a sheet and a template of its own, Plain only a sheet, and Odd an extension in
    // capitals. The names are appended directly, so the styles directory has to end in a
    // separator.
    for (const char* name : { "Blue.css", "Blue.htm", "default.htm", "default.css", "Plain.css", "Odd.CSS" })
        TestEnv::writeBytes(styles + name, "x");
    const QString own = TestEnv::freshDir("templates") + "/own.htm";
    TestEnv::writeBytes(own, "<html>%FORM%</html>");
    const QString elsewhere = TestEnv::freshDir("sheets") + "/far.css";
    TestEnv::writeBytes(elsewhere, "body {}");

    // A row gives the stored sheet and template, then the three answers expected. "Plain.txt"
    // becomes Plain.css, while "Odd.CSS" keeps its spelling. "Gone" still qualifies to Gone.css in
    // the styles directory, but is not local because no such file exists. An empty sheet means
    // default.css.
    struct Case {
        QString styleSheet;
        QString storedTemplate;
        QString templatePath;
        bool local;
        QString qualified;
    };
    // clang-format off
    const Case cases[] = {
        { "Blue.css",  "",                     styles + "Blue.htm",    true,  styles + "Blue.css" },
        { "Blue",      "",                     styles + "Blue.htm",    true,  styles + "Blue.css" },
        { "Blue.css",  own,                    own,                    true,  styles + "Blue.css" },
        { "Blue.css",  "/missing/template.htm", styles + "Blue.htm",   true,  styles + "Blue.css" },
        { "Plain.css", "",                     styles + "default.htm", true,  styles + "Plain.css" },
        { "Plain.txt", "",                     styles + "default.htm", true,  styles + "Plain.css" },
        { "Odd.CSS",   "",                     styles + "default.htm", true,  styles + "Odd.CSS" },
        { "Gone",      "",                     styles + "default.htm", false, styles + "Gone.css" },
        { "",          "",                     styles + "default.htm", true,  styles + "default.css" },
        { elsewhere,   "",                     styles + "default.htm", true,  elsewhere },
        { "/no/such/Blue.css", "",             styles + "Blue.htm",    false, "/no/such/Blue.css" },
        { "http://cdn.example/s.css", "",      styles + "default.htm", false, "http://cdn.example/s.css" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styleSheet.toStdString() + " | " + c.storedTemplate.toStdString());
        WebProperties p(manager());
        p.StyleSheet = c.styleSheet;
        p.setTemplatePath(c.storedTemplate);
        // A stored template wins if its file exists. Otherwise the sheet's base name is tried with
        // .htm in the styles directory, then default.htm. Only the base name counts, so
        // "/no/such/Blue.css" still finds Blue.htm.
        EXPECT_EQ(p.TemplatePath(), c.templatePath);
        EXPECT_EQ(p.LocalStyleSheet(), c.local);
        // Bare names are placed in the styles directory; absolute paths and web addresses come
        // back unchanged, whether or not they can be reached.
        EXPECT_EQ(p.QualifiedStyleSheet(), c.qualified);
    }

    // The table name takes the enterprise settings' prefix; the stored name stays without it.
    const QString ini = TestEnv::freshDir("enterprise") + "/enterprise.ini";
    struct TableCase {
        QByteArray ini;
        QString tableName;
    };
    const TableCase tables[] = {
        { "[Enterprise]\r\nTablePrefix=ACME_\r\n", "ACME_STAFF" },
        { "[Enterprise]\r\nDSN=\r\n", "STAFF" },
        { "", "STAFF" },
    };
    for (const TableCase& t : tables) {
        // The same path is rewritten for each row, and the file must be complete before Initialize
        // reads it. The last row is empty, so no prefix is left in force for the rest of the test.
        TestEnv::writeBytes(ini, t.ini);
        appProperties().Initialize(ini);
        WebProperties p(manager());
        p.setTableName("STAFF");
        EXPECT_EQ(p.TableName(), t.tableName) << t.ini.constData();
        EXPECT_EQ(p.BasicTablename(), "STAFF");
        XmlDocument doc;
        // The saved attribute has to be the bare name: if "ACME_STAFF" were stored, the prefix
        // would be put in front again after loading.
        EXPECT_EQ(p.XmlNode(doc, true).attribute("tablename"), "STAFF");
    }

    // Only the survey processor publishes under a folder prefix.
    WebProperties p(manager());
    // Location and handling are written through to the environment, so a separate one keeps the
    // manager's default unchanged for the matching at the end.
    p.setEnvironment(std::make_shared<WebEnvironment>());
    p.setPublishLocation("http://www.example.com/surveys/staff");
    for (const auto& [handling, prefix] : { std::pair { 0, "" }, { 1, "/surveys/staff/" }, { 2, "" }, { 3, "" } }) {
        p.setResponseHandling(handling);
        EXPECT_EQ(p.PublishPrefix(), prefix) << handling;
    }
    // Without a location, handling 1 still gives the root "/" and not an empty prefix.
    p.setPublishLocation("");
    p.setResponseHandling(1);
    EXPECT_EQ(p.PublishPrefix(), "/");

    // The hosted handling reads the brand's script address, and so matches an environment by it.
    WebProperties hosted(manager());
    hosted.setEnvironment(manager().NamedEnvironment("Hosted copy"));
    EXPECT_EQ(hosted.PerlPath(), appBranding().PerlPath());
    // The four values are passed as the properties resolve them, so the name is found only if the
    // manager compares the resolved script address as well.
    EXPECT_EQ(manager().GetMatchingEnvironment(
                  hosted.PerlPath(), hosted.ConfigId(), hosted.PublishLocation(), hosted.ResponseHandling()),
        "Hosted copy");
}
