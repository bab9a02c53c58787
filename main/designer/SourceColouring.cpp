#include "SourceColouring.h"
#include "DesignerServices.h"

#include "files/File_ReadWrite.h"
#include "richtext/RichText.h"
#include "textlib/String_Escape.h"

#include <QRegularExpression>

namespace {

// One colouring pass: every match of the expression, each once, becomes its coloured form. One
// replacement over the text keeps the pass linear in the page's length (replacing each distinct
// match text all over the text again would grow with the square of it on a large page).
void colourPass(QString& text, const QString& pattern, const QString& replacement,
    const std::function<void(double)>& progress, double searched, double done)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (progress)
        progress(searched);
    text.replace(expression, replacement);
    if (progress)
        progress(done);
}

} // namespace

QString HighlightedHtml(const QString& source, const std::function<void(double)>& progress)
{
    QString text = EscapeHtml(source);
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // Pages written here end their lines with LF alone; a CR left over is dropped.
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    text = QLatin1String("<html><body>") + text + QLatin1String("</body></html>");
    // Tag names.
    colourPass(text, QStringLiteral("(&lt;)([^&^ ]*)(&nbsp;|&gt;)"),
        QStringLiteral("&lt;<font color=\"purple\">\\2</font>\\3"), progress, 0.25, 0.375);
    // Attribute names (the space before them a plain one again).
    colourPass(text, QStringLiteral("(&nbsp;)([^=^&^;]*)(=)"), QStringLiteral(" <b>\\2</b>="), progress, 0.5, 0.625);
    // Quoted values without an entity in them.
    colourPass(text, QStringLiteral("(&quot;)([^&^;]*)(&quot;)"),
        QStringLiteral("&quot;<font color=\"blue\">\\2</font>&quot;"), progress, 0.75, 0.875);
    return text;
}

void TX_LoadHighlightedHTML(RichText& Tx, const QString& FileName, const DesignerServices& services)
{
    const QString source = File_Read(*services.prompter, FileName);
    auto progress = [&services](double value) { services.setProgress(float(value)); };
    services.showProgress(QStringLiteral("Processing"));
    services.setProgress(0.125f);
    struct HideBar {
        const DesignerServices& services;
        ~HideBar() { services.hideProgress(); }
    } hide { services };
    RichTextMemory memory;
    memory.format = RichTextFormat::Html;
    memory.text = HighlightedHtml(source, progress);
    Tx.LoadFromMemory(memory);
    progress(1.0);
    Tx.setSelStart(0);
    Tx.setSelLength(Tx.TextLength());
    Tx.setFontName(QStringLiteral("Courier"));
    Tx.setSelLength(0);
}
