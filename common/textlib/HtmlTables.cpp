#include "textlib/HtmlTables.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Lst_Files.h"
#include "textlib/MatrixText.h"
#include "textlib/SlideText.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"
#include "textlib/TextlibInternal.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <optional>
#include <vector>

using textlib::kCrLf;

namespace {

// The token up to its first blank: what the converters compare with their tag names.
QString tokenKey(const QString& token)
{
    const qsizetype blank = token.indexOf(u' ');
    return blank < 0 ? token : token.left(blank);
}

struct PropagatedTag {
    QLatin1String openingPrefix;
    QLatin1String closingTag;
};

constexpr std::array<PropagatedTag, 4> kPropagatedTags = { {
    { QLatin1String("<FONT"), QLatin1String("</FONT>") },
    { QLatin1String("<B>"), QLatin1String("</B>") },
    { QLatin1String("<I>"), QLatin1String("</I>") },
    { QLatin1String("<U>"), QLatin1String("</U>") },
} };

const QString kRtfHeader
    = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Monotype Sorts;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red216\\green208\\blue200;}"
                     "\\deftab720\\plain\\f0\\pard\\li374\\tx720\\tx1134\\tx2268 ");

constexpr int kTableWidth = 9360;

// The file a "file=NAME" text token brings in: NAME must be a plain file name, and a file that
// exists must be a regular file that stays inside the reserved folder when links are followed.
// A missing file still gives its path, so that reading it reports it.
std::optional<QString> reservedIncludePath(const QString& token)
{
    const QString trimmed = String_TrimCR(token);
    if (!trimmed.startsWith(QLatin1String("file=")))
        return std::nullopt;
    const QString fileName = trimmed.mid(5);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(0)))
        return std::nullopt;
    const QString folder = appEnv().reservedDir();
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return path;
    if (!info.isFile())
        return std::nullopt;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || QFileInfo(info.canonicalFilePath()).absolutePath() != canonicalFolder)
        return std::nullopt;
    return path;
}

// For every token, the "</td>" and "</th>" tokens from it up to the end of its row: the next
// "</tr>", or the next "<tr" that starts another row (as in HTML, a new row closes one left
// open), or the end. At the token after a "<tr", the number of cells of that row. One pass from
// the end, and every cell counts for one row only, so rows that never close cost linear time
// and give linear output.
std::vector<int> cellsToRowEnd(const StrList& tokens)
{
    std::vector<int> cells(size_t(tokens.count()) + 2, 0);
    for (int32_t k = tokens.count(); k >= 1; --k) {
        const QString& token = tokens.at(k);
        const QString key = String_TrimCR(token).toLower();
        const QString start = tokenKey(token.toLower());
        if (key == QLatin1String("</tr>") || start == QLatin1String("<tr>") || start == QLatin1String("<tr"))
            cells[size_t(k)] = 0;
        else
            cells[size_t(k)]
                = cells[size_t(k) + 1] + (key == QLatin1String("</td>") || key == QLatin1String("</th>") ? 1 : 0);
    }
    return cells;
}

} // namespace

QString HTM_GenTblStr(const QString& matrix)
{
    return guarded(QStringLiteral("HTM_GenTblStr"), QString(), [&] {
        const QString text = EscapeHtml(String_RTrimCR(CaretStr_Decode(matrix)));
        // One pass over the escaped text: the first row's cells are "TH", the others "TD".
        QString table = QStringLiteral("<BLOCKQUOTE><TABLE><TR><TH>");
        table.reserve(text.size() * 2 + 64);
        QLatin1String cell("TH");
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            if (c == u'\t') {
                table += QLatin1String("</") + cell + QLatin1String("><") + cell + u'>';
            } else if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                table += QLatin1String("</") + cell + QLatin1String("></TR>\r\n<TR><TD>");
                cell = QLatin1String("TD");
                ++i;
            } else {
                table += c;
            }
        }
        table += QLatin1String("</") + cell + QLatin1String("></TR>");
        if (cell == QLatin1String("TH"))
            table += kCrLf; // a table of one row still has its line break after the header
        return table + QLatin1String("</TABLE></BLOCKQUOTE>");
    });
}

QString HTM_ToMatStr(const QString& html)
{
    const QString name = QStringLiteral("HTM_ToMatStr");
    Debug_AssertNotEmpty(html, name);
    return guarded(name, QString(), [&] {
        StrList tokens;
        XML_Parse(html, tokens);
        QString out;
        qsizetype rowStart = 0;
        bool inTable = false;
        for (const QString& token : tokens) {
            const QString key = tokenKey(token.toUpper());
            if (key == QLatin1String("<TABLE") || key == QLatin1String("<TABLE>")) {
                inTable = true;
            } else if (key == QLatin1String("</TABLE>")) {
                inTable = false;
            } else if (key == QLatin1String("</TD>") || key == QLatin1String("</TH>")) {
                out += u'\t';
            } else if (key == QLatin1String("</TR>")) {
                // The tab after the row's last cell goes; a row without cells has none, and the
                // line break of the row before it stays. A character beyond U+FFFF goes whole.
                if (out.size() > rowStart) {
                    const bool pair = out.size() - rowStart >= 2 && out.back().isLowSurrogate()
                        && out.at(out.size() - 2).isHighSurrogate();
                    out.chop(pair ? 2 : 1);
                }
                out += kCrLf;
                rowStart = out.size();
            } else if (!token.startsWith(u'<') && inTable) {
                out += String_DecodeEntities(String_DelDupWhtSpc(token));
            }
        }
        return out;
    });
}

void HTM_PropagateTagsThroughParagraphs(StrList& paragraphs)
{
    guarded(QStringLiteral("HTM_PropagateTagsThroughParagraphs"), [&] {
        // Closing tags at the start of a paragraph belong to the paragraph before it.
        for (int32_t p = 2; p <= paragraphs.count(); ++p) {
            QString text = String_LTrimChr(paragraphs.at(p), QStringLiteral(" "));
            if (!text.startsWith(QLatin1String("</")))
                continue;
            while (text.startsWith(QLatin1String("</"))) {
                const qsizetype close = text.indexOf(u'>');
                const qsizetype cut = close < 0 ? text.size() : close + 1;
                paragraphs[p - 1] += text.left(cut);
                text.remove(0, cut);
            }
            paragraphs[p] = text;
        }

        std::array<QString, kPropagatedTags.size()> lastOpening;
        std::array<bool, kPropagatedTags.size()> open {};
        for (int32_t p = 1; p <= paragraphs.count(); ++p) {
            const QString noted = paragraphs.at(p);
            QString& paragraph = paragraphs[p];
            for (size_t e = 0; e < kPropagatedTags.size(); ++e) {
                if (open[e])
                    paragraph.prepend(lastOpening[e]);
            }
            if (!Rt::trimBlanks(noted).isEmpty()) {
                StrList tokens;
                XML_Parse(noted, tokens);
                for (const QString& token : tokens) {
                    const QString upper = token.toUpper();
                    for (size_t e = 0; e < kPropagatedTags.size(); ++e) {
                        if (String_LeftMatch(upper, kPropagatedTags[e].openingPrefix)) {
                            lastOpening[e] = upper;
                            open[e] = true;
                        } else if (upper == kPropagatedTags[e].closingTag) {
                            open[e] = false;
                        }
                    }
                }
            }
            for (size_t e = 0; e < kPropagatedTags.size(); ++e) {
                if (open[e])
                    paragraph += kPropagatedTags[e].closingTag;
            }
        }
    });
}

QString HTM_AtrInh(
    const QString& tagText, const QString& name, const QString& parentTagText, const QString& defaultValue)
{
    return guarded(QStringLiteral("HTM_AtrInh"), QString(),
        [&] { return XML_Attribute(tagText, name, XML_Attribute(parentTagText, name, defaultValue)); });
}

QString HTM_ToRTF(const QString& html)
{
    return guarded(QStringLiteral("HTM_ToRTF"), html, [&] {
        QString out = kRtfHeader;
        StrList tokens;
        XML_Parse(html, tokens);
        const std::vector<int> rowCells = cellsToRowEnd(tokens);
        bool bodySeen = false;
        bool preformatted = false;
        int openGroups = 0;
        const auto closeGroup = [&] {
            if (openGroups > 0) {
                out += u'}';
                --openGroups;
            }
        };
        for (int32_t t = 1; t <= tokens.count(); ++t) {
            const QString& token = tokens.at(t);
            const QString key = tokenKey(token.toLower());
            if (key == QLatin1String("<b>")) {
                out += QLatin1String("{\\b ");
                ++openGroups;
            } else if (key == QLatin1String("</b>") || key == QLatin1String("</font>")) {
                closeGroup();
            } else if (key == QLatin1String("<body") || key == QLatin1String("<body>")) {
                bodySeen = true;
            } else if (key == QLatin1String("<br>") || key == QLatin1String("<p>")) {
                out += QLatin1String("\\par ");
            } else if (key == QLatin1String("<font")) {
                const QString face = XML_Attribute(token, QStringLiteral("name"), QStringLiteral("Arial"));
                const bool symbol = face == QLatin1String("Monotype Sorts") || face == QLatin1String("WingDings");
                out += symbol ? QLatin1String("{\\f1 ") : QLatin1String("{\\f0 ");
                ++openGroups;
            } else if (key == QLatin1String("<pre>")) {
                preformatted = true;
            } else if (key == QLatin1String("</pre>")) {
                preformatted = false;
            } else if (key == QLatin1String("<tab>")) {
                out += QLatin1String("\\tab ");
            } else if (key == QLatin1String("<tr>") || key == QLatin1String("<tr")) {
                out += QLatin1String("\\trowd\\trgaph70\\trleft-70 ");
                const int cells = rowCells[size_t(t) + 1];
                for (int k = 1; k <= cells; ++k) {
                    // Whole twips: each boundary rounded, the last one the full width.
                    const qint64 boundary = (qint64(k) * kTableWidth * 2 + cells) / (qint64(cells) * 2);
                    out += QLatin1String("\\cellx") + QString::number(boundary);
                }
                out += QLatin1String("\\pard\\widctlpar\\intbl \\pard \\intbl ");
            } else if (key == QLatin1String("</th>") || key == QLatin1String("</td>")) {
                out += QLatin1String("\\cell ");
            } else if (key == QLatin1String("</tr>")) {
                out += QLatin1String("\\intbl\\row\\pard ");
            } else if (const auto include = token.startsWith(u'<') ? std::nullopt : reservedIncludePath(token)) {
                StrList lines;
                Lst_Read(*include, lines); // a missing file is reported there and adds no lines
                out += QLatin1String("\\par ");
                for (int32_t i = 1; i <= lines.count(); ++i) {
                    if (i > 1)
                        out += QLatin1String("\\par ");
                    out += String_RTFText(lines.at(i));
                }
            } else if (token.startsWith(u'<') || !bodySeen) {
                // other tags, and text before the body, are left out
            } else if (preformatted) {
                out += String_ToRTF(SlideText_Decode(token));
            } else {
                QString text = SlideText_Decode(token);
                text.remove(kCrLf);
                text.remove(u'\t');
                if (!Rt::trimBlanks(text).isEmpty())
                    out += String_RTFText(text);
            }
        }
        while (openGroups > 0)
            closeGroup();
        out += u'}';
        return out;
    });
}
