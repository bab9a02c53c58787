/*
 * Produces the value that tells a survey what to show once it has been answered: a complete HTML
 * page, or "Location:" and an address. ThankYouPage picks the branch from the web properties, and
 * the two free functions after it each create a fresh HtmlPage, attach the questionnaire and let
 * that page do the work. The HtmlPage members at the end build the page body and send it through
 * FillConfirmationTemplate, which reads the survey's template and fills its placeholders. Only the
 * standard page for a published survey can write a file on the way.
 */
#include "webgen/ConfirmationPages.h"

#include "answers/QuestionHtml.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Transforms.h"
#include "webgen/HtmlPage.h"
#include "webgen/PageFile.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFileInfo>

QString ThankYouPage(Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview)
{
    const WebProperties& props = *questionnaire.Properties();
    switch (props.ConfirmationPageOption) {
    case WebProperties::ConfirmStandard:
        return StandardThankYouPage(prompts, questionnaire, SavePath, IsPreview);
    case WebProperties::ConfirmResultsTables:
        return ResultsThankYouPage(prompts, questionnaire, false);
    case WebProperties::ConfirmResultsCharts:
        return ResultsThankYouPage(prompts, questionnaire, true);
    case WebProperties::ConfirmRedirect:
        return QLatin1String("Location:") + props.ConfirmationPage;
    case WebProperties::ConfirmCustomPage:
        // isFile() is false for a folder as well as for a missing path, so both fall through to
        // the standard page. The file's text is returned without a pass through FillPageTemplate,
        // so placeholders get no values here.
        if (!props.ConfirmationPage.isEmpty() && QFileInfo(props.ConfirmationPage).isFile())
            return PageFile_ReadTemplate(prompts, props.ConfirmationPage, questionnaire.Labels()->Charset);
        return StandardThankYouPage(prompts, questionnaire, SavePath, IsPreview);
    default:
        return QString();
    }
}

QString StandardThankYouPage(Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview)
{
    return guarded(QStringLiteral("StandardThankYouPage"), QString(), [&] {
        auto page = std::make_shared<HtmlPage>(prompts);
        // The page keeps only a weak reference (see HtmlPage::doc), and shared_from_this throws
        // unless the questionnaire is already owned by a shared pointer.
        page->setQuestionnaire(questionnaire.shared_from_this());
        const WebProperties& props = *questionnaire.Properties();
        // A preview always takes the inline form, so previewing writes no confirmation file.
        if (props.ResponseHandling() == 0 || IsPreview)
            return page->GenerateStandardThankYouPage();
        const QString fileName = WebFileName(questionnaire.QueFilepath, QString()) + QLatin1String("end.htm");
        QString path = SavePath;
        // The separator is added only to a non-empty path that lacks one; an empty SavePath leaves
        // the bare file name, which is relative to the current directory.
        if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
            path += u'/';
        PageFile_Write(path + fileName, page->GenerateStandardThankYouPage(), questionnaire.Labels()->Charset);
        // The redirect names the server's address, not the local path just written. Prefix and
        // name are joined without a separator, so a prefix has to bring its own closing slash:
        // "/surveys/" gives "Location:/surveys/customer_surveyend.htm".
        const QString prefix = props.PublishPrefix();
        return QLatin1String("Location:") + (prefix.isEmpty() ? QStringLiteral("/") : prefix) + fileName;
    });
}

QString ResultsThankYouPage(Prompter& prompts, Questionnaire& questionnaire, bool UseCharts)
{
    auto page = std::make_shared<HtmlPage>(prompts);
    page->setQuestionnaire(questionnaire.shared_from_this());
    // Replaces the empty list the constructor made; without it the results loop would find no
    // elements to write.
    page->PageElements = questionnaire.PageElements();
    return page->GenerateResultsPage(UseCharts);
}

// ---- The page's side ---------------------------------------------------------------------------

QString HtmlPage::FillConfirmationTemplate(::Questionnaire& q, const QString& Title, const QString& Form)
{
    const QString charset = q.Labels()->Charset;
    const QString text = PageFile_ReadTemplate(mPrompts, q.Properties()->TemplatePath(), charset);
    // The confirmation page refers to the published files, whatever the survey page was for.
    mPreview = false;
    PageTemplateValues values;
    values.charset = EscapeHtmlAttribute(charset);
    // Has to come after mPreview is cleared: with the flag still set, GenerateStyleSection would
    // link an existing style sheet by a local file address that respondents cannot open.
    values.style = GenerateStyleSection();
    // Title goes in as given, so each caller decides on encoding: the standard page passes the
    // author's HTML, the results page an escaped text.
    values.title = Title;
    // script and onLoad are not set here, and the body tag carries no load handler, unlike the
    // survey pages filled by FillTemplate.
    values.bodyTag = QStringLiteral("<body>");
    values.form = Form;
    values.header = HtmlFragment::fromAuthored(q.Header).html();
    values.footer = HtmlFragment::fromAuthored(q.Footer).html();
    values.language = EscapeHtmlAttribute(PageLanguageTag(q.Properties()->Language));
    return FillPageTemplate(text, values);
}

// Builds the body in a local builder, so the page's own mBuffer is left alone. A failure gives an
// empty string.
QString HtmlPage::GenerateStandardThankYouPage()
{
    return guarded(QStringLiteral("GenerateStandardThankYouPage"), QString(), [&] {
        ::Questionnaire& q = doc();
        const WebLabels& labels = *q.Labels();
        const QString site = QString::fromLatin1(kMakerWebSite);
        CoreStringBuilder form;
        form.Append(QStringLiteral("<br />"));
        form.Append(QStringLiteral("<h2>"));
        form.Append(labels.ThankYouTitle);
        form.Append(QStringLiteral("</h2>"));
        form.AppendLine(QStringLiteral("<p>"));
        form.Append(QStringLiteral("<span class=\"text-block\">"));
        // Title and text are the author's HTML and go in unchanged.
        form.Append(labels.ThankYouText.isEmpty() ? QStringLiteral("Thank you for completing this survey.")
                                                  : labels.ThankYouText);
        form.AppendLine(QStringLiteral("</span></p><br />"));
        form.AppendLine(QStringLiteral("<hr />"));
        if (labels.ShowVelmoraLogo && appBranding().IsVelmora()) {
            form.AppendLine(QStringLiteral("<div align=\"center\">"));
            form.Indent();
            if (AppCon_GetLong(QStringLiteral("Velmora Affiliate"), 1, 0, 2) == 1) {
                // The address ends up inside an href attribute, so it is escaped first and quoted
                // afterwards; escaping after quoting would also encode the enclosing quotes.
                const QString address = site + QLatin1String("/e?") + EncryptAddress(q.Properties()->AdminEmail);
                form.Append(QLatin1String("<a href=") + CoreStringUtil::Quote(EscapeHtmlAttribute(address)) + u'>');
            } else {
                form.Append(QLatin1String("<a href=\"") + site + QLatin1String("/fromsurv.htm\">"));
            }
            form.AppendLine(QLatin1String("<img src=\"") + site
                + QLatin1String("/images/logos/newlogo.gif\" width=\"351\" height=\"100\"></a>"));
            form.Outdent();
            form.Append(QStringLiteral("</div>"));
        }
        return FillConfirmationTemplate(q, labels.ThankYouTitle, form.Text());
    });
}

// Appends to mBuffer without clearing it, so it needs a page that has not generated anything yet;
// a second call would repeat the first one's results. Elements are counted from 1.
QString HtmlPage::GenerateResultsPage(bool UseCharts)
{
    return guarded(QStringLiteral("GenerateResultsPage"), QString(), [&] {
        ::Questionnaire& q = doc();
        for (int32_t i = 1; i <= PageElements->Count(); ++i)
            PageElements->Item(i)->GenerateResultsPage(mBuffer, q, UseCharts);
        mBuffer.AppendLine(QStringLiteral("<br />"));
        if (appBranding().IsVelmora())
            GenerateTagLine(mBuffer);
        // The title is the author's text and lands in the page's HTML (its <title>, and wherever the
        // template places it), so it is encoded as the survey pages encode it.
        return FillConfirmationTemplate(q, EscapeHtml(q.Properties()->SurveyTitle), mBuffer.Text());
    });
}
