// Stage 1 of the conversion of older styled documents: the QUE document loaded into an
// off-screen rich-text control and written beside it as HTML in the older editor's dialect,
// which the later stages read line by line.
#include "styledtext/QmlConversion.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "richtext/RichText.h"
#include "richtext/tx_Files.h"
#include "textlib/Lst_Files.h"

#include <QFileInfo>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The older editor's font sizes 1 to 7, 4 being the document's normal size.
int htmlSize(double points, double normal)
{
    // Sizes are judged relative to the normal size, not in absolute points. With a normal size of
    // 12, text of 10 points has the ratio 0.83 and gets 3, 14 points (1.17) gets 5, 18 points
    // (1.5) gets 6 and 24 points gets 7.
    const double r = points / normal;
    if (r <= 0.6)
        return 1;
    if (r <= 0.8)
        return 2;
    if (r <= 0.95)
        return 3;
    if (r <= 1.1)
        return 4;
    if (r <= 1.35)
        return 5;
    if (r <= 1.8)
        return 6;
    return 7;
}

double pointsOf(const QTextCharFormat& format, double fallback)
{
    // Qt returns 0 for a format that sets no point size of its own; such text counts as having the
    // document's default size.
    const double points = format.fontPointSize();
    return points > 0 ? points : fallback;
}

// The text escaped as the older editor escaped it: tabs as "&#9;", line breaks as "<BR>",
// characters outside Windows-1252 as numeric references; pictures and other objects left out.
void appendEscaped(QString& out, const QString& text)
{
    // The Windows-1252 characters whose Unicode numbers lie above 255. They need this list to pass
    // the default case unchanged: "€" stays as it is, while "Ω", which is not in it, becomes
    // "&#937;".
    static const QString extra = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\t':
            out += QLatin1String("&#9;");
            break;
        case 0x2028: // a line break inside the paragraph
        case u'\v':
        case u'\n':
            out += QLatin1String("<BR>");
            break;
        case 0xFFFC: // a picture
        case u'\f':
        case u'\r':
            break;
        default:
            // The remaining control characters are dropped; this `break` leaves the switch with
            // nothing added to `out`.
            if (ch.unicode() < 32)
                break;
            if (ch.unicode() < 256 || extra.contains(ch))
                out += ch;
            else
                out += QLatin1String("&#") + QString::number(ch.unicode()) + u';';
        }
    }
}

} // namespace

// Walks the document twice: first to find the size most characters have, then to write each
// paragraph as one line with sizes relative to it. The second pass can't start earlier, since a
// late paragraph may still change which size is normal.
StrList tx_OlderDialectHtml(RichText& tx)
{
    QTextDocument* document = tx.document();
    double fallback = document->defaultFont().pointSizeF();
    // A font set in pixels reports -1 as its point size, which would make the ratios in htmlSize
    // meaningless.
    if (fallback <= 0)
        fallback = 10;
    // The normal size is the one most of the text is in.
    QHash<int, qsizetype> charactersBySize;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The keys are tenths of a point, so 10.5 is counted under 105 and half sizes stay
            // distinct in an integer key.
            if (fragment.isValid())
                charactersBySize[qRound(pointsOf(fragment.charFormat(), fallback) * 10)] += fragment.length();
        }
    }
    double normal = fallback;
    qsizetype most = 0;
    for (auto it = charactersBySize.cbegin(); it != charactersBySize.cend(); ++it) {
        // On a tie the smaller size wins: 40 characters each in 10 and 12 points give 10. QHash
        // has no fixed order, so without this rule the same document could give different sizes
        // from run to run. A document without text keeps the fallback.
        if (it.value() > most || (it.value() == most && it.key() / 10.0 < normal)) {
            most = it.value();
            normal = it.key() / 10.0;
        }
    }

    StrList lines;
    lines.append(QStringLiteral("<HTML>"));
    // No line begins with a closing tag: the cleaning would move it to the line before.
    lines.append(QStringLiteral("<HEAD><TITLE></TITLE></HEAD>"));
    lines.append(QStringLiteral("<BODY BGCOLOR=#FFFFFF>"));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text;
            appendEscaped(text, fragment.text());
            // A fragment that held only a picture or dropped characters is empty by now and gets
            // no tags.
            if (text.isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // No brush means the text has no colour of its own, and it is written as black.
            const QColor color
                = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
            // Each part is padded to two digits, so red 255, green 128 and blue 0 give "#FF8000".
            const QString colorText = QStringLiteral("#%1%2%3")
                                          .arg(color.red(), 2, 16, QLatin1Char('0'))
                                          .arg(color.green(), 2, 16, QLatin1Char('0'))
                                          .arg(color.blue(), 2, 16, QLatin1Char('0'))
                                          .toUpper();
            line += QLatin1String("<FONT SIZE=") + QString::number(htmlSize(pointsOf(format, fallback), normal))
                + QLatin1String(" COLOR=") + colorText + u'>';
            // Weights below bold, demi-bold among them, are written without the tag.
            const bool bold = format.fontWeight() >= QFont::Bold;
            const bool italic = format.fontItalic();
            const bool underline = format.fontUnderline();
            if (bold)
                line += QLatin1String("<B>");
            if (italic)
                line += QLatin1String("<I>");
            if (underline)
                line += QLatin1String("<U>");
            line += text;
            // Closed in the reverse of the order they were opened in, so the tags nest properly.
            if (underline)
                line += QLatin1String("</U>");
            if (italic)
                line += QLatin1String("</I>");
            if (bold)
                line += QLatin1String("</B>");
            line += QLatin1String("</FONT>");
        }
        // An empty paragraph still gives a line holding just "<P>", so blank lines of the document
        // are kept.
        lines.append(line + QLatin1String("<P>"));
    }
    // The list counts from 1, so this is its last line. The closing tags are joined to it rather
    // than appended, for the reason given at the head line above.
    lines[lines.count()] += QLatin1String("</BODY></HTML>");
    return lines;
}

// Returns true only when the document was opened and the HTML written. An AppError from any step
// is shown in a dialog and turned into false; other exceptions pass through to the caller.
bool tx_ConvertQueToHTML(Prompter& prompts, const QString& quePath, const QString& htmPath)
{
    Debug_Assert(QFileInfo(quePath).isFile(), QStringLiteral("tx_ConvertQueToHTML"));
    try {
        RichText tx;
        // A refused opening ends here without the dialog below, and no HTML file is written.
        if (!tx_FileOpen(prompts, tx, quePath))
            return false;
        const StrList html = tx_OlderDialectHtml(tx);
        const int status = Lst_Write(htmPath, true, html, false, QString(), ListFormatLines);
        // The status is turned into an AppError so that a failed write reaches the same dialog as
        // errors thrown by the steps before it.
        if (status != 0)
            throw AppError(status, QLatin1String("The HTML file could not be written: ") + htmPath);
        return true;
    } catch (const AppError& e) {
        Debug_ErrorDialog(
            e.number(), e.text(), QLatin1String("trying to convert the file ") + quePath + QLatin1String(" to html."));
        return false;
    }
}
