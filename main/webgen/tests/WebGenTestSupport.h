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

inline QByteArray fixtureBytes(const char* name)
{
    return TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + QLatin1String(name));
}

class Fixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mCompany = appBranding().CompanyNameShort;
        TestEnv::writeBytes(environmentFile(), fixtureBytes("four-environments.xml"));
        manager().ReInit();
        TestEnv::clearDiagnostics();
    }
    void TearDown() override
    {
        appBranding().CompanyNameShort = mCompany;
        if (QFileInfo(environmentFile()).isDir())
            TestEnv::removeTree(environmentFile());
        QFile::remove(environmentFile());
        manager().Environments().Clear();
        manager().DefaultEnvironment.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    static WebEnvironmentManager& manager() { return webEnvironments(); }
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
