// Shared by the main-window tests: the main window's services as a test scripts them, document
// windows that answer the child-window interface as a test scripts them, an installation folder
// of the test's own, and a program started from it with its settings file and command line.
#pragma once

#include "appenv/ApplicationData.h"
#include "appenv/HtmlHelp.h"
#include "appenv/SpellingComponent.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/IWindow.h"
#include "mainwindow/frmMain.h"
#include "platform/IDocumentCalls.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace MainWindowTest {

// What a test changes of the program as its start-up does (the document kinds registered, the
// program's application data installed as the environment) is put back after every test, so the
// next test starts as in a program of its own.
inline const bool kProgramStateRestored = TestEnv::restoredAfterEveryTest([] {
    const int kinds[] = { DocumentKind::Questionnaire, DocumentKind::Invitations, DocumentKind::ResponseData,
        DocumentKind::Presentation };
    QList<QPair<int, DocumentWindowKind>> saved;
    for (int kind : kinds) {
        const DocumentWindowKind* entry = DocumentWindows::registered(kind);
        saved.append({ kind, entry ? *entry : DocumentWindowKind {} });
    }
    return std::function<void()>([saved] {
        for (const auto& [kind, entry] : saved)
            DocumentWindows::registerKind(kind, entry);
        AppEnvironment* installed = setAppEnv(nullptr);
        if (installed != &appData())
            setAppEnv(installed);
    });
});

// What the fake windows were asked, in order ("A unload", "B command miFSave", ...).
inline QStringList& calls()
{
    static QStringList log;
    return log;
}

// The main window's services as a test scripts them: a test sets any entry of this struct, before
// or after the window is made. The window is made with forWindow(), whose every entry calls the
// scripted one; an entry the test left empty records its name in `unscripted` and gives what no
// window would (nullptr, false).
struct ScriptedMainWindowServices : MainWindowServices {
    QStringList unscripted;

    // The window's help viewer: shows in the one the test set in `helpViewer` at the time (none:
    // nothing is shown).
    class ScriptedHelp final : public HelpViewer {
    public:
        explicit ScriptedHelp(const MainWindowServices& services)
            : mServices(services)
        {
        }
        void showPage(const QString& path) override
        {
            if (mServices.helpViewer)
                mServices.helpViewer->showPage(path);
        }
        void showSearch() override
        {
            if (mServices.helpViewer)
                mServices.helpViewer->showSearch();
        }
        void showUsingHelp() override
        {
            if (mServices.helpViewer)
                mServices.helpViewer->showUsingHelp();
        }
        QString activeFormCaption() const override
        {
            return mServices.helpViewer ? mServices.helpViewer->activeFormCaption() : QString();
        }

    private:
        const MainWindowServices& mServices;
    };
    ScriptedHelp scriptedHelp { *this };

    // The window's spelling component: applies the settings to the one the test set in `spelling`
    // at the time (none: nothing is applied).
    class ScriptedSpelling final : public SpellingComponent {
    public:
        explicit ScriptedSpelling(const MainWindowServices& services)
            : mServices(services)
        {
        }
        void setCheckAsYouTypeMode(int mode) override
        {
            to([&](SpellingComponent& s) { s.setCheckAsYouTypeMode(mode); });
        }
        void setIgnoreUppercase(bool on) override
        {
            to([&](SpellingComponent& s) { s.setIgnoreUppercase(on); });
        }
        void setIgnoreMixedCase(bool on) override
        {
            to([&](SpellingComponent& s) { s.setIgnoreMixedCase(on); });
        }
        void setIgnoreNumbers(bool on) override
        {
            to([&](SpellingComponent& s) { s.setIgnoreNumbers(on); });
        }
        void setMainDictionary(const QString& path) override
        {
            to([&](SpellingComponent& s) { s.setMainDictionary(path); });
        }
        void setCustomDictionary(const QString& path) override
        {
            to([&](SpellingComponent& s) { s.setCustomDictionary(path); });
        }
        void setThesaurusFile(const QString& path) override
        {
            to([&](SpellingComponent& s) { s.setThesaurusFile(path); });
        }

    private:
        template <typename Call> void to(const Call& call)
        {
            if (mServices.spelling)
                call(*mServices.spelling);
        }
        const MainWindowServices& mServices;
    };
    ScriptedSpelling scriptedSpelling { *this };

    // Bound entries that call this object's (which must outlive the window).
    MainWindowServices forWindow()
    {
        using Ops = MainWindowServices::RichTextOperations;
        using Designer = NewQuestionnaireServices;
        MainWindowServices& s = *this;
        return MainWindowServices {
            .loadWebEnvironments = call(&MainWindowServices::loadWebEnvironments, "loadWebEnvironments"),
            .howDoIToolbar = call(&MainWindowServices::howDoIToolbar, "howDoIToolbar"),
            .autoCorrectList = call(&MainWindowServices::autoCorrectList, "autoCorrectList"),
            .wizardAnswers = call(&MainWindowServices::wizardAnswers, "wizardAnswers"),
            .helpInit = call(&MainWindowServices::helpInit, "helpInit"),
            .showHelpTopic = call(&MainWindowServices::showHelpTopic, "showHelpTopic"),
            .helpViewer = &scriptedHelp,
            .spelling = &scriptedSpelling,
            .showHomePage = call(&MainWindowServices::showHomePage, "showHomePage"),
            .paneWindow = call(&MainWindowServices::paneWindow, "paneWindow"),
            .findReplaceDialog = call(&MainWindowServices::findReplaceDialog, "findReplaceDialog"),
            .aboutBox = call(&MainWindowServices::aboutBox, "aboutBox"),
            .enterpriseSettings = call(&MainWindowServices::enterpriseSettings, "enterpriseSettings"),
            .printDocument = call(&MainWindowServices::printDocument, "printDocument"),
            .publishBusy = call(&MainWindowServices::publishBusy, "publishBusy"),
            .newInvitation = call(&MainWindowServices::newInvitation, "newInvitation"),
            .createDatabase = call(&MainWindowServices::createDatabase, "createDatabase"),
            .openDatabase = call(&MainWindowServices::openDatabase, "openDatabase"),
            .newPresentation = call(&MainWindowServices::newPresentation, "newPresentation"),
            .options = call(&MainWindowServices::options, "options"),
            .environmentEditor = call(&MainWindowServices::environmentEditor, "environmentEditor"),
            .panelAdministration = call(&MainWindowServices::panelAdministration, "panelAdministration"),
            .scannerAdministration = call(&MainWindowServices::scannerAdministration, "scannerAdministration"),
            .scannerParameters = call(&MainWindowServices::scannerParameters, "scannerParameters"),
            .mailSetup = call(&MainWindowServices::mailSetup, "mailSetup"),
            .autoCorrectEdit = call(&MainWindowServices::autoCorrectEdit, "autoCorrectEdit"),
            .newQuestionnaire = {
                .openInDesigner = call(s.newQuestionnaire, &Designer::openInDesigner, "openInDesigner"),
                .loadPreview = call(s.newQuestionnaire, &Designer::loadPreview, "loadPreview"),
            },
            .richText = {
                .zoom = call(s.richText, &Ops::zoom, "zoom"),
                .insertSymbol = call(s.richText, &Ops::insertSymbol, "insertSymbol"),
                .insertDateTime = call(s.richText, &Ops::insertDateTime, "insertDateTime"),
                .insertFile = call(s.richText, &Ops::insertFile, "insertFile"),
                .insertImage = call(s.richText, &Ops::insertImage, "insertImage"),
                .insertPageBreak = call(s.richText, &Ops::insertPageBreak, "insertPageBreak"),
                .calculator = call(s.richText, &Ops::calculator, "calculator"),
                .spellCheck = call(s.richText, &Ops::spellCheck, "spellCheck"),
                .thesaurus = call(s.richText, &Ops::thesaurus, "thesaurus"),
                .publishWithWord = call(s.richText, &Ops::publishWithWord, "publishWithWord"),
            },
        };
    }

private:
    template <typename Owner, typename R, typename... A>
    std::function<R(A...)> call(Owner& owner, std::function<R(A...)> Owner::*entry, const char* name)
    {
        return [this, &owner, entry, name](A... args) -> R {
            if (const auto& scripted = owner.*entry)
                return scripted(std::forward<A>(args)...);
            unscripted << QString::fromLatin1(name);
            return R();
        };
    }
    template <typename R, typename... A>
    std::function<R(A...)> call(std::function<R(A...)> MainWindowServices::*entry, const char* name)
    {
        return call(static_cast<MainWindowServices&>(*this), entry, name);
    }
};

// A document window of a kind whose answers a test sets: the tools it claims, its combo and
// band answers, and what it does when asked to unload.
class FakeDocument : public QWidget, public IWindow, public IDocumentCalls {
public:
    enum class Unload { Close, Cancel, StayOpen, Fail };

    FakeDocument(const QString& name, int kind)
        : text(new QTextEdit(this))
        , mName(name)
    {
        setObjectName(name);
        setWindowTitle(name);
        DocumentWindows::setKind(this, kind);
        text->setObjectName(
            kind == DocumentKind::Presentation ? QStringLiteral("PresoTxControl") : QStringLiteral("TXNormal"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
    }

    Unload onUnload = Unload::Close;
    QStringList claims;
    bool comboAnswer = false;
    bool bandAnswer = false;
    QString openedFile;
    QTextEdit* text;

    bool CommandHandler(CommandBarTool& tool) override
    {
        calls() << mName + QLatin1String(" command ") + tool.name();
        return claims.contains(tool.name());
    }
    bool ComboBoxSelectionChange(CommandBarTool& tool) override
    {
        calls() << mName + QLatin1String(" combo ") + tool.name();
        return comboAnswer;
    }
    bool BandOpen(CommandBarBand&, bool&) override
    {
        calls() << mName + QLatin1String(" band");
        return bandAnswer;
    }
    void Af_Unload(bool& cancel) override
    {
        calls() << mName + QLatin1String(" unload");
        switch (onUnload) {
        case Unload::Close:
            parentWidget()->close();
            break;
        case Unload::Cancel:
            cancel = true;
            break;
        case Unload::StayOpen:
            break;
        case Unload::Fail:
            throw AppError(5, QStringLiteral("The window could not unload."));
        }
    }

private:
    QString mName;
};

// Registers a fake window for a kind; every file opened in it is recorded.
inline void registerFakeKind(int kind)
{
    DocumentWindows::registerKind(kind,
        { [kind] { return new FakeDocument(QStringLiteral("Opened%1").arg(kind), kind); },
            [](QWidget* window, const QString& file) {
                static_cast<FakeDocument*>(window)->openedFile = file;
                calls() << QLatin1String("open ") + file;
            } });
}

// A copy of the installation's data folder (without the branding file when asked) that the
// program reads from while the object lives.
class FixtureInstallation {
public:
    explicit FixtureInstallation(bool withBranding = true)
        : path(TestEnv::freshDir(QStringLiteral("install")))
    {
        const QString source = HostPaths::installDataDir();
        QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = QDir(source).relativeFilePath(file);
            if (!withBranding && relative == QLatin1String("appbranding.xml"))
                continue;
            QDir().mkpath(QFileInfo(path + u'/' + relative).absolutePath());
            QFile::copy(file, path + u'/' + relative);
        }
        mEnv.set("QUORVEX_DATA_DIR", path);
    }
    const QString path;

private:
    TestEnv::ScopedEnv mEnv;
};

inline QString settingsFile()
{
    return HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI");
}

inline void writeSettings(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    TestEnv::writeBytes(settingsFile(), Win1252::encode(text));
}

inline QString diagnosticsText()
{
    return TestEnv::diagnostics();
}

using TestEnv::clearDiagnostics;

// How often the "unknown switch" report carries the value.
inline int illegalCaseReports(const QString& value)
{
    return int(diagnosticsText().count(
        QLatin1String("Unknown switch in Select Case statement (") + value + QLatin1String(")")));
}

inline QString makeFile(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    TestEnv::writeBytes(path, "x");
    return path;
}

// The settings of a program started without the home page.
inline const QStringList kNoHomePage = { QStringLiteral("Show Survey HomePage at Startup=NO") };

// Makes the main window (the program's composition root does, QuorvexerServices::makeMainWindow).
using MainWindowMaker = std::function<std::unique_ptr<frmMain>()>;

// Makes the main window with the services, which the test scripts before the start-up runs.
inline MainWindowMaker madeWith(ScriptedMainWindowServices& services)
{
    return [&services] { return std::make_unique<frmMain>(services.forWindow()); };
}

// The program started with the settings and the command line: the home page is off unless the
// settings say otherwise, and ending the program is recorded instead of done. The main window is
// made with the scripted services `mainServices`, unless a maker is given.
struct StartedProgram {
    // The program's questions go to `answering` when given (the prompter a composition root was
    // made with), else to a scripted prompter of its own.
    explicit StartedProgram(const QStringList& settings = kNoHomePage, const QStringList& arguments = {},
        const MainWindowMaker& make = {}, ScriptedPrompter* answering = nullptr)
        : ownPrompts(answering ? nullptr : std::make_unique<ScriptedPrompter>())
        , prompts(answering ? *answering : *ownPrompts)
    {
        writeSettings(settings);
        window = make ? make() : std::make_unique<frmMain>(mainServices->forWindow());
        window->setCommandLine(arguments);
        window->setProgramEnd([this](int code) { endedWith = code; });
        result = window->MDIForm_Load();
    }

    // Makes the fake window an MDI child and the active one.
    FakeDocument* add(const QString& name, int kind)
    {
        auto* doc = new FakeDocument(name, kind);
        window->addDocumentWindow(doc);
        return doc;
    }
    // The program's document windows of one class, oldest first.
    template <typename W> QList<W*> windows() const
    {
        QList<W*> found;
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* w = qobject_cast<W*>(sub->widget()))
                found.append(w);
        return found;
    }
    // The tool clicked on the main window's command bar: its action, which its menu entries and
    // buttons show, triggered as the user's click triggers it (nothing while it is disabled).
    void click(const char* name)
    {
        QAction* action = window->commandBar().tool(QLatin1String(name)).action();
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList openChildren() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            names << sub->widget()->objectName();
        return names;
    }

    // Made before the window and gone after it.
    std::unique_ptr<ScriptedMainWindowServices> mainServices = std::make_unique<ScriptedMainWindowServices>();
    std::unique_ptr<ScriptedPrompter> ownPrompts;
    ScriptedPrompter& prompts;
    std::unique_ptr<frmMain> window;
    frmMain::LoadResult result = frmMain::LoadResult::Running;
    int endedWith = -1;
};

} // namespace MainWindowTest
