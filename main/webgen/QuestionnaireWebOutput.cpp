/*
 * Turns a questionnaire into web pages and gathers the files that go beside them.
 * GenHtml_MultiPage drives the whole run: HtmlPages cuts the elements into pages through
 * closePage, then each page adds its field data to one shared builder, then the pages are written,
 * and last come the copies and the configuration file. GenHtml_SinglePage takes a shorter path
 * with one page and no cutting. closePage builds the earlier fields of a page from the page closed
 * before it, so pages must be closed in document order. Failures are thrown up to guarded, which
 * returns the fallback value it was given.
 */
#include "webgen/QuestionnaireWebOutput.h"

#include "answers/QuestionHtml.h"
#include "answers/SurveyImage.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/xml/XmlDocument.h"
#include "model/IQuestion.h"
#include "model/PageBreak.h"
#include "model/QuestionFinder.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "webgen/OutputRunCache.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The images of a partner's tag line (ApplicationData::GenerateTagLine), kept in the reserved
// folder.
const QStringList kPartnerImages { QStringLiteral("partnerlogo.gif"), QStringLiteral("partnerspacer.gif") };

QString joinPath(const QString& folder, const QString& name)
{
    // A folder that is a root, such as "C:/", already ends in a slash and must not get a second
    // one.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Copies over an existing file and makes the copy writable; AppError 75 when it cannot.
void copyOver(const QString& from, const QString& to, bool makeWritable)
{
    // When both paths name the same file, the removal below would delete the source before it
    // could be copied.
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return;
    // QFile::copy does not overwrite, so an existing target has to go first. It is made writable
    // before that because Windows refuses to delete a read-only file.
    if (QFileInfo::exists(to)) {
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
        if (!QFile::remove(to))
            throw AppError(75, QStringLiteral("Path/File access error: ") + to);
    }
    if (!QFile::copy(from, to))
        throw AppError(75, QStringLiteral("Path/File access error: ") + to);
    // QFile::copy carries the source's permissions over, so a read-only source would otherwise
    // leave a read-only copy.
    if (makeWritable)
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
}

// Every response field of the questions among the elements, in order.
void addQuestionFields(const PageElementList& elements, FieldCatalogue& fields)
{
    // Elements that are not questions fail the cast and add nothing.
    for (const auto& element : elements) {
        if (auto question = std::dynamic_pointer_cast<IQuestion>(element.item))
            question->AddFieldData(fields);
    }
}

// Adds the page to the list with the elements collected for it.
void closePage(Questionnaire& questionnaire, HtmlPageList& pages, const std::shared_ptr<HtmlPage>& page,
    const std::shared_ptr<PageElementList>& elements, int number, const QString& folder, const QString& root,
    const QStringList& piped)
{
    // The page gets its elements before it joins the list, because closing the next page reads
    // PageElements and PreviousFieldData from the last page there.
    page->AddProperties(elements, int16_t(number), folder, root, piped);
    if (pages.empty()) {
        SetPreviousFieldData(*page, pages);
    } else {
        // The page before holds the fields of every page before it already: its copy and its own
        // fields give the same list as going through all earlier pages again, without asking
        // each question once per later page.
        const HtmlPage& last = *pages.back();
        // For page 3 this copies page 2's list, which holds the fields of page 1, and adds page
        // 2's own. It has to be a copy: adding to the shared object would give page 2 its own
        // fields as earlier ones.
        auto fields = std::make_shared<FieldCatalogue>(*last.PreviousFieldData);
        addQuestionFields(*last.PageElements, *fields);
        page->PreviousFieldData = fields;
    }
    pages.push_back(page);
    (void)questionnaire;
}

} // namespace

std::shared_ptr<HtmlPage> NewHtmlPage(Prompter& prompts, Questionnaire& questionnaire)
{
    // shared_from_this needs a questionnaire that is already owned by a shared_ptr; one on the
    // stack would throw here.
    auto page = std::make_shared<HtmlPage>(prompts);
    page->setQuestionnaire(questionnaire.shared_from_this());
    return page;
}

void SetPreviousFieldData(HtmlPage& page, const HtmlPageList& EarlierPages)
{
    // With no earlier pages the result is an empty catalogue, not null. closePage relies on that
    // when it dereferences the first page's catalogue to build the second.
    auto fields = std::make_shared<FieldCatalogue>();
    for (const auto& earlier : EarlierPages)
        addQuestionFields(*earlier->PageElements, *fields);
    page.PreviousFieldData = fields;
}

QStringList GetPipedQuestions(Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("GetPipedQuestions"), QStringList(), [&] {
        const QuestionLookupScope lookups(questionnaire);
        QStringList piped;
        QSet<QString> listed;
        // An on-command survey is answered from the question types alone, so its XML text is not
        // made or searched.
        if (questionnaire.IsOnCommandSurvey()) {
            for (const auto& question : questionnaire.Questions()->items()) {
                const QString type = question->XMLType();
                if (type == QLatin1String("multiple") || type == QLatin1String("single"))
                    piped.append(question->XmlHeading());
            }
            return piped;
        }
        // The references are searched in the questionnaire's XML text, so one is found wherever it
        // stands in that text.
        const std::optional<XmlDocument> document = questionnaire.XmlSaveDocument();
        if (!document)
            throw AppError(5, QStringLiteral("The questionnaire's text could not be made."));
        // In "%Q5LBL_2%" the middle group first runs on through "Q5LBL_2", then gives characters
        // back until the label part fits, which leaves "Q5" as the second capture.
        static const QRegularExpression reference(QStringLiteral("(%)(Q[a-zA-Z0-9_]+)(LBL%|LBL_\\d+%)"));
        auto matches = reference.globalMatch(document->xml());
        while (matches.hasNext()) {
            const QString heading = Question_BaseHeading(matches.next().captured(2));
            // The headings come out in the order of their first reference. One that names no
            // question is passed over and is not remembered as listed.
            if (!listed.contains(heading) && questionnaire.GetQuestion(heading)) {
                listed.insert(heading);
                piped.append(heading);
            }
        }
        return piped;
    });
}

std::optional<HtmlPageList> HtmlPages(
    Prompter& prompts, Questionnaire& questionnaire, const QString& OutputFolder, const QString& RootFilename)
{
    return guarded(QStringLiteral("HtmlPages"), std::optional<HtmlPageList>(), [&]() -> std::optional<HtmlPageList> {
        const QuestionLookupScope lookups(questionnaire);
        HtmlPageList pages;
        auto page = NewHtmlPage(prompts, questionnaire);
        int number = 1;
        const auto& all = questionnaire.PageElements();
        // A questionnaire without elements still gives one empty page, numbered 1, so the output
        // has a file to show.
        if (!all || all->Count() == 0) {
            page->AddProperties(std::make_shared<PageElementList>(), 1, OutputFolder, RootFilename, {});
            pages.push_back(page);
            return pages;
        }
        // A survey that is not multipage skips the search for references and hands its pages an
        // empty list.
        const QStringList piped = questionnaire.IsMultipage() ? GetPipedQuestions(questionnaire) : QStringList();
        auto elements = std::make_shared<PageElementList>();
        for (const auto& element : all->items()) {
            // With the elements A, break, B, the break closes page 1 holding A, and B is collected
            // for page 2. A new element list is started instead of emptying the old one, because
            // the closed page was handed that same list by shared pointer.
            if (std::dynamic_pointer_cast<PageBreak>(element)) {
                closePage(questionnaire, pages, page, elements, number, OutputFolder, RootFilename, piped);
                elements = std::make_shared<PageElementList>();
                page = NewHtmlPage(prompts, questionnaire);
                ++number;
            } else {
                // The element is bound to the page still being collected, so page has to be
                // replaced at each break before the next element comes.
                element->setPage(page);
                elements->Add(element);
            }
        }
        // After a break at the very end the list is empty and no page follows. A questionnaire
        // made of one break alone therefore gives one empty page.
        if (elements->Count() > 0)
            closePage(questionnaire, pages, page, elements, number, OutputFolder, RootFilename, piped);
        return pages;
    });
}

bool CopyPartnerImages(const QString& OutputFolder)
{
    return guarded(QStringLiteral("CopyPartnerImages"), false, [&] {
        if (!appBranding().IsBranded())
            return true;
        // copyOver throws on the first image that cannot be copied, so the second is then not
        // tried and the result is false.
        for (const QString& name : kPartnerImages)
            copyOver(appData().ReservedFile(name), joinPath(OutputFolder, name), false);
        return true;
    });
}

bool CopyForPublishing(Questionnaire& questionnaire, const QString& OutputFolder)
{
    return guarded(QStringLiteral("CopyForPublishing"), false, [&] {
        WebProperties& props = *questionnaire.Properties();
        const int handling = props.ResponseHandling();
        if (props.ScriptPath.isEmpty() && handling != 0) {
            const QString name = QStringLiteral("velmora6.js");
            copyOver(appData().ReservedFile(name), joinPath(OutputFolder, name), true);
        }
        // Published name (case-insensitive, as web servers and users treat them) -> source file.
        QHash<QString, QString> published;
        // A picture stored with a relative path lies beside the questionnaire file.
        const QDir base
            = questionnaire.QueFilepath.isEmpty() ? QDir() : QFileInfo(questionnaire.QueFilepath).absoluteDir();
        const auto publish = [&](QString source, const QString& name) {
            // Stored paths may use Windows separators; they are unified before the test for a
            // relative path.
            source.replace(u'\\', u'/');
            // For a questionnaire that has no file path yet, a relative path stays as it is and is
            // resolved against the current directory.
            if (!source.isEmpty() && QDir::isRelativePath(source) && !questionnaire.QueFilepath.isEmpty())
                source = base.absoluteFilePath(source);
            if (source.isEmpty() || !QFileInfo(source).isFile())
                return;
            // "Logo.GIF" and "logo.gif" share the key "logo.gif". The same source met again under
            // its name is skipped without a report; a different source is reported and left out.
            const QString key = name.toLower();
            const QString full = QFileInfo(source).absoluteFilePath();
            const auto known = published.constFind(key);
            if (known != published.constEnd()) {
                if (*known != full)
                    Debug_Log(58,
                        QStringLiteral("Two files are published as ") + name + QStringLiteral(": ") + *known
                            + QStringLiteral(" and ") + full + QStringLiteral(". Only the first was copied."),
                        QStringLiteral("CopyForPublishing"));
                return;
            }
            published.insert(key, full);
            copyOver(source, joinPath(OutputFolder, name), false);
        };
        for (const auto& item : questionnaire.Images()->items()) {
            auto image = std::dynamic_pointer_cast<SurveyImage>(item);
            if (!image)
                continue;
            // Images and videos go through the same table, so a clash between a picture and a
            // video is noticed too.
            publish(image->ImagePath(), image->ImageName());
            publish(image->VideoPath, image->VideoName());
        }
        const QString style = props.QualifiedStyleSheet();
        if (handling != 0 && !style.isEmpty() && QFileInfo(style).isFile())
            copyOver(style, joinPath(OutputFolder, WebFileName(style, QStringLiteral("css"))), true);
        return true;
    });
}

MultiPageOutput GenHtml_MultiPage(
    Prompter& prompts, Questionnaire& questionnaire, const QString& OutputFilepath, bool IsPreview, bool IsInterviewer)
{
    MultiPageOutput out;
    // The counter has to exist before the run starts: it notices failures that a called routine
    // reports itself without throwing.
    Debug_ReportCounter reports;
    out.Pages = guarded(
        QStringLiteral("GenHtml_MultiPage"), std::optional<HtmlPageList>(), [&]() -> std::optional<HtmlPageList> {
            // The flag is cleared for each run because SurveyConfigText reads it near the end; a
            // value left from an earlier run would reach the configuration file.
            questionnaire.PipesFromPanelTable = false;
            questionnaire.Properties()->ReloadEnvironment(questionnaire.webEnvironments());
            // Every lookup of the run by heading or field name goes through one index of the
            // questions, which stay as they are while the survey is written.
            const QuestionLookupScope lookups(questionnaire);
            // The files every page copies in and the confirmation page are read and made once;
            // the program's folders (drop-down lists, styles) are listed once.
            const OutputRunCache run;
            const FolderLookupCache folders;
            // A survey written into the program's temporary folder is handed over (published,
            // previewed) and then thrown away: its files are not synced to the disk one by one.
            const File_UnsyncedFolder unsynced(appData().TempDir);
            const QString folder = QFileInfo(OutputFilepath).absolutePath();
            const QString root = WebFileName(OutputFilepath, QString());
            std::optional<HtmlPageList> pages = HtmlPages(prompts, questionnaire, folder, root);
            if (!pages)
                return std::nullopt;
            bool whole = true;
            // The field data of all pages is gathered before the first page is written, since
            // every page is given the complete text.
            CoreStringBuilder pageFields;
            for (const auto& page : *pages)
                page->CurrentPageFieldData(pageFields);
            const auto count = int16_t(pages->size());
            // The call stands before "&& whole" so that it runs even after an earlier page failed.
            // The other way round, short-circuiting would skip the remaining pages; the steps
            // below follow the same order.
            for (const auto& page : *pages)
                whole = page->GenerateHtml(count, pageFields, IsPreview, IsInterviewer) && whole;
            if (!IsPreview)
                whole = CopyForPublishing(questionnaire, folder) && whole;
            if (questionnaire.Properties()->ResponseHandling() == 1)
                whole = SaveSurveyConfig(questionnaire, folder, root) && whole;
            whole = CopyPartnerImages(folder) && whole;
            // Set as the last step, so an exception anywhere above leaves the default false.
            out.Complete = whole;
            return pages;
        });
    out.Complete = out.Complete && out.Pages.has_value() && !reports.any();
    return out;
}

std::shared_ptr<HtmlPage> GenHtml_SinglePage(Prompter& prompts, Questionnaire& questionnaire,
    const QString& HTMLFileName, bool IsPreview, bool IsInterviewer, bool EmbedFiles)
{
    return guarded(QStringLiteral("GenHtml_SinglePage"), std::shared_ptr<HtmlPage>(), [&] {
        const QFileInfo info(HTMLFileName);
        const QString folder = info.absolutePath();
        const QString root = WebFileName(HTMLFileName, QString());
        auto page = NewHtmlPage(prompts, questionnaire);
        page->EmbedFiles = EmbedFiles;
        auto elements = std::make_shared<PageElementList>();
        // Page breaks are taken along as ordinary elements here, since nothing is cut. Without an
        // element list the page stays empty.
        if (const auto& all = questionnaire.PageElements())
            for (const auto& element : all->items())
                elements->Add(element);
        page->AddProperties(elements, 1, folder, root, {});
        // The elements are bound to this page before any output is made; they may still point to
        // pages of an earlier run.
        for (const auto& element : elements->items())
            element->setPage(page);
        CoreStringBuilder fields;
        page->CurrentPageFieldData(fields);
        page->GenerateHtml(1, fields, IsPreview, IsInterviewer);
        CopyPartnerImages(folder);
        return page;
    });
}
