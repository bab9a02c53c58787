/*
 * Turns one page of a questionnaire into an HTML file. A page is first attached to its
 * questionnaire and given its elements, number and file names by AddProperties; GenerateHtml then
 * collects the form in mBuffer, fills the template with it, swaps picture tags for real ones and
 * writes the result to SaveLocation. The naming methods keep the local file and the server address
 * of a page in step. The style section, tag line and template filling are also used by the
 * confirmation pages.
 */
#include "webgen/HtmlPage.h"

#include "answers/QuestionHtml.h"
#include "answers/SurveyImage.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/QuestionFinder.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"
#include "webgen/OutputRunCache.h"
#include "webgen/PageFile.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <iterator>

namespace {

// The page number as file names carry it: at least three digits.
QString threeDigits(int n)
{
    // Page 2 becomes "002"; a number with more than three digits is written in full.
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

// Finds the language code by name and adds a region when the brackets hold a usable one: "English
// (U.S.)" splits into "English" and "US" and gives "en-US". A name the locale tables do not know
// gives an empty string.
QString PageLanguageTag(const QString& Language)
{
    // "English (U.S.)": the language's name as the locale names it, then the region in brackets.
    const qsizetype bracket = Language.indexOf(u'(');
    const QString name = (bracket < 0 ? Language : Language.left(bracket)).trimmed();
    QString region = bracket < 0 ? QString() : Language.mid(bracket + 1).section(u')', 0, 0);
    region.remove(u'.').remove(u' ');
    if (name.isEmpty())
        return QString();
    // Starts one past AnyLanguage, so that entry's name cannot match, and includes LastLanguage
    // itself.
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString tag = QLocale::languageToCode(language);
        // The standard region code for the United Kingdom is GB, so the everyday "UK" is mapped
        // before the two-letter test.
        if (region.compare(QLatin1String("UK"), Qt::CaseInsensitive) == 0)
            region = QStringLiteral("GB");
        // Anything but two letters is dropped and the plain language code stands: "Chinese
        // (Traditional)" gives "zh".
        if (region.size() == 2 && region.at(0).isLetter() && region.at(1).isLetter())
            tag += u'-' + region.toUpper();
        return tag;
    }
    return QString();
}

// Names match in exact capitals between two percent signs. In "50% %TITLE%" the first sign at
// position 2 opens no name and is passed over; the one at 4 matches, "50% " is copied, the title
// follows, and copying resumes at 11, the end of the text.
QString FillPageTemplate(const QString& Template, const PageTemplateValues& values)
{
    // One pass over the template: each placeholder is replaced where the template has it, and the
    // text put in its place is never searched again, so a question that mentions "%FOOTER%" or a
    // respondent's answer that holds "%TITLE%" stays as it is.
    static const char* const kNames[]
        = { "CHARSET", "TITLE", "STYLE", "SCRIPT", "FORM", "HEADER", "FOOTER", "BODYTAG", "ONLOAD", "LANGUAGE" };
    // Paired with kNames by index: a new placeholder must be added at the same position in both
    // arrays.
    const QString* const kValues[] = { &values.charset, &values.title, &values.style, &values.script, &values.form,
        &values.header, &values.footer, &values.bodyTag, &values.onLoad, &values.language };
    QString out;
    out.reserve(Template.size() + values.form.size() + values.style.size() + values.script.size() + 256);
    const QStringView view(Template);
    qsizetype copied = 0;
    for (qsizetype i = Template.indexOf(u'%'); i >= 0 && i < Template.size(); i = Template.indexOf(u'%', i)) {
        const QStringView rest = view.mid(i + 1);
        int found = -1;
        qsizetype length = 0;
        for (int k = 0; k < int(std::size(kNames)); ++k) {
            const QLatin1String name(kNames[k]);
            // The size test guards the at() call when the template ends right after a name.
            // Requiring the closing sign also keeps "%TITLES%" from being taken for TITLE.
            if (rest.startsWith(name) && rest.size() > name.size() && rest.at(name.size()) == u'%') {
                found = k;
                length = name.size() + 2;
                break;
            }
        }
        if (found < 0) {
            // Moves on by one character only, so a percent sign that closes an unknown name can
            // still open the next placeholder, as in "%X%TITLE%".
            ++i;
            continue;
        }
        out += view.mid(copied, i - copied);
        out += *kValues[found];
        i += length;
        copied = i;
    }
    // Copies what follows the last placeholder; for a template without placeholders this is the
    // whole text.
    out += view.mid(copied);
    return out;
}

// Both lists start out empty rather than null, so the loops over PageElements work even before
// AddProperties has run.
HtmlPage::HtmlPage(Prompter& prompts)
    : PageElements(std::make_shared<PageElementList>())
    , PreviousFieldData(std::make_shared<FieldCatalogue>())
    , mPrompts(prompts)
{
}

HtmlPage::~HtmlPage() = default;

::Questionnaire& HtmlPage::doc() const
{
    // The lock lasts only for this call, so the reference returned does not keep the questionnaire
    // alive; its owner must hold it as long as the page is being used. A questionnaire that was
    // never attached or is already gone raises an error.
    auto q = mQuestionnaire.lock();
    if (!q)
        throw AppError(91);
    return *q;
}

// ---- Names -------------------------------------------------------------------------------------

QString HtmlPage::PageName() const
{
    // The first page carries no number: with Fileroot "rich", page 1 is "rich.htm" and page 2 is
    // "rich002.htm".
    if (mPageNumber <= 1)
        return Fileroot + QLatin1String(".htm");
    return Fileroot + threeDigits(mPageNumber) + QLatin1String(".htm");
}

QString HtmlPage::SaveLocation() const
{
    if (SaveFolder.isEmpty())
        return PageName();
    // Either kind of slash counts as an existing separator, so none is doubled.
    if (SaveFolder.endsWith(u'/') || SaveFolder.endsWith(u'\\'))
        return SaveFolder + PageName();
    return SaveFolder + u'/' + PageName();
}

QString HtmlPage::ServerPagePath(int n) const
{
    // The digits must follow the same pattern as PageName, or links between pages would miss the
    // files written. Prefix "/surveys/" and page 2 of "rich" give "/surveys/rich002.htm".
    return doc().Properties()->PublishPrefix() + Fileroot + (n == 1 ? QString() : threeDigits(n))
        + QLatin1String(".htm");
}

QString HtmlPage::PageNameFull() const
{
    return ServerPagePath(mPageNumber);
}

QString HtmlPage::ServerFolder() const
{
    // An empty prefix becomes "/" here because the folder is used on its own; ServerPagePath
    // leaves it empty, which makes a relative address.
    const QString prefix = doc().Properties()->PublishPrefix();
    return prefix.isEmpty() ? QStringLiteral("/") : prefix;
}

// ---- Set-up ------------------------------------------------------------------------------------

void HtmlPage::AddProperties(const std::shared_ptr<PageElementList>& Elements, int16_t PgNumber,
    const QString& SaveFilepath, const QString& SaveFilename, const QStringList& PipedQuestionCollection)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        PageElements = Elements ? Elements : std::make_shared<PageElementList>();
        mPipedQuestions = PipedQuestionCollection;
        mPageNumber = PgNumber;
        SaveFolder = SaveFilepath;
        Fileroot = SaveFilename;
        // weak_from_this yields an empty pointer for a page that no shared pointer owns, which
        // allows the explicit error below. The page must therefore be created through a shared
        // pointer before this call, since its elements are linked back to it.
        const std::shared_ptr<IPage> self = weak_from_this().lock();
        if (!self)
            throw AppError(91, QStringLiteral("The page is not held by a shared pointer."));
        for (int32_t i = 1; i <= PageElements->Count(); ++i)
            PageElements->Item(i)->setPage(self);
    });
}

std::shared_ptr<QuestionList> HtmlPage::PageQuestions()
{
    // The list is built once, from the elements present at the first call, and nothing here
    // rebuilds it, so the elements have to be set before anyone asks for the questions.
    if (!mPageQuestions) {
        auto list = std::make_shared<QuestionList>();
        for (int32_t i = 1; i <= PageElements->Count(); ++i) {
            // The cast gives null for elements that are not questions, and those are left out.
            auto question = std::dynamic_pointer_cast<IQuestion>(PageElements->Item(i));
            if (question)
                list->Add(question);
        }
        mPageQuestions = list;
    }
    return mPageQuestions;
}

std::shared_ptr<FieldCatalogue> HtmlPage::PageFieldData()
{
    // Created outside the guarded part, so the caller receives a catalogue even when a question
    // fails; it then holds what was added up to that point.
    auto fields = std::make_shared<FieldCatalogue>();
    guarded(QStringLiteral("PageFieldData"), [&] {
        const auto questions = PageQuestions();
        for (int32_t i = 1; i <= questions->Count(); ++i)
            questions->Item(i)->AddFieldData(*fields);
    });
    return fields;
}

// ---- The page ----------------------------------------------------------------------------------

bool HtmlPage::GenerateHtml(
    int16_t PageCount, const CoreStringBuilder& PageFields, bool PreviewMode, bool IsInterviewer)
{
    // Set up before any work starts, because the return value asks it whether problems were
    // reported on the way, even ones that did not stop the page.
    Debug_ReportCounter reports;
    mTemplateMissing = false;
    const bool written = guarded(QStringLiteral("GenerateHtml"), false, [&] {
        ::Questionnaire& q = doc();
        // The page's lookups by heading and field name go through one index of the questions
        // (the output run's when it has one): the questionnaire stays as it is while it is written.
        const QuestionLookupScope lookups(q);
        const WebProperties& props = *q.Properties();
        mInterviewer = IsInterviewer;
        // Decides the next-page field below: the last page sends it empty.
        mLastPage = mPageNumber == PageCount;
        mPreview = PreviewMode;

        if (props.ShowSurveyTitle) {
            mBuffer.Append(QStringLiteral("<h1>"));
            mBuffer.Append(EscapeHtml(props.SurveyTitle));
            mBuffer.AppendLine(QStringLiteral("</h1>"));
        }
        GenerateFormTag(PageCount);
        const bool onCommand = q.IsOnCommandSurvey();
        if (onCommand) {
            mBuffer.AppendLine(QStringLiteral(
                "<div style='position : absolute; top : 68px; left : 55px; width : 196px; z-index : 2; "
                "text-align : right; font : italic 13pt Verdana, Arial; color : #C0C0C0; visibility: visible;'>"));
            mBuffer.AppendLine(QLatin1String("Question ") + QString::number(mPageNumber) + QLatin1String(" of ")
                + QString::number(PageCount));
            mBuffer.AppendLine(QStringLiteral("</div>"));
        }
        // Each element repairs the tags its author typed in its own texts (HtmlFragment): the
        // page as a whole is never decoded, so what an element escaped stays escaped.
        for (int32_t i = 1; i <= PageElements->Count(); ++i)
            PageElements->Item(i)->GenerateHtml(mBuffer, q);
        GenerateHiddenFields(PageFields);
        // This placeholder is not one FillPageTemplate knows, and inserted text is not searched
        // anyway, so it reaches the written file unchanged.
        if (onCommand)
            GenerateHtml_HiddenInput(mBuffer, QStringLiteral("QPreviousPage"), QStringLiteral("%QPreviousPage%"));
        // A survey of one page gets no such field. On page 2 of 3 it holds the server address of
        // page 3.
        if (PageCount > 1)
            GenerateHtml_HiddenInput(
                mBuffer, QStringLiteral("VlmNextPage"), mLastPage ? QString() : ServerPagePath(mPageNumber + 1));
        GenerateOnSubmit(PageCount, mBuffer);
        // An interviewer's page gets an empty hidden "next" field in place of the submit buttons,
        // and further down no tag line.
        if (mInterviewer)
            GenerateHtml_HiddenInput(mBuffer, QStringLiteral("next"), QString());
        else
            GenerateSubmitButtons();
        mBuffer.AppendLine(QStringLiteral("</form>"));
        if (PageCount > 1 && props.ShowProgressBar)
            ProgressHTML(mBuffer, mPageNumber, PageCount);
        if (!mInterviewer) {
            mBuffer.AppendLine(QStringLiteral("<br />"));
            GenerateTagLine(mBuffer);
        }

        const QString charset = q.Labels()->Charset;
        const QString templatePath = props.TemplatePath();
        // Only noted here: the page is still filled and written, but the method returns false at
        // the end.
        mTemplateMissing = !QFileInfo(templatePath).isFile();
        QString page = FillTemplate(q, OutputRunCache::readTemplate(mPrompts, templatePath, charset));
        // Runs on the filled page rather than on mBuffer, so that picture tags in the template,
        // header and footer are replaced too.
        FixImageLinks(page);
        if (props.SurveyType == WebProperties::SurveyMasterPanel && props.StoreToTable)
            CheckPanelPiping(page);
        return PageFile_Write(SaveLocation(), page, charset);
    });
    // Success needs all three: the file was written, the template was there and nothing was
    // reported. A false result therefore does not mean that no file exists.
    return written && !mTemplateMissing && !reports.any();
}

QString HtmlPage::FillTemplate(::Questionnaire& q, const QString& Template)
{
    PageTemplateValues values;
    values.charset = EscapeHtmlAttribute(q.Labels()->Charset);
    values.title = EscapeHtml(q.Properties()->SurveyTitle);
    values.style = GenerateStyleSection();
    values.script = GenerateJavaScript(); // sets the on-load flag
    // Takes the form as collected so far, so everything belonging to it must be in mBuffer before
    // this method is called.
    values.form = mBuffer.Text();
    values.header = HtmlFragment::fromAuthored(q.Header).html();
    values.footer = HtmlFragment::fromAuthored(q.Footer).html();
    // Reads the flag that GenerateJavaScript sets, so it cannot move above that call. The handler
    // is offered both alone and inside the ready-made body tag, so a template can use either;
    // without one the attribute is empty.
    values.onLoad = mOnLoad ? QStringLiteral("VlmLoadPage();") : QString();
    values.bodyTag = QLatin1String("<body onLoad=\"") + values.onLoad + QLatin1String("\">");
    values.language = EscapeHtmlAttribute(PageLanguageTag(q.Properties()->Language));
    return FillPageTemplate(Template, values);
}

// ---- Repairs -----------------------------------------------------------------------------------

void HtmlPage::FixImageLinks(QString& PageText)
{
    guarded(QStringLiteral("FixImageLinks"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        const bool easy
            = props.EnvironmentName().compare(WebEnvironmentManager::EasyEnvironmentName(), Qt::CaseInsensitive) == 0;
        // Three cases: with embedded files it is the publish location, closed with a slash;
        // otherwise the server folder; and for the easy environment without embedding it stays
        // empty.
        QString remotePath;
        if (EmbedFiles) {
            remotePath = props.PublishLocation();
            if (!remotePath.isEmpty() && !remotePath.endsWith(u'/'))
                remotePath += u'/';
        } else if (!easy) {
            remotePath = ServerFolder();
        }
        // A picture stored with a relative path lies beside the questionnaire file.
        const QString folder = q.QueFilepath.isEmpty() ? QString() : QFileInfo(q.QueFilepath).absolutePath();
        const auto images = q.Images();
        for (int32_t i = 1; i <= images->Count(); ++i) {
            const auto image = std::dynamic_pointer_cast<SurveyImage>(images->Item(i));
            if (!image)
                continue;
            const QString txTag = image->TXTag();
            const QString imageTag = image->ImageTag(mPreview, remotePath, folder);
            // Each tag is replaced twice. The first pass handles it as plain page text; the second
            // finds its escaped form, as it stands inside an attribute, and puts in an escaped
            // value so that the attribute is not broken. In the easy environment that value is the
            // picture's alternative text instead of a tag.
            PageText.replace(txTag, imageTag, Qt::CaseInsensitive);
            PageText.replace(
                EscapeHtmlAttribute(txTag), EscapeHtmlAttribute(easy ? image->AltTag : imageTag), Qt::CaseInsensitive);
        }
    });
}

void HtmlPage::CheckPanelPiping(const QString& PageText)
{
    guarded(QStringLiteral("CheckPanelPiping"), [&] {
        // "%MPT_" followed later on the same line by "%": a text piped from the panel table.
        static const QRegularExpression piped(
            QStringLiteral("%MPT_[^\\n]*%"), QRegularExpression::CaseInsensitiveOption);
        // The flag is only ever raised here, so a page without piped text does not undo what an
        // earlier page found.
        if (piped.match(PageText).hasMatch())
            doc().PipesFromPanelTable = true;
    });
}

// ---- Style section and tag line ----------------------------------------------------------------

QString HtmlPage::GenerateStyleSection()
{
    return guarded(QStringLiteral("GenerateStyleSection"), QString(), [&] {
        const WebProperties& props = *doc().Properties();
        const QString path = props.QualifiedStyleSheet();
        CoreStringBuilder out;
        auto link = [&](const QString& href) {
            out.AppendLine(QLatin1String("<link rel=\"stylesheet\" type=\"text/css\" href=")
                + CoreStringUtil::Quote(EscapeHtmlAttribute(href)) + QLatin1String(" />"));
        };
        // The order of the cases matters. A missing file is linked by its path as it stands, since
        // it cannot be read or turned into a published name. A preview links the local file, a
        // published page links the copy in the server folder, and embedding or response handling 0
        // puts the styles into the page itself, which then needs no separate file.
        if (!QFileInfo(path).isFile()) {
            link(path);
        } else if (mPreview) {
            link(LocalFileUrl(QFileInfo(path).absoluteFilePath()));
        } else if (!EmbedFiles && props.ResponseHandling() != 0) {
            link(ServerFolder() + WebFileName(path, QStringLiteral("css")));
        } else {
            out.AppendLine(QStringLiteral("<style type=\"text/css\">"));
            // The style sheet's text goes in unescaped, because entities are not decoded inside a
            // style element.
            out.Append(OutputRunCache::readFile(mPrompts, path));
            out.AppendLine(QStringLiteral("</style>"));
        }
        return out.Text();
    });
}

// Writes to the buffer it is handed, so survey pages and the results page share it.
void HtmlPage::GenerateTagLine(CoreStringBuilder& Buffer)
{
    const WebProperties& props = *doc().Properties();
    switch (props.TagLineOption) {
    case WebProperties::TagLineDefault:
    case WebProperties::TagLineAffiliate:
        Buffer.AppendLine(
            appData().GenerateTagLine(props.TagLineOption == WebProperties::TagLineAffiliate, props.AdminEmail));
        break;
    case WebProperties::TagLineCustom:
        // The custom line is inserted as the author's own HTML, without escaping. Options not
        // listed here add nothing.
        Buffer.AppendLine(props.CustomTagLine);
        break;
    default:
        break;
    }
}
