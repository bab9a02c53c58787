// The questionnaire versions dialog over a questionnaire saved three times: the rows it lists,
// what opens through the designer's function (a fake here: the designer window comes later) on
// the button and on a double click, and the messages when there is nothing to list or open.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the dialog listing three versions.
#include "appdialogs/QuestionnaireVersionsDialog.h"
#include "host/AppEnvironment.h"
#include "host/gui/Grid.h"
#include "host/xml/XmlDocument.h"
#include "model/tests/FileTestSupport.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace FileTest;

namespace {

class QuestionnaireVersionsDialogTest : public FileTest::FileFixture {
protected:
    // A questionnaire saved three times with a kept version, its header "first", "second",
    // "third"; the backup file also holds a child of another name.
    std::shared_ptr<Questionnaire> savedThrice()
    {
        auto q = blank();
        for (const char* header : { "first", "second", "third" }) {
            q->Header = QString::fromLatin1(header);
            EXPECT_TRUE(q->XmlSave(prompts(), path("Survey.que"), true));
            q->QueFilepath = path("Survey.que"); // as the designer keeps it
        }
        XmlDocument file;
        EXPECT_TRUE(file.load(Questionnaire::BackupFile(path("Survey.que"))));
        XmlNode root = file.documentElement();
        root.insertBefore(file.createElement("Note"), root.firstChild());
        file.save(Questionnaire::BackupFile(path("Survey.que")));
        for (const XmlNode& v : root.childElements("Version"))
            mDates << *v.attribute("date");
        return q;
    }
    // The fake designer: what it was asked to open.
    QuestionnaireVersionsDialog::OpenVersion designer()
    {
        return [this](std::shared_ptr<Questionnaire> q) { mOpened.push_back(std::move(q)); };
    }
    static QStringList rows(Grid& grid)
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, 0) + u'|' + grid.TextMatrix(r, 1);
        return out;
    }
    static QPoint cellCentre(Grid& grid, int row)
    {
        QTableView* view = grid.view();
        return view->visualRect(view->model()->index(row - grid.fixedRows(), 0)).center();
    }
    QStringList mDates;
    std::vector<std::shared_ptr<Questionnaire>> mOpened;
};

TEST_F(QuestionnaireVersionsDialogTest, ListsTheSavedVersionsAndOpensTheChosenOne)
{
    const std::shared_ptr<Questionnaire> q = savedThrice();
    ASSERT_EQ(mDates.size(), 3);
    QuestionnaireVersionsDialog dialog(prompts(), designer());
    EXPECT_EQ(dialog.windowTitle(), "Questionnaire Versions");
    EXPECT_EQ(dialog.OKButton()->text(), "Open Previous Version");
    EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
    ASSERT_TRUE(dialog.fill(*q));
    Grid& grid = *dialog.VersionGrid();
    EXPECT_EQ(grid.objectName(), "VersionGrid");
    EXPECT_EQ(rows(grid),
        QStringList({ "Version|Timestamp", "1|" + mDates.at(0), "2|" + mDates.at(1), "3|" + mDates.at(2) }));
    dialog.show();
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
        grid.select(2, 0, 2, 1);
        dialog.grab().save(out + "/questionnaire-versions.png");
    }

    // Nothing chosen: the dialog closes and nothing opens.
    grid.select(0, 0, 0, 0);
    dialog.OKButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(mOpened.empty());

    // Version 2: a document of its own with the second save's content; the open one unchanged.
    ASSERT_TRUE(dialog.fill(*q));
    dialog.show();
    grid.select(2, 0, 2, 1);
    dialog.OKButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(mOpened.size(), 1u);
    ASSERT_NE(mOpened.at(0), nullptr);
    EXPECT_NE(mOpened.at(0), q);
    EXPECT_EQ(mOpened.at(0)->Header, "second");
    EXPECT_TRUE(mOpened.at(0)->QueFilepath.isEmpty());
    EXPECT_FALSE(mOpened.at(0)->IsDirty);
    EXPECT_EQ(q->Header, "third");
    EXPECT_EQ(q->QueFilepath, path("Survey.que"));

    // A double click on row 3 opens the third save.
    ASSERT_TRUE(dialog.fill(*q));
    dialog.show();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3));
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mOpened.size() == 2u; }, 5000)) << mOpened.size();
    EXPECT_EQ(mOpened.at(1)->Header, "third");
    EXPECT_FALSE(dialog.isVisible());

    // Cancel opens nothing.
    ASSERT_TRUE(dialog.fill(*q));
    dialog.show();
    grid.select(1, 0, 1, 1);
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(mOpened.size(), 2u);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(QuestionnaireVersionsDialogTest, NothingToListOrToOpenTellsTheUser)
{
    // Never saved with versions: Af_Open tells the user and returns without showing the dialog.
    auto unsaved = blank();
    ASSERT_TRUE(unsaved->XmlSave(prompts(), path("Plain.que"), false));
    unsaved->QueFilepath = path("Plain.que");
    QuestionnaireVersionsDialog dialog(prompts(), designer());
    dialog.Af_Open(*unsaved);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, "No previous versions found.");
    EXPECT_EQ(prompts().messages().at(0).title, appEnv().productNameLong());
    EXPECT_EQ(dialog.VersionGrid()->Rows(), 1);

    // A version holding no questionnaire: its message, and nothing opens.
    const std::shared_ptr<Questionnaire> q = savedThrice();
    XmlDocument file;
    ASSERT_TRUE(file.load(Questionnaire::BackupFile(path("Survey.que"))));
    XmlNode empty = file.documentElement().appendChild(file.createElement("Version"));
    empty.setAttribute("date", "2026-12-13 01:02:03");
    file.save(Questionnaire::BackupFile(path("Survey.que")));
    prompts().clear();
    ASSERT_TRUE(dialog.fill(*q));
    EXPECT_EQ(dialog.VersionGrid()->TextMatrix(4, 1), "2026-12-13 01:02:03");
    dialog.show();
    dialog.VersionGrid()->select(4, 0, 4, 1);
    dialog.OKButton()->click();
    EXPECT_TRUE(mOpened.empty());
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, "Version 4 holds no questionnaire, so it cannot be opened.");
}

} // namespace
