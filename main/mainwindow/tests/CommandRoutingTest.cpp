// Every command-bar event goes to the active document window first and then to the main
// window's menu procedure of the tool's category; what nobody claims is reported. Also the
// combo, band and combo-key events, the active window's text control and the find and replace
// operations on it.
#include "MainWindowTestSupport.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/RecentFiles.h"
#include "platform/SearchDescription.h"

#include <QTextCursor>

using namespace MainWindowTest;

namespace {

enum class Active { None, HomePage, Claiming, NotClaiming };

TEST(Routing, ToolsGoToTheActiveWindowThenToTheCategoryProcedure)
{
    registerFakeKind(DocumentKind::ResponseData);
    const QString first = makeFile(TestEnv::root() + "/docs", "first.mdb");
    const QString second = makeFile(TestEnv::root() + "/docs", "second.mdb");
    RecentFiles_Add(first);
    RecentFiles_Add(second); // second is entry 1, first entry 2

    const struct {
        Active active;
        const char* tool;
        const char* category; // of a tool made for the case; nullptr: the layout's tool
        QStringList calls; // of the windows
        QStringList reports; // values of the "unknown switch" reports
    } cases[] = {
        // The window claims the tool: nothing else happens.
        { Active::Claiming, "miFSave", nullptr, { "W command miFSave" }, {} },
        // Not claimed by the window: the File procedure opens the second recent file.
        { Active::NotClaiming, "miFRecentFile2", nullptr, { "W command miFRecentFile2", "open " + first }, {} },
        // The home page and no window at all leave every tool to the main window.
        { Active::HomePage, "miWWindowList", nullptr, {}, {} },
        { Active::None, "miFRecentFile1", nullptr, { "open " + second }, {} },
        // A tool that no one knows, of a category the table has.
        { Active::NotClaiming, "miFSave", nullptr, { "W command miFSave" }, { "miFSave in File" } },
        // A category outside the table: reported alone, then with the tool's name.
        { Active::None, "miXYZ", "Records", {}, { "Records", "miXYZ in Records" } },
        // The child-window list entry is ignored before anything else.
        { Active::Claiming, "miChildWindow", "Window", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        StartedProgram program;
        CommandBar& bar = program.window->commandBar();
        if (c.active == Active::HomePage)
            program.window->addDocumentWindow(new QWidget);
        if (c.active == Active::Claiming || c.active == Active::NotClaiming) {
            FakeDocument* w = program.add("W", DocumentKind::Questionnaire);
            if (c.active == Active::Claiming)
                w->claims << QString::fromLatin1(c.tool);
        }
        CommandBarTool& tool = c.category
            ? bar.addTool(900, QString::fromLatin1(c.tool), QString::fromLatin1(c.category), QStringLiteral("Test"))
            : bar.tool(QString::fromLatin1(c.tool));
        calls().clear();
        clearDiagnostics();

        emit bar.toolClick(&tool);

        EXPECT_EQ(calls(), c.calls);
        QStringList reports;
        for (const QString& line : diagnosticsText().split("\r\n", Qt::SkipEmptyParts)) {
            EXPECT_TRUE(line.contains("'Main___s.ActiveBar_ToolClick', 32766,")) << line.toStdString();
            reports << line.section("Select Case statement (", 1).section(")\"", 0, 0);
        }
        EXPECT_EQ(reports, c.reports);
    }
}

TEST(Routing, CombosBandsAndKeysGoToTheActiveWindow)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    CommandBarTool& fontSize = bar.tool("cbFontSize");

    // No window: the font goes to no text control, which is reported.
    CommandBarTool& fontName = bar.tool("cbFont");
    fontName.setText("Serif");
    clearDiagnostics();
    emit bar.comboSelChange(&fontName);
    EXPECT_TRUE(diagnosticsText().contains("'Main___s.ActiveBar_ComboSelChange'"));
    fontSize.setText("12");

    // A designer that handles the combo; one that does not, whose text control takes the font.
    FakeDocument* designer = program.add("D", DocumentKind::Questionnaire);
    designer->comboAnswer = true;
    calls().clear();
    emit bar.comboSelChange(&fontSize);
    EXPECT_EQ(calls(), QStringList({ "D combo cbFontSize" }));
    designer->comboAnswer = false;
    emit bar.comboSelChange(&fontSize);
    EXPECT_EQ(designer->text->currentFont().pointSize(), 12);

    // Enter in the size combo goes to a designer, its answer unused; other keys do nothing.
    calls().clear();
    emit bar.comboKeyDown(&fontSize, 13);
    emit bar.comboKeyDown(&fontSize, 27);
    emit bar.comboKeyDown(&bar.tool("cbFont"), 13);
    EXPECT_EQ(calls(), QStringList({ "D combo cbFontSize" }));

    // The response data window: a combo it does not handle is reported by name, nothing else.
    program.add("R", DocumentKind::ResponseData);
    calls().clear();
    clearDiagnostics();
    emit bar.comboSelChange(&fontSize);
    EXPECT_EQ(calls(), QStringList({ "R combo cbFontSize" }));
    EXPECT_EQ(illegalCaseReports("cbFontSize"), 1);
    emit bar.comboKeyDown(&fontSize, 13);
    EXPECT_EQ(calls(), QStringList({ "R combo cbFontSize" }));

    // A band opening is offered to the active window.
    calls().clear();
    emit bar.bandOpen(&bar.band("mnuFile"));
    EXPECT_EQ(calls(), QStringList({ "R band" }));
}

TEST(Routing, TheActiveTextControlByKindOfWindow)
{
    StartedProgram program;
    frmMain& main = *program.window;
    EXPECT_EQ(main.ActiveTXControl(), nullptr);
    const struct {
        int kind;
        const char* control; // nullptr: none
    } cases[] = {
        { DocumentKind::Questionnaire, "TXNormal" },
        { DocumentKind::Invitations, "TXNormal" },
        { DocumentKind::Presentation, "PresoTxControl" },
        { DocumentKind::ResponseData, nullptr },
    };
    for (const auto& c : cases) {
        program.add(QStringLiteral("K%1").arg(c.kind), c.kind);
        QWidget* control = main.ActiveTXControl();
        if (c.control) {
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->objectName(), c.control);
            EXPECT_EQ(control->parentWidget()->objectName(), QStringLiteral("K%1").arg(c.kind));
        } else {
            EXPECT_EQ(control, nullptr);
        }
    }
    program.window->addDocumentWindow(new QWidget);
    EXPECT_EQ(main.ActiveTXControl(), nullptr);
}

// The text of the designer's control after setting it with a selection from..to.
struct TextCase {
    FakeDocument* doc;
    void set(const QString& text, int start, int length)
    {
        doc->text->setPlainText(text);
        QTextCursor c = doc->text->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        doc->text->setTextCursor(c);
    }
    int selStart() const { return doc->text->textCursor().selectionStart(); }
    QString text() const { return doc->text->toPlainText(); }
};

TEST(Routing, FindSearchesFromTheSelectionWithoutWrapping)
{
    StartedProgram program;
    TextCase t { program.add("D", DocumentKind::Questionnaire) };
    const struct {
        const char* text;
        int start, length;
        const char* find;
        bool up, matchCase;
        int found;
    } cases[] = {
        { "abc abc abc", 0, 3, "abc", false, false, 4 },
        { "abc abc abc", 8, 3, "abc", false, false, -1 }, // no wrap round
        { "abc ABC", 0, 3, "abc", false, false, 4 }, { "abc ABC", 0, 3, "abc", false, true, -1 },
        // Upward from the selection's start less its length: at 10 with 3 selected, from 7.
        { "0123456abcabc", 10, 3, "abc", true, false, 7 }, { "abcabc", 3, 3, "abc", true, false, 0 },
        { "abc", 0, 3, "abc", true, false, -1 }, { "abc", 0, 0, "", false, false, -1 }, // an empty text is never found
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        t.set(QString::fromLatin1(c.text), c.start, c.length);
        SearchDescription s;
        s.FindString = QString::fromLatin1(c.find);
        s.Direction = c.up ? SearchDescription::kUp : SearchDescription::kDown;
        s.MatchCase = c.matchCase;
        EXPECT_EQ(program.window->Af_Find(s), c.found);
        if (c.found >= 0) {
            EXPECT_EQ(t.selStart(), c.found);
            EXPECT_EQ(
                t.doc->text->textCursor().selectedText(), QString::fromLatin1(c.text).mid(c.found, qstrlen(c.find)));
        }
    }
}

TEST(Routing, FindWithoutATextControlAnswersNoMatch)
{
    StartedProgram program;
    program.add("R", DocumentKind::ResponseData);
    SearchDescription s;
    s.FindString = "x";
    EXPECT_EQ(program.window->Af_Find(s), -1);
    EXPECT_TRUE(diagnosticsText().contains("'Main___s.Af_Find', 91,"));
}

TEST(Routing, ReplaceAndReplaceAll)
{
    StartedProgram program;
    frmMain& main = *program.window;
    TextCase t { program.add("D", DocumentKind::Questionnaire) };

    // Replace: case ignored unless asked for; it never searches on.
    const struct {
        const char* text;
        int start, length;
        bool matchCase;
        const char* after;
        int count;
    } replaceCases[] = {
        { "one Cat two", 4, 3, false, "one dog two", 1 },
        { "one Cat two", 4, 3, true, "one Cat two", 0 },
        { "one cat two", 0, 3, false, "one cat two", 0 },
    };
    for (const auto& c : replaceCases) {
        t.set(QString::fromLatin1(c.text), c.start, c.length);
        SearchDescription s;
        s.FindString = "cat";
        s.ReplaceString = "dog";
        s.MatchCase = c.matchCase;
        main.Af_Replace(s);
        EXPECT_EQ(t.text(), c.after);
        EXPECT_EQ(s.ReplaceCount, c.count);
    }

    // Replace All compares the selection case-sensitively and runs in one direction only.
    const struct {
        const char* text;
        int start, length;
        const char* find;
        const char* replace;
        bool up;
        const char* after;
        const char* status;
    } allCases[] = {
        { "cat cat cat", 0, 3, "cat", "dog", false, "dog dog dog", "3 Replacements" },
        { "cat cat cat", 4, 3, "cat", "dog", false, "cat dog dog", "2 Replacements" },
        { "cat cat cat", 4, 3, "cat", "dog", true, "dog dog cat", "2 Replacements" },
        { "Cat CAT", 0, 0, "cat", "dog", false, "Cat CAT", "0 Replacements" },
        // A replacement holding the find text is not replaced again.
        { "a a", 0, 1, "a", "aa", false, "aa aa", "2 Replacements" },
        { "a a", 2, 1, "a", "aa", true, "aa aa", "2 Replacements" },
    };
    for (const auto& c : allCases) {
        SCOPED_TRACE(std::string(c.text) + (c.up ? " up" : " down"));
        t.set(QString::fromLatin1(c.text), c.start, c.length);
        SearchDescription s;
        s.FindString = QString::fromLatin1(c.find);
        s.ReplaceString = QString::fromLatin1(c.replace);
        s.Direction = c.up ? SearchDescription::kUp : SearchDescription::kDown;
        main.Af_ReplaceAll(s);
        EXPECT_EQ(t.text(), c.after);
        EXPECT_EQ(s.StatusMessage, c.status);
    }
}

} // namespace

TEST(Routing, HelpToolsShowTopicsAndTheApplicationWindows)
{
    {
        StartedProgram program;
        program.mainServices->showHelpTopic = [](const QString& topic) { calls() << "help " + topic; };
        program.mainServices->aboutBox = [] { calls() << "about"; };
        program.mainServices->enterpriseSettings = [] { calls() << "enterprise"; };
        CommandBar& bar = program.window->commandBar();
        // clang-format off
        const QList<QPair<QString, QString>> cases = {
            { "miHVelmoraQuorvexTopics",      "help XX/H/Topics" },
            { "miHAnswerSearch",              "help Answer Search" },
            { "miHMicrosoftOfficeCompatible", "help XX/H/Microsoft Office Compatible" },
            { "miHAboutVelmoraQuorvex",       "about" },
            { "miHEnterpriseFiles",           "enterprise" },
        };
        // clang-format on
        for (const auto& [tool, call] : cases) {
            calls().clear();
            clearDiagnostics();
            emit bar.toolClick(&bar.tool(tool));
            EXPECT_EQ(calls(), QStringList { call }) << tool.toStdString();
            EXPECT_TRUE(diagnosticsText().isEmpty()) << tool.toStdString();
        }
    }
}
