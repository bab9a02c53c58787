// The named web environments: environment.xml read and written byte for byte, files that are
// missing or not environment files, the manager's operations, a save that fails, and the
// first-run choice of a default environment.
#include "websettings/WebEnvironment.h"
#include "WebSettingsTestSupport.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace WebSettingsTest;

namespace {

class WebEnvironments : public Fixture { };

QStringList namesOf(const WebEnvironmentManager& m)
{
    QStringList names;
    for (const auto& e : m.Environments())
        names << e.item->Name;
    return names;
}

} // namespace

TEST_F(WebEnvironments, FileRoundTripKeepsEveryEnvironmentAndRepairsNames)
{
    WebEnvironmentManager& m = managerWithFixture("environments/mixed.xml");

    // A repeated name (another letter case, or a second environment without a name) is skipped
    // and the environments after it still load; the malformed responseoption ends only its own
    // element.
    EXPECT_EQ(namesOf(m),
        (QStringList { "Easy (Velmora Server)", QString::fromUtf8("Bürohaus ő €"), "Velmora Hosting (Velmora)",
            "Second", "Sparse", "", "Broken", "After" }));
    EXPECT_TRUE(reported("XmlLoad", 457));
    EXPECT_TRUE(reported("XmlLoad", 13));
    EXPECT_EQ(m.NamedEnvironment("Broken")->PublishLocation, "kept");
    EXPECT_EQ(m.NamedEnvironment("Broken")->storedPerlPath(), "");
    // Two defaults: the later one is the default; the earlier keeps its flag until a new default is set.
    ASSERT_TRUE(m.DefaultEnvironment);
    EXPECT_EQ(m.DefaultEnvironment->Name, "Second");
    EXPECT_TRUE(m.NamedEnvironment(QString::fromUtf8("bürohaus ő €"))->Default);
    EXPECT_TRUE(prompts().messages().isEmpty());

    ASSERT_TRUE(m.XmlSave());
    EXPECT_EQ(TestEnv::readBytes(environmentFile()), dataBytes("environments/mixed-saved.xml"));

    // The saved file reads back to itself.
    m.ReInit(prompts());
    EXPECT_EQ(m.Environments().Count(), 8);
    ASSERT_TRUE(m.XmlSave());
    EXPECT_EQ(TestEnv::readBytes(environmentFile()), dataBytes("environments/mixed-saved.xml"));
}

TEST_F(WebEnvironments, FilesThatAreNoEnvironmentFilesLeaveTheSetEmpty)
{
    struct Case {
        const char* file; // nullptr: no file at all
        bool loaded;
        const char* message; // part of the one message shown, or nullptr for none
    };
    // clang-format off
    const Case cases[] = {
        { nullptr,                        false, "File Not Found" },
        { "environments/not-xml.xml",      false, "is not a valid xml file." },
        { "environments/foreign-root.xml", false, "This file is not a valid Quorvex environment file.\r\n\r\nInvalid root element." },
        { "environments/empty.xml",        true,  nullptr },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "missing");
        prompts().clear();
        if (c.file)
            TestEnv::writeBytes(environmentFile(), dataBytes(c.file));
        else
            QFile::remove(environmentFile());
        WebEnvironmentManager& m = manager();
        m.Environments().Clear();
        m.DefaultEnvironment.reset();
        EXPECT_EQ(m.XmlLoad(prompts()), c.loaded);
        EXPECT_EQ(m.Environments().Count(), 0);
        EXPECT_FALSE(m.DefaultEnvironment);
        if (c.message) {
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_TRUE(prompts().messages().at(0).text.contains(QLatin1String(c.message)))
                << prompts().messages().at(0).text.toStdString();
            EXPECT_EQ(prompts().messages().at(0).title, "File Error");
        } else {
            EXPECT_TRUE(prompts().messages().isEmpty());
        }
    }
}

TEST_F(WebEnvironments, ManagerFindsAddsRemovesAndMatchesEnvironments)
{
    WebEnvironmentManager& m = managerWithFixture("environments/two.xml");

    EXPECT_TRUE(m.Exists("intranet"));
    EXPECT_FALSE(m.Exists("Extranet"));
    EXPECT_FALSE(m.NamedEnvironment("Extranet"));
    EXPECT_EQ(m.EasyEnvironment()->Name, "Easy (Velmora Server)");

    auto copy = std::make_shared<WebEnvironment>();
    copy->Name = "INTRANET";
    EXPECT_EQ(TestEnv::errorOf([&] { m.AddEnvironment(copy); }), 457);

    // Matching: texts compared exactly, the hosted handling with the brand's script address.
    const QString brandScript = appBranding().PerlPath();
    ASSERT_FALSE(brandScript.isEmpty());
    struct Case {
        QString perlPath;
        QString configId;
        QString publishLocation;
        int32_t handling;
        QString name;
    };
    // clang-format off
    const Case cases[] = {
        { "http://intranet/cgi-bin/vlm.pl", "42", "http://intranet/Surveys/", 1, "Intranet" },
        { "http://intranet/cgi-bin/vlm.pl", "42", "http://intranet/surveys/", 1, "" },
        { "http://intranet/cgi-bin/vlm.pl", "42", "http://intranet/Surveys/", 2, "" },
        { brandScript,                      "42", "http://intranet/Surveys/", 0, "Hosted copy" },
        { "",                               "42", "http://intranet/Surveys/", 0, "" },
        { brandScript,                      "",   "",                         0, "Easy (Velmora Server)" },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(m.GetMatchingEnvironment(c.perlPath, c.configId, c.publishLocation, c.handling), c.name)
            << c.perlPath.toStdString() << " " << c.publishLocation.toStdString() << " " << c.handling;

    // A new default clears the flag of the old one; an unknown name changes nothing.
    m.SetDefaultNamedEnvironment("hosted COPY");
    EXPECT_EQ(m.DefaultEnvironment->Name, "Hosted copy");
    EXPECT_FALSE(m.NamedEnvironment("Intranet")->Default);
    EXPECT_EQ(TestEnv::errorOf([&] { m.SetDefaultNamedEnvironment("Extranet"); }), 5);
    EXPECT_EQ(m.DefaultEnvironment->Name, "Hosted copy");
    EXPECT_TRUE(m.DefaultEnvironment->Default);

    // Removing the default keeps it as the default until the next load; the save no longer
    // writes it, so the next run has no default.
    m.RemoveEnvironment("Hosted Copy");
    m.RemoveEnvironment("Hosted Copy");
    EXPECT_FALSE(m.Exists("Hosted copy"));
    ASSERT_TRUE(m.DefaultEnvironment);
    EXPECT_EQ(m.DefaultEnvironment->Name, "Hosted copy");
    ASSERT_TRUE(m.XmlSave());
    m.ReInit(prompts());
    EXPECT_EQ(namesOf(m), (QStringList { "Easy (Velmora Server)", "Intranet" }));
    EXPECT_FALSE(m.DefaultEnvironment);
}

TEST_F(WebEnvironments, ScriptAddressOfTheHostedHandlingIsTheBrands)
{
    WebEnvironment e;
    e.setPerlPath("http://own/cgi-bin/vlm.pl");
    EXPECT_EQ(e.PerlPath(), appBranding().PerlPath());
    e.ResponseHandling = ResponseSurveyProcessor;
    EXPECT_EQ(e.PerlPath(), "http://own/cgi-bin/vlm.pl");

    // The file keeps the stored text; missing attributes keep what the object held.
    e.ResponseHandling = ResponseForwarder;
    XmlDocument doc;
    const XmlNode node = e.XmlNode(doc);
    EXPECT_EQ(node.attribute("perlpath"), "http://own/cgi-bin/vlm.pl");
    EXPECT_FALSE(node.hasAttribute("default"));
    XmlDocument other;
    ASSERT_TRUE(other.loadBytes("<WebEnvironment name='Vlemora' default='False'/>"));
    WebEnvironment held;
    held.ResponseHandling = 3;
    held.ConfigId = "cfg";
    held.setPerlPath("held");
    held.PublishLocation = "dropped";
    EXPECT_TRUE(held.XmlLoad(other.documentElement()));
    EXPECT_EQ(held.Name, "Velmora");
    EXPECT_EQ(held.ResponseHandling, 3);
    EXPECT_EQ(held.ConfigId, "cfg");
    EXPECT_EQ(held.storedPerlPath(), "held");
    EXPECT_EQ(held.PublishLocation, "");
}

TEST_F(WebEnvironments, FailedSaveLeavesTheOldFileAndSaysSo)
{
    WebEnvironmentManager& m = managerWithFixture("environments/two.xml");
    const QByteArray before = TestEnv::readBytes(environmentFile());
    auto big = std::make_shared<WebEnvironment>();
    big->Name = "Big";
    big->PublishLocation = QString(4000, u'x');
    m.AddEnvironment(big);
    {
        TestEnv::FileSizeLimit limit(1024);
        EXPECT_FALSE(m.XmlSave());
    }
    EXPECT_TRUE(TestEnv::diagnostics().contains("'XmlSave', "));
    EXPECT_EQ(TestEnv::readBytes(environmentFile()), before);
    EXPECT_TRUE(m.XmlSave());
    EXPECT_NE(TestEnv::readBytes(environmentFile()), before);
}

// ---- First run --------------------------------------------------------------------------------

namespace {

// The first-run page with the answers a user gave.
class ScriptedSetupPage : public EnvironmentSetupPage {
public:
    explicit ScriptedSetupPage(TextDictionary answers)
        : mAnswers(std::move(answers))
    {
    }
    TextDictionary Run(const EnvironmentSetupRequest& request) override
    {
        requests.append(request);
        return mAnswers;
    }
    QList<EnvironmentSetupRequest> requests;

private:
    TextDictionary mAnswers;
};

TextDictionary answers(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    TextDictionary d;
    for (const auto& [k, v] : pairs)
        d.Add(QLatin1String(k), QLatin1String(v));
    return d;
}

} // namespace

TEST_F(WebEnvironments, FirstRunMakesTheChosenEnvironmentTheDefault)
{
    const TextDictionary form = answers({ { "Q1", "1" }, { "Q2_1", " http://own/cgi-bin/vlm.pl " },
        { "Q3_1", "http://own/surveys/" }, { "Q4_1", "7" } });
    struct Case {
        const char* title;
        const char* file;
        TextDictionary answers;
        QString defaultName; // empty: none (nothing stored)
        QStringList names;
    };
    const QStringList easyAndOld { "Easy (Velmora Server)", "default" };
    const Case cases[] = {
        { "easy chosen", "environments/no-default.xml", answers({ { "Q1", "2" }, { "Q2_1", "x" } }),
            "Easy (Velmora Server)", easyAndOld },
        // Cancel or the close box: nothing is chosen for the user.
        { "closed without answers", "environments/no-default.xml", TextDictionary(), QString(), easyAndOld },
        { "own server", "environments/empty.xml", form, "Default", { "Default" } },
        // An existing "default" that is not the default takes the answers.
        { "existing Default", "environments/no-default.xml", form, "default", easyAndOld },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WebEnvironmentManager& m = managerWithFixture(c.file);
        const QByteArray before = TestEnv::readBytes(environmentFile());
        ScriptedSetupPage page(c.answers);
        CreateDefaultEnvironment(page, m);

        EXPECT_EQ(namesOf(m), c.names);
        if (c.defaultName.isEmpty()) {
            EXPECT_FALSE(m.DefaultEnvironment);
            EXPECT_EQ(TestEnv::readBytes(environmentFile()), before) << "nothing is stored";
        } else {
            ASSERT_TRUE(m.DefaultEnvironment);
            EXPECT_EQ(m.DefaultEnvironment->Name, c.defaultName);
        }
        if (c.answers == form) {
            const WebEnvironment& d = *m.DefaultEnvironment;
            EXPECT_EQ(d.ResponseHandling, 1);
            EXPECT_EQ(d.PerlPath(), "http://own/cgi-bin/vlm.pl");
            EXPECT_EQ(d.PublishLocation, "http://own/surveys/");
            EXPECT_EQ(d.ConfigId, "7");
        }
        {
            ASSERT_EQ(page.requests.size(), 1);
            EXPECT_EQ(page.requests[0].caption, "Welcome to Quorvexer");
            EXPECT_TRUE(page.requests[0].pagePath.endsWith("/Reserved/environmentsetup.htm"));
            EXPECT_EQ(page.requests[0].heightTwips, 5400);
            EXPECT_EQ(page.requests[0].widthTwips, 10000);
            EXPECT_FALSE(page.requests[0].fullScreen);
            // The shipped hosted server is only an example address: the page does not offer it.
            EXPECT_EQ(page.requests[0].prefill.Item(QStringLiteral("QEasyExample")), QStringLiteral("1"));
        }

        // The next run asks again exactly when nothing was chosen.
        m.ReInit(prompts());
        EXPECT_EQ(bool(m.DefaultEnvironment), !c.defaultName.isEmpty());
        ScriptedSetupPage again(c.answers);
        CreateDefaultEnvironment(again, m);
        EXPECT_EQ(again.requests.isEmpty(), !c.defaultName.isEmpty());
    }
}

TEST(ExampleAddresses, OnlyTheNamesSetAsideForExamplesAreExamples)
{
    // clang-format off
    const struct { const char* address; bool example; } cases[] = {
        { "https://surveys.velmora.example/cgi-bin/vlmforward.pl", true },
        { "http://www.example.com/surveys/", true },
        { "http://EXAMPLE.ORG/x", true },
        { "http://example.net", true },
        { "http://server.invalid/x.pl", true },
        { "http://127.0.0.1:8080/cgi-bin/vlmsurvey.pl", false },
        { "https://surveys.myexample.com/", false },
        { "https://example.community/", false },
        { "", false },
        { "not an address", false },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(IsExampleAddress(QLatin1String(c.address)), c.example) << c.address;
}

// Before publishing: a survey bound to an environment whose answers would go to an example
// address is set up first, or not published; the environment chosen then becomes its own.
TEST_F(WebEnvironments, PublishingToAnExampleAddressAsksForTheSetUpFirst)
{
    const TextDictionary own
        = answers({ { "Q1", "1" }, { "Q2_1", "http://own/cgi-bin/vlm.pl" }, { "Q3_1", "http://own/surveys/" } });
    struct Case {
        const char* title;
        PromptAnswer answer; // to "Set up ... now?"
        TextDictionary page; // what the set-up page gives
        PublishTarget expected;
        bool setUpShown;
    };
    const Case cases[] = {
        { "declined", PromptAnswer::No, own, PublishTarget::NotSetUp, false },
        { "set up, then cancelled", PromptAnswer::Yes, TextDictionary(), PublishTarget::NotSetUp, true },
        { "set up with an own server", PromptAnswer::Yes, own, PublishTarget::Rebound, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WebEnvironmentManager& m = managerWithFixture("environments/no-default.xml");
        WebProperties props(m);
        props.setEnvironment(m.EasyEnvironment());
        ScriptedPrompter prompts;
        prompts.queueAnswer(c.answer);
        ScriptedPrompter installed; // not asked: the question goes to the prompter handed in
        ScriptedSetupPage page(c.page);
        EXPECT_EQ(CheckPublishTarget(prompts, page, m, props), c.expected);
        EXPECT_TRUE(installed.messages().isEmpty());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Publish To Web"));
        EXPECT_TRUE(prompts.messages()[0].text.contains(
            QLatin1String("https://surveys.velmora.example/cgi-bin/vlmforward.pl, an example address")))
            << prompts.messages()[0].text.toStdString();
        EXPECT_EQ(page.requests.size(), c.setUpShown ? 1 : 0);
        if (c.expected == PublishTarget::Rebound) {
            EXPECT_EQ(props.Environment(), m.DefaultEnvironment);
            EXPECT_EQ(props.PerlPath(), QStringLiteral("http://own/cgi-bin/vlm.pl"));
        } else {
            EXPECT_EQ(props.Environment(), m.EasyEnvironment());
        }
    }
    // A survey whose answers go to a real address is published without a question.
    WebEnvironmentManager& m = managerWithFixture("environments/no-default.xml");
    auto real = std::make_shared<WebEnvironment>();
    real->ResponseHandling = ResponseSurveyProcessor;
    real->setPerlPath(QStringLiteral("http://127.0.0.1/cgi-bin/vlm.pl"));
    WebProperties props(m);
    props.setEnvironment(real);
    ScriptedPrompter prompts;
    ScriptedSetupPage page(TextDictionary {});
    EXPECT_EQ(CheckPublishTarget(prompts, page, m, props), PublishTarget::Ready);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(page.requests.isEmpty());
    (void)m;
}

TEST_F(WebEnvironments, FirstRunWithoutTheEasyEnvironmentFailsToTheCaller)
{
    WebEnvironmentManager& m = managerWithFixture("environments/empty.xml");
    const QByteArray before = TestEnv::readBytes(environmentFile());
    // The easy environment chosen, and none there.
    ScriptedSetupPage page(answers({ { "Q1", "2" } }));
    EXPECT_EQ(TestEnv::errorOf([&page, &m] { CreateDefaultEnvironment(page, m); }), 5);
    EXPECT_FALSE(m.DefaultEnvironment);
    EXPECT_EQ(TestEnv::readBytes(environmentFile()), before);
}

TEST_F(WebEnvironments, ShippedFilesOfferTheEasyEnvironmentAndTheSetupPage)
{
    // A new user's first manager copies the installation's file.
    QFile::remove(environmentFile());
    WebEnvironmentManager& m = manager();
    m.ReInit(prompts());
    ASSERT_TRUE(m.Exists(WebEnvironmentManager::EasyEnvironmentName()));
    EXPECT_EQ(m.EasyEnvironment()->ResponseHandling, 0);
    EXPECT_FALSE(m.DefaultEnvironment);

    // The page the set-up shows: the wizard window's form, the two choices and the three boxes.
    const QByteArray page = TestEnv::readBytes(appData().ReservedFile("environmentsetup.htm"));
    for (const char* field : { "<form name=\"VlmSurvey\"", "name=\"VlmButtonPressed\"", "name=\"VlmThankYouPage\"",
             "name=\"Q1\" id=\"Q1_2\" value=\"2\"", "name=\"Q1\" id=\"Q1_1\" value=\"1\"", "name=\"Q2_1\"",
             "name=\"Q3_1\"", "name=\"Q4_1\"" })
        EXPECT_TRUE(page.contains(field)) << field;
    // Its addresses are for the user to type, no example given as a value.
    EXPECT_FALSE(page.contains("value=\"http"));
}
