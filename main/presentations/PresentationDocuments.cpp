/*
 * Turns the slides of a presentation into one document: a web page built as a list of lines, or
 * rich text gathered in the target of SlideDocumentTools and then saved, printed, previewed or
 * published. Both ways save the current slide first, then make one slide after another current and
 * load it into the views before its content is taken. The rich-text commands share the target, so
 * each fills it from empty and empties it again at the end. A slide that fails is reported and the
 * walk goes on.
 */
#include "presentations/PresentationDocuments.h"

#include "appenv/ApplicationData.h"
#include "files/fg_GridText.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "presentations/ModalProgress.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/SlideViews.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/TxPrint.h"
#include "richtextui/frmPrintPreview.h"
#include "textlib/Case_Conversions.h"
#include "textlib/HtmlTables.h"
#include "textlib/String_Escape.h"

#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

const QString kHtmlProcedure = QStringLiteral("Preso_FileSaveHTM");
const QString kRtfProcedure = QStringLiteral("Preso_SaveSlidesUsingRTF");

// A text slide's body with every "font" element of its runs made a "span" of the same style: a
// page of today has no "font" element. The rich-text writer gives every run its whole look in
// the style (a "face" it adds for a family other than the default repeats the style's
// font-family), and escapes every "<", ">" and quote of the text and the values.
QString spansForFonts(const QString& body)
{
    const QStringView text(body);
    QString out;
    out.reserve(body.size());
    qsizetype at = 0;
    for (qsizetype open = text.indexOf(QLatin1String("<font")); open >= 0;
         open = text.indexOf(QLatin1String("<font"), at)) {
        // A closing bracket inside a value is escaped by the writer, so the first one after the
        // opening ends the tag. Without one the rest is copied unchanged.
        const qsizetype end = text.indexOf(u'>', open);
        if (end < 0)
            break;
        out += text.mid(at, open - at);
        const QStringView tag = text.mid(open, end - open);
        out += QLatin1String("<span");
        // Only the style is carried over: a font with the face Arial and the style color:red
        // becomes a span with the style color:red alone. The 8 added below is the length of the
        // searched text, up to and including its opening quote.
        const qsizetype style = tag.indexOf(QLatin1String(" style=\""));
        if (style >= 0) {
            const qsizetype close = tag.indexOf(u'"', style + 8);
            out += tag.mid(style, close < 0 ? tag.size() - style : close + 1 - style);
        }
        out += u'>';
        at = end + 1;
    }
    out += text.mid(at);
    // Done once for the whole text: the writer escapes brackets typed in a slide, so a closing
    // font tag found here ends a real run.
    return out.replace(QLatin1String("</font>"), QLatin1String("</span>"));
}

// The part of a slide in the page, from the views it was loaded into.
QString slideHtml(const PresentationContext& p)
{
    switch (Preso_CurSldTyp(p)) {
    case SlideKind::Table: {
        const QString text = fg_GetContents(p.views().table(), 1, 1);
        const QString table = text.isEmpty() ? QString() : HTM_GenTblStr(text);
        // Cells that give no table still show: their text goes into the page preformatted and
        // escaped.
        if (table.isEmpty())
            return QLatin1String("<pre>") + EscapeHtml(text) + QLatin1String("</pre><p />");
        return table;
    }
    case SlideKind::Chart: {
        CoreStringBuilder out;
        cfx_Export_HTMBody(p.views().chart(), out); // a failure is reported there; its start stays
        QString html = out.Text();
        // The lines are joined with a line break when the page is written, so the one that ends
        // the chart's part would leave an empty line.
        if (html.endsWith(QLatin1String("\r\n")))
            html.chop(2);
        return html;
    }
    case SlideKind::Text:
        return spansForFonts(TX9_HTMLBody(p.views().text()));
    }
    Debug_IllegalCase(int(Preso_CurSldTyp(p)), kHtmlProcedure);
    return QString();
}

// Empties the target and gives it a letter page with one-inch margins when it has none.
void readyTarget(RichText& target)
{
    TX9_ClearAll(target);
    target.clearDocument();
    // Sizes are in 1440ths of an inch: 12240 is 8.5 inches and 15840 is 11. A page size set before
    // is kept.
    if (target.PageWidth() <= 0) {
        target.setPageSize(12240, 15840);
        target.setPageMargins(1440, 1440, 1440, 1440);
    }
}

// Slides first to last appended to the target, each loaded first; a slide that cannot be loaded
// or appended is reported under the procedure and still ends its page.
void appendSlides(const PresentationContext& p, const SlideDocumentTools& tools, int first, int last,
    const QString& procedure, AppProgress* progress)
{
    // Slides 3 to 5 make a total of 3, and slide 4 is then step 2.
    const int total = last - first + 1;
    for (int slide = first; slide <= last; ++slide) {
        if (progress)
            progress->step(slide - first + 1, total);
        const bool loaded = guarded(procedure, false, [&] {
            Preso_SetCurSld(p, int16_t(slide));
            return Preso_LoadCurSld(p);
        });
        if (loaded)
            SlidePages_AppendCurrent(p, tools, procedure);
        else
            SlidePages_EndPage(tools.target, procedure);
    }
}

void emptyTarget(RichText& target, const QString& procedure)
{
    guarded(procedure, [&] {
        TX9_ClearAll(target);
        target.clearDocument();
    });
}

} // namespace

QString Preso_HtmlTitle(const QString& presentationPath)
{
    QString title = QStringLiteral("Survey Results");
    // Only the last extension goes: a file named sales.2.old keeps sales.2.
    if (!presentationPath.isEmpty())
        title += QLatin1String(" - ") + Case_CapitalizeWords(QFileInfo(presentationPath).completeBaseName());
    return title;
}

QStringList Preso_HtmlLines(const PresentationContext& p)
{
    QStringList lines;
    const QString title = EscapeHtml(Preso_HtmlTitle(p.state().Path));
    lines << QLatin1String("<html><head><title>") + title + QLatin1String("</title></head><body>");
    lines << QLatin1String("<h1>") + title + QLatin1String("</h1>");
    const int16_t noted = p.state().CurrentSlide;
    guarded(kHtmlProcedure, [&] {
        Preso_SaveCurSld(p);
        Preso_SetCurSld(p, noted);
    });
    const int count = p.state().SlideCount;
    {
        AppProgress progress(QStringLiteral("Presentation"), QStringLiteral("Writing the web page..."), false);
        // Declared after the progress window, so it is released first, while that window still
        // exists.
        const ModalProgress modal;
        for (int slide = 1; slide <= count; ++slide) {
            progress.step(slide, count);
            guarded(kHtmlProcedure, [&] {
                Preso_SetCurSld(p, int16_t(slide));
                if (!Preso_LoadCurSld(p))
                    return; // reported by the load
                lines << slideHtml(p);
            });
        }
    }
    lines << QStringLiteral("</BODY></HTML>");
    // Outside the block above, so the progress window is gone before the slide is shown again.
    if (noted >= 1 && noted <= p.state().SlideCount)
        guarded(kHtmlProcedure, [&] { Preso_DspSld(p, noted, false, false); });
    return lines;
}

QByteArray Preso_HtmlBytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    // Taken by code point, so a character stored as a surrogate pair gives one reference: U+00E9
    // is written with the number 233 and U+1F600 with 128512. The result is pure ASCII, so the
    // page needs to name no encoding.
    for (const char32_t c : text.toUcs4()) {
        if (c < 128)
            out += char(c);
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}

bool Preso_FileSaveHTM(const PresentationContext& p, const QString& path)
{
    Debug_Assert(!path.isEmpty(), kHtmlProcedure);
    if (path.isEmpty())
        return false;
    const QStringList lines = Preso_HtmlLines(p);
    return guarded(kHtmlProcedure, false, [&] {
        const QByteArray bytes = Preso_HtmlBytes(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(Rt::ErrPathFileAccess,
                QStringLiteral("The page ") + path + QStringLiteral(" cannot be written: ") + file.errorString());
        // QSaveFile replaces the target only on commit. A short write throws before that, so an
        // earlier page at the path stays as it was.
        if (file.write(bytes) != bytes.size() || !commitWhole(file))
            throw AppError(Rt::ErrDeviceIO,
                QStringLiteral("The page ") + path + QStringLiteral(" could not be written whole: ")
                    + file.errorString());
        return true;
    });
}

void Preso_PreviewInBrowser(const PresentationContext& p, bool chooseBrowser,
    const std::function<void(const QString& file, bool chooseBrowser)>& open)
{
    guarded(QStringLiteral("Preso_PreviewInBrowser"), [&] {
        const QString file = p.appData().RandomFile(QStringLiteral("htm"));
        if (file.isEmpty())
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the page."));
        // A failed save has been reported by Preso_FileSaveHTM under its own name, so nothing more
        // is said here and no browser opens.
        if (Preso_FileSaveHTM(p, file) && open)
            open(file, chooseBrowser);
    });
}

void Preso_SaveSlidesUsingRTF(const PresentationContext& p, const SlideDocumentTools& tools, int first, int last)
{
    guarded(kRtfProcedure, [&] {
        AppProgress progress(QStringLiteral("Presentation"), QStringLiteral("Processing slides..."), true);
        const ModalProgress modal;
        // A guard of its own: when the current slide cannot be saved, the slides are still
        // gathered.
        guarded(kRtfProcedure, [&] { Preso_SaveCurSld(p); });
        readyTarget(tools.target);
        // The document stays in the target for the caller, which has to empty it when done.
        appendSlides(p, tools, first, last, kRtfProcedure, &progress);
    });
}

bool Preso_SaveAsRtf(const PresentationContext& p, const SlideDocumentTools& tools, const QString& path)
{
    const bool written = guarded(QStringLiteral("Preso_FileSaveAs"), false, [&] {
        Preso_SaveSlidesUsingRTF(p, tools, 1, p.state().SlideCount);
        tools.target.Save(path, RichTextFormat::Rtf);
        return true;
    });
    // Outside the guarded part so that the target is emptied after a failed save too.
    emptyTarget(tools.target, QStringLiteral("Preso_FileSaveAs"));
    return written;
}

bool Preso_SaveAsWordDocument(const PresentationContext& p, const SlideDocumentTools& tools, const QString& path)
{
    const bool written = guarded(QStringLiteral("Preso_FileSaveAs"), false, [&] {
        Preso_SaveSlidesUsingRTF(p, tools, 1, p.state().SlideCount);
        tools.target.SaveWordDocument(path);
        return true;
    });
    emptyTarget(tools.target, QStringLiteral("Preso_FileSaveAs"));
    return written;
}

PresentationOutputs Preso_DocumentOutputs(const SlideDocumentTools& tools, PresentationOutputs others)
{
    others.webPage = [](const PresentationContext& p, const QString& path) { return Preso_FileSaveHTM(p, path); };
    // tools is captured by value because the outputs outlive this call; the copy still refers to
    // the same target, which has to live as long as they do.
    others.richText
        = [tools](const PresentationContext& p, const QString& path) { return Preso_SaveAsRtf(p, tools, path); };
    others.wordDocument = [tools](const PresentationContext& p, const QString& path) {
        return Preso_SaveAsWordDocument(p, tools, path);
    };
    return others;
}

void Preso_FilePrint(const PresentationContext& p, const SlideDocumentTools& tools, bool showDialog, TxPageSink* sink)
{
    guarded(QStringLiteral("FilePrint"), [&] {
        Preso_SaveSlidesUsingRTF(p, tools, 1, p.state().SlideCount);
        if (sink)
            TX9_Print(tools.target, showDialog, *sink);
        else
            TX9_Print(tools.target, showDialog);
    });
    emptyTarget(tools.target, QStringLiteral("FilePrint"));
}

void Preso_PrintPreview(
    const PresentationContext& p, const SlideDocumentTools& tools, const std::function<void(const RichText&)>& preview)
{
    guarded(QStringLiteral("PrintPreview"), [&] {
        Preso_SaveSlidesUsingRTF(p, tools, 1, p.state().SlideCount);
        // The preview has to be finished with the document when it returns, because the target is
        // emptied next.
        if (preview)
            preview(tools.target);
    });
    emptyTarget(tools.target, QStringLiteral("PrintPreview"));
}

void Preso_ShowPrintPreview(const RichText& document)
{
    frmPrintPreview preview;
    preview.txControl(document);
}

void Preso_PublishWithWord(
    const PresentationContext& p, const SlideDocumentTools& tools, const std::function<void(RichText&)>& publish)
{
    const QString procedure = QStringLiteral("Preso_PublishWithWord");
    guarded(procedure, [&] {
        const PromptList list { QStringLiteral("Publish With Word..."),
            { QStringLiteral("All Slides"), QStringLiteral("Current Slide") }, 0, 14 };
        const int choice = p.prompts().choose(list).index;
        if (choice == 0)
            return;
        Preso_SaveCurSld(p);
        const int16_t noted = p.state().CurrentSlide;
        const int first = choice == 1 ? 1 : noted;
        const int last = choice == 1 ? p.state().SlideCount : noted;
        // Stops an empty presentation under both choices: all slides would run from 1 to 0, and a
        // current slide of 0 fails the first test.
        if (first < 1 || last < first)
            return; // no slide to publish
        readyTarget(tools.target);
        {
            // One slide needs no window, and appendSlides takes null for that. The block ends
            // before the publishing, so the window is gone by then.
            std::optional<AppProgress> progress;
            if (last > first)
                progress.emplace(QStringLiteral("Publishing to Word"), QStringLiteral("Exporting Slide..."), true);
            const ModalProgress modal;
            appendSlides(p, tools, first, last, procedure, progress ? &*progress : nullptr);
        }
        // The walk has moved the current slide, so the noted one is loaded back before the
        // document is handed over; a failure here does not stop the publishing.
        guarded(procedure, [&] {
            Preso_SetCurSld(p, noted);
            Preso_LoadCurSld(p);
        });
        if (publish)
            publish(tools.target);
    });
    emptyTarget(tools.target, procedure);
}
