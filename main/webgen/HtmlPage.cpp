#include "webgen/HtmlPage.h"

#include "answers/QuestionHtml.h"
#include "answers/SurveyImage.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/Questionnaire.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"
#include "webgen/PageFile.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace {

// The page number as file names carry it: at least three digits.
QString threeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Where a case-insensitive search for the text starts to match at `from` or later; -1 when not.
qsizetype findCi(const QString& text, QLatin1String what, qsizetype from)
{
    // An entity's "&" has no other case and no other character folds to it: a plain search for
    // it, much quicker over a whole page than one without regard to case, finds every place
    // where the entity can start.
    if (what.isEmpty() || what.front() != '&')
        return text.indexOf(what, from, Qt::CaseInsensitive);
    const QStringView view(text);
    for (qsizetype i = text.indexOf(u'&', from); i >= 0; i = text.indexOf(u'&', i + 1)) {
        if (view.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool isTagStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'/';
}

// One line's authors' tags: the stretch from the first "&lt;" followed by a letter or "/" to the
// last "&gt;" of the line (at least one character between), decoded with the named entities,
// until the line holds no such stretch or decoding changes nothing (an entity the table does not
// know, such as "&LT;", would otherwise be found again and again).
QString fixLineTags(QString line)
{
    for (;;) {
        qsizetype start = -1;
        for (qsizetype i = findCi(line, QLatin1String("&lt;"), 0); i >= 0;
             i = findCi(line, QLatin1String("&lt;"), i + 1)) {
            if (i + 4 < line.size() && isTagStart(line.at(i + 4))) {
                start = i;
                break;
            }
        }
        if (start < 0)
            return line;
        const qsizetype end = line.lastIndexOf(QLatin1String("&gt;"), -1, Qt::CaseInsensitive);
        if (end < start + 5)
            return line;
        const QString part = line.mid(start, end + 4 - start);
        const QString fixed = String_ConvertHTM(part, false);
        if (fixed == part)
            return line;
        line = line.left(start) + fixed + line.mid(end + 4);
    }
}

// The placeholders the page template still holds once the form is in (FillTemplate).
const char* const kAfterFormPlaceholders[] = { "%HEADER%", "%FOOTER%", "%BODYTAG%", "%ONLOAD%" };

// Whether no replacement after the form's can change the form or match across its ends: the
// form holds none of those placeholders, and its first and last characters occur in none of
// them, so no match can reach into it from the text beside it.
bool formStandsApart(const QString& form)
{
    if (form.isEmpty())
        return false;
    const auto inPlaceholder = [](QChar c) {
        for (const char* placeholder : kAfterFormPlaceholders)
            if (c.unicode() < 0x80 && std::strchr(placeholder, char(c.unicode())))
                return true;
        return false;
    };
    if (inPlaceholder(form.front()) || inPlaceholder(form.back()))
        return false;
    // A form holds many "%" (the fields of earlier pages): only one followed by a placeholder's
    // second letter is compared further.
    const QStringView view(form);
    for (qsizetype i = form.indexOf(u'%'); i >= 0 && i + 1 < form.size(); i = form.indexOf(u'%', i + 1)) {
        for (const char* placeholder : kAfterFormPlaceholders)
            if (form.at(i + 1) == QLatin1Char(placeholder[1]) && view.mid(i).startsWith(QLatin1String(placeholder)))
                return false;
    }
    return true;
}

} // namespace

HtmlPage::HtmlPage()
    : PageElements(std::make_shared<PageElementList>())
    , PreviousFieldData(std::make_shared<FieldCatalogue>())
{
}

HtmlPage::~HtmlPage() = default;

::Questionnaire& HtmlPage::doc() const
{
    auto q = mQuestionnaire.lock();
    if (!q)
        throw AppError(91);
    return *q;
}

// ---- Names -------------------------------------------------------------------------------------

QString HtmlPage::PageName() const
{
    if (mPageNumber <= 1)
        return Fileroot + QLatin1String(".htm");
    return Fileroot + threeDigits(mPageNumber) + QLatin1String(".htm");
}

QString HtmlPage::SaveLocation() const
{
    if (SaveFolder.isEmpty())
        return PageName();
    if (SaveFolder.endsWith(u'/') || SaveFolder.endsWith(u'\\'))
        return SaveFolder + PageName();
    return SaveFolder + u'/' + PageName();
}

QString HtmlPage::ServerPagePath(int n) const
{
    return doc().Properties()->PublishPrefix() + Fileroot + (n == 1 ? QString() : threeDigits(n))
        + QLatin1String(".htm");
}

QString HtmlPage::PageNameFull() const
{
    return ServerPagePath(mPageNumber);
}

QString HtmlPage::ServerFolder() const
{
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
        const std::shared_ptr<IPage> self = weak_from_this().lock();
        if (!self)
            throw AppError(91, QStringLiteral("The page is not held by a shared pointer."));
        for (int32_t i = 1; i <= PageElements->Count(); ++i)
            PageElements->Item(i)->setPage(self);
    });
}

std::shared_ptr<QuestionList> HtmlPage::PageQuestions()
{
    if (!mPageQuestions) {
        auto list = std::make_shared<QuestionList>();
        for (int32_t i = 1; i <= PageElements->Count(); ++i) {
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
    Debug_ReportCounter reports;
    mTemplateMissing = false;
    const bool written = guarded(QStringLiteral("GenerateHtml"), false, [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        mInterviewer = IsInterviewer;
        mLastPage = mPageNumber == PageCount;
        mPreview = PreviewMode;

        if (props.ShowSurveyTitle) {
            mBuffer.Append(QStringLiteral("<h1>"));
            mBuffer.Append(CoreStringUtil::HtmlEncode(props.SurveyTitle));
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
        for (int32_t i = 1; i <= PageElements->Count(); ++i)
            PageElements->Item(i)->GenerateHtml(mBuffer, q);
        FixUserTags(mBuffer);
        GenerateHiddenFields(PageFields);
        if (onCommand)
            GenerateHtml_HiddenInput(mBuffer, QStringLiteral("QPreviousPage"), QStringLiteral("%QPreviousPage%"));
        if (PageCount > 1)
            GenerateHtml_HiddenInput(
                mBuffer, QStringLiteral("VlmNextPage"), mLastPage ? QString() : ServerPagePath(mPageNumber + 1));
        GenerateOnSubmit(PageCount, mBuffer);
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
        mTemplateMissing = !QFileInfo(templatePath).isFile();
        QString page = FillTemplate(q, PageFile_ReadTemplate(templatePath, charset));
        FixImageLinks(page);
        if (props.SurveyType == WebProperties::SurveyMasterPanel && props.StoreToTable)
            CheckPanelPiping(page);
        return PageFile_Write(SaveLocation(), page, charset);
    });
    return written && !mTemplateMissing && !reports.any();
}

QString HtmlPage::FillTemplate(::Questionnaire& q, const QString& Template)
{
    QString text = Template;
    text.replace(QLatin1String("%CHARSET%"), q.Labels()->Charset);
    text.replace(QLatin1String("%TITLE%"), CoreStringUtil::HtmlEncode(q.Properties()->SurveyTitle));
    text.replace(QLatin1String("%STYLE%"), GenerateStyleSection());
    text.replace(QLatin1String("%SCRIPT%"), GenerateJavaScript());
    const QString onLoad = mOnLoad ? QStringLiteral("VlmLoadPage();") : QString();
    const auto afterForm = [&](QString& part) {
        part.replace(QLatin1String("%HEADER%"), q.Header);
        part.replace(QLatin1String("%FOOTER%"), q.Footer);
        part.replace(QLatin1String("%BODYTAG%"), QLatin1String("<body onLoad=\"%ONLOAD%\">"));
        part.replace(QLatin1String("%ONLOAD%"), onLoad);
    };
    const QString& form = mBuffer.Text();
    if (!formStandsApart(form)) {
        text.replace(QLatin1String("%FORM%"), form);
        afterForm(text);
        return text;
    }
    // The form is most of the page. When none of the later replacements can touch it, they are
    // made in the template's parts around it, and the form is copied once, when the parts are
    // joined; otherwise each of them would search the whole page and move the form.
    QStringList parts = text.split(QLatin1String("%FORM%"));
    for (QString& part : parts)
        afterForm(part);
    return parts.join(form);
}

// ---- Repairs -----------------------------------------------------------------------------------

void HtmlPage::FixUserTags(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("FixUserTags"), [&] {
        // A tag stretch never crosses a line end, so each line is repaired on its own: one pass
        // over the page instead of a whole-page search and replace per stretch. Only the lines
        // that hold "&lt;" are looked at; the text between them is copied as it is.
        const QString& text = Buffer.Text();
        qsizetype found = findCi(text, QLatin1String("&lt;"), 0);
        if (found < 0)
            return;
        QString out;
        out.reserve(text.size());
        qsizetype copied = 0; // the text before this is in out
        while (found >= 0) {
            const qsizetype start = found == 0 ? 0 : text.lastIndexOf(u'\n', found - 1) + 1;
            qsizetype end = text.indexOf(u'\n', found);
            if (end < 0)
                end = text.size();
            out.append(text.constData() + copied, start - copied);
            out += fixLineTags(text.mid(start, end - start));
            copied = end;
            found = end < text.size() ? findCi(text, QLatin1String("&lt;"), end) : -1;
        }
        out.append(text.constData() + copied, text.size() - copied);
        Buffer.SetText(out);
    });
}

void HtmlPage::FixImageLinks(QString& PageText)
{
    guarded(QStringLiteral("FixImageLinks"), [&] {
        ::Questionnaire& q = doc();
        const WebProperties& props = *q.Properties();
        const bool easy
            = props.EnvironmentName().compare(WebEnvironmentManager::EasyEnvironmentName(), Qt::CaseInsensitive) == 0;
        QString remotePath;
        if (EmbedFiles) {
            remotePath = props.PublishLocation();
            if (!remotePath.isEmpty() && !remotePath.endsWith(u'/'))
                remotePath += u'/';
        } else if (!easy) {
            remotePath = ServerFolder();
        }
        const auto images = q.Images();
        for (int32_t i = 1; i <= images->Count(); ++i) {
            const auto image = std::dynamic_pointer_cast<SurveyImage>(images->Item(i));
            if (!image)
                continue;
            const QString txTag = image->TXTag();
            const QString imageTag = image->ImageTag(mPreview, remotePath);
            PageText.replace(txTag, imageTag, Qt::CaseInsensitive);
            PageText.replace(CoreStringUtil::HtmlEncode(txTag),
                CoreStringUtil::HtmlEncode(easy ? image->AltTag : imageTag), Qt::CaseInsensitive);
        }
    });
}

void HtmlPage::CheckPanelPiping(const QString& PageText)
{
    guarded(QStringLiteral("CheckPanelPiping"), [&] {
        // "%MPT_" followed later on the same line by "%": a text piped from the panel table.
        static const QRegularExpression piped(
            QStringLiteral("%MPT_[^\\n]*%"), QRegularExpression::CaseInsensitiveOption);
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
        if (!QFileInfo(path).isFile()) {
            link(path);
        } else if (mPreview) {
            link(SurveyImage_FileUrl(path));
        } else if (!EmbedFiles && props.ResponseHandling() != 0) {
            link(ServerFolder() + WebFileName(path, QStringLiteral("css")));
        } else {
            out.AppendLine(QStringLiteral("<style type=\"text/css\">"));
            out.Append(File_Read(path));
            out.AppendLine(QStringLiteral("</style>"));
        }
        return out.Text();
    });
}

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
        Buffer.AppendLine(props.CustomTagLine);
        break;
    default:
        break;
    }
}
