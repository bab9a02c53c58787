/*
 * Evaluates a slide's template code: the markup is copied token by token, and the text of calc and
 * lookup elements and of computed table cells is replaced by values from the survey's responses.
 * Tags are copied unchanged, so the result can be evaluated again. A statistic waits as a pending
 * value until its place is reached, whereas a lookup's result is written at once and the old text
 * skipped. Cells inherit from column headers met earlier in the same table, so the order of the
 * tokens matters. The two entry points differ only in whether they begin the report run.
 */
#include "reports/SlideEvaluation.h"

#include "datastores/VlmSurvey.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"
#include "textlib/SlideText.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <QHash>
#include <array>
#include <optional>
#include <vector>

namespace {

const QString kName = QStringLiteral("Preso_UpdXMLTemCde");

// The tag's name: its text in lower case up to the first blank.
QString tagName(const QString& token)
{
    // A tag with attributes loses its bracket and one without keeps it: "<TD stat=..." gives
    // "<td", but "<TD>" gives "<td>". Comparisons therefore have to name the form they mean.
    const qsizetype blank = token.indexOf(u' ');
    return (blank < 0 ? token : token.left(blank)).toLower();
}

// The attribute as the tag carries it, or nothing when it does not.
std::optional<QString> carried(const QString& tag, const QString& name)
{
    // Two different defaults are tried because an attribute could hold the text of one of them;
    // only when both come back is it absent. The literal is split so that the letter is not read
    // as part of the hexadecimal escape.
    static const QString absentA = QStringLiteral("\x01"
                                                  "a");
    static const QString absentB = QStringLiteral("\x01"
                                                  "b");
    const QString a = XML_GetAtr(tag, name, absentA);
    if (a != absentA)
        return a;
    const QString b = XML_GetAtr(tag, name, absentB);
    if (b != absentB)
        return b;
    return std::nullopt;
}

// The attributes a cell inherits from its column's header.
enum CellAttribute { Field, Filter, Stat, Choice, Format, CellAttributeCount };
// Indexed by CellAttribute, like the defaults below; all three must keep the same order.
const std::array<QString, CellAttributeCount> kCellNames = { QStringLiteral("field"), QStringLiteral("filter"),
    QStringLiteral("stat"), QStringLiteral("choice"), QStringLiteral("format") };
// Used when neither the cell nor its header carries the attribute. An attribute that is present
// but empty counts as carried and wins over these.
const std::array<QString, CellAttributeCount> kCellDefaults
    = { QString(), QStringLiteral("all"), QStringLiteral("avg"), QString(), QStringLiteral("0.0") };

// A column header: whether its cells are computed, and the attributes they inherit from it, read
// once when the header is met (so a long header costs once, not once per cell).
struct ColumnHeader {
    bool computed = false;
    // Kept as written in the tag; decoding happens in cell(), after the choice between cell,
    // header and default.
    std::array<std::optional<QString>, CellAttributeCount> values;
};

ColumnHeader headerOf(const QString& tag)
{
    ColumnHeader header;
    // A header with any attribute reaches this function, so its column is computed even if it
    // names none of the five.
    header.computed = true;
    for (int i = 0; i < CellAttributeCount; ++i)
        header.values[size_t(i)] = carried(tag, kCellNames[size_t(i)]);
    return header;
}

// The value waiting for its place: the first text token, or the element's end tag.
struct Pending {
    QString value;
    QString endTag;
};

// The tags that start or end an element of their own: a value waiting when one comes is dropped.
bool endsThePlace(const QString& name)
{
    // Formatting tags are not listed, so a value waits through them: in a cell whose text is bold,
    // it replaces the text inside the bold tags.
    static const QStringList names = { QStringLiteral("<td"), QStringLiteral("<td>"), QStringLiteral("</td>"),
        QStringLiteral("<th"), QStringLiteral("<th>"), QStringLiteral("</th>"), QStringLiteral("<tr"),
        QStringLiteral("<tr>"), QStringLiteral("</tr>"), QStringLiteral("<table"), QStringLiteral("<table>"),
        QStringLiteral("</table>"), QStringLiteral("<calc"), QStringLiteral("</calc>"), QStringLiteral("<lookup"),
        QStringLiteral("</lookup>"), QStringLiteral("<chart"), QStringLiteral("</chart>"), QStringLiteral("<slide>"),
        QStringLiteral("</slide>"), QStringLiteral("<text"), QStringLiteral("</text>") };
    return names.contains(name);
}

// One object serves one template code, since headers, column number and waiting value carry over
// from token to token.
class Evaluation {
public:
    Evaluation(ReportRun& run, VlmSurvey& survey)
        : mRun(run)
        , mQuestionnaire(survey.GetQuestionnaire())
        , mStore(survey.DataConnection())
    {
        if (!mQuestionnaire)
            throw AppError(91, QStringLiteral("The survey has no questionnaire to evaluate the slide against."));
        if (!mStore)
            throw AppError(91, QStringLiteral("The survey has no response store to evaluate the slide against."));
    }

    QString run(const QString& code)
    {
        StrList tokens;
        XML_Parse(code, tokens);
        const int32_t count = tokens.count();
        std::vector<QString> names(size_t(count) + 1);
        // closedAfter[i]: a "</lookup>" stands somewhere after token i.
        std::vector<bool> closedAfter(size_t(count) + 2, false);
        for (int32_t i = 1; i <= count; ++i)
            names[size_t(i)] = tokens.at(i).startsWith(u'<') ? tagName(tokens.at(i)) : QString();
        // Filled from the back, so a single pass answers the question for every token; the last
        // token has nothing after it and stays false.
        for (int32_t i = count - 1; i >= 1; --i)
            closedAfter[size_t(i)] = closedAfter[size_t(i) + 1] || names[size_t(i) + 1] == QLatin1String("</lookup>");

        QString out;
        out.reserve(code.size());
        bool inLookup = false;
        for (int32_t i = 1; i <= count; ++i) {
            const QString& token = tokens.at(i);
            const QString& name = names[size_t(i)];
            // The old text is dropped up to the end tag, which is known to follow because
            // closedAfter was tested before inLookup was set.
            if (inLookup) {
                if (name != QLatin1String("</lookup>"))
                    continue;
                inLookup = false;
                out += token;
                continue;
            }
            if (!token.startsWith(u'<')) {
                // The first text after the opening tag gives way to the value: an old "3.1"
                // becomes "3.4". Later text in the same element is copied.
                if (mPending) {
                    out += mPending->value;
                    mPending.reset();
                } else {
                    out += token;
                }
                continue;
            }
            if (mPending) {
                // No text stood in the element, so the value goes in just before its end tag,
                // which is copied below.
                if (name == mPending->endTag)
                    out += mPending->value;
                if (name == mPending->endTag || endsThePlace(name))
                    mPending.reset();
            }
            out += token;
            if (name == QLatin1String("<calc")) {
                calc(token);
            } else if (name == QLatin1String("<lookup")) {
                // A lookup without its end tag keeps its text: its value would have no end to
                // stop at, and the next evaluation would find the last one's text beside it.
                if (closedAfter[size_t(i)]) {
                    out += lookup(token);
                    inLookup = true;
                }
            } else if (name == QLatin1String("<table") || name == QLatin1String("<table>")) {
                mHeaders.clear();
            } else if (name == QLatin1String("<th")) {
                mHeaders.push_back(headerOf(token));
            } else if (name == QLatin1String("<th>")) {
                // A plain header still takes its place in the list; otherwise the columns after it
                // would inherit from the wrong header.
                mHeaders.push_back(ColumnHeader {});
            } else if (name == QLatin1String("<td>")) {
                // A cell without attributes is counted but never computed, even under a computed
                // header.
                ++mColumn;
            } else if (name == QLatin1String("<td")) {
                cell(token);
            } else if (name == QLatin1String("</tr>")) {
                mColumn = 0;
            }
        }
        // A value still waiting at the end has no place.
        return out;
    }

private:
    static QString attribute(const QString& tag, const QString& name, const QString& defaultValue)
    {
        return SlideText_Decode(XML_GetAtr(tag, name, defaultValue));
    }

    IQuestion* question(const QString& name)
    {
        // A question is fetched once per evaluation and then reused; the map's shared pointer
        // keeps it alive behind the plain pointer returned.
        auto found = mQuestions.constFind(name);
        if (found == mQuestions.cend())
            found = mQuestions.insert(name, mQuestionnaire->GetQuestion(name));
        return found.value().get();
    }

    QString statistic(const QString& questionName, const QString& field, const QString& filter, const QString& stat,
        const QString& choice, const QString& format)
    {
        const double value = ResRpt_GenStat(mRun, *mStore, question(questionName), field, filter, stat, choice);
        return Stat_Format(value, format);
    }

    void calc(const QString& tag)
    {
        // The field serves as the question name too, unchanged, while cell() cuts the question
        // name out of its field.
        const QString field = attribute(tag, QStringLiteral("field"), QString());
        mPending = Pending { statistic(field, field, attribute(tag, QStringLiteral("filter"), QStringLiteral("all")),
                                 attribute(tag, QStringLiteral("stat"), QStringLiteral("avg")), QString(),
                                 attribute(tag, QStringLiteral("format"), QStringLiteral("0.0"))),
            QStringLiteral("</calc>") };
    }

    QString lookup(const QString& tag)
    {
        return ResRpt_GenLookup(mRun, *mStore, attribute(tag, QStringLiteral("field"), QString()),
            attribute(tag, QStringLiteral("filter"), QStringLiteral("all")),
            attribute(tag, QStringLiteral("type"), QStringLiteral("verbatim")));
    }

    void cell(const QString& tag)
    {
        ++mColumn;
        // Cells beyond the last header start again at column 1: with three headers, a fourth cell
        // with attributes uses the first.
        if (mColumn > int64_t(mHeaders.size()))
            mColumn = 1;
        if (mHeaders.empty())
            throw AppError(9, QStringLiteral("A computed cell stands in a table without column headers: ") + tag);
        const ColumnHeader& header = mHeaders[size_t(mColumn - 1)];
        if (!header.computed)
            return;
        std::array<QString, CellAttributeCount> values;
        for (size_t i = 0; i < size_t(CellAttributeCount); ++i) {
            const std::optional<QString> own = carried(tag, kCellNames[i]);
            // The cell's own attribute wins, then the header's, then the default. With format "0"
            // in the header, a cell carrying "0.00" uses "0.00" and its neighbour without one uses
            // "0".
            values[i] = SlideText_Decode(own ? *own : header.values[i].value_or(kCellDefaults[i]));
        }
        QString questionName = values[Field];
        // The question name is the part before the first "_" or "-", so "Q5_2" belongs to "Q5";
        // the statistic still receives the full field.
        questionName.replace(u'_', u'-');
        questionName = questionName.section(u'-', 0, 0);
        mPending = Pending { statistic(questionName, values[Field], values[Filter], values[Stat], values[Choice],
                                 values[Format]),
            QStringLiteral("</td>") };
    }

    ReportRun& mRun;
    std::shared_ptr<Questionnaire> mQuestionnaire;
    std::shared_ptr<IDataConnection> mStore;
    QHash<QString, std::shared_ptr<IQuestion>> mQuestions;
    std::vector<ColumnHeader> mHeaders;
    // Number of the last cell met in the row, counted from 1; 0 before the first.
    int64_t mColumn = 0;
    std::optional<Pending> mPending;
};

} // namespace

namespace {

QString evaluate(ReportRun& run, VlmSurvey& survey, const QString& code, bool beginRun)
{
    if (code.isEmpty()) {
        Debug_AssertNotEmpty(code, kName);
        return QString();
    }
    // The code itself is the fallback, so a failed evaluation gives back the markup unchanged and
    // not a half-filled copy.
    return guarded(kName, code, [&] {
        if (beginRun)
            run.Begin();
        Evaluation evaluation(run, survey);
        return evaluation.run(code);
    });
}

} // namespace

QString Preso_UpdXMLTemCde(ReportRun& run, VlmSurvey& survey, const QString& code)
{
    return evaluate(run, survey, code, true);
}

QString Preso_UpdXMLTemCdeInRun(ReportRun& run, VlmSurvey& survey, const QString& code)
{
    // For a caller that has already begun the run, so that several codes can be evaluated within
    // it.
    return evaluate(run, survey, code, false);
}
