// The designer's commands that change the questionnaire through a dialog, through the program's
// composition root and its real dialogs: once the dialog stored its settings, Save is enabled at
// once (closing would ask to save), whichever command opened it: the survey properties, the
// validation messages, the skip rules, the triggers, the language, and the survey properties a
// transfer to a handheld asks for; Cancel leaves Save as it was. The property pane's Web
// Formatting view enables Save as the user types.
#include "app/QuorvexerServices.h"
#include "designer/tests/DesignerCommandBarSupport.h"
#include "host/ScriptedPrompter.h"

#include "appenv/ApplicationData.h"
#include "model/Questionnaire.h"
#include "propertypane/QuestionPropertyPane.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebProperties.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class DesignerDialogChanges : public DesignerTest::DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        services = std::make_unique<QuorvexerServices>(prompts);
        // The Web and XML views stay empty: no browser engine is started for this test.
        useProgramServices(*services->designerSet());
        // A handheld installed, its Palm folder in the test's root, chosen without asking.
        facts.handheld = true;
        const QString palm = TestEnv::freshDir(QStringLiteral("palm"));
        QDir().mkpath(palm + QStringLiteral("/VLFT"));
        RegAccess key;
        key.Root(RegAccess::HKEY_CURRENT_USER);
        key.Key(QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core"));
        key.Value(QStringLiteral("Path"), palm);
        appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
        program = std::make_unique<MainWindowTest::StartedProgram>(
            QStringList { QStringLiteral("Show Survey HomePage at Startup=NO"), QStringLiteral("MobileSolution=1") },
            QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
        program->window->show();
        program->window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        DesignerCommandBar::TearDown();
    }
    // A designer on a questionnaire file (the rich questionnaire, without a project id when
    // asked), active, with nothing to save.
    QuestionnaireDesigner* openSaved(bool withProjectId = true)
    {
        QByteArray bytes = TestEnv::readBytes(richQuestionnaire());
        if (!withProjectId)
            bytes.replace("projectid=\"P-7\"", "projectid=\"\"");
        const QString file
            = TestEnv::freshDir(QStringLiteral("surveys")) + QStringLiteral("/survey%1.que").arg(++mFiles);
        TestEnv::writeBytes(file, bytes);
        QuestionnaireDesigner* w = newDesigner();
        program->window->addDocumentWindow(w);
        EXPECT_TRUE(w->Af_OpenFile(file));
        QCoreApplication::processEvents();
        activate(w);
        EXPECT_FALSE(w->hasUnsavedChanges());
        EXPECT_FALSE(tool("miFSave").enabled());
        return w;
    }
    // The window closed without saving.
    void discard(QuestionnaireDesigner* w)
    {
        if (w->hasUnsavedChanges())
            prompts.queueAnswer(PromptAnswer::No);
        bool cancel = false;
        w->Af_Unload(cancel);
        EXPECT_FALSE(cancel);
    }

    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;

private:
    int mFiles = 0;
};

// The dialog that comes up is answered once it shows: its fields filled, then the button of
// that text pressed.
class DialogAnswer {
public:
    DialogAnswer(const QString& button, std::function<void(QDialog&)> fill)
    {
        mWatch.setInterval(10);
        QObject::connect(&mWatch, &QTimer::timeout, [this, button, fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            shown = QString::fromLatin1(dialog->metaObject()->className());
            if (fill)
                fill(*dialog);
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                if (b->text().remove(u'&') == button && b->isVisible() && b->isEnabled()) {
                    mWatch.stop();
                    b->click();
                    return;
                }
            }
        });
        mWatch.start();
    }
    QString shown;

private:
    QTimer mWatch;
};

void setText(QDialog& dialog, const char* box, const QString& text)
{
    if (auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(box)))
        edit->setText(text);
}

TEST_F(DesignerDialogChanges, ACommandWhoseDialogChangesTheQuestionnaireEnablesSaveAtOnce)
{
    struct Case {
        const char* what;
        const char* tool;
        bool withProjectId;
        const char* dialog; // none: the language is picked from a list
        std::function<void(QDialog&)> fill;
    };
    const Case cases[] = {
        { "the survey properties", "miQWebProperties", true, "WebPropertiesDialog",
            [](QDialog& d) { setText(d, "SurveyTitle", QStringLiteral("Spring survey")); } },
        { "the validation messages", "miQValidationMessages", true, "ValidationMessageDialog", {} },
        { "the skip rules", "miQBranching", true, "BranchingDialog", {} },
        { "the triggers", "miQTriggers", true, "EmailTriggerDialog", {} },
        { "the language", "miQSetLanguage", true, nullptr, {} },
        { "the project id a transfer to the handheld asks for", "miFTransferToHandheld", false, "WebPropertiesDialog",
            [](QDialog& d) { setText(d, "ProjectID", QStringLiteral("P-8")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuestionnaireDesigner* w = openSaved(c.withProjectId);
        if (c.dialog) {
            {
                DialogAnswer cancel(QStringLiteral("Cancel"), {});
                program->click(c.tool);
                EXPECT_EQ(cancel.shown, QLatin1String(c.dialog));
            }
            EXPECT_FALSE(w->hasUnsavedChanges());
            EXPECT_FALSE(tool("miFSave").enabled());
            DialogAnswer ok(QStringLiteral("OK"), c.fill);
            program->click(c.tool);
            EXPECT_EQ(ok.shown, QLatin1String(c.dialog));
        } else {
            // The user's language folder offers the installation's language.
            QDir().mkpath(appData().LanguagesDir);
            TestEnv::writeBytes(QDir(appData().LanguagesDir).filePath(QStringLiteral("English (U.S.).xml")),
                TestEnv::readBytes(QDir::cleanPath(
                    QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Settings/Languages/English (U.S.).xml"))));
            prompts.queueChoice(1);
            program->click(c.tool);
            ASSERT_FALSE(prompts.lists().isEmpty());
            EXPECT_EQ(prompts.lists().last().title, QLatin1String("Select Language"));
        }
        EXPECT_TRUE(w->hasUnsavedChanges());
        EXPECT_TRUE(tool("miFSave").enabled()) << "Save follows the change at once";
        discard(w);
    }
}

TEST_F(DesignerDialogChanges, TypingInTheWebFormattingViewEnablesSaveAtOnce)
{
    QuestionnaireDesigner* w = openSaved();
    // The program's one pane, bound to the designer as it became active.
    QuestionPropertyPane* pane = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<QuestionPropertyPane*>(widget))
            pane = found;
    }
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->CurrentQuestionnaire, w->questionnaire());
    if (!bar().band(QStringLiteral("tbQstProp")).visible())
        tool("miVTaskPane").action()->trigger();
    pane->SetView(1);
    auto* title = pane->findChild<QLineEdit*>(QStringLiteral("SurveyTitle"));
    ASSERT_NE(title, nullptr);
    title->setFocus();
    title->setEnabled(true);
    QTest::keyClicks(title, QStringLiteral(" now"));
    EXPECT_TRUE(w->questionnaire()->Properties()->SurveyTitle.endsWith(QLatin1String(" now")));
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(tool("miFSave").enabled()) << "Save follows the typing, before the box is left";
    discard(w);
}

} // namespace
