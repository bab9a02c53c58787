#include "reports/ReportStatistics.h"

#include "answers/SlideMarkup.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IDataConnection.h"
#include "reports/DescriptiveStatistics.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kNotAsked = QStringLiteral("[Not Asked]");
const QString kNotAnswered = QStringLiteral("[Not Answered]");
// A respondent's answer as element text of a lookup: encoded as slide text, and its "=" as a
// character reference too, so that no answer reads as a text slide's "file=" line.
QString answerText(const QString& text)
{
    QString encoded = slideText(text);
    encoded.replace(u'=', QLatin1String("&#61;"));
    return encoded;
}

const QString kIgnoreNotAnswered = QStringLiteral("Ignore [Not Answered] in statistical calculations");
constexpr qsizetype kMaxFilters = 31;

// The answers of one field as the store read them (FieldAnswers: each different answer once and
// per record the position of its answer), with each different text once (in the order first met
// among the records) and its count.
struct FieldTexts {
    FieldAnswers answers;
    QStringList distinct;
    std::vector<int64_t> counts;
    std::vector<uint32_t> textOfAnswer; // per answer of the store's, the position of its text
    QHash<QString, uint32_t> index;

    explicit FieldTexts(FieldAnswers read)
        : answers(std::move(read))
    {
        constexpr uint32_t unset = ~uint32_t(0);
        textOfAnswer.assign(size_t(answers.answers()), unset);
        std::vector<int64_t> perAnswer(size_t(answers.answers()), 0);
        const int64_t n = answers.size();
        for (int64_t r = 0; r < n; ++r) {
            const uint32_t a = answers.answerOf(r);
            if (textOfAnswer[a] == unset) {
                // Two answers of one text (their numbers differ) count as one text.
                const QString& text = answers.answerText(a);
                auto at = index.constFind(text);
                if (at == index.cend()) {
                    at = index.insert(text, uint32_t(distinct.size()));
                    distinct.append(text);
                    counts.push_back(0);
                }
                textOfAnswer[a] = *at;
            }
            ++perAnswer[a];
        }
        for (size_t a = 0; a < perAnswer.size(); ++a)
            if (textOfAnswer[a] != unset)
                counts[textOfAnswer[a]] += perAnswer[a];
    }

    int64_t records() const { return answers.size(); }
    // The position of the record's text among the different texts.
    uint32_t code(int64_t record) const { return textOfAnswer[answers.answerOf(record)]; }
    int64_t count(const QString& text) const
    {
        const auto found = index.constFind(text);
        return found == index.cend() ? 0 : counts[*found];
    }
};

// How often a text occurs among the answers a statistic is taken over.
using CountOf = std::function<int64_t(const QString&)>;

int64_t exclusionCount(const CountOf& count, bool notAsked, bool notAnswered, bool coded)
{
    int64_t n = 0;
    if (notAsked)
        n += count(QString()) + count(kNotAsked);
    if (notAnswered)
        n += count(kNotAnswered) + count(QStringLiteral("0"));
    if (coded)
        n += count(QStringLiteral("-1")) + count(QStringLiteral("-2")) + count(QStringLiteral("-3"));
    return n;
}

double fraction(int64_t count, int64_t sampleSize, int64_t excluded)
{
    return excluded < sampleSize ? double(count) / double(sampleSize - excluded) : 0.0;
}

// ResRpt_GenStatFrq_Collection over the counts of the answers.
double frequencyStatistic(
    const CountOf& count, const QString& stat, const QString& choice, int64_t sampleSize, int64_t exclusions)
{
    const int64_t d = count(choice);
    if (d == 0)
        return 0;
    const QString code = stat.toLower();
    if (code == QLatin1String("cnt"))
        return double(d);
    if (code == QLatin1String("pctall"))
        return sampleSize > 0 ? double(d) / double(sampleSize) : Stat_NA;
    if (code == QLatin1String("pctsmp")) {
        if (choice == kNotAsked)
            return 0;
        return fraction(d, sampleSize, exclusions >= 0 ? exclusions : exclusionCount(count, true, false, false));
    }
    if (code == QLatin1String("pctans") || code == QLatin1String("pctexc")) {
        if (choice == kNotAnswered || choice == kNotAsked)
            return 0;
        const bool all = code == QLatin1String("pctexc");
        return fraction(d, sampleSize, exclusions >= 0 ? exclusions : exclusionCount(count, true, true, all));
    }
    if (code == QLatin1String("smpans"))
        return double(sampleSize - exclusionCount(count, true, false, true));
    Debug_IllegalCase(stat, QStringLiteral("ResRpt_GenStatFrq_Collection"));
    return 0;
}

double sampleAnswering(const CountOf& count, int64_t answers)
{
    if (answers == 0)
        return Stat_NA;
    return double(answers - exclusionCount(count, true, true, true));
}

// The frequency list of the counter as slide markup.
QString frequencyMarkup(const QString& field, const CoreFrequencyCounter& counter)
{
    return counter.FrequencyList(QLatin1String("Question ") + field + QLatin1String(" Frequency List"),
        QStringLiteral(" <p> "),
        [](const QString& text) { return text.isEmpty() ? QStringLiteral("(no answer)") : answerText(text); });
}

bool isAll(const QString& filter)
{
    return filter.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
}

bool matches(uint32_t flags, uint32_t mask)
{
    return mask != 0 && (flags & mask) == mask;
}

QString cannotRead(const QString& field)
{
    return QLatin1String("The answers of the field ") + field + QLatin1String(" cannot be read.");
}

} // namespace

struct ReportRun::State {
    IDataConnection* connection = nullptr; // the store everything below was read from
    uint64_t writeMark = 0; // the store's write mark when it was read
    QStringList filters; // the run's filters, each owning bit k of the flags
    std::vector<uint32_t> flags; // per record
    uint64_t filterGeneration = 0; // counts the times the filters were emptied
    // The fields read in the run (null: the field cannot be read), also those a read handed along.
    QHash<QString, std::shared_ptr<const FieldTexts>> texts;
    int fieldsRead = 0;
    // The numeric answers of the field last read by the store's numeric read (for the stores
    // that do not read the numbers with the texts).
    bool haveNumbers = false;
    QString numericField;
    std::vector<double> numbers;
    // The values the last numeric statistic was taken over, for the next statistic of the same
    // field, filter and setting.
    bool haveLeft = false;
    QString leftField;
    QString leftFilter;
    bool leftIgnoresCodes = false;
    uint64_t leftGeneration = 0;
    std::vector<double> left;
    // The counts of each field's texts among the records of a filter's bits, by field and mask;
    // emptied with the filters, whose bits they depend on.
    QHash<QString, std::vector<int64_t>> filteredCounts;

    void clearFilters()
    {
        filters.clear();
        std::fill(flags.begin(), flags.end(), 0u);
        filteredCounts.clear();
        ++filterGeneration;
        haveLeft = false;
    }

    void clear()
    {
        connection = nullptr;
        writeMark = 0;
        filters.clear();
        flags.clear();
        ++filterGeneration;
        texts.clear();
        fieldsRead = 0;
        haveNumbers = false;
        numericField.clear();
        numbers.clear();
        haveLeft = false;
        left.clear();
        filteredCounts.clear();
    }
};

// What the procedures need of a run.
struct ReportRunAccess {
    // The run's state for the store: emptied first when the run read from another store, or
    // when the store was written since (its write mark moved).
    static ReportRun::State& use(ReportRun& run, IDataConnection& connection)
    {
        ReportRun::State& s = *run.d;
        const uint64_t mark = connection.WriteMark();
        if (s.connection != &connection || s.writeMark != mark) {
            s.clear();
            s.connection = &connection;
            s.writeMark = mark;
        }
        return s;
    }

    // The field's answers, read once per run; null when the store cannot read them. From the
    // second field a run reads on (from the first where the store reads every field to read one),
    // the store hands along the fields its read passes over (the other fields of a wide table,
    // every field of a one-row-per-answer store), so a run that goes through a survey's fields
    // reads each table once, and a run of one field reads that field alone.
    static std::shared_ptr<const FieldTexts> texts(ReportRun& run, IDataConnection& connection, const QString& field)
    {
        ReportRun::State& s = use(run, connection);
        const auto found = s.texts.constFind(field);
        if (found != s.texts.cend())
            return *found;
        FieldAnswersTaker along;
        if (++s.fieldsRead > 1 || connection.ReadsEveryFieldForOne())
            along = [&s, &field](const QString& name, FieldAnswers&& answers) {
                if (name != field && !s.texts.contains(name))
                    s.texts.insert(name, std::make_shared<const FieldTexts>(std::move(answers)));
            };
        std::shared_ptr<const FieldTexts> read;
        if (std::optional<FieldAnswers> answers = connection.GetFieldAnswers(field, along))
            read = std::make_shared<const FieldTexts>(std::move(*answers));
        s.texts.insert(field, read);
        return read;
    }

    // The field's numeric answers, one per record: those read with its texts in the run, else the
    // store's numeric read (kept for the field last read so).
    static std::vector<double> numbers(ReportRun& run, IDataConnection& connection, const QString& field)
    {
        ReportRun::State& s = use(run, connection);
        const auto found = s.texts.constFind(field);
        if (found != s.texts.cend() && *found && (*found)->answers.hasNumbers())
            return (*found)->answers.numbers();
        if (!s.haveNumbers || s.numericField != field) {
            s.numbers = connection.GetFieldDataAsDoubleArray(field);
            s.numericField = field;
            s.haveNumbers = true;
        }
        return s.numbers;
    }

    // The values a numeric statistic of the field under the filter is taken over (the records
    // that match the filter, without the missing-value marker, and without the answer codes when
    // `ignoreCodes`); kept for the statistics that follow on the same field, filter and setting.
    static std::vector<double>& valuesLeft(
        ReportRun& run, IDataConnection& connection, const QString& field, const QString& filter, bool ignoreCodes)
    {
        ReportRun::State& s = use(run, connection);
        if (s.haveLeft && s.leftField == field && s.leftFilter == filter && s.leftIgnoresCodes == ignoreCodes
            && s.leftGeneration == s.filterGeneration)
            return s.left;
        s.haveLeft = false;
        std::vector<double> work = numbers(run, connection, field);
        ResRpt_Filter_ApplyToDblAry(run, connection, filter, work);
        dropMissing(work, ignoreCodes);
        // The filter may have emptied the run (its 32nd filter) or read another store's write
        // mark: the state is taken again.
        ReportRun::State& now = use(run, connection);
        now.left = std::move(work);
        now.leftField = field;
        now.leftFilter = filter;
        now.leftIgnoresCodes = ignoreCodes;
        now.leftGeneration = now.filterGeneration;
        now.haveLeft = true;
        return now.left;
    }

    // Drops the missing-value marker and, when `ignoreCodes`, the answer codes.
    static void dropMissing(std::vector<double>& values, bool ignoreCodes)
    {
        std::erase_if(values, [](double v) { return Stat_IsNA(v) || std::isnan(v); });
        if (ignoreCodes)
            ResRpt_RmvNotAnsCdes(values);
    }

    static const std::vector<uint32_t>& flags(ReportRun& run) { return run.d->flags; }

    // The counts of the field's texts among the records whose flags hold the mask, counted once
    // per field and mask in the run.
    static const std::vector<int64_t>& filteredCounts(
        ReportRun& run, const QString& field, const FieldTexts& answers, uint32_t mask)
    {
        ReportRun::State& s = *run.d;
        const QString key = QString::number(mask) + u'\n' + field;
        auto found = s.filteredCounts.find(key);
        if (found != s.filteredCounts.end())
            return *found;
        std::vector<int64_t> counts(answers.counts.size(), 0);
        const int64_t records = std::min(answers.records(), int64_t(s.flags.size()));
        for (int64_t i = 0; i < records; ++i)
            if (matches(s.flags[size_t(i)], mask))
                ++counts[answers.code(i)];
        return *s.filteredCounts.insert(key, std::move(counts));
    }
};

ReportRun::ReportRun()
    : d(std::make_unique<State>())
{
}

ReportRun::~ReportRun() = default;

void ReportRun::Begin()
{
    d->clear();
}

QStringList ReportRun::Filters() const
{
    return d->filters;
}

// ---- statistics ------------------------------------------------------------------------------

namespace {

// The numeric statistic of the code over the values left (none dropped here); an unknown code is
// an illegal case and gives 0. The median sorts the values, or a copy of them with `keepOrder`.
double statisticOver(std::vector<double>& values, const QString& stat, bool keepOrder)
{
    const int64_t n = int64_t(values.size());
    if (n == 0)
        return Stat_NA;
    const QString code = stat.toLower();
    if (code == QLatin1String("absdev"))
        return Stat_AbsDev(values, n);
    if (code == QLatin1String("avg"))
        return Stat_Avg(values, n);
    if (code == QLatin1String("krt"))
        return Stat_Krt(values, n);
    if (code == QLatin1String("max"))
        return Stat_Max(values, n);
    if (code == QLatin1String("mde")) {
        CoreFrequencyCounter counter;
        counter.AddArray(values);
        const CoreCollection most = counter.MostFrequent();
        return most.Count() == 0 ? -1.0 : most.Item(1).toString().toDouble();
    }
    if (code == QLatin1String("mdn")) {
        if (!keepOrder)
            return Stat_Mdn(values, n);
        std::vector<double> sorted = values;
        return Stat_Mdn(sorted, n);
    }
    if (code == QLatin1String("min"))
        return Stat_Min(values, n);
    if (code == QLatin1String("poi"))
        return Stat_Poi(values, n);
    if (code == QLatin1String("rng"))
        return Stat_Rng(values, n);
    if (code == QLatin1String("skw"))
        return Stat_Skw(values, n);
    if (code == QLatin1String("smpans"))
        return double(n);
    if (code == QLatin1String("smpsiz"))
        return 0.0;
    if (code == QLatin1String("stddev"))
        return Stat_StdDev(values, n);
    if (code == QLatin1String("sum"))
        return Stat_Sum(values, n);
    if (code == QLatin1String("vri"))
        return Stat_Vri(values, n);
    Debug_IllegalCase(stat, QStringLiteral("ResRpt_GenStat_Engine"));
    return 0.0;
}

bool ignoresAnswerCodes()
{
    return AppCon_GetStr(kIgnoreNotAnswered, QStringLiteral("Yes")) == QLatin1String("Yes");
}

} // namespace

double ResRpt_GenStat(ReportRun& run, IDataConnection& dataConnection, const IQuestion* question, const QString& field,
    const QString& filter, const QString& stat, const QString& choice)
{
    return guarded(QStringLiteral("ResRpt_GenStat"), Stat_NA, [&] {
        if (field.isEmpty()) {
            Debug_ConditionFailure(QStringLiteral("ResRpt_GenStat"));
            return Stat_NA;
        }
        static const QStringList frequencyCodes = { QStringLiteral("pctall"), QStringLiteral("pctans"),
            QStringLiteral("cnt"), QStringLiteral("smpans"), QStringLiteral("pctsmp"), QStringLiteral("pctexc") };
        if (frequencyCodes.contains(stat))
            return ResRpt_GenStatFrq(run, dataConnection, question, field, filter, stat, choice);
        // The values left after the filter and the missing answers, kept for the next statistic
        // of the field; a statistic reads them without changing them.
        std::vector<double>& left
            = ReportRunAccess::valuesLeft(run, dataConnection, field, filter, ignoresAnswerCodes());
        return guarded(
            QStringLiteral("ResRpt_GenStat_Engine"), Stat_NA, [&] { return statisticOver(left, stat, true); });
    });
}

double ResRpt_GenStat_Engine(std::vector<double>& values, const QString& stat, const QString&)
{
    return guarded(QStringLiteral("ResRpt_GenStat_Engine"), Stat_NA, [&] {
        ReportRunAccess::dropMissing(values, ignoresAnswerCodes());
        return statisticOver(values, stat, false);
    });
}

double ResRpt_GenStatFrq(ReportRun& run, IDataConnection& dataConnection, const IQuestion*, const QString& field,
    const QString& filter, const QString& stat, const QString& choice)
{
    return guarded(QStringLiteral("ResRpt_GenStatFrq"), Stat_NA, [&] {
        const std::shared_ptr<const FieldTexts> answers = ReportRunAccess::texts(run, dataConnection, field);
        if (!answers)
            throw AppError(Rt::ErrInvalidCall, cannotRead(field));
        const CountOf all = [&](const QString& text) { return answers->count(text); };
        if (stat == QLatin1String("smpans"))
            return sampleAnswering(all, answers->records());
        const int64_t sampleSize = answers->records();
        if (isAll(filter))
            return frequencyStatistic(all, stat, choice, sampleSize, -1);

        const int64_t exclusions = exclusionCount(all, true, true, true);
        const uint32_t mask = ResRpt_Filter_GetFlg(run, dataConnection, filter);
        // The counts among the matching records.
        const std::vector<int64_t>& counts = ReportRunAccess::filteredCounts(run, field, *answers, mask);
        const CountOf matching = [&](const QString& text) -> int64_t {
            const auto found = answers->index.constFind(text);
            return found == answers->index.cend() ? 0 : counts[*found];
        };
        return frequencyStatistic(matching, stat, choice, sampleSize, exclusions);
    });
}

double ResRpt_GenStatFrq_Collection(const CoreCollection& answers, const IQuestion*, const QString& stat,
    const QString& choice, int64_t sampleSize, int64_t exclusions)
{
    return guarded(QStringLiteral("ResRpt_GenStatFrq_Collection"), Stat_NA, [&] {
        CoreFrequencyCounter counter;
        counter.AddCollection(answers);
        return frequencyStatistic(
            [&](const QString& text) { return counter.Count(text); }, stat, choice, sampleSize, exclusions);
    });
}

double ResRpt_GenStatSmpAns(const CoreCollection& answers, const QString&)
{
    return guarded(QStringLiteral("ResRpt_GenStatSmpAns"), Stat_NA, [&] {
        CoreFrequencyCounter counter;
        counter.AddCollection(answers);
        return sampleAnswering([&](const QString& text) { return counter.Count(text); }, counter.Total());
    });
}

int64_t ResRpt_ExclusionCount(const CoreFrequencyCounter& counter, bool notAsked, bool notAnswered, bool coded)
{
    return guarded(QStringLiteral("ResRpt_ExclusionCount"), int64_t(0), [&] {
        return exclusionCount([&](const QString& text) { return counter.Count(text); }, notAsked, notAnswered, coded);
    });
}

void ResRpt_RmvNotAnsCdes(std::vector<double>& values)
{
    guarded(QStringLiteral("ResRpt_RmvNotAnsCdes"),
        [&] { std::erase_if(values, [](double v) { return !(v < 99999995.0 || v > 99999999.0); }); });
}

// ---- lookups ---------------------------------------------------------------------------------

QString ResRpt_GenLookup(
    ReportRun& run, IDataConnection& dataConnection, const QString& field, const QString&, const QString& type)
{
    return guarded(QStringLiteral("ResRpt_GenLookup"), QString(), [&] {
        const std::shared_ptr<const FieldTexts> answers = ReportRunAccess::texts(run, dataConnection, field);
        if (!answers)
            throw AppError(Rt::ErrInvalidCall, cannotRead(field));
        if (answers->records() == 0) {
            Debug_ConditionFailure(QStringLiteral("ResRpt_GenLookup"));
            return QStringLiteral("NA");
        }
        const QString kind = type.toLower();
        if (kind == QLatin1String("frequency")) {
            CoreFrequencyCounter counter;
            for (qsizetype i = 0; i < answers->distinct.size(); ++i)
                counter.Add(answers->distinct.at(i), answers->counts[size_t(i)]);
            return frequencyMarkup(field, counter);
        }
        if (kind != QLatin1String("verbatim")) {
            Debug_IllegalCase(type, QStringLiteral("ResRpt_GenLookup"));
            return QString();
        }
        // Each different answer escaped once; the paragraph marks stay markup.
        std::vector<QString> items(size_t(answers->distinct.size()));
        for (qsizetype i = 0; i < answers->distinct.size(); ++i) {
            const QString& text = answers->distinct.at(i);
            if (!(text.isEmpty() || text == kNotAsked || text == kNotAnswered))
                items[size_t(i)] = QChar(0x2022) + QLatin1Char(' ') + answerText(text) + QLatin1String(" <p> ");
        }
        QString lookup(QLatin1String("")); // the empty text, not a null one, when nothing is left
        for (int64_t r = 0; r < answers->records(); ++r)
            lookup += items[answers->code(r)];
        return lookup;
    });
}

QString ResRpt_GenLookupFrq(const QString& field, const CoreCollection& answers)
{
    return guarded(QStringLiteral("ResRpt_GenLookupFrq"), QString(), [&] {
        CoreFrequencyCounter counter;
        counter.AddCollection(answers);
        return frequencyMarkup(field, counter);
    });
}

// ---- filters ---------------------------------------------------------------------------------

uint32_t ResRpt_Filter_GetFlg(ReportRun& run, IDataConnection& dataConnection, const QString& filter)
{
    uint32_t bit = 0; // the bit chosen, given back after a failure too
    const uint32_t result = guarded(QStringLiteral("ResRpt_Filter_GetFlg"), uint32_t(0), [&] {
        Debug_AssertNotEmpty(filter, QStringLiteral("ResRpt_Filter_GetFlg"));
        if (isAll(filter))
            return uint32_t(0);
        const QString trimmed = filter.trimmed();
        const qsizetype eq = trimmed.indexOf(u'=');
        const QString field = (eq < 0 ? trimmed : trimmed.left(eq)).trimmed();
        QString values = eq < 0 ? QString() : trimmed.mid(eq + 1).trimmed();
        if (!values.endsWith(u'|'))
            values += u'|';
        // The field's name in any case, its answers exactly.
        const QString key = field.toCaseFolded() + u'=' + values;

        ReportRun::State& s = ReportRunAccess::use(run, dataConnection);
        const qsizetype known = s.filters.indexOf(key);
        if (known >= 0)
            return uint32_t(1) << known;
        if (s.filters.size() >= kMaxFilters) {
            s.clearFilters();
            Debug_Box(QStringLiteral("Garbage collection on ResRpt filters"));
        }
        s.filters.append(key);
        bit = uint32_t(1) << (s.filters.size() - 1);
        if (field.isEmpty())
            return bit; // a condition without a field matches nothing
        const std::shared_ptr<const FieldTexts> answers = ReportRunAccess::texts(run, dataConnection, field);
        if (!answers)
            throw AppError(Rt::ErrInvalidCall, cannotRead(field));
        const QString series = u'|' + values;
        std::vector<char> listed(size_t(answers->distinct.size()), 0);
        for (qsizetype i = 0; i < answers->distinct.size(); ++i) {
            const QString& text = answers->distinct.at(i);
            listed[size_t(i)] = !text.isEmpty() && series.contains(u'|' + text + u'|');
        }
        if (int64_t(s.flags.size()) < answers->records())
            s.flags.resize(size_t(answers->records()), 0u);
        for (int64_t i = 0; i < answers->records(); ++i)
            if (listed[answers->code(i)])
                s.flags[size_t(i)] |= bit;
        return bit;
    });
    return result != 0 ? result : bit;
}

void ResRpt_Filter_ApplyToDblAry(
    ReportRun& run, IDataConnection& dataConnection, const QString& filter, std::vector<double>& values)
{
    guarded(QStringLiteral("ResRpt_Filter_ApplyToDblAry"), [&] {
        Debug_AssertNotEmpty(filter, QStringLiteral("ResRpt_Filter_ApplyToDblAry"));
        if (isAll(filter))
            return;
        const uint32_t mask = ResRpt_Filter_GetFlg(run, dataConnection, filter);
        const std::vector<uint32_t>& flags = ReportRunAccess::flags(run);
        size_t kept = 0;
        for (size_t i = 0; i < values.size(); ++i)
            if (i < flags.size() && matches(flags[i], mask))
                values[kept++] = values[i];
        values.resize(kept);
    });
}

void ResRpt_Filter_ApplyToLst(
    ReportRun& run, IDataConnection& dataConnection, CoreCollection& answers, const QString& filter)
{
    guarded(QStringLiteral("ResRpt_Filter_ApplyToLst"), [&] {
        Debug_AssertNotEmpty(filter, QStringLiteral("ResRpt_Filter_ApplyToLst"));
        if (isAll(filter))
            return;
        const uint32_t mask = ResRpt_Filter_GetFlg(run, dataConnection, filter);
        const std::vector<uint32_t>& flags = ReportRunAccess::flags(run);
        CoreCollection kept;
        for (int i = 0; i < answers.Count(); ++i)
            if (size_t(i) < flags.size() && matches(flags[size_t(i)], mask))
                kept.Add(answers.Item(i + 1));
        answers = std::move(kept);
    });
}

void ResRpt_Filter_Reset(ReportRun& run)
{
    run.Begin();
}
