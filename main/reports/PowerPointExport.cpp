// The slide builders of the slide show export.
#include "reports/PowerPointExport.h"

#include "answers/SlideMarkup.h"
#include "datastores/VlmSurvey.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IDataConnection.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideEvaluation.h"
#include "textlib/HtmlTables.h"
#include "textlib/SlideText.h"
#include "textlib/StrList.h"
#include "textlib/String_Pieces.h"
#include "textlib/String_Transforms.h"
#include "textlib/TagMarkup.h"

#include <QLocale>
#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <exception>

namespace {

// Turns slide markup into slides of a Pptx::Presentation. PowerPoint_SurveySlides gives a survey's
// evaluated markup as a list, the form PowerPoint_CreatePresentation takes; that function picks a
// builder for each text by the tags found in it. A builder adds a slide, sets its title in the
// first shape and fills the second with text, a table or a chart. Tables and charts take their
// cells from the text of HTM_ToMatStr, lines parted by CR LF and cells by tabs. The builders log
// their own failures through report, so a slide that fails halfway stays as far as it got and the
// export goes on.
const QString kModule = QStringLiteral("POWERPOINT.");
const QString kCrLf = QStringLiteral("\r\n");
// Both limits are compared with results of Pptx::boundHeight and so share its unit: a body above
// 280 makes the text go on on a continuation slide, a title must stay below 91.
constexpr double kBodyLimit = 280;
constexpr double kTitleLimit = 91;

// Must be called from inside a catch block: the bare throw raises the exception being handled
// again so that its type can be told apart here, and with none in flight it would end the program.
void report(const QString& procedure)
{
    try {
        throw;
    } catch (const AppError& error) {
        // Caught first, so that the error's own number reaches the log.
        Debug_Log(error.number(), error.text(), kModule + procedure);
    } catch (const std::exception& error) {
        // Standard exceptions carry no error number, so they are logged under ErrInvalidCall with
        // their text.
        Debug_Log(Rt::ErrInvalidCall, QString::fromLocal8Bit(error.what()), kModule + procedure);
    }
}

// Leading and trailing space characters only.
QString trimSpaces(const QString& text)
{
    // The kept part is [start, end). For " Q1 " start stops at 1 and end at 3, giving "Q1"; in a
    // text of spaces alone start reaches end and the result is empty. Tabs and line breaks stay,
    // unlike with QString::trimmed.
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

bool containsNoCase(const QString& text, const QString& what)
{
    return text.contains(what, Qt::CaseInsensitive);
}

bool isGapChart(const QString& markup)
{
    // Searches the whole markup, not one tag, and leaves the closing quote out of the pattern, so
    // a type that merely begins with "gap" counts too, in either case.
    return markup.toUpper().contains(QLatin1String("TYPE=\"GAP"));
}
bool isGapTable(const QString& markup)
{
    // Here the whole attribute value has to be "gap", in lower case; a table without a type gives
    // an empty text and is an ordinary table.
    return XML_GetAtr(markup, QStringLiteral("type"), QString()) == u"gap";
}

// A missing attribute gives "Untitled", so a slide built from markup without a title still shows
// one.
QString attribute(const QString& markup, const QString& name)
{
    return SlideText_Decode(XML_GetAtr(markup, name, QStringLiteral("Untitled")));
}

// The leading numeric part of a text (blanks skipped), 0 when there is none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[ \\t]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// Rounds to two decimals, a tie to the even digit: 0.125 becomes 12.5, then 12, then 0.12, while
// 0.375 becomes 37.5, then 38, then 0.38. nearbyint follows the current rounding mode, so the mode
// is set for this one call and the former one put back for the rest of the program.
double roundHalfEven2(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double scaled = std::nearbyint(value * 100);
    std::fesetround(mode);
    return scaled / 100;
}

// The data lines of a table text: the text without its trailing control characters, after its
// first line break, split at line breaks, each at tabs.
QList<QStringList> dataLines(const QString& table)
{
    // Trimmed before splitting, as a final CR LF would otherwise add an empty line at the end that
    // callers would take for data. A text without a line break has no header to skip and is data
    // as a whole.
    const QString trimmed = String_RTrimCR(table);
    const qsizetype lineBreak = trimmed.indexOf(kCrLf);
    const QString rest = lineBreak < 0 ? trimmed : trimmed.mid(lineBreak + 2);
    QList<QStringList> out;
    // Splitting an empty text still gives one empty part, so the result has at least one line and
    // each line at least one field; MSGraph_SetDataSheet relies on this when it takes the first
    // line and its first field.
    for (const QString& line : rest.split(kCrLf))
        out.append(line.split(u'\t'));
    return out;
}

// A tag's name in lower case, without "<", "/" and ">" ("p" for "<p>", "</p>" and "<p class=x>").
QString tagName(const QString& tag)
{
    // Cuts at the first space before the slash and bracket are removed, so "<BR/>" and "<br
    // class=x>" both give "br".
    QString name = tag.mid(1).section(u' ', 0, 0).toLower();
    name.remove(u'/');
    name.remove(u'>');
    return name;
}

// Tags after which a text slide's text goes on in a new paragraph.
bool endsParagraph(const QString& tag)
{
    static const QStringList names { QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("div"),
        QStringLiteral("li"), QStringLiteral("tr"), QStringLiteral("pre"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("text"),
        QStringLiteral("slide") };
    // Opening and closing tags both count because tagName drops the slash. In "<p>One</p>" the
    // first tag ends a paragraph that is still empty, which the text slide builder ignores.
    return names.contains(tagName(tag));
}

// Shape numbers count from 1, the list from 0. The reference is good only until the list of shapes
// changes, so callers that remove the shape copy it first.
Pptx::Shape& shapeAt(Pptx::Slide& slide, int number)
{
    if (number < 1 || number > slide.shapes.size())
        throw AppError(Rt::ErrSubscript, QStringLiteral("The slide has no shape %1").arg(number));
    return slide.shapes[number - 1];
}

Pptx::Shape textBox(double left, double top, double width, double height, const QString& text, double size)
{
    Pptx::Shape box;
    box.kind = Pptx::Shape::TextBox;
    box.left = left;
    box.top = top;
    box.width = width;
    box.height = height;
    box.text = text;
    box.fontSize = size;
    return box;
}

} // namespace

void PowerPointShape_SetTitle(Pptx::Shape& shape, const QString& text)
{
    try {
        shape.text = text;
        // Takes the largest size at which the title stays below the limit at the shape's width.
        // When even 16 is too tall, the loop runs out and the title keeps 16.
        for (const double size : { 44, 40, 36, 32, 28, 24, 20, 16 }) {
            shape.fontSize = size;
            if (Pptx::boundHeight(text, size, shape.width) < kTitleLimit)
                break;
        }
    } catch (...) {
        report(QStringLiteral("PowerPointShape_SetTitle"));
    }
}

QString PowerPoint_TextSlideMarkup(const QString& title, const QString& text)
{
    // CR LF matches as two separators; the empty part between them, like blank lines, is dropped
    // by SkipEmptyParts.
    static const QRegularExpression paragraphEnd(QStringLiteral("[\\r\\n\\v\\f\\x{2028}\\x{2029}]"));
    QStringList paragraphs = text.split(paragraphEnd, Qt::SkipEmptyParts);
    // A text that opens with its own title would show it twice, once as the title and once as the
    // first bullet. The comparison ignores outer white space but not case.
    if (!paragraphs.isEmpty() && paragraphs.first().trimmed() == title.trimmed())
        paragraphs.removeFirst();
    QString markup = QLatin1String("<slide><text title=") + slideAttribute(title) + u'>';
    for (const QString& paragraph : std::as_const(paragraphs)) {
        const QString item = paragraph.trimmed();
        if (item.isEmpty())
            continue;
        markup += QLatin1String("<p>") + slideText(item.startsWith(u'\u2022') ? item : QStringLiteral("\u2022 ") + item)
            + QLatin1String("</p>");
    }
    return markup + QLatin1String("</text></slide>");
}

void PowerPointPres_AddOverviewSlide(Pptx::Presentation& presentation, const PowerPointOverview& overview)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutText);
        PowerPointShape_SetTitle(slide.shapes[0], overview.title);
        // The date is written with US English month names whatever the system's locale, to match
        // the English sentence around it.
        slide.shapes[1].text
            = QStringLiteral("Analyzing %1.").arg(CountedText(overview.recordCount, u"response", u"responses")) + kCrLf
            + QStringLiteral("Presentation generated on ")
            + QLocale(QLocale::English, QLocale::UnitedStates).toString(overview.date, QStringLiteral("MMMM d, yyyy"))
            + u'.';
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddOverviewSlide"));
    }
}

void PowerPointPres_AddTextSlide(
    Pptx::Presentation& presentation, const QString& markup, const PowerPointProgress& progress)
{
    try {
        // PowerPoint_CreatePresentation tests for a text tag before a table tag, so a text slide
        // with a table inside arrives here and is passed on before a slide has been added for it.
        if (markup.toUpper().contains(QLatin1String("<TABLE"))) {
            PowerPointPres_AddTextTableSlide(presentation, markup);
            return;
        }
        const QString title = attribute(markup, QStringLiteral("title"));
        const QString continued = title + QLatin1String(" (Continued)");
        // The count before adding is the index of the slide about to be added. An index is kept
        // rather than a reference, so it still names the right slide after further slides are
        // added.
        qsizetype current = presentation.slides.size();
        PowerPointShape_SetTitle(presentation.addSlide(Pptx::LayoutText).shapes[0], title);
        StrList tokens;
        XML_Parse(markup, tokens);
        QString body;
        QString paragraph;
        bool tooTall = false;
        // A finished paragraph goes into the body of the slide being filled; the one that makes
        // the body too tall stays there, and the next piece opens the continuation slide.
        const auto endParagraph = [&] {
            // Runs of white space, line breaks included, shrink to one space. A paragraph left
            // empty, as between "</p>" and "<p>", adds no blank line to the body.
            const QString item = paragraph.simplified();
            paragraph.clear();
            if (item.isEmpty())
                return;
            body += item + kCrLf;
            Pptx::Shape& shape = presentation.slides[current].shapes[1];
            shape.text = body;
            shape.fontSize = 14;
            // Measured after the text is written, so a single paragraph taller than the limit
            // still lands on a slide instead of being moved on again and again.
            tooTall = Pptx::boundHeight(body, 14, shape.width) > kBodyLimit;
        };
        for (int32_t i = 1; i <= tokens.count(); ++i) {
            // The callbacks in progress are optional; each is tested before it is called.
            if (progress.yield)
                progress.yield();
            // Handled before the token is read, so that current, body and the flag already belong
            // to the new slide when the next paragraph ends.
            if (tooTall) {
                current = presentation.slides.size();
                PowerPointShape_SetTitle(presentation.addSlide(Pptx::LayoutText).shapes[0], continued);
                body.clear();
                tooTall = false;
            }
            const QString piece = tokens.at(i);
            if (piece.startsWith(u'<')) {
                // Tags that neither end a paragraph nor stand for a tab are dropped without
                // parting the text: "<b>12</b> of 30" becomes "12 of 30".
                if (endsParagraph(piece))
                    endParagraph();
                else if (tagName(piece) == u"tab")
                    paragraph += u' ';
                continue;
            }
            // Every run of text is kept, as the window shows it: a bullet item, a heading, the
            // lines of a list of answers and the words around a computed number alike.
            QString text = SlideText_Decode(piece);
            // Removed after decoding, so that a bullet written in encoded form goes as well.
            text.remove(u'\u2022');
            paragraph += text;
        }
        // Text after the last paragraph tag has nothing to end it and would be lost without this
        // call.
        endParagraph();
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddTextSlide"));
    }
}

void PowerPointPres_AddTextTableSlide(Pptx::Presentation& presentation, const QString& markup)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutObject);
        QString text = markup;
        // Empty rows go before the markup is parsed and before it reaches
        // PowerPointSlide_AddTable, where they could count as rows of the table and affect its
        // font size.
        text.remove(QStringLiteral("<tr></tr>"));
        StrList tokens;
        XML_Parse(text, tokens);
        QString title, caption;
        // StrList counts from 1. The last text starting with "Q" before the caption becomes the
        // title; the caption ends the search, so cell texts after it cannot replace the title.
        for (int32_t i = 1; i <= tokens.count(); ++i) {
            const QString piece = tokens.at(i);
            const QString trimmed = trimSpaces(piece);
            if (trimmed.startsWith(u'Q')) {
                title = piece;
            } else if (trimmed.startsWith(QLatin1String("Sample Answering"))) {
                // Joins the tokens at i, i + 2 and i + 4; those between are the tags when a single
                // tag parts one run of text from the next. Tokens past the end count as empty.
                caption = piece + (i + 2 <= tokens.count() ? tokens.at(i + 2) : QString())
                    + (i + 4 <= tokens.count() ? tokens.at(i + 4) : QString());
                break;
            }
        }
        PowerPointShape_SetTitle(slide.shapes[0], SlideText_Decode(title));
        // Set before the table is made, because PowerPointSlide_AddTable copies position and size
        // from this shape. It puts the table back at the same place in the list, so the caption
        // appended next is not disturbed.
        slide.shapes[1].height = 294;
        slide.shapes.append(textBox(54, 460, 612, 30, SlideText_Decode(caption), 18));
        PowerPointSlide_AddTable(slide, 2, text);
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddTextTableSlide"));
    }
}

void PowerPointPres_AddTableSlide(Pptx::Presentation& presentation, const QString& markup)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutTable);
        PowerPointShape_SetTitle(slide.shapes[0], attribute(markup, QStringLiteral("title")));
        PowerPointSlide_AddTable(slide, 2, markup);
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddTableSlide"));
    }
}

void PowerPointPres_AddChartSlide(Pptx::Presentation& presentation, const QString& markup)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutObject);
        // Chart markup carries its title in "top", table and text markup in "title".
        PowerPointShape_SetTitle(slide.shapes[0], attribute(markup, QStringLiteral("top")));
        PowerPointSlide_AddChart(slide, 2, markup);
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddChartSlide"));
    }
}

void PowerPointSlide_AddTable(Pptx::Slide& slide, int shapeNumber, const QString& markup)
{
    try {
        const QStringList lines = HTM_ToMatStr(markup).split(kCrLf);
        // The last part of the split is not counted, being the empty one after the final CR LF:
        // "A\tB\r\n1\t2\r\n" splits into three parts and has two rows.
        const int rows = int(lines.size()) - 1;
        // A copy, since the shape is removed on the next line. A table without rows fails after
        // the removal, so the slide is then left without this shape.
        Pptx::Shape place = shapeAt(slide, shapeNumber);
        slide.shapes.removeAt(shapeNumber - 1);
        if (rows < 1)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The table has no rows"));
        Pptx::Shape shape = place;
        shape.kind = Pptx::Shape::TableShape;
        shape.text.clear();
        shape.table = Pptx::Table();
        // The table starts with one column as wide as the shape; columns are added as the rows are
        // found to need them.
        shape.table.columnWidths = { place.width };
        const double size = rows < 15 ? 14 : 12;
        for (int r = 0; r < rows; ++r)
            shape.table.rows.append(QList<Pptx::TableCell> { Pptx::TableCell { QString(), size } });
        // The table stands on the slide from here on, so a failure leaves the rows written so far.
        slide.shapes.insert(shapeNumber - 1, shape);
        // Taken from the list and not from the local shape: insert stored a copy, so later changes
        // to the local one would not reach the slide.
        Pptx::Table& table = slide.shapes[shapeNumber - 1].table;
        for (int r = 0; r < rows; ++r) {
            const QStringList fields = lines.at(r).split(u'\t');
            // A row with more fields than those before it widens the whole table; a shorter row
            // leaves its last cells empty.
            while (fields.size() > table.columnCount())
                table.addColumn();
            for (qsizetype c = 0; c < fields.size(); ++c)
                table.rows[r][c] = Pptx::TableCell { fields.at(c), size };
        }
        // Shares the width equally once the final number of columns is known. Rounding can leave
        // the sum slightly off: 612 over 5 columns gives 122 each, 610 in all.
        const double width = std::round(place.width / table.columnCount());
        for (double& column : table.columnWidths)
            column = width;
    } catch (...) {
        report(QStringLiteral("PowerPointSlide_AddTable"));
    }
}

void MSGraph_SetChartType(Pptx::Chart& chart, const QString& typeName)
{
    using Pptx::ChartKind;
    // Brings the name to the form used in the table below: "&Bars" becomes "BAR". Only a final S
    // is dropped, so "Stacked Columns to 100%" keeps the one inside. "HIGH" has to be replaced
    // before "HI-", as "HIGH-" becomes "HI-" first and then "HI".
    QString name = typeName;
    name.remove(u'&');
    name = name.toUpper();
    if (name.endsWith(u'S'))
        name.chop(1);
    name.replace(QLatin1String("HIGH"), QLatin1String("HI"));
    name.replace(QLatin1String("HI-"), QLatin1String("HI"));
    // A lone "-" names no type and leaves the chart's code and kind as they are.
    if (name == u"-")
        return;
    // Names must be entered as the steps above leave them, in upper case, without "&" and without
    // a final S, or they never match. Different names may share a code, so code and kind are set
    // together.
    struct Entry {
        const char* name;
        int code;
        ChartKind kind;
    };
    // Cube charts are drawn as 3-D columns and surface charts as area charts: the chart parts
    // have no cube, and a surface needs a grid of values the slide tables do not give.
    static const Entry table[] = {
        { "AREA", -4098, ChartKind::Area },
        { "BAR", 60, ChartKind::Bar },
        { "HORIZONTAL BAR", 60, ChartKind::Bar },
        { "COLUMN", 54, ChartKind::Column },
        { "CUBE", -4169, ChartKind::Column3D },
        { "DOUGHNUT", -4120, ChartKind::Doughnut },
        { "LINE", -4101, ChartKind::Line },
        { "NORMALIZED COLUMN", 56, ChartKind::PercentColumn },
        { "STACKED COLUMNS TO 100%", 56, ChartKind::PercentColumn },
        { "PARETO", 56, ChartKind::PercentColumn },
        { "NORMALIZED BAR", 62, ChartKind::PercentBar },
        { "NORMALIZED HORIZONTAL BAR", 62, ChartKind::PercentBar },
        { "STACKED BARS TO 100%", 62, ChartKind::PercentBar },
        { "STACKED HORIZONTAL BARS TO 100%", 62, ChartKind::PercentBar },
        { "PIE", -4102, ChartKind::Pie },
        { "POLAR", 82, ChartKind::Radar },
        { "SCATTER", -4169, ChartKind::Scatter },
        { "SCATTER (X VS. Y)", -4169, ChartKind::Scatter },
        { "SPLINE", 73, ChartKind::SmoothLine },
        { "FIT TO CURVE", 73, ChartKind::SmoothLine },
        { "STACKED COLUMN", 55, ChartKind::StackedColumn },
        { "STACKED BAR", 61, ChartKind::StackedBar },
        { "STACKED HORIZONTAL BAR", 61, ChartKind::StackedBar },
        { "SURFACE", -4103, ChartKind::Area },
    };
    for (const Entry& entry : table) {
        if (name == QLatin1String(entry.name)) {
            chart.typeCode = entry.code;
            chart.kind = entry.kind;
            return;
        }
    }
    // An unknown name is logged and drawn as a bar chart, with the same code and kind as "BAR".
    Debug_IllegalCase(name, kModule + QStringLiteral("MSGraph_SetChartType"));
    chart.typeCode = 60;
    chart.kind = ChartKind::Bar;
}

// Keys are (row, column), both from 1, and the table is turned on its side: header fields go down
// column 1, data lines become columns. "Brand\tA\tB" followed by "X\t1\t2" puts A at (2, 1), B at
// (3, 1), X at (1, 2), 1 at (2, 2) and 2 at (3, 2).
void MSGraph_SetDataSheet(MSGraphDataSheet& sheet, const QString& lines)
{
    try {
        sheet.cells.clear();
        const QStringList header = lines.section(kCrLf, 0, 0).split(u'\t');
        if (header.size() > 1)
            for (qsizetype i = 1; i < header.size(); ++i)
                sheet.cells.insert({ int(i + 1), 1 }, header.at(i));
        const QList<QStringList> data = dataLines(lines);
        // The first data line sets the number of fields. Further fields of longer lines are
        // ignored; a shorter line is a failure. The check runs over the lines before a value is
        // stored, so a failure leaves the header names alone in the sheet.
        const qsizetype width = data.constFirst().size();
        for (qsizetype k = 0; k < data.size(); ++k)
            if (data.at(k).size() < width)
                throw AppError(Rt::ErrSubscript,
                    QStringLiteral("Data line %1 has %2, not %3")
                        .arg(k + 1)
                        .arg(CountedText(data.at(k).size(), u"field", u"fields"))
                        .arg(width));
        for (qsizetype k = 0; k < data.size(); ++k) {
            const int column = int(k + 2);
            sheet.cells.insert({ 1, column }, String_ConstrainLen(data.at(k).at(0), 40));
            for (qsizetype j = 1; j < width; ++j)
                sheet.cells.insert({ int(j + 1), column }, leadingNumber(data.at(k).at(j)));
        }
    } catch (...) {
        report(QStringLiteral("MSGraph_SetDataSheet"));
    }
}

// Reads the sheet as MSGraph_SetDataSheet lays it out: row 1 holds the categories, column 1 the
// series names, and each further row the values of a series. The extent comes from the largest
// keys present; a cell missing within it gives an empty text or 0, so each series has as many
// values as there are categories.
void MSGraph_Update(Pptx::Chart& chart, const MSGraphDataSheet& sheet)
{
    int rows = 1, columns = 1;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        rows = std::max(rows, it.key().first);
        columns = std::max(columns, it.key().second);
    }
    chart.categories.clear();
    chart.seriesNames.clear();
    chart.values.clear();
    for (int c = 2; c <= columns; ++c)
        chart.categories << sheet.cells.value({ 1, c }).toString();
    for (int r = 2; r <= rows; ++r) {
        chart.seriesNames << sheet.cells.value({ r, 1 }).toString();
        QList<double> values;
        for (int c = 2; c <= columns; ++c)
            values << sheet.cells.value({ r, c }).toDouble();
        chart.values << values;
    }
}

void PowerPointSlide_AddChart(Pptx::Slide& slide, int shapeNumber, const QString& markup)
{
    try {
        Pptx::Shape place = shapeAt(slide, shapeNumber);
        slide.shapes.removeAt(shapeNumber - 1);
        Pptx::Shape shape = place;
        shape.kind = Pptx::Shape::ChartShape;
        shape.text.clear();
        // The chart goes onto the slide before the markup is parsed, so a later failure leaves a
        // chart in this place rather than a gap in the shape numbers.
        slide.shapes.insert(shapeNumber - 1, shape);
        Pptx::Chart& chart = slide.shapes[shapeNumber - 1].chart;
        StrList tokens;
        XML_Parse(markup, tokens);
        // Pie is the type when the markup names none; with more than one chart tag the last one
        // decides.
        QString type = QStringLiteral("pie");
        for (int32_t i = 1; i <= tokens.count(); ++i) {
            const QString name = tokens.at(i).section(u' ', 0, 0).toUpper();
            if (name == u"<CHART" || name == u"<CHART>")
                type = XML_GetAtr(tokens.at(i), QStringLiteral("type"), QStringLiteral("pie"));
        }
        MSGraph_SetChartType(chart, SlideText_Decode(type));
        MSGraphDataSheet sheet;
        MSGraph_SetDataSheet(sheet, HTM_ToMatStr(markup));
        // MSGraph_SetDataSheet logs its failure and returns, so this runs in either case; after a
        // short data line the chart gets series names without categories or values.
        MSGraph_Update(chart, sheet);
    } catch (...) {
        report(QStringLiteral("PowerPointSlide_AddChart"));
    }
}

void PowerPointPres_AddGapSlide(Pptx::Presentation& presentation, const QString& markup)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutObject);
        PowerPointShape_SetTitle(slide.shapes[0], attribute(markup, QStringLiteral("top")));
        PowerPointSlide_AddChart(slide, 2, markup);
        Pptx::Shape& shape = shapeAt(slide, 2);
        // PowerPointSlide_AddChart reports its failures instead of throwing them, so only the kind
        // of the shape tells whether a chart was made.
        if (shape.kind != Pptx::Shape::ChartShape)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The slide has no chart"));
        // Overrides the type chosen from the markup: a gap chart is drawn as columns without a
        // legend.
        shape.chart.typeCode = 51;
        shape.chart.kind = Pptx::ChartKind::Column;
        shape.chart.hasLegend = false;
        const QList<QStringList> lines = dataLines(HTM_ToMatStr(markup));
        const QLocale locale;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList& fields = lines.at(i);
            if (fields.size() < 3)
                throw AppError(Rt::ErrSubscript, QStringLiteral("Data line %1 has no two averages").arg(i + 1));
            // The gap is the first average less the second: 4.5 and 3.25 give 1.25. The boxes
            // stand side by side, the first at 75, the second at 150.
            const double gap = roundHalfEven2(leadingNumber(fields.at(1)) - leadingNumber(fields.at(2)));
            slide.shapes.append(textBox(
                75.0 * double(i + 1), 150, 100, 30, QLatin1String("Gap: ") + locale.toString(gap, 'g', 15), 14));
        }
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddGapSlide"));
    }
}

QString PowerPoint_GapNumberText(double value)
{
    const double rounded = roundHalfEven2(value);
    if (rounded == 0)
        return QStringLiteral(" 0");
    QString text = QString::number(std::fabs(rounded), 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (rounded < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

void PowerPointPres_AddGapTableSlide(Pptx::Presentation& presentation, const QString& markup)
{
    try {
        Pptx::Slide& slide = presentation.addSlide(Pptx::LayoutObject);
        PowerPointShape_SetTitle(slide.shapes[0], attribute(markup, QStringLiteral("title")));
        QStringList lines = HTM_ToMatStr(markup).split(kCrLf);
        // Drops the empty part after a final CR LF, so count is the header plus the data lines.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        const int count = int(lines.size());
        const Pptx::Shape place = shapeAt(slide, 2);
        slide.shapes.removeAt(1);
        Pptx::Shape shape = place;
        shape.kind = Pptx::Shape::TableShape;
        shape.text.clear();
        shape.table.columnWidths = { place.width / 4, place.width / 4, place.width / 4, place.width / 4 };
        // Three rows more than the lines: an empty one at index count, the totals at count + 1 and
        // the averages at count + 2.
        for (int r = 0; r < count + 3; ++r)
            shape.table.rows.append(QList<Pptx::TableCell>(4, Pptx::TableCell { QString(), 18 }));
        slide.shapes.insert(1, shape);
        Pptx::Table& table = slide.shapes[1].table;

        // Every number is read before anything is written: a bad table leaves the table empty.
        const QLocale locale;
        QList<QStringList> fields;
        QList<double> gaps;
        double sums[3] = { 0, 0, 0 };
        for (int r = 0; r < count; ++r) {
            fields.append(lines.at(r).split(u'\t'));
            if (r == 0)
                continue;
            const QStringList& line = fields.constLast();
            if (line.size() < 3)
                throw AppError(Rt::ErrSubscript, QStringLiteral("Line %1 has no two averages").arg(r + 1));
            bool ok1 = false, ok2 = false;
            // Unlike leadingNumber, this takes the whole field as a number in the default locale's
            // notation, so a field with other text in it is a failure and not 0.
            const double first = locale.toDouble(line.at(1).trimmed(), &ok1);
            const double second = locale.toDouble(line.at(2).trimmed(), &ok2);
            if (!ok1 || !ok2)
                throw AppError(Rt::ErrTypeMismatch, QStringLiteral("Line %1 holds no two numbers").arg(r + 1));
            sums[0] += first;
            sums[1] += second;
            sums[2] += first - second;
            gaps.append(first - second);
        }
        // With the header alone the averages would divide by count - 1 = 0.
        if (count < 2)
            throw AppError(Rt::ErrDivisionByZero, QStringLiteral("The gap table has no lines"));
        // The last line is a data line by now and was found to have at least three fields, so this
        // gives 3, the column where the third total also goes.
        const int gapColumn = int(std::min<qsizetype>(fields.constLast().size(), 3));
        const auto put = [&](int row, int column, const QString& text) {
            if (column < table.columnCount())
                table.rows[row][column] = Pptx::TableCell { text, 12 };
        };
        for (int r = 0; r < count; ++r)
            for (qsizetype c = 0; c < fields.at(r).size(); ++c)
                put(r, int(c), fields.at(r).at(c));
        // Written after the fields, so the gap replaces a fourth field where a line has one; put
        // ignores columns beyond the table.
        put(0, gapColumn, QStringLiteral("Gap"));
        for (qsizetype i = 0; i < gaps.size(); ++i)
            put(int(i + 1), gapColumn, PowerPoint_GapNumberText(gaps.at(i)));
        put(count + 1, 0, QStringLiteral("Column Totals"));
        put(count + 2, 0, QStringLiteral("Averages"));
        for (int c = 0; c < 3; ++c) {
            put(count + 1, c + 1, PowerPoint_GapNumberText(sums[c]));
            put(count + 2, c + 1, PowerPoint_GapNumberText(sums[c] / (count - 1)));
        }
        table.columnWidths = { 300, 104, 104, 104 };
    } catch (...) {
        report(QStringLiteral("PowerPointPres_AddGapTableSlide"));
    }
}

// Gives false when cancelled, with the slides made so far left in the presentation, and true
// otherwise, even if single slides failed and were logged.
bool PowerPoint_CreatePresentation(Pptx::Presentation& presentation, const QStringList& markups,
    const std::optional<PowerPointOverview>& overview, int slideChoice, const PowerPointProgress& progress)
{
    if (progress.open)
        progress.open(QStringLiteral("Presentation"), QStringLiteral("Exporting slides..."));
    const auto close = [&] {
        if (progress.close)
            progress.close();
    };
    if (overview)
        PowerPointPres_AddOverviewSlide(presentation, *overview);
    const qsizetype n = markups.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Yields before asking about cancellation, so that a request made during the yield takes
        // effect before another slide is built.
        if (progress.yield)
            progress.yield();
        if (progress.cancelled && progress.cancelled()) {
            close();
            return false;
        }
        if (progress.set)
            progress.set(double(i + 1) / double(n));
        const QString& markup = markups.at(i);
        // The order of the tests matters, as a markup can hold several of these tags: a chart may
        // carry its data as a table, and a text slide may contain one. Markup with none of the
        // three adds no slide.
        if (containsNoCase(markup, QStringLiteral("<chart"))) {
            // Gap charts, like gap tables below, are made whatever slideChoice says; it leaves out
            // only the ordinary ones.
            if (isGapChart(markup))
                PowerPointPres_AddGapSlide(presentation, markup);
            else if (slideChoice != kSlideChoiceNoCharts)
                PowerPointPres_AddChartSlide(presentation, markup);
        } else if (containsNoCase(markup, QStringLiteral("<text"))) {
            PowerPointPres_AddTextSlide(presentation, markup, progress);
        } else if (containsNoCase(markup, QStringLiteral("<table"))) {
            if (isGapTable(markup))
                PowerPointPres_AddGapTableSlide(presentation, markup);
            else if (slideChoice != kSlideChoiceNoTables)
                PowerPointPres_AddTableSlide(presentation, markup);
        }
    }
    close();
    return true;
}

std::optional<QStringList> PowerPoint_SurveySlides(const LastWizardAnswers& wizard, VlmSurvey& survey, ReportRun& run,
    bool titlesFromText, bool verbatims, const PowerPointProgress& progress)
{
    // Thrown to the caller and not logged here, unlike failures in the slide builders.
    if (!survey.GetQuestionnaire())
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The survey has no questionnaire."));
    CoreCollection slides;
    ResRpt_GenXMLSlides(wizard, slides, *survey.GetQuestionnaire(), titlesFromText, verbatims);
    const QStringList codes = slides.toStringList();
    QStringList evaluated;
    // Begun once, ahead of the loop, so that the slides are evaluated within the same run.
    run.Begin();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (progress.yield)
            progress.yield();
        evaluated << Preso_UpdXMLTemCdeInRun(run, survey, codes.at(i));
        if (progress.set)
            progress.set(double(i + 1) / double(codes.size()));
        // Cancelling gives no list at all, not a partial one, even after the last slide; an empty
        // list instead means that there were no slides.
        if (progress.cancelled && progress.cancelled())
            return std::nullopt;
    }
    return evaluated;
}

qint64 PowerPoint_RecordCount(VlmSurvey& survey)
{
    // A survey without a data connection counts as having no records.
    return survey.DataConnection() ? survey.DataConnection()->GetRecordCount() : 0;
}
