// The Edit commands of a presentation (copy, cut and paste by the slide's kind, the chart's data
// sheet, the slide's title) and its close step.
#include "PresentationTestSupport.h"

#include "reports/ChartFile.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

using PresentationTest::Fixture;

using PresentationEditTest = Fixture;

constexpr SlideKind T = SlideKind::Table;
constexpr SlideKind C = SlideKind::Chart;
constexpr SlideKind X = SlideKind::Text;

// Puts a text on the clipboard for the test and the clipboard's earlier text back after it.
class ClipboardText {
public:
    // The initializer reads the old text before the body replaces it. Only text is kept: other
    // content, such as an image, does not come back.
    explicit ClipboardText(const QString& text)
        : mBefore(QGuiApplication::clipboard()->text())
    {
        QGuiApplication::clipboard()->setText(text);
    }
    ~ClipboardText() { QGuiApplication::clipboard()->setText(mBefore); }
    ClipboardText(const ClipboardText&) = delete;
    ClipboardText& operator=(const ClipboardText&) = delete;

private:
    QString mBefore;
};

TEST_F(PresentationEditTest, CutThenPasteOfAChartSlideGivesTheSameSlide)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Ages"));
    addSlide(C, QStringLiteral("Regions"));
    addSlide(C, QStringLiteral("Income"));
    Preso_DspSld(p, 2, true, false);
    // A copy by value, taken while slide 2 is shown, because the cut and the paste below change
    // which chart views holds.
    const ChartModel regions = views.chart();
    const QByteArray regionsBytes = content(2);
    const QString regionsCode = code(2);

    Preso_EditCut(p);
    ASSERT_EQ(view.pictures.size(), 1);
    EXPECT_EQ(view.pictures.first(), regions);
    const QString clipboardFile = appData().ReservedDir + QLatin1String(kClipboardSlideFile);
    ASSERT_TRUE(QFileInfo::exists(clipboardFile));
    EXPECT_EQ(titles(), QStringList({ "Ages", "Income" }));
    // The number stays 2, which is now Income, moved up from 3.
    EXPECT_EQ(state().CurrentSlide, 2);

    Preso_EditPaste(p);
    // The slide goes in at 3, behind the current slide 2, and not back where it was cut; the paste
    // also makes it current.
    EXPECT_EQ(titles(), QStringList({ "Ages", "Income", "Regions" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ C, C, C }));
    EXPECT_EQ(
        codes(), QStringList({ QStringLiteral("<code of Ages>"), QStringLiteral("<code of Income>"), regionsCode }));
    EXPECT_EQ(state().CurrentSlide, 3);
    EXPECT_EQ(views.chart(), regions);
    EXPECT_EQ(content(3), regionsBytes);
    EXPECT_EQ(views.titles().text(2, 0), QStringLiteral("3. Regions"));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Copy writes the slide file and keeps the slide.
    Preso_DspSld(p, 1, true, false);
    Preso_EditCopy(p);
    EXPECT_EQ(titles(), QStringList({ "Ages", "Income", "Regions" }));
    // Reading Ages here shows that the copy replaced the file left by the cut, which held Regions.
    const ChartFileRead copied = ChartFile_Read(TestEnv::readBytes(clipboardFile));
    ASSERT_TRUE(copied.slide.has_value());
    EXPECT_EQ(copied.slide->title, QStringLiteral("Ages"));
    EXPECT_EQ(copied.slide->templateCode, QStringLiteral("<code of Ages>"));
}

TEST_F(PresentationEditTest, ACutWhoseSlideFileCannotBeWrittenKeepsTheSlide)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Ages"));
    addSlide(C, QStringLiteral("Regions"));
    // A folder where the slide file would go.
    QDir().mkpath(appData().ReservedDir + QLatin1String(kClipboardSlideFile));
    // The write fails on the folder, so the cut has to stop before it deletes: a slide removed
    // without a written file could not be pasted back.
    Preso_EditCut(p);
    EXPECT_EQ(titles(), QStringList({ "Ages", "Regions" }));
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_EditCut")), 1);
}

TEST_F(PresentationEditTest, TableAndTextSlidesEditByTheirKind)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(X, QStringLiteral("Text"));

    Preso_DspSld(p, 1, true, false);
    Preso_EditCopy(p);
    Preso_EditCut(p);
    Preso_EditPaste(p);
    // For a table slide the view does the work and counts each call. Cut leaves the slide itself
    // in the list, unlike a chart slide's Cut.
    EXPECT_EQ(view.tableCopies, 1);
    EXPECT_EQ(view.tableCuts, 1);
    EXPECT_EQ(view.tablePastes, 1);
    EXPECT_EQ(titles(), QStringList({ "Table", "Text" }));

    Preso_DspSld(p, 2, true, false);
    Preso_EditCopy(p);
    Preso_EditCut(p);
    Preso_EditPaste(p);
    // One message for each of the three commands on the text slide. Nothing cleared the prompter
    // before, so the count also shows that the table commands gave no message.
    ASSERT_EQ(prompter.messages().size(), 3);
    for (const PromptMessage& m : prompter.messages())
        EXPECT_EQ(m.text, QStringLiteral("That feature is not yet implemented."));
    EXPECT_EQ(titles(), QStringList({ "Table", "Text" }));
    EXPECT_TRUE(view.pictures.isEmpty());
}

TEST_F(PresentationEditTest, EditDatasheetReadsTheChartAndLeavesTheClipboardAlone)
{
    // Declared first and so destroyed last: the earlier clipboard text returns only after the rest
    // of the test is done.
    const ClipboardText userText(QStringLiteral("what the user copied"));
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(X, QStringLiteral("Text"));
    addSlide(C, QStringLiteral("Chart"));
    Preso_StoreXMLTemplate(p, 1);

    // On a table or a text slide nothing is shown.
    for (int slide : { 1, 2 }) {
        Preso_DspSld(p, int16_t(slide), true, false);
        // Cleared after the slide is shown, so a true value below could come only from Edit
        // Datasheet.
        state().Modified = false;
        Preso_EditDatasheet(p);
        EXPECT_TRUE(view.datasheets.isEmpty());
        EXPECT_FALSE(state().Modified);
    }

    Preso_DspSld(p, 3, true, false);
    const QString data = views.chart().dataText();
    // Tabs part the cells and CR LF the rows. The first row starts with an empty cell above the
    // labels, so this is one series, Count, with two points, 4 and 6.
    EXPECT_EQ(data, QStringLiteral("\tCount\r\nChart\t4\r\nOther\t6"));
    // Cancel changes nothing.
    const QString codeBefore = code(3);
    Preso_EditDatasheet(p);
    // The view notes the dialog's title and its text joined by a bar. It has no answer set yet,
    // which stands for Cancel.
    ASSERT_EQ(view.datasheets, QStringList({ QStringLiteral("Edit Datasheet|") + data }));
    EXPECT_EQ(code(3), codeBefore);

    // The dialog gives its rows separated by CR.
    view.datasheetAnswer = QStringLiteral("\tCount\rChart\t5\rOther\t6\rMore\t1");
    Preso_EditDatasheet(p);
    const ChartModel& chart = views.chart();
    // Four rows came back: the heading row gives the series and the other three give points, so
    // More is point 2 counting from 0.
    ASSERT_EQ(chart.pointCount(), 3);
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.seriesLegend(0), QStringLiteral("Count"));
    EXPECT_EQ(chart.pointLabel(2), QStringLiteral("More"));
    EXPECT_EQ(chart.value(0, 0), 5);
    // The table in the code has column1 and column2 as its heading instead of the sheet's own
    // Count, with a CR only after the heading row and after the last row.
    EXPECT_TRUE(
        code(3).endsWith(QStringLiteral("<tr><td>column1</td><td>column2</td></tr>\r<tr><td>Chart</td><td>5</td></tr>"
                                        "<tr><td>Other</td><td>6</td></tr><tr><td>More</td><td>1</td></tr>"
                                        "\r</table>\r</chart>\r</slide>")))
        << code(3).toStdString();
    EXPECT_TRUE(state().Modified);
    // Saved into the slide's content file.
    views.chart() = ChartModel();
    // The chart was just emptied, so the label More can only come from the file read here.
    ASSERT_TRUE(Preso_LoadCurSld(p));
    EXPECT_EQ(views.chart().pointLabel(2), QStringLiteral("More"));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what the user copied"));
}

TEST_F(PresentationEditTest, EditTitleRenamesTheSlideInTheListAndItsCode)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Old"));
    Preso_StoreXMLTemplate(p, 0);

    // An empty text and no value at all, as when the box is cancelled, must both leave the title
    // Old.
    for (const std::optional<QString>& answer : { std::optional<QString>(QString()), std::optional<QString>() }) {
        prompter.queueInput(answer);
        Preso_EditTitle(p);
        EXPECT_EQ(state().slide(1).Title, QStringLiteral("Old"));
    }
    ASSERT_EQ(prompter.inputs().size(), 2);
    EXPECT_EQ(prompter.inputs().first().prompt, QStringLiteral("Enter new title"));
    EXPECT_EQ(prompter.inputs().first().title, QStringLiteral("Edit title"));
    EXPECT_EQ(prompter.inputs().first().defaultText, QStringLiteral("Old"));

    prompter.queueInput(QStringLiteral("Age \"groups\""));
    Preso_EditTitle(p);
    EXPECT_EQ(state().slide(1).Title, QStringLiteral("Age \"groups\""));
    EXPECT_EQ(views.titles().text(0, 0), QStringLiteral("1. Age \"groups\""));
    // Each double quote becomes two apostrophes in the code, since a bare one would end the title
    // attribute; the title itself and the list keep it.
    EXPECT_EQ(code(1), QStringLiteral("<slide> \r<table title=\"Age ''groups''\" heading=\"\"> </table>\r</slide>"));
    // One refresh for three calls: the two without a usable title did not redraw.
    EXPECT_EQ(view.refreshes, 1);
}

TEST_F(PresentationEditTest, CloseAsksToSaveOnlyAModifiedPresentation)
{
    struct CloseCase {
        const char* name;
        bool modified;
        QString dataSource;
        std::optional<PromptAnswer> answer; // no value: nothing may be asked
        bool closes;
    };
    // Whether it closes depends on Modified and the answer; a data source changes nothing, as the
    // pairs with and without one show.
    const CloseCase cases[] = {
        { "unmodified", false, QString(), std::nullopt, true },
        { "unmodified with a data source", false, QStringLiteral("/data/survey.mdb"), std::nullopt, true },
        { "modified, No", true, QString(), PromptAnswer::No, true },
        { "modified with a data source, No", true, QStringLiteral("/data/survey.mdb"), PromptAnswer::No, true },
        { "modified, Cancel", true, QString(), PromptAnswer::Cancel, false },
        { "modified, Yes: no save can be made yet", true, QString(), PromptAnswer::Yes, false },
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        newPresentation();
        const PresentationContext p = context();
        addSlide(C, QStringLiteral("Chart"));
        addSlide(T, QStringLiteral("Table"));
        Preso_SetDataSource(p, c.dataSource);
        state().Modified = c.modified;
        const QStringList files = { state().slide(1).ContentFile, state().slide(2).ContentFile };
        prompter.clear();
        if (c.answer)
            prompter.queueAnswer(*c.answer);

        bool cancel = false;
        Preso_Close(p, cancel);
        EXPECT_EQ(cancel, !c.closes);
        if (!c.answer) {
            EXPECT_TRUE(prompter.messages().isEmpty());
        } else {
            ASSERT_GE(prompter.messages().size(), 1);
            const PromptMessage& asked = prompter.messages().first();
            EXPECT_EQ(asked.text, QStringLiteral("Do you want to save this file before closing?"));
            EXPECT_EQ(asked.title, QStringLiteral("Presentation Save"));
            EXPECT_EQ(asked.buttons, PromptButtons::YesNoCancel);
            EXPECT_EQ(asked.icon, PromptIcon::Warning);
        }
        // A close deletes the content files of both slides, and a cancelled one has to leave them,
        // since the presentation stays open and still needs them.
        for (const QString& file : files)
            EXPECT_EQ(QFileInfo::exists(file), !c.closes) << file.toStdString();
        // The record stays in the table.
        EXPECT_EQ(state().SlideCount, 2);
    }

    // A window without a presentation closes without a question and leaves cancel alone.
    view.index = 0;
    // Starts as true, because a false left unchanged would look the same as a false written by the
    // close.
    bool cancel = true;
    Preso_Close(context(), cancel);
    EXPECT_TRUE(cancel);
}

} // namespace
