// The fixture of the publishing-settings rules and windows: the four question classes, a
// questionnaire, and the environment manager reading a small environment file of four
// environments (the easy one, "Office" the default with the survey processor, "Hosted" with
// form-handler extensions, "Mailto"). Puts back the manager, the file and the brand's short
// company name.
#pragma once

#include "questions/tests/QuestionsTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <QFileInfo>

namespace WebGenTest {

// The environment file of the tests (written here, since the windows' tests use it too).
inline const char* fourEnvironments()
{
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
           "<Environments>\r\n"
           "  <WebEnvironment name=\"Easy (Velmora Server)\" publishlocation=\"\" responseoption=\"0\" perlpath=\"\" "
           "configid=\"\"/>\r\n"
           "  <WebEnvironment name=\"Office\" default=\"True\" publishlocation=\"http://intranet.example/surveys/\" "
           "responseoption=\"1\" perlpath=\"http://intranet.example/cgi-bin/vlm.pl\" configid=\"office\"/>\r\n"
           "  <WebEnvironment name=\"Hosted\" publishlocation=\"http://hosting.example/s/\" responseoption=\"2\" "
           "perlpath=\"\" configid=\"\"/>\r\n"
           "  <WebEnvironment name=\"Mailto\" publishlocation=\"\" responseoption=\"3\" perlpath=\"\" "
           "configid=\"\"/>\r\n"
           "</Environments>\r\n";
}

class Fixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mCompany = appBranding().CompanyNameShort;
        TestEnv::writeBytes(environmentFile(), fourEnvironments());
        manager().ReInit(prompts());
        TestEnv::clearDiagnostics();
    }
    void TearDown() override
    {
        appBranding().CompanyNameShort = mCompany;
        if (QFileInfo(environmentFile()).isDir())
            TestEnv::removeTree(environmentFile());
        QFile::remove(environmentFile());
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // The web environments the test's questionnaires are made with.
    WebEnvironmentManager& manager() { return *questionnaireServices().webEnvironments; }
    // The environments the user's file holds now, read afresh.
    std::shared_ptr<WebEnvironmentManager> environmentsOnFile()
    {
        auto onFile = std::make_shared<WebEnvironmentManager>();
        onFile->ReInit(prompts());
        return onFile;
    }
    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }
    // A partner's build: another short company name.
    static void partnerBuild() { appBranding().CompanyNameShort = QStringLiteral("Acme"); }

    WebProperties& props() { return *doc().Properties(); }
    WebLabels& labels() { return *doc().Labels(); }
    // A fill-in question with `fields` text fields under the heading, added to the questionnaire.
    void addFillIn(const QString& heading, int fields)
    {
        QStringList labels;
        for (int n = 1; n <= fields; ++n)
            labels.append(QStringLiteral("Field %1").arg(n));
        auto q = fillIn(labels);
        q->setHeading(heading);
        doc().AddQuestion(q);
    }

private:
    QString mCompany;
};

} // namespace WebGenTest
