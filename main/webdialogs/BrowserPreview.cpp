/*
 * Turns a questionnaire into HTML files in temporary locations and hands one of them to the
 * browser. PreviewInBrowser generates the survey pages first, because the navigation bar links to
 * the places where they were saved. It then writes the navigation bar, and last the frame page,
 * which needs the path of the bar. The two page builders only return text, and writeTemporaryPage
 * puts that text on disk. Failures are thrown as AppError inside guarded, so a failed step skips
 * the ones after it and no browser opens.
 */
#include "webdialogs/BrowserPreview.h"

#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "platform/Browser_Preview.h"

namespace {

// The maker's web site, below which lie the hosting offer and the multi-page questions.
const QString kMakerSite = QStringLiteral("https://www.velmora.example");

// The quotation marks are part of the result, so callers write a bare href= or src= in front of
// it.
QString quotedUrl(const QString& path)
{
    return QLatin1Char('"') + PathToFileUrl(path) + QLatin1Char('"');
}

// Throws instead of returning an empty path, so callers can link to the result unchecked. Call it
// inside guarded, as PreviewInBrowser does.
QString writeTemporaryPage(const QString& text)
{
    const QString path = appData().RandomFile(QStringLiteral("htm"));
    // The empty test comes first, so File_Output is not called without a path.
    if (path.isEmpty() || !File_Output(path, text, true))
        throw AppError(75, QStringLiteral("The preview page could not be written: ") + path);
    return path;
}

} // namespace

QString PreviewNavigationPage(const HtmlPageList& pages)
{
    QString s;
    const auto line = [&s](const QString& text) { s += text + QLatin1Char('\n'); };
    line(QStringLiteral("<html><body bgcolor=\"lightblue\">"));
    line(QStringLiteral("<table><tr>"));
    line(QStringLiteral("<td><font size=\"-1\">To make it easier to preview each page in your multipage survey, "
                        "this navigation "));
    line(QStringLiteral("bar has been created. It will not be shown to respondents.  For the Next button to work, "
                        "you will need "));
    line(QStringLiteral("to upload every page but the first to the cgi-bin of your web server. Alternatively, "
                        "Velmora can "));
    line(QStringLiteral("<a href=\"") + kMakerSite
        + QStringLiteral("/customersupp/hosting.html\" target=\"_blank\">host the survey</a> for you.</font></td>"));
    line(QStringLiteral("<td><a href=\"") + kMakerSite
        + QStringLiteral("/softwareprod/multi-page_faq.html\" target=\"_blank\">"));
    // The logo is loaded from a local file, while the links around it lead to the web site and
    // open outside the frames.
    line(QStringLiteral("<img src=") + quotedUrl(appData().ReservedFile(QStringLiteral("velmora_bordered_logo.gif")))
        + QStringLiteral(" alt=\"Multipage Survey FAQ\"></a></td></tr></table>"));
    int n = 0;
    for (const auto& page : pages) {
        // Appended to s directly, because line() would end the row; only the closing part below
        // adds the line break. The counter is raised before use, so three pages read Page 1, Page
        // 2, Page 3.
        s += QStringLiteral("<a href=") + quotedUrl(page->SaveLocation());
        // The target must match the frame name in PreviewFramePage, or a click would not load the
        // page into the upper frame.
        s += QStringLiteral(" target=\"pageview\">Page ") + QString::number(++n);
        line(QStringLiteral("</a>&nbsp;&nbsp;"));
    }
    line(QStringLiteral("</body></html>"));
    return s;
}

QString PreviewFramePage(const QString& firstPage, const QString& navigationPage)
{
    // Frames fill the rows in the order they are written, so pageview must come before navbar to
    // get the taller one. join puts line breaks only between the entries, hence the extra one at
    // the end.
    return QStringList { QStringLiteral("<html><head>"), QStringLiteral("<title>Multipage Survey</title>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"),
        QStringLiteral("</head>"), QStringLiteral("<frameset rows=\"525,125\" cols=\"*\" frameborder=\"no\">"),
        QStringLiteral("<frame name=pageview src=") + quotedUrl(firstPage) + QLatin1Char('>'),
        QStringLiteral("<frame name=navbar src=") + quotedUrl(navigationPage) + QLatin1Char('>'),
        QStringLiteral("</frameset>"), QStringLiteral("<noframes><body bgcolor=\"#FFFFFF\">"),
        QStringLiteral("</body></noframes>"), QStringLiteral("</html>") }
               .join(QLatin1Char('\n'))
        + QLatin1Char('\n');
}

void PreviewInBrowser(Prompter& prompts, Questionnaire& questionnaire, bool ShowDialog)
{
    guarded(QStringLiteral("PreviewInBrowser"), 0, [&] {
        const QString output = appData().RandomFile(QStringLiteral("htm"));
        if (output.isEmpty())
            throw AppError(75, QStringLiteral("No temporary file for the preview."));
        const MultiPageOutput result = GenHtml_MultiPage(prompts, questionnaire, output, true, false);
        // Without a page list there is nothing to show, so this ends the preview, whereas an
        // incomplete result below only brings a warning.
        if (!result.Pages)
            throw AppError(5, QStringLiteral("The web survey could not be generated."));
        if (!result.Complete)
            prompts.message({ QStringLiteral("Some parts of the web survey could not be generated; the preview may "
                                             "be incomplete. The problems have been written to the diagnostics file."),
                appData().productNameLong(), PromptIcon::Warning, PromptButtons::Ok });
        // A reference into result, so it is valid only while result lives. front() relies on the
        // list holding at least one page.
        const HtmlPageList& pages = *result.Pages;
        const QString first = pages.front()->SaveLocation();
        // A single page needs no navigation, so neither extra file is written.
        if (pages.size() == 1) {
            File_PreviewInBrowser(prompts, first, ShowDialog);
            return 0;
        }
        const QString navigation = writeTemporaryPage(PreviewNavigationPage(pages));
        const QString frames = writeTemporaryPage(PreviewFramePage(first, navigation));
        File_PreviewInBrowser(prompts, frames, ShowDialog);
        return 0;
    });
}

void PreviewChosenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening)
{
    // This local pointer keeps the questionnaire alive until the preview returns, and it is
    // dereferenced only after a successful selection.
    std::shared_ptr<Questionnaire> questionnaire;
    if (SelectQuestionnaire(prompts, opening, questionnaire))
        PreviewInBrowser(prompts, *questionnaire, true);
}

void GenHtml_ProfileRecord(Prompter& prompts, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenHtml_ProfileRecord"), 0, [&] {
        const QString path = appData().RandomFile(QStringLiteral("htm"));
        if (path.isEmpty())
            throw AppError(75, QStringLiteral("No temporary file for the profile record."));
        auto page = GenHtml_SinglePage(prompts, questionnaire, path, true, true, false);
        if (!page)
            throw AppError(5, QStringLiteral("The profile record could not be generated."));
        // Opens the location the page itself reports. However long the questionnaire is, there is
        // one page and so no frame page.
        File_PreviewInBrowser(prompts, page->SaveLocation(), false);
        return 0;
    });
}
