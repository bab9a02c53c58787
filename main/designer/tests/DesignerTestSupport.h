// Shared by the designer's tests: a browser that records what it is asked, and a fixture whose
// designers are made with its own services (DesignerTestServices.h): the real styled-text parser
// (counted), recording browsers, the property pane's calls recorded; with the answer classes and a
// default web environment.
#pragma once

#include "matrix/tests/MatrixTestSupport.h"

#include "answers/AnswerClasses.h"
#include "appenv/App_Spelling.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "designer/SourceColouring.h"
#include "designer/tests/DesignerTestServices.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"
#include "styledtext/StyledTextParser.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>

namespace DesignerTest {

// A browser that records what it is asked and "loads" each page at once.
class RecordingBrowser final : public DesignerBrowser {
public:
    RecordingBrowser(QStringList& log, const QString& name)
        : mLog(log)
        , mName(name)
        , mWidget(new QWidget)
    {
    }
    ~RecordingBrowser() override
    {
        // The tab control owns the widget once it is a tab.
        if (mWidget && !mWidget->parent())
            delete mWidget.data();
    }
    QWidget* widget() override { return mWidget; }
    void navigate(const QString& address) override
    {
        mLog << mName + QLatin1String(" navigate ") + QFileInfo(address).fileName();
        mLocation = address == QLatin1String("about:") ? QString() : QFileInfo(address).fileName();
        if (!mLocation.isEmpty() && pageLoaded)
            pageLoaded();
    }
    void reload() override { mLog << mName + QLatin1String(" reload"); }
    QString locationName() const override { return mLocation; }

private:
    QStringList& mLog;
    QString mName;
    QPointer<QWidget> mWidget;
    QString mLocation;
};

class DesignerFixture : public MatrixTest::MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        mImageMaker = QuestionRegistry::imageMaker();
        mAnswerParts = QuestionRegistry::answerParts();
        registerAnswerClasses();
        mServices = recordingServices(prompts(), calls);
        // The designers' questionnaires are made with web environments of the test's own, with a
        // default so that opening a document asks nothing, and without scanner publishing.
        mEnvironments = ModelTest::loadedEnvironments();
        if (!mEnvironments->DefaultEnvironment) {
            auto env = std::make_shared<WebEnvironment>();
            env->Name = QStringLiteral("Test");
            mEnvironments->DefaultEnvironment = env;
        }
        useScanner(ScannerServices {});
        services().parse = [this](RichText& text, Questionnaire* previous) {
            ++parses;
            StyledTextParse parsed = ParseTx(text, services().opening->services, previous);
            DesignerParse result { parsed.questionnaire, {} };
            for (const TxQuestionPlace& place : parsed.places)
                result.places.append({ place.heading, place.position });
            return result;
        };
        services().makeBrowser = [this](QWidget*) -> std::unique_ptr<DesignerBrowser> {
            const QString name = mBrowsers++ == 0 ? QStringLiteral("web") : QStringLiteral("xml");
            return std::make_unique<RecordingBrowser>(browserLog, name);
        };
        services().paneSetView = [this, remember = services().paneSetView](int view) {
            pane << QStringLiteral("SetView %1").arg(view);
            remember(view);
        };
        services().paneConnect = [this](Questionnaire&) { pane << QStringLiteral("Connect"); };
        RecentFiles_Clear();
        ASSERT_TRUE(mDir.isValid());
    }
    void TearDown() override
    {
        for (const QPointer<QuestionnaireDesigner>& w : mWindows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecentFiles_Clear();
        for (const QString& path : mRemoveAfter) {
            if (QFileInfo(path).isDir())
                QDir().rmdir(path);
            else
                QFile::remove(path);
        }
        QuestionRegistry::registerImage(mImageMaker);
        QuestionRegistry::registerAnswerParts(mAnswerParts);
        MatrixTest::MatrixFixture::TearDown();
    }

    QuestionnaireDesigner* newDesigner()
    {
        mBrowsers = 0;
        auto* w = makeDesigner(mServices);
        w->resize(800, 600);
        mWindows << w;
        return w;
    }

    QString richQuestionnaire()
    {
        QFile fixture(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        const QString path = mDir.filePath(QStringLiteral("rich.que"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(fixture.readAll());
        return path;
    }

    QuestionnaireDesigner* openRich()
    {
        QuestionnaireDesigner* w = newDesigner();
        EXPECT_TRUE(w->Af_OpenFile(richQuestionnaire()));
        browserLog.clear();
        pane.clear();
        parses = 0;
        return w;
    }

    // The e-mail instructions of the settings folder present (true) or absent (false) for the
    // test; false when that cannot be arranged here.
    bool emailInstructions(bool present)
    {
        const QString path = appData().SettingsFile(QStringLiteral("email instructions.xml"));
        if (QFileInfo(path).isFile() == present)
            return true;
        if (!present) {
            // The installation's file stays where it is: a folder of that name in the test's own
            // settings folder comes first and is no instruction file.
            const QString own = QDir(appData().SettingsDir).filePath(QStringLiteral("email instructions.xml"));
            if (QFileInfo::exists(own) || !QDir().mkpath(own))
                return false;
            mRemoveAfter << own;
            return !QFileInfo(appData().SettingsFile(QStringLiteral("email instructions.xml"))).isFile();
        }
        const QString target = QDir(appData().SettingsDir).filePath(QStringLiteral("email instructions.xml"));
        QDir().mkpath(appData().SettingsDir);
        if (!QFile::copy(QDir::cleanPath(
                             QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Settings/email instructions.xml")),
                target))
            return false;
        mRemoveAfter << target;
        return true;
    }

    static QString readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The services every designer of the test is made with; a test changes what it is about.
    DesignerServices& services() { return *mServices; }
    // The designers' main-window entries bound to the main window `main` gives (none: they do
    // nothing), as the program binds them to its own.
    void reachMainWindow(std::function<frmMain*()> main)
    {
        services().mainBar = [main]() -> CommandBar* { return main() ? &main()->commandBar() : nullptr; };
        services().addDocumentWindow = [main](QWidget* window) {
            if (frmMain* m = main())
                m->addDocumentWindow(window);
        };
        services().customizeToolbars = [main] { CommandBar_Customize(*main()); };
        services().showProgress = [main](const QString& caption) {
            if (frmMain* m = main())
                m->ShowProgressBar(caption);
        };
        services().setProgress = [main](float fraction) {
            if (frmMain* m = main())
                m->SetProgressBar(fraction);
        };
        services().hideProgress = [main] {
            if (frmMain* m = main())
                m->HideProgressBar();
        };
    }
    const std::shared_ptr<DesignerServices>& sharedServices() const { return mServices; }
    // The web environments the designers' questionnaires are made with.
    WebEnvironmentManager& environments() { return *mEnvironments; }
    const std::shared_ptr<WebEnvironmentManager>& sharedEnvironments() const { return mEnvironments; }
    // The designers made from now on make their questionnaires with the scanner services.
    void useScanner(ScannerServices scanner)
    {
        auto opening = OpeningTest::idleOpening();
        opening->services = ModelTest::testServices(std::move(scanner), mEnvironments);
        services().opening = std::move(opening);
    }

    // The entries of the services' fakes that were called, by name.
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    QStringList browserLog;
    QStringList pane;
    int parses = 0;
    QTemporaryDir mDir;

private:
    std::shared_ptr<DesignerServices> mServices;
    std::shared_ptr<WebEnvironmentManager> mEnvironments;
    QuestionRegistry::ImageMaker mImageMaker;
    AnswerParts mAnswerParts;
    QList<QPointer<QuestionnaireDesigner>> mWindows;
    QStringList mRemoveAfter;
    int mBrowsers = 0;
};

} // namespace DesignerTest
