/*
 * Builds the statistics pane's rows for one grid cell and joins them into text. The visible cells
 * of the column are gathered twice, as shown and as stored, and handed to the statistics engine
 * for the counts. Numeric columns then get the further figures that a setting lists, in its order.
 * The engine is told that a computation begins before anything else is asked of it.
 */
#include "dataview/PaneStatistics.h"

#include "host/AppCon.h"
#include "host/CountedText.h"
#include "host/GridStore.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"

namespace {

bool cellVisible(const GridStore& grid, int row, int col)
{
    return !grid.rowProps(row).hidden && !grid.column(col).hidden;
}

} // namespace

const char* const kStatsSettingKey = "Stats to show in statistics pane in database";
const char* const kStatsSettingDefault
    = "|min=Minimum|max=Maximum|sum=Sum|avg=Average|mdn=Median|mde=Mode|stddev=Standard "
      "Deviation|absdev=Absolute Deviation|rng=Range|vri=Variance|krt=Kurtosis|poi="
      "Poisson|skw=Skew";

std::optional<QList<QStringList>> PaneStatisticsRows(
    const GridStore& grid, int row, int col, const IQuestion* question, IPaneStatistics* statistics)
{
    // A grid with fewer than two rows holds only its heading. No value tells the caller to leave
    // the pane alone, unlike the empty list for an empty cell, which clears it.
    if (grid.rows() < 2 || row < 0 || row >= grid.rows() || col < 0 || col >= grid.cols())
        return std::nullopt;
    const QString value = grid.displayText(row, col);
    QList<QStringList> rows;
    if (value.isEmpty())
        return rows;
    if (!statistics) {
        rows.append({ QStringLiteral("Statistics are not available in this version."), QString() });
        return rows;
    }
    statistics->BeginComputation();
    QStringList values;
    QStringList answers;
    // Row 0 is the heading. Both lists grow together, so index i is the same record in each, as
    // the engine requires.
    for (int r = 1; r < grid.rows(); ++r) {
        if (cellVisible(grid, r, col)) {
            values.append(grid.displayText(r, col));
            answers.append(grid.text(r, col));
        }
    }
    // Counts each visible row, blank cells included, so it can be larger than the sample
    // answering.
    const int64_t total = values.size();
    const FrequencyStatistics f = statistics->Frequencies(values, value, answers);
    rows.append({ QStringLiteral("Count"), CountedText(f.cnt, u"response is ", u"responses are ") + value });
    rows.append({ QStringLiteral("Frequency"),
        statistics->Format(f.fraction, QStringLiteral("0.00%")) + QStringLiteral(" of the sample answering") });
    rows.append({ QStringLiteral("Sample Answering"), QString::number(f.sampleAnswering) });
    rows.append({ QStringLiteral("Sample Size"), QString::number(total) });
    if (question && question->XMLType() == QLatin1String("multiple"))
        return rows;

    // Texts that are no numbers are left out of the numeric statistics.
    std::vector<double> numbers;
    for (const QString& text : std::as_const(values)) {
        if (!Rt::isNumeric(text))
            continue;
        bool ok = false;
        const double number = QString(text).remove(u',').trimmed().toDouble(&ok);
        if (ok)
            numbers.push_back(number);
    }
    if (numbers.size() < 2)
        return rows;
    // The average serves as a trial: if the engine has no value for it, the numeric rows are left
    // out altogether.
    if (statistics->Format(statistics->Statistic(QStringLiteral("avg"), numbers), QStringLiteral("0"))
        == QLatin1String("NA"))
        return rows;
    const QString key = QString::fromLatin1(kStatsSettingKey);
    if (!AppCon_IsPresent(key))
        AppCon_SetVal(key, QString::fromLatin1(kStatsSettingDefault));
    QString series = AppCon_GetStr(key, QString::fromLatin1(kStatsSettingDefault));
    // Guarantees an empty last piece for the loop to skip. "min=Minimum|max=Maximum" gains a bar,
    // splits into three pieces, and the first two are used.
    if (!series.endsWith(u'|'))
        series.append(u'|');
    const QStringList items = series.split(u'|');
    // The series ends with "|": its last piece is no item.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& item = items.at(i);
        const qsizetype eq = item.indexOf(u'=');
        const QString code = (eq < 0 ? item : item.left(eq)).toLower();
        const QString caption = eq < 0 ? QString() : item.mid(eq + 1);
        // An empty piece becomes a blank row. The default setting begins with a bar, so a blank
        // row separates the counts from the numeric figures.
        if (code.isEmpty()) {
            rows.append({ QString(), QString() });
            continue;
        }
        rows.append({ caption, statistics->Format(statistics->Statistic(code, numbers), QStringLiteral("0.00")) });
    }
    return rows;
}

// A missing cell reads as empty, so short rows do no harm. { "Sample Size", "10" } gives "Sample
// Size: 10", and a blank row gives an empty line.
QString PaneStatisticsText(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        text += row.value(0);
        const QString value = row.value(1);
        if (!value.trimmed().isEmpty())
            text += QStringLiteral(": ") + value;
        text += QStringLiteral("\r\n");
    }
    return text;
}
