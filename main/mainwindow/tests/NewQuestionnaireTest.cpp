// The new-questionnaire dialog on a templates folder of the test's own: the tabs, the list with
// sizes, the preview labels, the views, sorting, undone label edits, the two settings, and OK
// reaching the designer with the template flag.
#include "CommandBarTestSupport.h"
#include "MainWindowTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/NewQuestionnairePreview.h"
#include "mainwindow/frmNewQuestionnaire.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

// The dialogs of a test are made with services that call what the test has scripted in
// `scripted` at the time: an empty entry opens nothing and shows no preview.
class NewQuestionnaire : public ::testing::Test {
protected:
    NewQuestionnaireServices scripted;
    NewQuestionnaireServices forDialog()
    {
        return NewQuestionnaireServices {
            .openInDesigner =
                [this](const QString& file, bool asTemplate) {
                    if (scripted.openInDesigner)
                        scripted.openInDesigner(file, asTemplate);
                },
            .loadPreview = [this](QWidget* control, const QString& file,
                               int zoom) { return scripted.loadPreview && scripted.loadPreview(control, file, zoom); },
        };
    }
};

// The templates folder with the sub-folders given; "General" (when given) holds three templates
// of 900, 3,500 and 1,536 bytes, a preview for the second and a file that is no template. The
// installation is one of the test's own, without templates unless a test adds some.
struct Templates {
    explicit Templates(const QStringList& folders, const QStringList& settings = {})
        : install(TestEnv::freshDir("installation"))
        , env("QUORVEX_DATA_DIR", install)
    {
        appData().Initialize(prompter());
        resetSettings(settings);
        dir = appData().TemplatesDir;
        for (const QString& f : folders)
            QDir().mkpath(dir + f);
        if (folders.contains("General")) {
            TestEnv::writeBytes(dir + "General/Customer Feedback.que", QByteArray(900, 'x'));
            TestEnv::writeBytes(dir + "General/Awareness.que", QByteArray(3500, 'x'));
            TestEnv::writeBytes(dir + "General/Awareness.rtf", "{\\rtf1 Awareness}");
            TestEnv::writeBytes(dir + "General/Benefits.QUE", QByteArray(1536, 'x'));
            TestEnv::writeBytes(dir + "General/Benefits.rtf", "");
            TestEnv::writeBytes(dir + "General/readme.txt", "not a template");
        }
    }
    QString install;
    TestEnv::ScopedEnv env;
    QString dir;
};

QStringList tabs(const frmNewQuestionnaire& d)
{
    QStringList out;
    for (int i = 0; i < d.TabStrip()->count(); ++i)
        out << d.TabStrip()->tabText(i);
    return out;
}

QStringList column(const frmNewQuestionnaire& d, int c)
{
    QStringList out;
    for (int r = 0; r < d.items()->rowCount(); ++r)
        out << d.items()->item(r, c)->text();
    return out;
}

} // namespace

TEST_F(NewQuestionnaire, TabsGeneralFirstThenByName)
{
    const QList<std::pair<QStringList, QStringList>> cases = {
        { { "Survey", "General", "Customer" }, { "General", "Customer", "Survey" } },
        { { "Survey", "Customer" }, { "Customer", "Survey" } },
        { { "general", "Beta" }, { "Beta", "general" } },
        { {}, {} },
    };
    for (const auto& [folders, expected] : cases) {
        Templates t(folders);
        frmNewQuestionnaire d(forDialog());
        EXPECT_EQ(tabs(d), expected) << folders.join(",").toStdString();
        EXPECT_EQ(d.TabStrip()->currentIndex(), expected.isEmpty() ? -1 : 0);
        EXPECT_FALSE(d.cmdOK()->isEnabled());
        TestEnv::removeTree(t.dir);
    }
}

TEST_F(NewQuestionnaire, NoSubfoldersOkReportsAndCancelCloses)
{
    Templates t({});
    frmNewQuestionnaire d(forDialog());
    d.show();
    EXPECT_EQ(d.items()->rowCount(), 0);
    d.cmdOK_Click();
    EXPECT_EQ(reportsUnder("cmdOK_Click"), 1);
    EXPECT_TRUE(d.isVisible());
    d.cmdCancel()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.resultPath().isEmpty());
}

TEST_F(NewQuestionnaire, ListsTemplatesWithSizesAndPreviews)
{
    Templates t({ "General", "Survey" });
    QStringList loaded;
    scripted.loadPreview = [&](QWidget* control, const QString& file, int zoom) {
        loaded << QFileInfo(file).fileName() + " " + QString::number(zoom) + " " + control->objectName();
        return true;
    };
    frmNewQuestionnaire d(forDialog());
    EXPECT_EQ(column(d, 0), QStringList({ "Awareness", "Benefits", "Customer Feedback" }));
    EXPECT_EQ(column(d, 1), QStringList({ "3 KB", "2 KB", "900 bytes" }));
    EXPECT_EQ(column(d, 2), QStringList(3, appBranding().ProductNameLong + " Questionnaire"));
    for (const char* name : { "TabStrip", "ListView", "Toolbar", "Frame_Preview", "TXPreview", "SeePreview",
             "NoPreview", "cmdOK", "cmdCancel" })
        EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;

    d.show();
    EXPECT_TRUE(d.SeePreview()->isVisible());
    EXPECT_FALSE(d.NoPreview()->isVisible());
    EXPECT_FALSE(d.TXPreview()->isVisible());

    // clang-format off
    struct Case { int row; bool preview; };
    const Case cases[] = {
        { 1, true },  // Awareness.rtf
        { 2, false }, // an empty preview file
        { 3, false }, // no preview file
    };
    // clang-format on
    for (const Case& c : cases) {
        d.selectRow(c.row);
        EXPECT_FALSE(d.SeePreview()->isVisible()) << c.row;
        EXPECT_EQ(d.TXPreview()->isVisible(), c.preview) << c.row;
        EXPECT_EQ(d.NoPreview()->isVisible(), !c.preview) << c.row;
        EXPECT_TRUE(d.cmdOK()->isEnabled()) << c.row;
    }
    EXPECT_EQ(loaded, QStringList({ "Awareness.rtf 60 TXPreview" }));

    // Without a rich-text loader there is no preview.
    scripted.loadPreview = nullptr;
    d.selectRow(1);
    EXPECT_TRUE(d.NoPreview()->isVisible());
    EXPECT_FALSE(d.TXPreview()->isVisible());

    // QUORVEX_SCREENSHOT_DIR names a folder for a picture of the dialog.
    const QImage shot = d.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + "/frmNewQuestionnaire.png");

    // Another tab: the labels and OK start again.
    d.TabStrip()->setCurrentIndex(1);
    d.TabStrip_Click();
    EXPECT_EQ(d.items()->rowCount(), 0);
    EXPECT_TRUE(d.SeePreview()->isVisible());
    EXPECT_FALSE(d.cmdOK()->isEnabled());
}

TEST_F(NewQuestionnaire, ThePreviewShowsTheTemplatesRtfScaledToTheZoom)
{
    Templates t({ "General" });
    // A template's first page: a bold title, a question and its choices with their marks.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Wingdings;}}"
                     "\\pard\\qc\\plain\\f0\\fs40\\b Customer Awareness Survey\\par"
                     "\\pard\\plain\\f0\\fs24\\par 1. How did you hear about us?\\par";
    for (const char* choice : { "A friend", "The web", "A newspaper", "Other" })
        rtf += QByteArray("\\plain\\f1\\fs24 m\\plain\\f0\\fs24\\tab ") + choice + "\\par";
    rtf += "\\par 2. How satisfied are you?\\par";
    for (const char* choice : { "Very", "Somewhat", "Not at all" })
        rtf += QByteArray("\\plain\\f1\\fs24 m\\plain\\f0\\fs24\\tab ") + choice + "\\par";
    rtf += "}";
    TestEnv::writeBytes(t.dir + "General/Awareness.rtf", rtf);
    scripted.loadPreview = NewQuestionnaire_LoadPreview;
    frmNewQuestionnaire d(forDialog());
    d.show();
    d.selectRow(1);
    ASSERT_TRUE(d.TXPreview()->isVisible());
    const QTextDocument* shown = d.TXPreview()->document();
    EXPECT_TRUE(shown->toPlainText().startsWith("Customer Awareness Survey\n\n1. How did you hear about us?"));
    const QTextCharFormat title = shown->begin().begin().fragment().charFormat();
    // Drawn at a size that can be read (the 20-point title at 12 points, the 12-point text at 7.2),
    // wrapped at the preview's width.
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 20 * 0.6) << "the copy is scaled to the dialog's zoom of 60 %";
    EXPECT_GE(d.TXPreview()->width(), 400);
    EXPECT_EQ(d.TXPreview()->horizontalScrollBar()->maximum(), 0);
    // A template without RTF text: no preview, and the copy shown before goes.
    EXPECT_FALSE(NewQuestionnaire_LoadPreview(d.TXPreview(), t.dir + "General/Benefits.rtf", 20));
    EXPECT_FALSE(NewQuestionnaire_LoadPreview(d.NoPreview(), t.dir + "General/Awareness.rtf", 20));

    const QImage shot = d.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + "/frmNewQuestionnaire-Preview.png");
}

TEST_F(NewQuestionnaire, LabelEditsAreUndoneAndSortingToggles)
{
    Templates t({ "General" });
    frmNewQuestionnaire d(forDialog());
    d.items()->item(0, 0)->setText("Renamed");
    EXPECT_EQ(column(d, 0), QStringList({ "Awareness", "Benefits", "Customer Feedback" }));
    EXPECT_TRUE(QFileInfo::exists(t.dir + "General/Awareness.que"));
    EXPECT_FALSE(QFileInfo::exists(t.dir + "General/Renamed.que"));

    // One order for the list, reversed at every click, whichever column is clicked.
    d.ListView_ColumnClick(0);
    EXPECT_EQ(column(d, 0), QStringList({ "Awareness", "Benefits", "Customer Feedback" }));
    d.ListView_ColumnClick(0);
    EXPECT_EQ(column(d, 0), QStringList({ "Customer Feedback", "Benefits", "Awareness" }));
    d.ListView_ColumnClick(1); // by the size's text, ascending
    EXPECT_EQ(column(d, 1), QStringList({ "2 KB", "3 KB", "900 bytes" }));
    d.ListView_ColumnClick(1);
    EXPECT_EQ(column(d, 1), QStringList({ "900 bytes", "3 KB", "2 KB" }));
}

TEST_F(NewQuestionnaire, ViewAndTabSettingsReadWithBoundsAndStoredAtClose)
{
    // clang-format off
    struct Case { QStringList settings; int view; int tab; };
    const Case cases[] = {
        { {},                                                       1, 0 },
        { { "NewQuestionnaire.View=2", "NewQuestionnaire.Tab=2" },   2, 1 },
        { { "NewQuestionnaire.View=3", "NewQuestionnaire.Tab=3" },   3, 2 },
        { { "NewQuestionnaire.View=0", "NewQuestionnaire.Tab=9" },   1, 0 },
        { { "NewQuestionnaire.View=4", "NewQuestionnaire.Tab=x" },   1, 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        Templates t({ "General", "Customer", "Survey" }, c.settings);
        frmNewQuestionnaire d(forDialog());
        EXPECT_EQ(d.view(), c.view) << c.settings.join(",").toStdString();
        EXPECT_EQ(d.TabStrip()->currentIndex(), c.tab) << c.settings.join(",").toStdString();
        EXPECT_EQ(d.findChild<QWidget*>("ListView")->property("currentIndex").toInt(), c.view == 3 ? 1 : 0);
        if (c.view != 3) {
            EXPECT_EQ(d.iconView()->viewMode(), c.view == 1 ? QListView::IconMode : QListView::ListMode);
        }
    }

    Templates t({ "General", "Customer" });
    frmNewQuestionnaire d(forDialog());
    d.Toolbar_ButtonClick(3);
    d.Toolbar_ButtonClick(4);
    EXPECT_EQ(reportsUnder("Toolbar_ButtonClick"), 1);
    EXPECT_EQ(d.view(), 3);
    int pressed = 0;
    for (QAction* a : d.Toolbar()->actions())
        pressed += a->isChecked() ? 1 : 0;
    EXPECT_EQ(pressed, 1);
    d.TabStrip()->setCurrentIndex(1);
    d.TabStrip_Click();
    d.reject();
    EXPECT_EQ(appEnv().settings().getStr("NewQuestionnaire.View", ""), "3");
    EXPECT_EQ(appEnv().settings().getStr("NewQuestionnaire.Tab", ""), "2");
}

TEST_F(NewQuestionnaire, OkOpensTheTemplateUntitledInTheDesigner)
{
    Templates t({ "General", "Survey" });
    QStringList opened;
    scripted.openInDesigner
        = [&](const QString& file, bool asTemplate) { opened << file + (asTemplate ? " template" : " file"); };
    // The dialog is modal: the user's part runs once it shows.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmNewQuestionnaire*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->selectRow(3);
        d->cmdOK()->click();
    });
    QstWri_FileNew_Dlg(forDialog(), nullptr);
    EXPECT_EQ(opened, QStringList({ t.dir + "General/Customer Feedback.que template" }));

    // Cancel opens nothing.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmNewQuestionnaire*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->selectRow(1);
        d->cmdCancel()->click();
    });
    QstWri_FileNew_Dlg(forDialog(), nullptr);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(NewQuestionnaire, NoTemplatesFolderIsTold)
{
    Templates t({});
    TestEnv::removeTree(t.dir);
    ScriptedPrompter prompter;
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogShown = true;
            w->close();
        }
    });
    QstWri_FileNew_Dlg(forDialog(), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text, "Templates Not Found");
    EXPECT_FALSE(dialogShown);
}

// The installation's templates are listed beside the user's: the categories of both, a user's
// template hiding the installation's of the same name; the preview and the chosen file are the
// template's own, in whichever folder it is.
TEST_F(NewQuestionnaire, TheInstallationsTemplatesStandBesideTheUsers)
{
    Templates t({ "General" });
    TestEnv::writeBytes(t.install + "/Templates/General/Blank Questionnaire.que", QByteArray(100, 'x'));
    TestEnv::writeBytes(t.install + "/Templates/General/Awareness.que", QByteArray(10, 'x')); // the user's wins
    TestEnv::writeBytes(t.install + "/Templates/Customer/Customer Satisfaction.que", QByteArray(2048, 'x'));
    TestEnv::writeBytes(t.install + "/Templates/Customer/Customer Satisfaction.rtf", "{\\rtf1 preview}");
    QStringList loaded;
    scripted.loadPreview = [&](QWidget*, const QString& file, int) {
        loaded << file;
        return true;
    };
    frmNewQuestionnaire d(forDialog());
    EXPECT_EQ(tabs(d), QStringList({ "General", "Customer" }));
    EXPECT_EQ(column(d, 0), QStringList({ "Awareness", "Benefits", "Blank Questionnaire", "Customer Feedback" }));
    EXPECT_EQ(column(d, 1), QStringList({ "3 KB", "2 KB", "100 bytes", "900 bytes" }));

    d.TabStrip()->setCurrentIndex(1);
    d.TabStrip_Click();
    EXPECT_EQ(column(d, 0), QStringList({ "Customer Satisfaction" }));
    d.selectRow(1);
    EXPECT_EQ(loaded, QStringList({ t.install + "/Templates/Customer/Customer Satisfaction.rtf" }));
    EXPECT_FALSE(d.NoPreview()->isVisibleTo(&d));
    d.cmdOK_Click();
    EXPECT_EQ(d.resultPath(), t.install + "/Templates/Customer/Customer Satisfaction.que");

    // Only the installation has templates: the dialog still opens on them.
    TestEnv::removeTree(t.dir);
    frmNewQuestionnaire only(forDialog());
    EXPECT_EQ(tabs(only), QStringList({ "General", "Customer" }));
}

// A click on a template in any of the three views chooses it: the preview follows and OK takes
// it (a click used to select the name alone, and OK found nothing chosen).
TEST_F(NewQuestionnaire, AClickOnATemplateChoosesIt)
{
    Templates t({ "General" });
    QStringList loaded;
    scripted.loadPreview = [&](QWidget*, const QString& file, int) {
        loaded << QFileInfo(file).fileName();
        return true;
    };
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        loaded.clear();
        frmNewQuestionnaire d(forDialog());
        d.Toolbar_ButtonClick(view);
        d.show();
        QAbstractItemView* list = view == 3 ? static_cast<QAbstractItemView*>(d.detailsView())
                                            : static_cast<QAbstractItemView*>(d.iconView());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(d.items()->index(0, 0)).center());
        EXPECT_EQ(loaded, QStringList({ "Awareness.rtf" }));
        EXPECT_TRUE(d.cmdOK()->isEnabled());
        d.cmdOK_Click();
        EXPECT_EQ(d.resultPath(), t.dir + "General/Awareness.que");
        EXPECT_FALSE(MainWindowTest::diagnosticsText().contains("cmdOK_Click"))
            << MainWindowTest::diagnosticsText().toStdString();
    }
}
