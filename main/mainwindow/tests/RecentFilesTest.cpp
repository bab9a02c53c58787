// The recent-file list: exact paths, most recent first, at most 50, shown in the File menu as
// the setting says, cleared, and offered by extension to the pickers.
#include "mainwindow/RecentFiles.h"
#include "MainWindowTestSupport.h"
#include "appenv/App_Init.h"
#include "host/AppCon.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "registry/RegAccess.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <functional>

using namespace MainWindowTest;

namespace {

QString docs()
{
    return TestEnv::root() + "/docs";
}

// The tools shown in the File menu, as their captions.
QStringList shownTools(CommandBar& bar)
{
    QStringList shown;
    for (int n = 1; n <= 9; ++n) {
        CommandBarTool& tool = bar.tool("miFRecentFile" + QString::number(n));
        if (tool.visible())
            shown << tool.caption();
    }
    return shown;
}

// Cancels the next modal dialog and records its title (the open-file dialog runs modally).
void cancelNextDialog(QString& title)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &title] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            timer->stop();
            timer->deleteLater();
            dialog->reject();
        }
    });
    timer->start();
}

// Only documents the program opens again are listed: an export (slide show, web page, Word,
// workbook, delimited text) would push them out of the four entries the menu shows.
TEST(RecentFiles, OnlyDocumentsTheProgramOpensAgainAreListed)
{
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        { "survey.que", true },
        { "survey.XML", true },
        { "answers.mdb", true },
        { "colours.pre", true },
        { "slide.sld", true },
        { "chart.cht", true },
        { "invite.inv", true },
        { "format.chf", true },
        { "older.rtf", true }, // an older questionnaire the designer reads
        { "colours.pptx", false },
        { "colours.htm", false },
        { "colours.html", false },
        { "colours.docx", false },
        { "responses.xlsx", false },
        { "responses.csv", false },
        { "responses.sav", false },
        { "survey.pml", false },
        { "noextension", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(docs(), QString::fromLatin1(c.name));
        const QString first = RecentFiles::entries().value(0);
        RecentFiles_Add(file);
        EXPECT_EQ(RecentFiles::entries().value(0), c.listed ? file : first);
        EXPECT_EQ(RecentFiles::listable(file), c.listed);
    }
    EXPECT_EQ(RecentFiles::entries().size(), 9);
}

TEST(RecentFiles, EntriesAreExactPathsMostRecentFirst)
{
    const QString upper = makeFile(docs(), "My Survey.QUE");
    const QString lower = makeFile(docs(), "my survey.que");
    const QString other = makeFile(docs(), "answers.mdb");

    RecentFiles_Add(upper);
    RecentFiles_Add(other);
    // Another case is another file here: both stay, as they are written.
    RecentFiles_Add(lower);
    EXPECT_EQ(RecentFiles::entries(), QStringList({ lower, other, upper }));
    // The same path again moves up instead of being added twice.
    RecentFiles_Add(upper);
    EXPECT_EQ(RecentFiles::entries(), QStringList({ upper, lower, other }));
    // A path that names no file is not added; nor is a folder.
    RecentFiles_Add(docs() + "/gone.que");
    RecentFiles_Add(docs());
    RecentFiles_Add(QString());
    EXPECT_EQ(RecentFiles::entries().size(), 3);
    // Stored under the product's key, one value per position.
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key("Software\\Velmora\\Quorvexer\\RecentFiles");
    EXPECT_EQ(key.Value("1"), upper);
    EXPECT_EQ(key.Value("3"), other);

    EXPECT_EQ(RecentFiles_Name(2), lower);
    EXPECT_EQ(RecentFiles_Name(5), "");
    EXPECT_EQ(RecentFiles_Name(0), "");
}

TEST(RecentFiles, TheListKeepsTheNewestFifty)
{
    QStringList added;
    for (int i = 1; i <= 51; ++i) {
        added.prepend(makeFile(docs(), QStringLiteral("survey%1.que").arg(i)));
        RecentFiles_Add(added.first());
    }
    const QStringList list = RecentFiles::entries();
    EXPECT_EQ(list.size(), 50);
    EXPECT_EQ(list, added.mid(0, 50));
    EXPECT_FALSE(list.contains(docs() + "/survey1.que"));
}

TEST(RecentFiles, TheMenuShowsAsManyAsTheSettingSays)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    RecentFiles_Add(makeFile(docs(), "first.que"));
    RecentFiles_Add(makeFile(docs(), "Q&A.que"));
    RecentFiles_Add(makeFile(docs(), "third.mdb"));

    const struct {
        const char* setting; // nullptr: no line
        QStringList shown;
    } cases[] = {
        { nullptr, { "&1 third.mdb", "&2 Q&&A.que", "&3 first.que" } }, { "2", { "&1 third.mdb", "&2 Q&&A.que" } },
        { "0", {} }, { "12", { "&1 third.mdb", "&2 Q&&A.que", "&3 first.que" } }, // out of range reads as 4
        { "many", {} }, // not a number: reported, reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        writeSettings(c.setting ? QStringList { QLatin1String("RecentlyUsedFiles=") + c.setting } : QStringList {});
        App_Init();
        RecentFileList_Update();
        EXPECT_EQ(shownTools(bar), c.shown);
    }
    EXPECT_TRUE(diagnosticsText().contains("'AppCon_GetInt'"));
    // Shown tools are enabled.
    writeSettings({});
    App_Init();
    bar.tool("miFRecentFile1").setEnabled(false);
    RecentFileList_Update();
    EXPECT_TRUE(bar.tool("miFRecentFile1").enabled());
}

TEST(RecentFiles, ClearingEmptiesTheListAndTheMenu)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    RecentFiles_Add(makeFile(docs(), "first.que"));
    RecentFiles_Add(makeFile(docs(), "second.que"));
    EXPECT_EQ(shownTools(bar).size(), 2);

    RecentFiles_Clear();
    EXPECT_TRUE(RecentFiles::entries().isEmpty());
    EXPECT_TRUE(shownTools(bar).isEmpty());

    const QString again = makeFile(docs(), "again.que");
    RecentFiles_Add(again);
    EXPECT_EQ(RecentFiles::entries(), QStringList({ again }));
    EXPECT_EQ(shownTools(bar), QStringList({ "&1 again.que" }));
}

TEST(RecentFiles, TheRecentFileToolOpensItsEntry)
{
    StartedProgram program;
    registerFakeKind(DocumentKind::Questionnaire);
    const QString third = makeFile(docs(), "third.que");
    RecentFiles_Add(third);
    RecentFiles_Add(makeFile(docs(), "second.que"));
    RecentFiles_Add(makeFile(docs(), "first.que"));
    calls().clear();
    emit program.window->commandBar().toolClick(&program.window->commandBar().tool("miFRecentFile3"));
    EXPECT_EQ(calls(), QStringList({ "open " + third }));
}

TEST(RecentFiles, PickersOfferTheEntriesOfTheirExtension)
{
    StartedProgram program;
    const QString q1 = makeFile(docs(), "one.que");
    const QString data = makeFile(docs(), "answers.MDB");
    const QString q2 = makeFile(docs(), "two.QUE");
    RecentFiles_Add(q1);
    RecentFiles_Add(data);
    RecentFiles_Add(q2);

    // Collections by extension, in list order.
    const struct {
        const char* extension;
        QStringList paths;
    } collections[] = { { "que", { q2, q1 } }, { "MDB", { data } }, { "", { q2, data, q1 } }, { "inv", {} } };
    for (const auto& c : collections) {
        const std::optional<CoreCollection> got = RecentFiles_GetCollection(QString::fromLatin1(c.extension));
        ASSERT_TRUE(got.has_value());
        QStringList paths;
        for (int i = 1; i <= got->Count(); ++i)
            paths << got->Item(i).toString();
        EXPECT_EQ(paths, c.paths) << c.extension;
    }

    // A choice from the list.
    program.prompts.queueChoice(2);
    EXPECT_EQ(RecentFiles_OpenDlg("questionnaire", "que", "Select a Questionnaire"), q1);
    ASSERT_EQ(program.prompts.lists().size(), 1);
    const PromptList& list = program.prompts.lists().first();
    EXPECT_EQ(list.title, "Select a Questionnaire");
    EXPECT_EQ(list.choices, QStringList({ q2, q1, "Open other file..." }));
    EXPECT_EQ(list.current, 0);
    EXPECT_EQ(list.picture, 14);

    // Cancel in the list: empty, and no file dialog.
    program.prompts.queueChoice(0);
    EXPECT_EQ(RecentFiles_OpenDlg("questionnaire", "que", "Select a Questionnaire"), "");

    // "Open other file..." and an extension without entries go to the file dialog.
    QString title;
    program.prompts.queueChoice(3);
    cancelNextDialog(title);
    EXPECT_EQ(RecentFiles_OpenDlg("questionnaire", "que", "Select a Questionnaire"), "");
    EXPECT_EQ(title, "Open Questionnaire");
    title.clear();
    cancelNextDialog(title);
    EXPECT_EQ(RecentFiles_OpenDlg("survey invitation", "inv", "Select an Inivitation"), "");
    EXPECT_EQ(title, "Open Survey invitation");
    EXPECT_EQ(program.prompts.lists().size(), 3);
}

// A questionnaire is a file of the questionnaire extension or an ".xml" file: every dialog that
// asks for one lists both in the filter it shows first, and the recent-files picker offers recent
// files of both forms.
TEST(RecentFiles, EveryDialogThatAsksForAQuestionnaireListsBothForms)
{
    StartedProgram program;
    const struct {
        const char* dialog;
        std::function<void()> ask;
        int row; // the filter row (from 1) that must take both forms
    } cases[] = {
        { "File > Open", [] { Win_FileOpenDialog(); }, 1 },
        { "home page: open a questionnaire; preview; publish",
            [] { RecentFiles_OpenDlg("questionnaire", "que", "Select a Questionnaire"); }, 1 },
        { "designer: the questionnaire of a library",
            [] { RecentFiles_OpenDlg("Questionnaire", "que", "Specify The Questionnaire"); }, 1 },
        { "new database",
            [] {
                RecentFiles_OpenDlg("questionnaire", appEnv().fileExtension(),
                    "Select the Questionnaire to use in creating a new database.");
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        QStringList filters;
        QString selected;
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                selected = dialog->selectedNameFilter();
                timer->stop();
                timer->deleteLater();
                dialog->reject();
            }
        });
        timer->start();
        c.ask();
        ASSERT_FALSE(filters.isEmpty()) << "no file dialog came up";
        EXPECT_EQ(selected, filters.first());
        const auto rowTaking = [&](const QString& file) {
            for (int i = 0; i < filters.size(); ++i) {
                const QString patterns = filters.at(i).section(u'(', -1).chopped(1);
                if (QDir::match(patterns.split(u' '), file))
                    return i + 1;
            }
            return 0;
        };
        EXPECT_EQ(rowTaking("survey.que"), c.row) << filters.join(" | ").toStdString();
        EXPECT_EQ(rowTaking("survey.xml"), c.row) << filters.join(" | ").toStdString();
    }

    const QString que = makeFile(docs(), "first.que");
    const QString xml = makeFile(docs(), "second.xml");
    makeFile(docs(), "notes.txt");
    RecentFiles_Add(que);
    RecentFiles_Add(xml);
    RecentFiles_Add(docs() + "/notes.txt");
    program.prompts.queueChoice(0);
    RecentFiles_OpenDlg("questionnaire", "que", "Select a Questionnaire");
    ASSERT_EQ(program.prompts.lists().size(), 1);
    EXPECT_EQ(program.prompts.lists().first().choices, QStringList({ xml, que, "Open other file..." }));
}

} // namespace
