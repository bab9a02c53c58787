/*
 * Rewrites the markup of the slide that the presentation state names as current, in that slide's
 * entry of the code table. The setters build the new text in a copy and put it back, together with
 * the Modified mark, only when it is finished, so an edit that fails halfway leaves the stored
 * code whole. Chart attributes go through one routine that cuts out the chart tag, edits it alone
 * and puts it back. Window refreshes come after storing, so that they draw from the new code.
 */
#include "reports/SlideMarkupSetters.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "reports/PresentationSlides.h"
#include "reports/PresentationView.h"
#include "textlib/String_Pieces.h"
#include "textlib/String_Transforms.h"
#include "textlib/TagMarkup.h"

#include <QStringList>
#include <cmath>

namespace {

const QString kChartTag = QStringLiteral("<chart");

// The pieces of a blank template code, joined with CR; apostrophes become double quotes and the
// slide's end tag follows on a line of its own.
QString blankTemplate(std::initializer_list<const char*> pieces)
{
    QStringList parts;
    for (const char* piece : pieces)
        parts.append(QLatin1String(piece));
    QString code = parts.join(u'\r');
    code.replace(u'\'', u'"');
    return code + QLatin1String("\r</slide>");
}

// Where the code's first chart tag starts: "<chart" in any case, followed by the end of its name;
// -1 when there is none.
qsizetype chartTagStart(const QString& code)
{
    for (qsizetype at = code.indexOf(kChartTag, 0, Qt::CaseInsensitive); at >= 0;
         at = code.indexOf(kChartTag, at + 1, Qt::CaseInsensitive)) {
        // The name alone would also match a longer one: in "<charts><chart>" the hit at 0 is
        // followed by "s" and is passed over, and the search goes on to the tag at 8.
        const qsizetype after = at + kChartTag.size();
        if (after == code.size())
            return at;
        const QChar c = code.at(after);
        if (c == u' ' || c == u'>' || c == u'/' || c == u'\t' || c == u'\r' || c == u'\n')
            return at;
    }
    return -1;
}

// Whether the tag text carries the attribute (as the attribute reader finds one).
bool carries(const QString& tag, const QString& name)
{
    // Two reads with different defaults agree only when the value comes from the tag itself, so an
    // attribute whose value happens to be "a" still counts as carried.
    return XML_GetAtr(tag, name, QStringLiteral("a")) == XML_GetAtr(tag, name, QStringLiteral("b"));
}

SlideKind currentKind(const PresentationContext& p)
{
    const PresentationState& state = p.state();
    return state.slide(state.CurrentSlide).Kind;
}

QString& currentCode(const PresentationContext& p)
{
    return p.codes()[p.state().CurrentSlide];
}

// The number a cell's text begins with, as a decimal number.
QString leadingNumber(const QString& cell)
{
    const double value = Rt::valUnbounded(cell);
    // Infinity and not-a-number become 0, and 15 significant digits keep a value such as 0.1 from
    // showing binary rounding digits. A cell "12.5%" gives 12.5.
    return QString::number(std::isfinite(value) ? value : 0, 'g', 15);
}

} // namespace

void Preso_StoreXMLTemplate(const PresentationContext& p, int16_t kind)
{
    guarded(QStringLiteral("Preso_StoreXMLTemplate"), [&] {
        QString code;
        switch (kind) {
        case int16_t(SlideKind::Table):
            code = blankTemplate({ "<slide> ", "<table title='' heading=''> </table>" });
            break;
        case int16_t(SlideKind::Chart):
            code = blankTemplate({ "<slide> ", "<chart type='pie' top=' ' right=' ' bottom=' ' left=' '>",
                "<table title=' ' intro=' '> <tr><td>column1</td><td>column2</td></tr>", "</table>", "</chart>" });
            break;
        case int16_t(SlideKind::Text):
            code = blankTemplate({ "<slide> ", "<text title=' '> </text>" });
            break;
        default:
            Debug_IllegalCase(int(currentKind(p)), QStringLiteral("Preso_StoreXMLTemplate"));
            code = blankTemplate({ "<slide> " });
            break;
        }
        currentCode(p) = code;
        p.state().Modified = true;
    });
}

bool Preso_SetChartAttributeInXML(QString& code, const QString& name, const QString& value)
{
    const QString procedure = QStringLiteral("Preso_SetChartAttributeInXML");
    return guarded(procedure, false, [&] {
        const qsizetype start = chartTagStart(code);
        if (start < 0) {
            Debug_ConditionFailure(procedure);
            return false;
        }
        // The tag runs to its ">", as the markup's tags do.
        const qsizetype close = code.indexOf(u'>', start);
        // The piece leaves out its ">", which therefore stays in place behind the edited tag;
        // without any ">" the tag is taken to run to the end of the code.
        const qsizetype length = (close < 0 ? code.size() : close) - start;
        QString tag = code.mid(start, length);
        // Chooses between replacing and inserting. With top set to Age, <chart type="pie"> has no
        // top yet and becomes <chart top="Age" type="pie">, the new attribute going in right after
        // the six characters of the name.
        if (carries(tag, name))
            XML_SetAtr(tag, name, value);
        else
            tag.insert(kChartTag.size(), u' ' + name + u'=' + String_Enquote(value));
        code.replace(start, length, tag);
        return true;
    });
}

void Preso_SetXMLChartType(const PresentationContext& p, const QString& name)
{
    const QString procedure = QStringLiteral("Preso_SetXMLChartType");
    guarded(procedure, [&] {
        Debug_AssertNotEmpty(name, procedure);
        QString type = name;
        type.remove(u'&');
        if (currentKind(p) != SlideKind::Chart) {
            Debug_ConditionFailure(procedure);
            return;
        }
        QString code = currentCode(p);
        if (Preso_SetChartAttributeInXML(code, QStringLiteral("type"), type)) {
            currentCode(p) = code;
            p.state().Modified = true;
        }
    });
}

void Preso_SetSlideTitleXML(const PresentationContext& p, const QString& title)
{
    guarded(QStringLiteral("Preso_SetSlideTitleXML"), [&] {
        const SlideKind kind = currentKind(p);
        QString code = currentCode(p);
        if (kind == SlideKind::Chart)
            Preso_SetChartAttributeInXML(code, QStringLiteral("top"), title);
        // Here the attribute setter gets the whole code and not just the chart tag, since in the
        // blank chart and table codes the title stands on the table.
        if (kind == SlideKind::Chart || kind == SlideKind::Table)
            XML_SetAtr(code, QStringLiteral("title"), title);
        // When the edits leave the text identical, Modified is not raised, though the window is
        // redrawn either way.
        if (code != currentCode(p)) {
            currentCode(p) = code;
            p.state().Modified = true;
        }
        p.view().Af_Refresh();
    });
}

void Preso_SetChartTitlesXML(const PresentationContext& p, const QString& title, int16_t which, bool noRefresh)
{
    const QString procedure = QStringLiteral("Preso_SetChartTitlesXML");
    guarded(procedure, [&] {
        if (currentKind(p) != SlideKind::Chart) {
            Debug_ConditionFailure(procedure);
            return;
        }
        // Indexed by `which`; the null at 2 is never read, because the branch for 2 goes through
        // the slide title setter instead.
        static const char* const kNames[] = { "left", "right", nullptr, "bottom" };
        if (which == 2) {
            Preso_SetSlideTitleXML(p, title);
        } else if (which >= 0 && which <= 3) {
            QString code = currentCode(p);
            if (Preso_SetChartAttributeInXML(code, QLatin1String(kNames[which]), title)) {
                currentCode(p) = code;
                p.state().Modified = true;
            }
        }
        // The title setter has already refreshed the window for 2. Values outside 0 to 3 change no
        // code but still reach this refresh and the display below.
        if (which != 2 && !noRefresh)
            p.view().Af_Refresh();
        PresentationState& state = p.state();
        Preso_DspPresoMde(p, state.DisplayMode, state.CurrentSlide, true);
    });
}

void Preso_UpdateChartDataXML(const PresentationContext& p, const QString& data, bool noHeader)
{
    const QString procedure = QStringLiteral("Preso_UpdateChartDataXML");
    guarded(procedure, [&] {
        const QString& code = currentCode(p);
        const qsizetype table = code.indexOf(QLatin1String("<table"));
        const qsizetype rowEnd = table < 0 ? -1 : code.indexOf(QLatin1String("</tr>"), table);
        if (rowEnd < 0) {
            Debug_ConditionFailure(procedure);
            return;
        }
        // The code up to the end of the table's first row and the character after it.
        QString out = code.left(rowEnd + 5 + 1);

        QString rows = String_RTrimCR(data);
        if (!noHeader) {
            const qsizetype lineEnd = rows.indexOf(QLatin1String("\r\n"));
            // Data of a single line is then legends only and leaves no rows, so the table ends up
            // with just its first row.
            rows = lineEnd < 0 ? QString() : rows.mid(lineEnd + 2);
        }
        if (!rows.isEmpty()) {
            const QStringList lines = rows.split(QLatin1String("\r\n"));
            // The first remaining line sets the number of columns for all: a line with two tabs
            // gives a width of 3. Cells beyond that width in later lines are ignored.
            const qsizetype width = lines.first().count(u'\t') + 1;
            for (const QString& line : lines) {
                const QStringList cells = line.split(u'\t');
                if (cells.size() < width)
                    throw AppError(Rt::ErrSubscript,
                        QStringLiteral("A line of the chart's data has fewer cells than the first line."));
                out += QLatin1String("<tr><td>") + String_ConstrainLen(cells.first(), 40) + QLatin1String("</td>");
                for (qsizetype k = 1; k < width; ++k)
                    out += QLatin1String("<td>") + leadingNumber(cells.at(k)) + QLatin1String("</td>");
                out += QLatin1String("</tr>");
            }
        }
        // Whatever followed the first row is not copied, so the closing tags are written anew
        // here.
        out += QLatin1String("\r</table>\r</chart>\r</slide>");
        // The first write to the stored code; a line with too few cells has thrown before this
        // point, with only the local text touched.
        currentCode(p) = out;
        p.state().Modified = true;
    });
}
