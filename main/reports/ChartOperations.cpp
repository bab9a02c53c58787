/*
 * Changes, fills, exports, loads and saves charts on behalf of menus and slides. Type names are
 * normalised and looked up in a table of gallery, stacking and style bits; tab-separated text
 * becomes a chart's data; and a chart can be written out as HTML bars. File work goes through one
 * open and one save operation, which tell the user of failures themselves, so their callers need
 * only stop. The format painter rests on both: one command saves the look to a fixed file, the
 * other applies that file to another chart.
 */
#include "reports/ChartOperations.h"

#include "appenv/ApplicationData.h"
#include "files/FileName.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "textlib/HtmlTables.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Pieces.h"
#include "textlib/String_Transforms.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <cerrno>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ---- Type names ------------------------------------------------------------------------------

constexpr int kStackingUnchanged = -1;

// A row changes only what it names: the bits in set are turned on, those in clear turned off, and
// stacking is left alone when it is kStackingUnchanged. "COLUMN" and "BAR" share a gallery, so
// each must state HorizontalBars one way or the other, or the direction of the previous type would
// remain.
struct TypeRow {
    std::initializer_list<const char*> names;
    ChartGallery gallery;
    int stacking;
    uint32_t set;
    uint32_t clear;
};

using namespace ChartStyle;

// The type names of slide markup and menus, normalised (ChartType_Normalize).
// clang-format off
const TypeRow kTypeRows[] = {
    { { "AREA" },                                      ChartGallery::Area,     kStackingUnchanged, 0, 0 },
    { { "BAR", "HORIZONTAL BAR" },                     ChartGallery::Bar,      0, HorizontalBars, 0 },
    { { "COLUMN" },                                    ChartGallery::Bar,      0, 0, HorizontalBars },
    { { "CUBE" },                                      ChartGallery::Cube,     kStackingUnchanged, 0, 0 },
    { { "DOUGHNUT" },                                  ChartGallery::Doughnut, kStackingUnchanged, PointLegend, 0 },
    { { "HILOW", "OPEN-HILOW-CLOSE" },                 ChartGallery::HiLow,    kStackingUnchanged, 0, 0 },
    { { "LINE" },                                      ChartGallery::Line,     kStackingUnchanged, 0, 0 },
    { { "NORMALIZED COLUMN", "STACKED COLUMNS TO 100%" }, ChartGallery::Bar,   2, 0, HorizontalBars },
    { { "NORMALIZED BAR", "NORMALIZED HORIZONTAL BAR", "STACKED BARS TO 100%", "STACKED HORIZONTAL BARS TO 100%" },
                                                       ChartGallery::Bar,      2, HorizontalBars, 0 },
    { { "PARETO" },                                    ChartGallery::Pareto,   kStackingUnchanged, 0, 0 },
    { { "PIE" },                                       ChartGallery::Pie,      kStackingUnchanged, PointLegend, 0 },
    { { "POLAR" },                                     ChartGallery::Polar,    kStackingUnchanged, 0, 0 },
    { { "SCATTER", "SCATTER (X VS. Y)" },              ChartGallery::Scatter,  kStackingUnchanged, 0, 0 },
    { { "SPLINE", "FIT TO CURVE" },                    ChartGallery::Spline,   kStackingUnchanged, 0, 0 },
    { { "STACKED COLUMN" },                            ChartGallery::Bar,      1, SeriesLegend, HorizontalBars },
    { { "STACKED BAR", "STACKED HORIZONTAL BAR" },     ChartGallery::Bar,      1, HorizontalBars | SeriesLegend, 0 },
    { { "SURFACE" },                                   ChartGallery::Surface,  kStackingUnchanged, 0, 0 },
};
// clang-format on

const TypeRow* typeRow(const QString& normalized)
{
    // Only normalised names match. A name ending in S in the table would miss its own spelling,
    // because normalising takes that S off.
    for (const TypeRow& row : kTypeRows) {
        for (const char* name : row.names) {
            if (normalized == QLatin1String(name))
                return &row;
        }
    }
    return nullptr;
}

// Stacking and the style bits a row doesn't mention survive the change: a stacked chart turned
// into "AREA" stays stacked, while "COLUMN" sets stacking back to none.
void applyRow(ChartModel& chart, const TypeRow& row)
{
    chart.setGallery(row.gallery);
    chart.setStyleBits(row.set, true);
    chart.setStyleBits(row.clear, false);
    if (row.stacking != kStackingUnchanged)
        chart.setStacking(ChartStacking(row.stacking));
}

// ---- Data text -------------------------------------------------------------------------------

// A cell as a chart value: a number as the runtime reads one ("," groups digits), else 0. A
// percentage ("40%", as a slide's "0%" column shows it) is the number before its sign, so the
// chart shows the percentages the table beside it shows.
double cellValue(const QString& cell)
{
    // " 1,250 " gives 1250, "40%" gives 40 and not 0.4, and "n/a" gives 0. The text is trimmed
    // again after the percent sign goes, since "40 %" leaves a blank behind. Commas are removed
    // only once the text has passed as a number.
    QString digits = cell.trimmed();
    if (digits.endsWith(u'%'))
        digits.chop(1);
    if (!Rt::isNumeric(digits))
        return 0;
    digits = digits.trimmed();
    digits.remove(u',');
    // A number beyond the range of a double is no chart value.
    const double value = Rt::valUnbounded(digits);
    // setValue throws on an infinite value, so one oversized cell would otherwise refuse the whole
    // text.
    return std::isfinite(value) ? value : 0;
}

// The shortest digits that read back as the same double, with a point as decimal sign in every
// locale, which is also how the model writes its data text.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---- HTML ------------------------------------------------------------------------------------

const char* const kBarColours[] = { "RED", "YELLOW", "BLUE", "GREEN", "MAGENTA", "VIOLET" };

// The bar of a value: its width in percent of the page (70 for the largest value, halves to
// the even number), the rest of the row and the value.
QString barCells(double value, double largest, const QString& colour)
{
    // The largest value must not be 0; the export checks that before it gets here. With a largest
    // value of 100, 25 gives 17.5 and so 18, and 15 gives 10.5 and so 10. The remaining cell takes
    // 75 less the width, which with the 25% label cell makes up 100.
    const double width = Rt::roundHalfEven(70 * value / largest);
    return QLatin1String("<TD WIDTH=") + numberText(width) + QLatin1String("% BGCOLOR=\"") + colour
        + QLatin1String("\">&nbsp</TD><TD WIDTH=") + numberText(75 - width) + QLatin1String("%>") + numberText(value)
        + QLatin1String("</TD></TR></TABLE>");
}

// The chart's data as matrix text for the data table: each cell's text caret-encoded, so the
// table shows it exactly, whatever it holds.
QString escapedMatrix(const ChartModel& chart)
{
    // Laid out like the model's data text, with an empty corner cell and then the legends, but
    // here the texts are encoded where the model would replace tabs and line breaks.
    QString text;
    for (int s = 0; s < chart.seriesCount(); ++s)
        text += u'\t' + CaretStr_Encode(chart.seriesLegend(s));
    for (int p = 0; p < chart.pointCount(); ++p) {
        text += kCrLf + CaretStr_Encode(chart.pointLabel(p));
        for (int s = 0; s < chart.seriesCount(); ++s)
            text += u'\t' + numberText(chart.value(s, p));
    }
    return text;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. A throw before that
// discards the temporary file and leaves the target as it was, which the message in cfx_FileSave
// promises the user. Access is limited before the first byte is written.
void saveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(out, path);
    FileErrors::writeAll(out, bytes);
    if (!commitWhole(out))
        throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
}

} // namespace

// ---- Free operations -------------------------------------------------------------------------

QString ChartType_Normalize(const QString& name)
{
    // Brings menu captions and markup spellings to one form: "&Columns" becomes "COLUMN". Only one
    // final S is taken off, so "Stacked Columns to 100%" keeps its inner one and the table spells
    // it that way.
    QString n = name;
    n.remove(u'&');
    n = n.toUpper();
    if (n.endsWith(u'S'))
        n.chop(1);
    // The order matters: "High-Low" first becomes "HI-LOW" and then "HILOW". The second
    // replacement looks for "HI-", which exists in such a name only after the first.
    n.replace(QLatin1String("HIGH"), QLatin1String("HI"));
    n.replace(QLatin1String("HI-"), QLatin1String("HI"));
    return n;
}

void cfx_SetTypeFromStr(ChartModel& chart, const QString& name)
{
    guarded(QStringLiteral("cfx_SetTypeFromStr"), [&] {
        // Both legend flags go first, so that the point legend a pie switched on doesn't stay when
        // the chart becomes a line chart. The table row then turns on the one its type wants.
        chart.setStyleBits(PointLegend | SeriesLegend, false);
        const QString normalized = ChartType_Normalize(name);
        // A bare "-" is no type name: the gallery and stacking stay as they are and no illegal
        // case is reported.
        if (normalized == QLatin1String("-"))
            return;
        const TypeRow* row = typeRow(normalized);
        if (!row) {
            Debug_IllegalCase(name, QStringLiteral("cfx_SetTypeFromStr"));
            // An unknown name is reported and then treated as a horizontal bar chart. The table
            // must keep its "BAR" row, since the result of this second lookup is used without a
            // test.
            row = typeRow(QStringLiteral("BAR"));
        }
        applyRow(chart, *row);
    });
}

// Replaces the chart's data with tab-separated text and keeps its look, apart from the lower end
// of the value axis. Everything is built in a copy that is assigned last, so an error on the way,
// such as too many values, leaves the caller's chart unchanged.
void cfx_CreateChartFromData(ChartModel& chart, const QString& text, bool noLegendLine)
{
    guarded(QStringLiteral("cfx_CreateChartFromData"), [&] {
        // The lines, legends and cells below are views into this string, so it must live as long
        // as they do.
        const QString trimmed = String_RTrimCR(text);
        QList<QStringView> lines;
        // Splitting an empty string gives one empty line, which would turn into a point without a
        // label; empty text must give no points.
        if (!trimmed.isEmpty())
            lines = QStringView(trimmed).split(QStringView(u"\r\n"));
        QList<QStringView> legends;
        if (!noLegendLine && !lines.isEmpty()) {
            legends = lines.takeFirst().split(u'\t');
            // The first cell of the legend line stands above the point labels and belongs to no
            // series.
            legends.removeFirst();
        }
        // The columns are those of the first data line; without one, those of the legend line.
        const int columns = lines.isEmpty() ? int(legends.size()) + 1 : int(lines.first().count(u'\t')) + 1;
        const int series = columns - 1;
        ChartModel built = chart;
        built.resetData(series, int(lines.size()));
        // Legends beyond the series are dropped, and series beyond the legends keep the empty
        // legend resetData gave them.
        for (int s = 0; s < series && s < legends.size(); ++s)
            built.setSeriesLegend(s, legends.at(s).toString());
        for (int p = 0; p < lines.size(); ++p) {
            const QList<QStringView> cells = lines.at(p).split(u'\t');
            built.setPointLabel(p, String_ConstrainLen(cells.first().toString(), 40));
            // Lines may differ in length: missing cells leave the value at 0, and cells beyond the
            // first line's columns are ignored.
            for (int s = 0; s < series && s + 1 < cells.size(); ++s)
                built.setValue(s, p, cellValue(cells.at(s + 1).toString()));
        }
        // Only the minimum is fixed, at 0; the maximum and step stay as the chart had them.
        ChartValueScale scale = built.valueScale();
        scale.minimum = 0;
        built.setValueScale(scale);
        chart = built;
    });
}

bool cfx_Export_HTMBody(const ChartModel& chart, CoreStringBuilder& out)
{
    return guarded(QStringLiteral("cfx_Export_HTMBody"), false, [&] {
        out.Append(QLatin1String("<H2>") + EscapeHtml(chart.title(ChartTitle::Top)) + QLatin1String("</H2>") + kCrLf);
        const std::optional<double> largest = chart.largestValue();
        // Each bar's width is a share of the largest value, so a chart without values, or whose
        // largest is 0, has nothing to measure against and is refused here.
        if (!largest || *largest == 0)
            throw AppError(Rt::ErrDivisionByZero);
        const double max = *largest;
        // A single series is drawn as blue bars under its legend. Otherwise there are two or more
        // series, since a chart with none has no values and was refused above; these get a data
        // table first and then a block of bars for each point.
        if (chart.seriesCount() == 1) {
            out.Append(QLatin1String("<TABLE>") + kCrLf);
            out.Append(QLatin1String("<TABLE WIDTH=90%><TR><TD ALIGN=RIGHT WIDTH=25%></TD><TD>")
                + EscapeHtml(chart.seriesLegend(0).trimmed()) + QLatin1String("</TD>") + kCrLf);
            for (int p = 0; p < chart.pointCount(); ++p) {
                out.Append(QLatin1String("<TABLE WIDTH=90%><TR><TD ALIGN=RIGHT WIDTH=25%>")
                    + EscapeHtml(chart.pointLabel(p)) + QLatin1String("</TD>")
                    + barCells(chart.value(0, p), max, QStringLiteral("BLUE")) + kCrLf);
            }
            out.Append(QLatin1String("</TABLE>") + kCrLf);
        } else {
            out.Append(HTM_GenTblStr(escapedMatrix(chart)) + QLatin1String("<P>") + kCrLf);
            out.Append(QLatin1String("<TABLE>") + kCrLf);
            for (int p = 0; p < chart.pointCount(); ++p) {
                out.Append(QLatin1String("</TABLE><P>") + EscapeHtml(chart.pointLabel(p)) + QLatin1String("<BR><TABLE>")
                    + kCrLf);
                for (int s = 0; s < chart.seriesCount(); ++s) {
                    // Colours follow the series, so a series looks the same in every block. There
                    // are six, so series 6 is red again like series 0.
                    out.Append(QLatin1String("<TABLE WIDTH=90%><TD ALIGN=RIGHT WIDTH=25%>")
                        + EscapeHtml(chart.seriesLegend(s)) + QLatin1String("</TD>")
                        + barCells(chart.value(s, p), max, QLatin1String(kBarColours[s % 6])) + kCrLf);
                }
            }
            out.Append(QLatin1String("</TABLE>") + kCrLf);
        }
        // A three-column table sets the left and right titles at the outer ends of one row and the
        // bottom title in the middle of the next.
        out.Append(QLatin1String("<TABLE><TR><TD>") + EscapeHtml(chart.title(ChartTitle::Left))
            + QLatin1String("</TD><TD></TD><TD>") + EscapeHtml(chart.title(ChartTitle::Right))
            + QLatin1String("</TD></TR>") + kCrLf);
        out.Append(QLatin1String("<TR><TD></TD><TD><I>") + EscapeHtml(chart.title(ChartTitle::Bottom))
            + QLatin1String("</I></TD><TD></TD></TR></TABLE>") + kCrLf);
        return true;
    });
}

// ---- Operations with the program's services ---------------------------------------------------

ChartOperations::ChartOperations(Prompter& prompter, ApplicationData& appData,
    std::function<void(const QString&)> showStatus, std::function<QString(const QString&, const QString&)> menuPathText)
    : mPrompter(prompter)
    , mAppData(appData)
    , mShowStatus(std::move(showStatus))
    , mMenuPathText(std::move(menuPathText))
{
}

// Loads a file into the chart, either whole or, for Format, as a look laid over the present data.
// A file that also holds data can serve as a format, because applyFormat ignores it. The chart is
// touched only after the file has been read and accepted, so a missing or refused file leaves it
// as it was.
bool ChartOperations::cfx_FileOpen(ChartModel& chart, const QString& path, ChartFileContent content) const
{
    // 0 means success. Each kind of failure sets a number here, so that a single dialog after the
    // try block serves them all.
    int number = 0;
    QString problem;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileErrors::openError(path, false, errno);
        const ChartFileRead read = ChartFile_Read(file.readAll());
        // A refused file does not throw: the reader returns no chart and a reason in the user's
        // words, which becomes the dialog's text.
        if (!read.chart) {
            number = 321;
            problem = read.problem;
        } else if (content == ChartFileContent::Chart) {
            chart = *read.chart;
        } else {
            chart.applyFormat(*read.chart);
        }
    } catch (const AppError& e) {
        number = e.number();
        problem = e.text();
    } catch (const std::bad_alloc&) {
        // This must come before the std::exception handler, which would also catch it. The text
        // stays empty, and the number alone tells what happened.
        number = Rt::ErrOutOfMemory;
    } catch (const std::exception& e) {
        number = 51;
        problem = QString::fromLocal8Bit(e.what());
    }
    if (number == 0)
        return true;
    Debug_ErrorDialog(number, problem,
        QLatin1String("opening a ") + mAppData.companyNameShort() + QLatin1String(" Chart file ")
            + FileName_Capitalize(path));
    return false;
}

// Returns true only when the file was fully written and put in place. A failed write is reported
// to the user here, so callers need no message of their own.
bool ChartOperations::cfx_FileSave(const ChartModel& chart, const QString& path, ChartFileContent content) const
{
    const QString name = QStringLiteral("cfx_FileSave");
    return guarded(name, false, [&] {
        // The bytes are made before the file is opened and outside the inner try, so an error in
        // making them is not shown as a failure to write to this path.
        const QByteArray bytes = ChartFile_Bytes(chart, content);
        try {
            saveBytes(path, bytes);
        } catch (const AppError& e) {
            // The user learns what was not saved and why; the diagnostics file keeps the report.
            Debug_WriteDiagnostics(name, e.number(), e.text());
            const bool format = content == ChartFileContent::Format;
            mPrompter.message({ (format ? QLatin1String("The chart format") : QLatin1String("The chart"))
                    + QLatin1String(" could not be saved to ") + path + QLatin1String(": ") + e.text()
                    + QLatin1String("\r\nThe file as it was before is unchanged. Save it again under another name "
                                    "or in another folder."),
                format ? QStringLiteral("Save Chart Format") : QStringLiteral("Save Chart"), PromptIcon::Critical });
            return false;
        }
        return true;
    });
}

bool ChartOperations::cfx_ApplyTemplate(ChartModel& chart, const QString& path) const
{
    return guarded(QStringLiteral("cfx_ApplyTemplate"), false, [&] {
        // cfx_FileOpen has already shown the user why it failed, so this only stops, before the
        // status line could claim success.
        if (!cfx_FileOpen(chart, path, ChartFileContent::Format))
            return false;
        showStatus(QStringLiteral("The template was applied to the current slide."));
        return true;
    });
}

// Indices 0 to 3 are the titles in ChartTitle order. 4 is the menu's separator and is reported as
// a programming error, 5 returns false without a report, and anything else is an illegal case.
// True means that the title was changed.
bool ChartOperations::cfx_SetTitle(ChartModel& chart, int16_t index) const
{
    const QString name = QStringLiteral("cfx_SetTitle");
    return guarded(name, false, [&] {
        if (index < 0 || index > 5) {
            Debug_Assert(false, name);
            Debug_IllegalCase(int(index), name);
            return false;
        }
        if (index == 4) {
            Debug_Programmer(QStringLiteral("Invalid title selection (seperator)"), name);
            return false;
        }
        if (index == 5)
            return false;
        // The words must stay in the order of ChartTitle, as the same index picks the word and the
        // title. Index 2 gives "top" and the caption "Set Top Title".
        static const char* const kWords[] = { "left", "right", "top", "bottom" };
        const QString word = QLatin1String(kWords[index]);
        const QString caption = QLatin1String("Set ") + word.left(1).toUpper() + word.mid(1) + QLatin1String(" Title");
        const std::optional<QString> answer = mPrompter.input({
            QLatin1String("Please enter a new ") + word + QLatin1String(" title for this chart slide:"),
            caption,
            chart.title(index),
        });
        // An empty answer counts like a cancelled prompt: the old title stays and the caller
        // learns that nothing changed.
        if (!answer || answer->isEmpty())
            return false;
        chart.setTitle(index, *answer);
        return true;
    });
}

void ChartOperations::showStatus(const QString& text) const
{
    // The callback may be left empty, and calling an empty std::function would throw.
    if (mShowStatus)
        mShowStatus(text);
}

// Both painter commands take the path from here, so what one saves is what the other looks for.
QString ChartOperations::paintcanPath() const
{
    return mAppData.UserFile(QLatin1String(kPaintcanFile));
}

// Saves the look alone, replacing the one picked before, so the latest chart is the one
// cfx_FormatPainter applies.
bool ChartOperations::cfx_FormatPaintcan(const ChartModel& chart) const
{
    return guarded(QStringLiteral("cfx_FormatPaintcan"), false,
        [&] { return cfx_FileSave(chart, paintcanPath(), ChartFileContent::Format); });
}

void ChartOperations::cfx_FormatPainter(ChartModel& chart) const
{
    guarded(QStringLiteral("cfx_FormatPainter"), [&] {
        const QString path = paintcanPath();
        // Only a regular file counts; a folder of that name is treated like no template, and the
        // user is told how to pick one.
        if (QFileInfo(path).isFile()) {
            cfx_ApplyTemplate(chart, path);
            return;
        }
        // Without a callback for menu paths, a fixed wording completes the sentence of the message
        // below.
        const QString menuPath = mMenuPathText
            ? mMenuPathText(QStringLiteral("Format"), QStringLiteral("Format Paintcan"))
            : QStringLiteral("choose Format Paintcan from the Format menu");
        mPrompter.message({
            QLatin1String("This action will apply the Format Paintcan template to the current chart.") + kCrLf + kCrLf
                + QLatin1String("Currently, there is no such template. To pick a chart to use for this template, click "
                                "the Format Paintcan button (on the standard toolbar) or ")
                + menuPath + u'.',
            QStringLiteral("Format Paintcan"),
            PromptIcon::Information,
        });
    });
}

// Asks first, with Yes as the preset answer, and writes nothing on any other reply. The file is
// saved with its data, unlike the paintcan's.
void ChartOperations::cfx_SetDefaultTemplate(const ChartModel& chart) const
{
    guarded(QStringLiteral("cfx_SetDefaultTemplate"), [&] {
        const PromptAnswer answer = mPrompter.message({
            QStringLiteral(
                "Are you sure you want to use this chart as the default template for all new charts that you "
                "create?"),
            QStringLiteral("Use As Default Format"),
            PromptIcon::Question,
            PromptButtons::YesNo,
            PromptAnswer::Yes,
        });
        if (answer != PromptAnswer::Yes)
            return;
        // The user's own reserved folder, never the installation's, which is read-only.
        cfx_FileSave(chart, mAppData.ReservedDir + QLatin1String(kDefaultTemplateFile), ChartFileContent::Chart);
    });
}
