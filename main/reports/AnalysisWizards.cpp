/*
 * Runs question wizards and turns their answers into slides at the end of a presentation. A run
 * collects candidate questions as script lines, writes the script, lets the user finish the
 * wizard, and then reads the answers by question name. Banner and crosstab answers are positions
 * in the candidate list, so the same collection has to travel from the script to the builder that
 * resolves them. Generators fill a collection of slide markups, Preso_ReadyForAppend gives the
 * number of slides to keep, and the first new slide is shown at that number plus one. The
 * regression slide instead fills the table grid directly.
 */
#include "reports/AnalysisWizards.h"

#include "answers/SlideMarkup.h"
#include "appenv/ApplicationData.h"
#include "appenv/LastWizardAnswers.h"
#include "datastores/VlmSurvey.h"
#include "files/fg_GridText.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppWaitCursor.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "reports/CurveFits.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationSlides.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/SlideContent.h"
#include "reports/SlideRecalculation.h"
#include "reports/SlideViews.h"
#include "textlib/Lst_Files.h"
#include "textlib/StrList.h"
#include "textlib/String_Pieces.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

namespace {

// Shared by the banner and crosstab wizards, so the Responses answer given in one becomes the
// default offered by the other.
const QString kNotAnsweredSetting = QStringLiteral("Include NotAnswered in Banners");
const QString kBannerTypes = QStringLiteral("single|multiple");
// The number also stands in the wizard texts and in the messages shown when no question qualifies,
// so a change here has to be made there too.
constexpr int32_t kBannerChoiceLimit = 30;

// The comparison is exact: "Yes" gives "V:1", while "yes", "No" or an empty setting gives "V:2".
// The numbers count the "C:" lines from 1, so the order of Yes and No must stay as it is.
QStringList responsesQuestion(const QString& includeNotAnswered)
{
    return { QStringLiteral("Q:Responses"),
        QStringLiteral("E:Do you want to include Not Answered responses in the calculations?"), QStringLiteral("C:Yes"),
        QStringLiteral("C:No"), QStringLiteral("A:CHOOSEONE"),
        includeNotAnswered == QLatin1String("Yes") ? QStringLiteral("V:1") : QStringLiteral("V:2") };
}

// The per-user reserved folder's file, where the wizards write.
QString writableReserved(const PresentationContext& p, const QString& name)
{
    // Only joins the folder and the name; the file need not exist yet, which suits scripts and
    // answer files about to be written.
    return QDir(p.appData().ReservedDir).filePath(name);
}

// Writes the script; a failure is shown to the user as readying the wizard. True when written.
bool writeScript(const QString& path, const QStringList& lines, const QString& readying)
{
    // Lst_Write reports failure as a number other than 0. The dialog is shown here, so callers
    // just return on false without a message of their own.
    const int error = Lst_Write(path, true, StrList(lines));
    if (error != 0) {
        Debug_ErrorDialog(error, QStringLiteral("The wizard's script could not be written: ") + path, readying);
        return false;
    }
    return true;
}

// The question of the candidate line at the 0-based index: the heading is the text between its
// first and second ":". A heading that names no question is a failure.
std::shared_ptr<IQuestion> candidateQuestion(Questionnaire& questionnaire, const CoreCollection& candidates, int index)
{
    // The wizard counts candidates from 0: with 3 candidates the indexes 0 to 2 pass and 3 is
    // refused.
    if (index < 0 || index >= candidates.Count())
        throw AppError(9, QStringLiteral("No candidate ") + QString::number(index));
    // The collection counts from 1, so index 0 reads Item(1).
    const QString line = candidates.Item(index + 1).toString();
    // A line "C:Q5:Which colour?" gives "Q5". Further colons in the question text do no harm,
    // because only the section between the first two is taken.
    const QString heading = line.section(u':', 1, 1);
    std::shared_ptr<IQuestion> question = questionnaire.GetQuestion(heading);
    // Callers use the result at once without a null check, so an unknown heading has to end in an
    // exception here.
    if (!question)
        throw AppError(5, QStringLiteral("No question ") + heading);
    return question;
}

// The three parts keep this order and are joined by exactly two line breaks, with none after the
// last. An empty part still occupies its line, so the position of the others does not shift.
QString bannerText(const QString& choices, const QString& headings, const QString& values)
{
    return choices + QStringLiteral("\r\n") + headings + QStringLiteral("\r\n") + values;
}

// Every caller is inside a guarded block, so a missing questionnaire is raised as an error there
// instead of being dereferenced. The reference points to the questionnaire the survey gives out;
// nothing is copied.
Questionnaire& questionnaireOf(VlmSurvey& survey)
{
    if (!survey.GetQuestionnaire())
        throw AppError(91, QStringLiteral("The survey has no questionnaire."));
    return *survey.GetQuestionnaire();
}

} // namespace

// The "Q:" names "Banners" and "Responses" are the keys under which the answers are read back, so
// renaming one means changing Preso_BannerWizard as well.
QStringList AnalysisWizard_BannerScript(const QStringList& banners, const QString& includeNotAnswered)
{
    QStringList lines { QStringLiteral("N:Banner Wizard"),
        QStringLiteral("I:Specify question banners for a series of banner slides"), QStringLiteral("Q:Banners"),
        QStringLiteral("E:Which question do you want to use as a banner?^p^pNote: Only questions with 30 or fewer "
                       "choices are applicable.") };
    // The candidates go in unchanged and in order, because the answer is a position in this very
    // list. Sorting, filtering or adding a line here would make the index point to another
    // question.
    lines += banners;
    lines.append(QStringLiteral("A:CHOOSEONE"));
    lines += responsesQuestion(includeNotAnswered);
    return lines;
}

// Holds two candidate lists, which can differ in length. Each answer counts within its own list,
// so "Banners" must be resolved against the first and "Cross Tabs", spelled with the space,
// against the second.
QStringList AnalysisWizard_CrosstabScript(
    const QStringList& banners, const QStringList& crosstabs, const QString& includeNotAnswered)
{
    QStringList lines { QStringLiteral("N:Crosstab Wizard"),
        QStringLiteral("I:Specify question banners for a series of banner slides"), QStringLiteral("Q:Banners"),
        QStringLiteral("E:Which question do you want to use as a banner?^p^pNote: Only questions with 30 or fewer "
                       "choices are applicable.") };
    lines += banners;
    lines += { QStringLiteral("A:CHOOSEONE"), QStringLiteral("Q:Cross Tabs"),
        QStringLiteral("E:Which question do you want to report under the banner?") };
    lines += crosstabs;
    lines.append(QStringLiteral("A:CHOOSEONE"));
    lines += responsesQuestion(includeNotAnswered);
    return lines;
}

// Offers the same questions twice, once for each variable. The Intro and Finish pages carry only
// text and an empty "A:" line, and no answer of theirs is read. The text of the second choice
// mentions IndependentVbl by name, so renaming that question affects the text too.
QStringList AnalysisWizard_RegressionScript(const QStringList& questions)
{
    QStringList lines { QStringLiteral("N:Regression Wizard"),
        QStringLiteral("I:This wizard will walk you through the steps necessary to do a regression analysis of your "
                       "survey data."),
        QStringLiteral("Q:Intro"),
        QStringLiteral("E:Introduction^p^pA regression analysis can be used to summarize a relationship between two "
                       "variables (questions) in your database to determine if there is a mathematical relationship "
                       "between them."),
        QStringLiteral("A:"), QStringLiteral("Q:IndependentVbl"),
        QStringLiteral("E:Please select the independent variable (question) for this analysis -- the variable that "
                       "may govern the value of another variable.^p^pOnly numeric variables are applicable to "
                       "regression analysis, but all non-essay questions are listed here for your convenience.") };
    lines += questions;
    lines += { QStringLiteral("A:CHOOSEONE"), QStringLiteral("Q:DependentVbl"),
        QStringLiteral("E:Please select the dependent variable (question) for this analysis -- the variable that may "
                       "be governed by _IndependentVbl.  Again, only numeric variables are applicable.") };
    lines += questions;
    lines += { QStringLiteral("A:CHOOSEONE"), QStringLiteral("Q:Finish"),
        QStringLiteral("E:That's all there is to beginning a regression analysis.  Click Finish to complete the "
                       "process now, or click the Back button if you want to change any of your answers."),
        QStringLiteral("A:") };
    return lines;
}

// Generates all question slides before it touches the presentation, so a failure during generation
// leaves the existing slides as they were.
void Preso_VodoDodezor(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards)
{
    guarded(QStringLiteral("Preso_VodoDodezor"), [&] {
        // The script is found through ReservedFile, but the answers file is placed in the writable
        // folder, since only the answers are written by a run.
        const QString script = p.appData().ReservedFile(QStringLiteral("autopres.wzu"));
        if (!wizards.runWizard(script, writableReserved(p, QStringLiteral("autopres.wzf"))))
            return;
        // Created after the wizard closes, so the user does not answer questions under a wait
        // cursor; it ends with the block.
        AppWaitCursor wait;
        const LastWizardAnswers& answers = *wizards.answers;
        const bool titlesFromText = answers.value(QStringLiteral("ChartTitle")).trimmed() == QLatin1String("1");
        // Empty or non-numeric text converts to 0, which is the choice of every slide.
        const int slideChoice = answers.value(QStringLiteral("SlideChoice")).trimmed().toInt();
        const QString verbatims = answers.value(QStringLiteral("Verbatims")).trimmed();
        const QString title = answers.text(QStringLiteral("Title"));

        Questionnaire& questionnaire = questionnaireOf(survey);
        CoreCollection slides;
        // Verbatims are left out when the answer is empty or exactly "0"; any other text includes
        // them.
        ResRpt_GenXMLSlides(answers, slides, questionnaire, titlesFromText, !verbatims.isEmpty() && verbatims != u'0');

        // A result of 0 means there are no slides to keep, and only then is a title slide put in
        // front.
        if (Preso_ReadyForAppend(p) == 0) {
            // A survey without a data connection is counted as 0 responses rather than treated as
            // a failure.
            const int64_t records = survey.DataConnection() ? survey.DataConnection()->GetRecordCount() : 0;
            // The day comes from the services, so a caller can supply a fixed one. The month name
            // follows the program's default locale.
            const QString date = QLocale().toString(wizards.today(), QStringLiteral("MMMM d, yyyy"));
            const QString bullet = QString(QChar(0x2022));
            const QString body = bullet + QStringLiteral(" Analyzing ")
                + CountedText(records, u"response.", u"responses.") + QStringLiteral("\r\n") + bullet
                + QStringLiteral(" Presentation generated on ") + date + QStringLiteral(".\r\n");
            // No quotes are added around the title here; the result of slideAttribute stands in
            // the tag as the complete attribute value.
            Preso_InsTxtSld(p, QStringLiteral("<text title=") + slideAttribute(title) + u'>', body);
            Preso_SaveCurSld(p);
        }
        // Taken after a possible title slide and before the insertion. Read any later, it could
        // name one of the generated slides instead of the title or the former last slide.
        const int16_t toShow = Preso_CurSld(p);
        // Set before the insertion, and also when no slide was generated.
        p.registry().UpdateFromDatabase = true;
        if (slides.Count() > 0)
            Preso_InsXMLSlds(p, run, survey, slides, slideChoice);
        if (toShow > 0)
            Preso_DspSld(p, toShow, false, false);
    });
}

void Preso_BannerWizard(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards)
{
    guarded(QStringLiteral("Preso_BannerWizard"), [&] {
        Questionnaire& questionnaire = questionnaireOf(survey);
        // Kept until the end of the run, because the answer is an index into exactly this
        // collection.
        const CoreCollection banners = ResRpt_QuestionListForWizard(questionnaire, kBannerTypes, kBannerChoiceLimit);
        if (banners.Count() == 0) {
            p.prompts().message({ QStringLiteral("There does not appear to be any questions that can be used as "
                                                 "banners.\r\nOnly questions with 30 or fewer choices are "
                                                 "applicable for banners."),
                QStringLiteral("No Valid Questions"), PromptIcon::Information });
            return;
        }
        // The crosstab wizard uses the same file name. Each run writes its script afresh before
        // starting the window, so what the other left there does not matter.
        const QString script = writableReserved(p, QStringLiteral("banner.wzu"));
        // "Yes" is the default for a user who has no stored setting yet.
        const QStringList lines = AnalysisWizard_BannerScript(
            banners.toStringList(), AppCon_GetStr(kNotAnsweredSetting, QStringLiteral("Yes")));
        if (!writeScript(script, lines, QStringLiteral("readying the banner wizard")))
            return;
        // No answers file is named, so a later run is not preloaded from one; the Responses answer
        // is carried over by the setting below.
        if (!wizards.runWizard(script, QString()))
            return;
        const LastWizardAnswers& answers = *wizards.answers;
        // Stores the answer's text and not its value, because responsesQuestion compares the
        // setting with "Yes"; a stored "1" would turn the default into No.
        AppCon_SetVal(kNotAnsweredSetting, answers.text(QStringLiteral("Responses")));
        Preso_BuildBannerSlides(p, answers, run, survey, answers.value(QStringLiteral("Banners")), banners);
    });
}

// Resolves every index before the presentation is readied, so an answer that names no candidate
// changes no slides. Several chosen questions are gathered into one banner, in the order of the
// answer.
void Preso_BuildBannerSlides(const PresentationContext& p, const LastWizardAnswers& wizard, ReportRun& run,
    VlmSurvey& survey, const QString& answer, const CoreCollection& candidates)
{
    guarded(QStringLiteral("Preso_BuildBannerSlides"), [&] {
        AppWaitCursor wait;
        Questionnaire& questionnaire = questionnaireOf(survey);
        QString choices, headings, values;
        // Empty parts are skipped, so "0|2|" gives the indexes 0 and 2, which are Item(1) and
        // Item(3) of the candidates.
        for (const QString& index : answer.split(u'|', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int i = index.trimmed().toInt(&ok);
            // Text that is no number has to be refused explicitly: toInt would give 0, which is a
            // valid index and would silently choose the first candidate.
            if (!ok)
                throw AppError(13, QStringLiteral("No index: ") + index);
            // The same three strings are handed to each question in turn, so they have to be
            // declared outside the loop.
            candidateQuestion(questionnaire, candidates, i)->AddToBannerMatrix(wizard, choices, headings, values);
        }
        const int16_t r = Preso_ReadyForAppend(p);
        CoreCollection slides;
        ResRpt_GenBannerSlides(wizard, questionnaire, slides, bannerText(choices, headings, values));
        Preso_InsXMLSlds(p, run, survey, slides, SlideInsertion::Every);
        // The count exceeds r only when something was inserted. With r at 4 and 7 slides
        // afterwards, slide 5 is shown, the first new one.
        if (p.state().SlideCount > r)
            Preso_DspSld(p, int16_t(r + 1), true, false);
    });
}

void Preso_CrossTabWizard(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards)
{
    guarded(QStringLiteral("Preso_CrossTabWizard"), [&] {
        Questionnaire& questionnaire = questionnaireOf(survey);
        const CoreCollection banners = ResRpt_QuestionListForWizard(questionnaire, kBannerTypes, kBannerChoiceLimit);
        if (banners.Count() == 0) {
            p.prompts().message({ QStringLiteral("There does not appear to be any questions that can be used as a "
                                                 "banner for the crosstab.\r\nOnly questions with 30 or fewer "
                                                 "choices are applicable for banners."),
                QStringLiteral("No Valid Questions"), PromptIcon::Warning });
            return;
        }
        // The limit of 0 lifts the restriction on the number of choices: only the banner question
        // needs to have few, not the question reported under it.
        const CoreCollection crosstabs = ResRpt_QuestionListForWizard(questionnaire, kBannerTypes, 0);
        const QString script = writableReserved(p, QStringLiteral("banner.wzu"));
        const QStringList lines = AnalysisWizard_CrosstabScript(banners.toStringList(), crosstabs.toStringList(),
            AppCon_GetStr(kNotAnsweredSetting, QStringLiteral("Yes")));
        if (!writeScript(script, lines, QStringLiteral("readying the banner wizard")))
            return;
        if (!wizards.runWizard(script, QString()))
            return;
        const LastWizardAnswers& answers = *wizards.answers;
        AppCon_SetVal(kNotAnsweredSetting, answers.text(QStringLiteral("Responses")));
        // Each answer travels with the list it was chosen from. Swapping the two collections would
        // still compile but resolve the indexes to other questions.
        Preso_BuildCrosstabSlide(p, answers, run, survey, answers.value(QStringLiteral("Banners")), banners,
            answers.value(QStringLiteral("Cross Tabs")), crosstabs);
    });
}

// Unlike the banner builder, takes one question from each answer: only the part up to the first
// "|" counts, so "2|" means the third candidate of its list. Both questions are looked up before
// the presentation is readied.
void Preso_BuildCrosstabSlide(const PresentationContext& p, const LastWizardAnswers& wizard, ReportRun& run,
    VlmSurvey& survey, const QString& bannerAnswer, const CoreCollection& bannerCandidates,
    const QString& crosstabAnswer, const CoreCollection& crosstabCandidates)
{
    guarded(QStringLiteral("Preso_BuildCrosstabSlide"), [&] {
        AppWaitCursor wait;
        Questionnaire& questionnaire = questionnaireOf(survey);
        QString choices, headings, values;
        candidateQuestion(questionnaire, bannerCandidates, String_LeftUpTo(bannerAnswer, QStringLiteral("|")).toInt())
            ->AddToBannerMatrix(wizard, choices, headings, values);
        // Held in a local pointer, so the question stays alive while the generator works on the
        // reference to it.
        const std::shared_ptr<IQuestion> question = candidateQuestion(
            questionnaire, crosstabCandidates, String_LeftUpTo(crosstabAnswer, QStringLiteral("|")).toInt());
        const int16_t r = Preso_ReadyForAppend(p);
        CoreCollection slides;
        ResRpt_GenCrosstabSlide(wizard, *question, slides, bannerText(choices, headings, values));
        Preso_InsXMLSlds(p, run, survey, slides, SlideInsertion::Every);
        if (p.state().SlideCount > r)
            Preso_DspSld(p, int16_t(r + 1), true, false);
    });
}

// The returns inside the block leave only the block, and the outer function then gives back
// whatever was set in result. An early stop that sets nothing therefore yields the empty text.
QString ResRpt_RegressionWiz(const PresentationContext& p, VlmSurvey& survey, const AnalysisWizardServices& wizards)
{
    QString result;
    guarded(QStringLiteral("ResRpt_RegressionWiz"), [&] {
        Questionnaire& questionnaire = questionnaireOf(survey);
        const CoreCollection questions = ResRpt_QuestionListForWizard(questionnaire, QStringLiteral("single"), 0);
        if (questions.Count() == 0) {
            p.prompts().message({ QStringLiteral("There are not any questions that can be used for regression."),
                QStringLiteral("No Valid Questions"), PromptIcon::Warning });
            return;
        }
        const QString script = writableReserved(p, QStringLiteral("regressn.wzu"));
        if (!writeScript(script, AnalysisWizard_RegressionScript(questions.toStringList()),
                QStringLiteral("readying the regression wizard")))
            return;
        // Cancelling gets its own text, so the caller can tell it from a result without data.
        if (!wizards.runWizard(script, writableReserved(p, QStringLiteral("regressn.wzf")))) {
            result = QStringLiteral("Canceled");
            return;
        }
        // The text of the answer is read here, not its index: the part before the first ":" is the
        // name of the field in the store. An answer "Age:How old are you?" reads the field "Age".
        const QString independent = wizards.answers->text(QStringLiteral("IndependentVbl"));
        const QString dependent = wizards.answers->text(QStringLiteral("DependentVbl"));
        const std::shared_ptr<IDataConnection>& store = survey.DataConnection();
        if (!store)
            throw AppError(91, QStringLiteral("The survey has no response store."));
        const std::vector<double> x
            = store->GetFieldDataAsDoubleArray(String_LeftUpTo(independent, QStringLiteral(":")));
        const std::vector<double> y = store->GetFieldDataAsDoubleArray(String_LeftUpTo(dependent, QStringLiteral(":")));
        const QString table = ResRpt_RegressionMatStr(x, y);
        // Passed on without the two heading lines, because Preso_BuildRegressionSlide compares the
        // whole result with this text.
        if (table == QLatin1String("No data found")) {
            result = table;
            return;
        }
        // Puts two question lines and an empty line ahead of the table, so the table itself begins
        // on the fourth line.
        result = QStringLiteral("Independent Question\t") + independent + QStringLiteral("\r\nDependent Question\t")
            + dependent + QStringLiteral("\r\n\r\n") + table;
    });
    return result;
}

void Preso_BuildRegressionSlide(const PresentationContext& p, VlmSurvey& survey, const AnalysisWizardServices& wizards)
{
    guarded(QStringLiteral("Preso_BuildRegressionSlide"), [&] {
        const QString table = ResRpt_RegressionWiz(p, survey, wizards);
        // Both cases end silently: cancelling was the user's own choice, and an empty result has
        // already been reported or means there is nothing to show.
        if (table.isEmpty() || table == QLatin1String("Canceled"))
            return;
        // ResRpt_RegressionWiz only returns this outcome, so the user is told about it here,
        // before any slide is added.
        if (table == QLatin1String("No data found")) {
            p.prompts().message({ QStringLiteral("Either one or both of the questions does not contain enough "
                                                 "numeric data to form a correlation."),
                QStringLiteral("No correlation"), PromptIcon::Information });
            return;
        }
        const int16_t r = Preso_ReadyForAppend(p);
        if (!Preso_AddNewSlide(p, SlideKind::Table, QStringLiteral("Regression")))
            return;
        // The slot opened for the slide keeps no other slide's code.
        Preso_SetCurSldTemCde(p, QString());
        GridStore& grid = p.views().table();
        const QStringList rows = table.split(QStringLiteral("\r\n"));
        int columns = 0;
        // A row has one cell more than it has tabs, and the widest row decides.
        for (const QString& row : rows)
            columns = std::max(columns, int(row.count(u'\t')) + 1);
        // The text is entered at 1, 1, so one more row and column are needed than it has itself: 8
        // lines with at most 3 tabs need 9 rows and 5 columns. A grid that is already larger is
        // not shrunk.
        grid.resize(std::max(grid.rows(), int(rows.size()) + 1), std::max(grid.cols(), columns + 1));
        fg_SetContents(grid, table, 1, 1);
        fg_SetCellBold(grid, 1, 3);
        Preso_DspSld(p, int16_t(r + 1), true, false);
        // The content file keeps texts only: the slide shown again from it gets its bold back.
        if (p.state().CurrentSlide == r + 1 && grid.rows() > 1 && grid.cols() > 3)
            fg_SetCellBold(grid, 1, 3);
    });
}

// Nothing is readied or inserted until the user has chosen and the markups exist, so dismissing
// the prompt leaves the presentation alone.
void Preso_BuildGapSlides(const PresentationContext& p, ReportRun& run, VlmSurvey& survey)
{
    guarded(QStringLiteral("Preso_BuildGapSlides"), [&] {
        const PromptChoice choice = p.prompts().choose({ QStringLiteral("Type of Gap Slides..."),
            { QStringLiteral("Both"), QStringLiteral("Chart Slides Only"), QStringLiteral("Table Slides Only") }, -1,
            1 });
        // The choices count from 1 in the order listed: 1 both, 2 charts, 3 tables. The number
        // goes unchanged to the generator, so the order of the texts must match its meaning there.
        // Any other index means no choice was made.
        if (choice.index < 1 || choice.index > 3)
            return;
        StrList markups;
        ResRpt_GenGapSlides(questionnaireOf(survey), markups, choice.index);
        CoreCollection slides;
        // StrList counts from 1 up to and including its count. The markups are copied over because
        // the insertion takes a CoreCollection.
        for (int32_t i = 1; i <= markups.count(); ++i)
            slides.Add(markups.at(i));
        const int16_t r = Preso_ReadyForAppend(p);
        Preso_InsXMLSlds(p, run, survey, slides, SlideInsertion::Every);
        if (p.state().SlideCount > r)
            Preso_DspSld(p, int16_t(r + 1), true, false);
    });
}
