// A presentation of the twenty-record survey made by the automatic presentation wizard in the
// presentation window, as a user makes and uses it: every kind of slide reaches each output
// (slide show, Word, RTF, web page and, for tables, the workbook) with the texts the window shows;
// after every walk over the slides the slide list names the slide the view shows and typing goes
// there; the chart kinds picked in the wizard are the ones drawn, and every answer the slides ask
// a wizard for is a question of the script it ran; a table slide's page is headed by "Q." and its
// question's heading; computed tables and the data sheet show their columns whole.
#include "PresentationWindowFixture.h"
#include "PresentationsTestSupport.h"
#include "presentations/PowerPointOutput.h"
#include "presentations/PresentationDocuments.h"
#include "presentations/PresentationToWorkbook.h"
#include "presentations/frmDataGrid.h"
#include "presentations/frmPreso.h"

#include "appenv/LastWizardAnswers.h"
#include "datastores/VlmSurvey.h"
#include "files/WorkbookReader.h"
#include "files/ZipArchive.h"
#include "host/GridStore.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/Grid.h"
#include "model/IQuestion.h"
#include "platform/VLMExcel.h"
#include "platform/tests/DialogTestSupport.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationSlides.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"
#include "testsupport/TestHelpers.h"
#include "textlib/SlideText.h"
#include "textlib/TagMarkup.h"
#include "wizard/frmWizard.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <map>

namespace {

using namespace PresentationWindowTest;

// The texts of XML parts, one line per paragraph (or table cell, chart value), blanks simplified.
QStringList xmlLines(const QByteArray& xml, const QStringList& texts, const QStringList& breaks)
{
    QStringList out;
    QString line;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && texts.contains(reader.name().toString())) {
            line += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            if (breaks.contains(reader.name().toString())) {
                out << line.simplified();
                line.clear();
            }
        } else if (reader.isEndElement() && breaks.contains(reader.name().toString())) {
            out << line.simplified();
            line.clear();
        }
    }
    out << line.simplified();
    return out;
}

// The lines of a text, blanks simplified, bullets left out, empty lines dropped.
QStringList linesOf(const QString& text)
{
    QString plain = text;
    plain.remove(u'\u2022');
    plain.replace(u'\t', u'\n');
    plain.replace(u'\f', u'\n');
    plain.replace(QChar(0x2029), u'\n');
    QStringList out;
    for (const QString& line : plain.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            out << simple;
    }
    return out;
}

// Every text of an output, by its kind of file, as lines.
QStringList outputLines(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QStringList lines;
    if (suffix == u"pptx" || suffix == u"docx" || suffix == u"xlsx") {
        if (suffix == u"xlsx") {
            for (const auto& sheet : readWorkbook(path))
                sheet->forEachCell([&](int row, int column, const QVariant&) { lines << sheet->text(row, column); });
            return linesOf(lines.join(u'\n'));
        }
        ZipArchive zip;
        zip.openRead(path);
        for (const QString& name : zip.entryNames()) {
            if (!name.endsWith(QLatin1String(".xml")))
                continue;
            if (name.startsWith(QLatin1String("ppt/slides/")) || name.startsWith(QLatin1String("ppt/charts/")))
                lines += xmlLines(zip.read(name), { "t", "v" }, { "p", "v" });
            else if (name == u"word/document.xml")
                lines += xmlLines(zip.read(name), { "t" }, { "p", "tc" });
        }
        return linesOf(lines.join(u'\n'));
    }
    if (suffix == u"rtf") {
        RichText document;
        EXPECT_TRUE(document.Load(path)) << path.toStdString();
        return linesOf(document.Text());
    }
    QTextDocument page;
    page.setHtml(QString::fromLatin1(TestEnv::readBytes(path)));
    return linesOf(page.toPlainText());
}

// The texts of the window's view of a slide: a text slide's lines, a table's cells from its
// third row (the question line and the blank row stand above), a chart's labels and legends.
QStringList viewLines(frmPreso& window)
{
    SlideViews& views = window.slideViews();
    switch (window.context().state().slide(window.context().state().CurrentSlide).Kind) {
    case SlideKind::Text:
        return linesOf(views.text().Text());
    case SlideKind::Table: {
        QStringList cells;
        const GridStore& table = views.table();
        for (int r = 3; r < table.rows(); ++r)
            for (int c = 1; c < table.cols(); ++c)
                if (!table.text(r, c).trimmed().isEmpty())
                    cells << table.text(r, c).simplified();
        return cells;
    }
    case SlideKind::Chart: {
        QStringList labels;
        const ChartModel& chart = views.chart();
        for (int i = 0; i < chart.pointCount(); ++i)
            labels << chart.pointLabel(i).simplified();
        for (int i = 0; i < chart.seriesCount(); ++i)
            labels << chart.seriesLegend(i).simplified();
        labels.removeAll(QString());
        return labels;
    }
    }
    return {};
}

// The names of the questions of a wizard script ("Q:" lines).
QStringList scriptQuestions(const QString& script)
{
    QStringList names;
    for (const QString& line : Win1252::decode(TestEnv::readBytes(script)).split(QRegularExpression("\r?\n")))
        if (line.startsWith(QLatin1String("Q:")))
            names << line.mid(2).trimmed().toUpper();
    return names;
}

// The cells of a grid whose text is wider than its column as the grid shows it.
QStringList cutCells(Grid& grid)
{
    QStringList cut;
    QTableView* view = grid.view();
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || view->isColumnHidden(c))
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            if (metrics.horizontalAdvance(text) > view->columnWidth(c))
                cut << QStringLiteral("%1,%2 \"%3\"").arg(r).arg(c).arg(text);
        }
    }
    return cut;
}

// How many cells of the grid hold a text wider than a column of the grid's default width.
int cellsWiderThanDefault(Grid& grid)
{
    QTableView* view = grid.view();
    const int defaultWidth = view->horizontalHeader()->defaultSectionSize();
    const QFontMetrics metrics(view->font());
    int wide = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (metrics.horizontalAdvance(view->model()->index(r, c).data().toString()) > defaultWidth)
                ++wide;
    return wide;
}

class PresentationOutputsEndToEnd : public AutomaticPresentationFixture {
protected:
    void SetUp() override
    {
        AutomaticPresentationFixture::SetUp();
        bar->loadFile(installedData(QStringLiteral("commandbars.txt")));
        services.commandBar = [this] { return bar; };
        services.outputs = [this] {
            return Preso_SlideShowOutputs(Preso_DocumentOutputs(SlideDocumentTools { target, *services.chartEngine }));
        };
        shared = std::make_shared<VlmSurvey>(prompter, OpeningTest::idleOpening());
        shared->SetQuestionnaire(questionnaire);
        shared->SetDataConnection(store);
    }
    void TearDown() override
    {
        if (window) {
            window->context().state().Modified = false;
            delete window.data();
        }
        settle();
        shared.reset();
        AutomaticPresentationFixture::TearDown();
    }

    // Charting and Analysis: a new presentation of the survey, the wizard answered as a user
    // would: the title typed, and for each question whose explanation holds a phrase the choice
    // of that text picked; the rest as the wizard proposes. The phrases met are returned.
    QStringList openPresentation(const std::map<QString, QString>& picks = {})
    {
        auto met = std::make_shared<QStringList>();
        whenWizard([picks, met](frmWizard& w) {
            for (;;) {
                if (w.txtOneAnswer->isVisible())
                    w.txtOneAnswer->setText(QStringLiteral("Colours"));
                for (const auto& [phrase, choice] : picks) {
                    if (!w.lblQuestion->text().contains(phrase))
                        continue;
                    const QList<QListWidgetItem*> items = w.lstOneAnswer->findItems(choice, Qt::MatchExactly);
                    ASSERT_EQ(items.size(), 1) << choice.toStdString();
                    w.lstOneAnswer->setCurrentItem(items.first());
                    *met << phrase;
                }
                if (!w.cmdNext->isEnabled())
                    break;
                w.cmdNext->click();
            }
            w.cmdFinish->click();
        });
        window = new frmPreso(services);
        window->resize(1000, 640);
        EXPECT_TRUE(window->Af_OpenConnection(shared));
        return *met;
    }

    // File > Save As, the name typed into the dialog.
    void saveAs(const QString& path)
    {
        DialogTest::whenFileDialogChooses(path);
        EXPECT_TRUE(window->runCommand(QStringLiteral("miFSaveAs"))) << path.toStdString();
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }

    // Keeps an output beside the screenshots when QUORVEX_SCREENSHOT_DIR names a folder.
    static void keepOutput(const QString& path)
    {
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            QFile::remove(out + u'/' + QFileInfo(path).fileName());
            QFile::copy(path, out + u'/' + QFileInfo(path).fileName());
        }
    }

    Grid* list() const { return window->findChild<Grid*>(QStringLiteral("lstTitles")); }
    int slideCount() const { return window->context().state().SlideCount; }
    SlideKind kindOf(int slide) const { return window->context().state().slide(slide).Kind; }
    QString codeOf(int slide) const { return registry->TemplateCodes(window->Ca_GetPresentationIndex())[slide]; }

    QMainWindow main;
    CommandBar* bar = new CommandBar(&main);
    RichText target;
    std::shared_ptr<VlmSurvey> shared;
    QPointer<frmPreso> window;
};

// Every slide kind reaches every output with the texts the window shows: a question's text
// slides (the list of its answers with their counts, the answers as typed), its table and its
// chart; the open-answer slides are kept whole in the slide show as in the documents.
TEST_F(PresentationOutputsEndToEnd, EverySlideKindReachesEveryOutputWithItsTexts)
{
    openPresentation();
    ASSERT_GT(slideCount(), 5);
    const QString folder = TestEnv::freshDir(QStringLiteral("outputs"));
    std::map<QString, QStringList> outputs;
    for (const char* name : { "slides.pptx", "slides.docx", "slides.rtf", "slides.htm" }) {
        const QString path = folder + u'/' + QLatin1String(name);
        saveAs(path);
        keepOutput(path);
        outputs[QFileInfo(path).suffix()] = outputLines(path);
    }
    // The workbook of Analyze It with Excel, every table slide a sheet.
    QString workbook;
    prompter.queueChoice(1);
    Preso_AnalyzeWithExcel(window->context(),
        WorkbookDesktop { [](const QString&) { return true; },
            [&](const QString& file) {
                workbook = file;
                return true;
            } });
    ASSERT_FALSE(workbook.isEmpty());
    outputs["xlsx"] = outputLines(workbook);

    // Where each kind of slide goes with its texts (a chart is a picture in the documents).
    const std::map<SlideKind, QStringList> reaches { { SlideKind::Text, { "pptx", "docx", "rtf", "htm" } },
        { SlideKind::Table, { "pptx", "docx", "rtf", "htm", "xlsx" } }, { SlideKind::Chart, { "pptx", "htm" } } };
    std::map<SlideKind, int> checked;
    bool openAnswers = false;
    for (int slide = 1; slide <= slideCount(); ++slide) {
        window->lstTitles_Click(slide - 1);
        const QStringList shown = viewLines(*window);
        const SlideKind kind = kindOf(slide);
        if (shown.isEmpty())
            continue;
        ++checked[kind];
        openAnswers = openAnswers || shown.join(u'\n').contains(QLatin1String("Frequency List"));
        for (const QString& output : reaches.at(kind)) {
            const QString text = outputs[output].join(u'\n');
            for (const QString& line : shown) {
                // A workbook keeps numbers as numbers, in its own form.
                bool number = false;
                QString(line).remove(u'%').toDouble(&number);
                if (number && output == u"xlsx")
                    continue;
                EXPECT_TRUE(text.contains(line)) << "slide " << slide << " \"" << line.toStdString()
                                                 << "\" is not in the " << output.toStdString() << " output";
            }
        }
    }
    EXPECT_GT(checked[SlideKind::Text], 1);
    EXPECT_GT(checked[SlideKind::Table], 1);
    EXPECT_GT(checked[SlideKind::Chart], 1);
    EXPECT_TRUE(openAnswers) << "the presentation holds a list of answers with their counts";
    // Every chart is a picture of the Word document.
    ZipArchive docx;
    docx.openRead(folder + QStringLiteral("/slides.docx"));
    EXPECT_GE(docx.entryNames().filter(QStringLiteral("word/media/")).size(), checked[SlideKind::Chart]);
}

// However the slides were walked (Save As of each kind of document), the slide list names the
// slide the view shows, and what is typed goes into the slide the list names.
TEST_F(PresentationOutputsEndToEnd, TheSlideListNamesTheSlideOnViewAfterEveryWalk)
{
    openPresentation();
    ASSERT_GT(slideCount(), 5);
    ASSERT_EQ(kindOf(1), SlideKind::Text);
    // A text slide of closing words after the last slide, from the Slide menu.
    window->lstTitles_Click(slideCount() - 1);
    EXPECT_TRUE(window->runCommand(QStringLiteral("miSNewTextSlide")));
    ASSERT_EQ(kindOf(slideCount()), SlideKind::Text);
    QTest::keyClicks(window->findChild<RichTextView*>(QStringLiteral("PresoTxControl")), QStringLiteral("Thanks"));
    const QString folder = TestEnv::freshDir(QStringLiteral("walks"));
    int typed = 0;
    for (const char* name : { "walk.rtf", "walk.docx", "walk.htm", "walk.pptx" }) {
        SCOPED_TRACE(name);
        window->lstTitles_Click(0);
        saveAs(folder + u'/' + QLatin1String(name));

        const int current = window->context().state().CurrentSlide;
        ASSERT_GE(current, 1);
        EXPECT_EQ(window->context().state().LoadedSlide, current);
        EXPECT_EQ(list()->Row(), current - 1);
        EXPECT_EQ(list()->SelectedRows(), 1);
        EXPECT_TRUE(list()->isRowSelected(current - 1));
        expectViewOfCurrentSlide(*window);

        // Typing into the text slide on view, then another slide and back to the slide the
        // list names: the typed words are there.
        auto* text = window->findChild<RichTextView*>(QStringLiteral("PresoTxControl"));
        ASSERT_TRUE(text->isVisible());
        const QString words = QStringLiteral("Typed after %1").arg(++typed);
        text->setFocus();
        QTest::keyClicks(text, words);
        int named = -1;
        for (int row = 0; row < list()->Rows(); ++row)
            if (list()->isRowSelected(row))
                named = row;
        ASSERT_GE(named, 0);
        window->lstTitles_Click(named == 1 ? 2 : 1);
        window->lstTitles_Click(named);
        EXPECT_TRUE(window->slideViews().text().Text().contains(words))
            << "slide " << named + 1 << ": " << window->slideViews().text().Text().toStdString();
    }
}

// The chart kinds picked in the wizard are the ones drawn, and the presentation asks nothing the
// wizard's script lacks.
TEST_F(PresentationOutputsEndToEnd, TheChartKindsPickedInTheWizardAreDrawn)
{
    TestEnv::clearDiagnostics();
    const std::map<QString, QString> picks { { QStringLiteral("one choice is picked"), QStringLiteral("Pie") },
        { QStringLiteral("several choices may be picked"), QStringLiteral("Horizontal Bar") },
        { QStringLiteral("rating scales"), QStringLiteral("Stacked Bar") } };
    const QStringList met = openPresentation(picks);
    EXPECT_EQ(met.size(), 3) << met.join(u'|').toStdString();

    // The chart slide of each kind of question, drawn as picked.
    const std::map<QString, QString> drawn { { QStringLiteral("Q1"), QStringLiteral("Pie") },
        { QStringLiteral("Q2"), QStringLiteral("Horizontal Bar") },
        { QStringLiteral("Q6"), QStringLiteral("Stacked Bar") } };
    std::map<QString, int> seen;
    for (int slide = 1; slide <= slideCount(); ++slide) {
        if (kindOf(slide) != SlideKind::Chart)
            continue;
        const QString code = codeOf(slide);
        const std::shared_ptr<IQuestion> reported
            = questionnaire->GetQuestion(SlideText_Decode(XML_GetAtr(code, QStringLiteral("heading"), QString())));
        ASSERT_TRUE(reported) << code.toStdString();
        const QString question = reported->XmlHeading();
        const auto it = drawn.find(question);
        if (it == drawn.end()) {
            ADD_FAILURE() << code.toStdString();
            continue;
        }
        ++seen[question];
        window->lstTitles_Click(slide - 1);
        ChartModel expected;
        cfx_SetTypeFromStr(expected, it->second);
        const ChartModel& chart = window->slideViews().chart();
        EXPECT_EQ(chart.gallery(), expected.gallery()) << question.toStdString();
        EXPECT_EQ(chart.stacking(), expected.stacking()) << question.toStdString();
        EXPECT_EQ(chart.style() & expected.style(), expected.style()) << question.toStdString();
    }
    EXPECT_EQ(seen.size(), drawn.size());
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("could not be found")))
        << TestEnv::diagnostics().toStdString();
}

// Each analysis wizard of the Slide menu asks only for answers its script holds: the automatic
// presentation's installed script, and the scripts the banner, crosstab and regression wizards
// write; the slides of every kind of question ask their chart kinds and options by those names.
TEST_F(PresentationOutputsEndToEnd, EveryAnswerAWizardIsAskedForIsAQuestionOfItsScript)
{
    const std::map<QString, std::pair<QString, QString>> answers {
        { QStringLiteral("TITLE"), { QStringLiteral("Colours"), QString() } },
        { QStringLiteral("CHARTTITLE"), { QString(), QStringLiteral("0") } },
        { QStringLiteral("SLIDECHOICE"), { QString(), QStringLiteral("0") } },
        { QStringLiteral("VERBATIMS"), { QString(), QStringLiteral("1") } },
        { QStringLiteral("BANNERS"), { QStringLiteral("Q2: Colours"), QStringLiteral("1") } },
        { QStringLiteral("CROSS TABS"), { QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") } },
        { QStringLiteral("RESPONSES"), { QStringLiteral("Yes"), QStringLiteral("0") } },
        { QStringLiteral("INDEPENDENTVBL"), { QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") } },
        { QStringLiteral("DEPENDENTVBL"), { QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") } },
    };
    QStringList asked;
    QString script;
    services.wizards.runWizard = [&](const QString& file, const QString&) {
        script = file;
        return true;
    };
    services.wizards.answers = std::make_shared<const LastWizardAnswers>([&](const QString& name, int which) {
        asked << name.toUpper();
        const auto it = answers.find(name.toUpper());
        if (it == answers.end())
            return QString();
        return which == 1 ? it->second.first : it->second.second;
    });
    services.wizard = {};
    window = new frmPreso(services);
    window->resize(1000, 640);
    ASSERT_TRUE(window->Af_OpenConnection(shared));
    for (const char* tool : { "miSVodoDodezorWizard", "miSBannerWizard", "miSCrosstabWizard", "miSRegressionWizard" }) {
        SCOPED_TRACE(tool);
        asked.clear();
        script.clear();
        EXPECT_TRUE(window->runCommand(QLatin1String(tool)));
        ASSERT_FALSE(script.isEmpty());
        const QStringList names = scriptQuestions(script);
        ASSERT_FALSE(names.isEmpty()) << script.toStdString();
        EXPECT_FALSE(asked.isEmpty());
        for (const QString& name : std::as_const(asked))
            EXPECT_TRUE(names.contains(name))
                << name.toStdString() << " is not a question of " << QFileInfo(script).fileName().toStdString();
    }
}

// A table slide's page of the Word and RTF documents is headed by "Q." and the heading of the
// question it reports, the same for every kind of question.
TEST_F(PresentationOutputsEndToEnd, ATableSlidesPageIsHeadedByItsQuestionsHeading)
{
    openPresentation();
    const QString folder = TestEnv::freshDir(QStringLiteral("headed"));
    QStringList expected;
    for (int slide = 1; slide <= slideCount(); ++slide) {
        if (kindOf(slide) != SlideKind::Table)
            continue;
        const QString code = codeOf(slide);
        const std::shared_ptr<IQuestion> question
            = questionnaire->GetQuestion(SlideText_Decode(XML_GetAtr(code, QStringLiteral("heading"), QString())));
        ASSERT_TRUE(question) << code.toStdString();
        expected << QStringLiteral("Q.") + question->Heading() + QStringLiteral("  ")
                + SlideText_Decode(XML_GetAtr(code, QStringLiteral("title"), QString()));
    }
    ASSERT_GT(expected.size(), 2);
    EXPECT_TRUE(expected.filter(QStringLiteral("Q.6  ")).size() > 0) << "the matrix question's table";
    for (const char* name : { "headed.rtf", "headed.docx" }) {
        SCOPED_TRACE(name);
        const QString path = folder + u'/' + QLatin1String(name);
        saveAs(path);
        QStringList lines;
        if (path.endsWith(QLatin1String(".rtf"))) {
            RichText document;
            ASSERT_TRUE(document.Load(path));
            lines = document.Text().split(QRegularExpression(QStringLiteral("[\\n\\f\\x{2029}]")));
        } else {
            ZipArchive zip;
            zip.openRead(path);
            QXmlStreamReader reader(zip.read(QStringLiteral("word/document.xml")));
            QString line;
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement() && reader.name() == u"t")
                    line += reader.readElementText();
                else if (reader.isEndElement() && reader.name() == u"p") {
                    lines << line;
                    line.clear();
                }
            }
        }
        for (QString& line : lines)
            line = line.trimmed();
        for (const QString& heading : std::as_const(expected))
            EXPECT_TRUE(lines.contains(heading)) << heading.toStdString();
    }
}

// The crosstab slide and the data sheet of a chart show their columns whole.
TEST_F(PresentationOutputsEndToEnd, CrosstabsAndTheDataSheetShowTheirColumnsWhole)
{
    // The crosstab wizard of the Slide menu answered from a file: Q1 under the banner of Q2's
    // colours; the presentation itself made by the automatic presentation wizard.
    const QString answers = TestEnv::freshDir(QStringLiteral("answers")) + QStringLiteral("/crosstab.wzf");
    TestEnv::writeBytes(answers,
        Win1252::encode(answerFileText({ { "Banners", "Q2: Colours", "1" }, { "Cross Tabs", "Q1: Do you agree?", "0" },
            { "Responses", "Yes", "0" } })));
    services.wizards.runWizard = [&](const QString&, const QString&) {
        int32_t error = 0;
        Wizard_OpenAns(prompter, answers, error);
        return error == 0;
    };
    services.wizards.answers = std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer);
    openPresentation();
    window->show();
    EXPECT_TRUE(window->runCommand(QStringLiteral("miSCrosstabWizard")));
    const int crosstab = window->context().state().CurrentSlide;
    ASSERT_EQ(kindOf(crosstab), SlideKind::Table);
    ASSERT_EQ(XML_GetAtr(codeOf(crosstab), QStringLiteral("type"), QString()), QStringLiteral("banner"));
    auto* table = window->findChild<Grid*>(QStringLiteral("ctlDtaGrd"));
    ASSERT_TRUE(table->isVisible());
    EXPECT_GT(cellsWiderThanDefault(*table), 0) << "the crosstab holds texts wider than a column of the grid";
    EXPECT_EQ(cutCells(*table), QStringList());
    PresentationsTest::keepScreenshot(window->grab().toImage(), QStringLiteral("crosstab-slide.png"));

    // Each chart slide's data sheet, opened from the Chart menu.
    int sheets = 0;
    for (int slide = 1; slide <= slideCount(); ++slide) {
        if (kindOf(slide) != SlideKind::Chart)
            continue;
        window->lstTitles_Click(slide - 1);
        QStringList cut;
        int wide = 0;
        DialogTest::whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<frmDataGrid*>(w);
            ASSERT_NE(dialog, nullptr);
            wide = cellsWiderThanDefault(*dialog->DataGrid);
            cut = cutCells(*dialog->DataGrid);
            if (wide > 0 && sheets == 0)
                PresentationsTest::keepScreenshot(dialog->grab().toImage(), QStringLiteral("data-sheet.png"));
            dialog->cmdCancel->click();
        });
        EXPECT_TRUE(window->runCommand(QStringLiteral("miCEditDatasheet")));
        EXPECT_EQ(cut, QStringList()) << "slide " << slide;
        if (wide > 0)
            ++sheets;
    }
    EXPECT_GT(sheets, 0) << "a data sheet holds texts wider than a column of the grid";
}

} // namespace
