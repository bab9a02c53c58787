// File > New > Enterprise Presentation as the program wires it, on the test run's MariaDB server:
// the composition root's entry shows the login dialog (typed into), the presentation's file keeps
// no password, and opening the file by its type asks through the stores' login prompt the root
// installed (typed into as well).
#include "datastores/tests/StoreClassRegistration.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "app/QuorvexerServices.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "datastores/VlmSurvey.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "reports/PresentationFileSave.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

using DialogTest::child;
using DialogTest::whenModal;
using MariaDbTest::MariaDbFixture;

namespace {

// Takes one server survey through the life of a presentation. SetUp leaves a Survey1 table without
// respondents on the server and its questionnaire in a file; the test then makes a presentation
// over them, saves it, closes it and opens the file again. One ScriptedPrompter serves the
// fixture, the installed prompter and the composition root, so queued choices and collected
// messages belong to the whole run. The dialogs are modal, so the function that fills each one is
// given to whenModal before the call that opens it.
class EnterprisePresentationOfTheProgram : public MariaDbFixture {
protected:
    struct Questions : QuestionsTest::HeldQuestions {
        void addAgree()
        {
            auto q = chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") });
            q->setHeading(QStringLiteral("Q1"));
            doc().AddQuestion(q);
        }
    };

    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip in the base only marks the test, so the derived set-up has to stop by itself
        // before it reaches for a server.
        if (IsSkipped())
            return;
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
        // The previous prompter is kept for TearDown to put back, since this one dies with the
        // fixture.
        mPreviousPrompter = setPrompter(&prompter);
        mQuestions->addAgree();
        Questionnaire& doc = mQuestions->document();
        doc.Properties()->setTableName(QStringLiteral("Survey1"));
        doc.Properties()->ProjectID = QStringLiteral("P1");
        quePath = TestEnv::freshDir(QStringLiteral("que")) + QStringLiteral("/agree.que");
        ASSERT_TRUE(doc.XmlSave(prompter, quePath, false));
        makeManagerTable();
        SQLDataConnection maker(prompter);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(prompter, doc, maker));
        maker.CloseConnection();
        // The test ends by expecting no messages, so whatever the set-up told is dropped here.
        prompter.clear();
        // The new presentation's automatic wizard is the presentation tests' subject, not this one's.
        AppCon_SetVal(QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"), QStringLiteral("NO"));
    }
    void TearDown() override
    {
        // TearDown also runs after a skip. The questions then hold no value and no prompter was
        // replaced, so neither step may run.
        if (mQuestions) {
            setPrompter(mPreviousPrompter);
            mQuestions->stop();
        }
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }

    // Select and Delete empty the field first, so it ends up holding exactly the text even if it
    // was prefilled or the text is empty.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The presentation windows standing alone (there is no main window in the test).
    static QList<frmPreso*> presentationWindows()
    {
        QList<frmPreso*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preso = qobject_cast<frmPreso*>(w))
                found << preso;
        return found;
    }
    // The test body runs outside an event loop, where deleteLater() would stay pending; a null
    // receiver delivers the deletions of all objects.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString quePath;
    ScriptedPrompter prompter;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
    Prompter* mPreviousPrompter = nullptr;
};

TEST_F(EnterprisePresentationOfTheProgram, TheLoginDialogOpensItAndTheStoresPromptReopensIt)
{
    // Lives to the end of the test, because the reopening depends on the login prompt it
    // installed.
    const QuorvexerServices root(prompter);
    // The questionnaire of the survey is the file the user picks in the main window's
    // recent-files dialog.
    RecentFiles_Add(quePath);
    // Choices count from 1, with 0 as cancel, so this takes the first file listed. It is queued
    // early because the question comes during newPresentation.
    prompter.queueChoice(1);

    whenModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Login"));
        QLineEdit* dsn = child<QComboBox>(d, "DsnCombo")->lineEdit();
        // Typing over the selection replaces any name the combo box already shows.
        dsn->selectAll();
        QTest::keyClicks(dsn, QStringLiteral("Sales"));
        type(child<QLineEdit>(d, "UserField"), user());
        type(child<QLineEdit>(d, "PasswordField"), password());
        child<QPushButton>(d, "OKButton")->click();
    });
    // The login dialog opens and closes inside this call, so the new window can be looked for as
    // soon as it returns.
    root.mainWindowServices().newPresentation(false);
    QList<frmPreso*> windows = presentationWindows();
    ASSERT_EQ(windows.size(), 1) << TestEnv::diagnostics().toStdString();
    QPointer<frmPreso> window = windows.first();
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Unsaved Presentation: ")));
    // The password is the third field and stays empty: the user tester gives "Sales|tester|".
    EXPECT_EQ(window->context().state().DataSource, QStringLiteral("Sales|") + user() + u'|');
    const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/agree.pre");
    ASSERT_TRUE(Preso_FileSaveAsPath(window->context(), PresentationOutputs {}, path));
    EXPECT_FALSE(TestEnv::readBytes(path).contains(password().toUtf8()));
    bool cancel = true;
    // The window goes by deferred deletion, so the pointer is null only after settle().
    window->Af_Unload(cancel);
    settle();
    EXPECT_TRUE(window.isNull());

    // Opened by its type, as File > Open and the recent files do: the stores' login prompt asks.
    QString proposed;
    whenModal([&proposed](QWidget* d) {
        // Read before anything is typed: the prompt must already propose the user kept in the
        // file, and only the password is entered.
        proposed = child<QLineEdit>(d, "txtUserName")->text();
        type(child<QLineEdit>(d, "txtPassword"), password());
        child<QPushButton>(d, "cmdOK")->click();
    });
    const DocumentWindowKind* kind = DocumentWindows::registered(frmPreso::kKind);
    ASSERT_NE(kind, nullptr);
    // A QPointer, so that a window destroyed during the load shows as null instead of dangling.
    QPointer<QWidget> reopened = kind->create();
    kind->openFile(reopened, path);
    ASSERT_FALSE(reopened.isNull());
    auto* preso = qobject_cast<frmPreso*>(reopened.data());
    ASSERT_NE(preso, nullptr);
    EXPECT_EQ(proposed, user()) << "the user typed into the login dialog";
    EXPECT_NE(preso->survey()->DataConnection(), nullptr) << "the database reconnected";
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().value(0).text.toStdString();
    preso->context().state().Modified = false;
    // No main window owns it, so the test deletes it while the root still exists.
    delete reopened.data();
    RecentFiles_Clear();
}

} // namespace
