// The statistics engine over the ordinary survey field, as a program of its own, so that
// bench/coded-stats-vs-pspp.sh can measure its peak memory and time with /usr/bin/time beside
// PSPP's FREQUENCIES and DESCRIPTIVES over the same records: 20 choose-one questions whose answers
// are a handful of codes (1 to 7, the not-answered 0, the coded non-answer -1, and empty answers),
// the records made one at a time from a seeded generator.
//   quorvex_coded_stats_run files <folder> <records>
//       writes into the folder the records in a wide response database (wide.mdb) and in a
//       one-row-per-answer response database (deep.mdb), both written by their stores; the same
//       records as records.csv with the PSPP syntax convert.sps (reading the CSV file and saving
//       pspp.sav) and stats.sps (reading pspp.sav, declaring the codes not above 0 missing, as the
//       stores' numeric read leaves them out, and running FREQUENCIES and DESCRIPTIVES
//       /STATISTICS=ALL of every field); and the list of the fields with their values
//       (fields.txt: the field, "number", then each value the records draw from);
//   quorvex_coded_stats_run stats <wide|deep> <database> <fields.txt> <results.txt>
//       opens the database with its store and computes, as the question slides and the statistics
//       pane ask for them, for every field the count of each of its values through
//       ResRpt_GenStatFrq and avg, stddev, vri, skw, krt, min, max and sum through ResRpt_GenStat,
//       in one evaluation run, and writes them as "field<TAB>code<TAB>value<TAB>result" lines
//       (results with 17 significant digits; "NA" for no value).
// Every folder the program writes is pointed at a temporary root.
#include "SpssBenchSurvey.h"

#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "host/ScriptedPrompter.h"
#include "model/FieldDictionary.h"
#include "model/Questionnaire.h"
#include "questions/QChooseOne.h"
#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kQuestions = 20;

// The answers the records draw from, each as often as it stands here: the codes 1 to 7 (the
// middle ones the most), some 0 ([Not Answered]), some -1 (don't know) and some empty.
const QStringList& answerPool()
{
    static const QStringList pool
        = { "1", "2", "2", "3", "3", "3", "4", "4", "4", "4", "5", "5", "5", "6", "6", "7", "0", "-1", "-1", "" };
    return pool;
}

// The values of the pool, each once.
QStringList answerValues()
{
    QStringList values = answerPool();
    values.removeDuplicates();
    return values;
}

struct CodedSurvey {
    std::shared_ptr<Questionnaire> questionnaire = std::make_shared<Questionnaire>(benchServices());
    QStringList fields;
    std::mt19937 random { 1961 };

    CodedSurvey()
    {
        for (int i = 1; i <= kQuestions; ++i) {
            auto q = QChooseOne::create();
            q->setHeading(QString::number(i));
            q->setBody(QStringLiteral("How satisfied are you with part ") + QString::number(i) + u'?');
            for (int c = 1; c <= 7; ++c)
                q->ChoiceList()->AddChoice(QStringLiteral("Level ") + QString::number(c), int16_t(c));
            q->ChoiceList()->AddChoice(QStringLiteral("Don't know"), int16_t(-1));
            questionnaire->AddQuestion(q);
            fields << q->XmlHeading();
        }
    }

    void nextRecord(QStringList& row)
    {
        const QStringList& pool = answerPool();
        row.clear();
        for (qsizetype c = 0; c < fields.size(); ++c)
            row << pool.at(qsizetype(random() % uint32_t(pool.size())));
    }
};

int usage()
{
    std::fputs("usage: quorvex_coded_stats_run files <folder> <records>\n"
               "       quorvex_coded_stats_run stats <wide|deep> <database> <fields.txt> <results.txt>\n",
        stderr);
    return 2;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

// The records into a new database of the store.
bool writeStore(IDataConnection& store, CodedSurvey& survey, const QString& path, int records)
{
    QFile::remove(path);
    if (!store.CreateDatabase(*survey.questionnaire, path) || !store.OpenConnection(path) || !store.BeginBatch()) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return false;
    }
    CodedSurvey source; // the records from the first
    QStringList row;
    for (int r = 0; r < records; ++r) {
        source.nextRecord(row);
        FieldDictionary record;
        for (qsizetype c = 0; c < row.size(); ++c)
            record.Add(survey.fields.at(c), row.at(c));
        if (!store.AddRecord(record)) {
            std::fprintf(stderr, "record %d was refused by %s\n", r + 1, qPrintable(path));
            return false;
        }
    }
    const bool ended = store.EndBatch();
    store.CloseConnection();
    return ended;
}

int writeFiles(Prompter& prompter, const QString& folder, int records)
{
    CodedSurvey survey;
    JetDataConnection wide(prompter);
    DeepJetConnection deep(prompter, survey.questionnaire->services());
    if (!writeStore(wide, survey, folder + QLatin1String("/wide.mdb"), records)
        || !writeStore(deep, survey, folder + QLatin1String("/deep.mdb"), records))
        return 1;

    // The same records as CSV, and the PSPP syntax over them.
    QString csv = survey.fields.join(u',') + u'\n';
    CodedSurvey source;
    QStringList row;
    for (int r = 0; r < records; ++r) {
        source.nextRecord(row);
        csv += row.join(u',') + u'\n';
    }
    QString list;
    QStringList variables;
    for (const QString& field : std::as_const(survey.fields)) {
        list += field + QLatin1String("\tnumber\t") + answerValues().join(u'\t') + u'\n';
        variables << field + QLatin1String(" F2.0");
    }
    const QString csvPath = folder + QLatin1String("/records.csv");
    const QString sav = folder + QLatin1String("/pspp.sav");
    const QString convert = QStringLiteral("GET DATA /TYPE=TXT /FILE='%1' /ENCODING='UTF-8' /ARRANGEMENT=DELIMITED "
                                           "/FIRSTCASE=2 /DELIMITERS=\",\"\n /VARIABLES=%2.\n"
                                           "SAVE OUTFILE='%3'.\n")
                                .arg(csvPath, variables.join(u' '), sav);
    const QString names = survey.fields.join(u' ');
    const QString stats = QStringLiteral("SET FORMAT=F40.12.\n"
                                         "GET FILE='%1'.\n"
                                         "MISSING VALUES %2 (LO THRU 0).\n"
                                         "FREQUENCIES /VARIABLES=%2.\n"
                                         "DESCRIPTIVES /VARIABLES=%2 /STATISTICS=ALL.\n")
                              .arg(sav, names);
    if (!writeText(csvPath, csv) || !writeText(folder + QLatin1String("/convert.sps"), convert)
        || !writeText(folder + QLatin1String("/stats.sps"), stats)
        || !writeText(folder + QLatin1String("/fields.txt"), list)) {
        std::fprintf(stderr, "cannot write the files into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}

QString resultText(double value)
{
    return Stat_IsNA(value) ? QStringLiteral("NA") : QString::number(value, 'g', 17);
}

int computeStatistics(Prompter& prompter, const QString& kind, const QString& database, const QString& fieldList,
    const QString& resultsPath)
{
    QFile list(fieldList);
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fieldList));
        return 1;
    }
    std::unique_ptr<IDataConnection> store;
    if (kind == QLatin1String("wide"))
        store = std::make_unique<JetDataConnection>(prompter);
    else if (kind == QLatin1String("deep"))
        store = std::make_unique<DeepJetConnection>(prompter, benchServices());
    else
        return usage();
    if (!store->OpenConnection(database)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return 1;
    }
    ReportRun run;
    run.Begin();
    const QString all = QStringLiteral("all");
    QString results;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        const QString& field = parts.at(0);
        for (qsizetype v = 2; v < parts.size(); ++v) {
            const double count
                = ResRpt_GenStatFrq(run, *store, nullptr, field, all, QStringLiteral("cnt"), parts.at(v));
            results += field + QLatin1String("\tcnt\t") + parts.at(v) + u'\t' + resultText(count) + u'\n';
        }
        for (const char* code : { "avg", "stddev", "vri", "skw", "krt", "min", "max", "sum" }) {
            const double value = ResRpt_GenStat(run, *store, nullptr, field, all, QString::fromLatin1(code), QString());
            results += field + u'\t' + QLatin1String(code) + QLatin1String("\t\t") + resultText(value) + u'\n';
        }
    }
    store->CloseConnection();
    return writeText(resultsPath, results) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/quorvex-bench-XXXXXX"));
    if (!root.isValid())
        return 2;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    ScriptedPrompter prompter; // no user: the stores' failures are answered at once
    if (args.size() == 4 && args.at(1) == QLatin1String("files")) {
        bool ok = false;
        const int records = args.at(3).toInt(&ok);
        if (!ok || records < 0 || !QDir().mkpath(args.at(2)))
            return usage();
        return writeFiles(prompter, args.at(2), records);
    }
    if (args.size() == 6 && args.at(1) == QLatin1String("stats"))
        return computeStatistics(prompter, args.at(2), args.at(3), args.at(4), args.at(5));
    return usage();
}
