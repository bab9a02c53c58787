// The statistics engine as a program of its own, so that bench/stats-vs-pspp.sh can measure its
// peak memory and time with /usr/bin/time beside PSPP's FREQUENCIES and DESCRIPTIVES over the same
// records:
//   quorvex_stats_run files <folder> <records>
//       writes into the folder the wide response database responses.mdb of the records of
//       bench/SpssBenchSurvey.h, the same records as records.csv, the PSPP syntax convert.sps
//       (reading the CSV file and saving pspp.sav) and stats.sps (reading pspp.sav, declaring the
//       numbers not above 0 missing, as the stores' numeric read does, and running FREQUENCIES of
//       every variable and DESCRIPTIVES /STATISTICS=ALL of the numeric ones), and the list of the
//       fields, their kinds and their values (fields.txt);
//   quorvex_stats_run stats <responses.mdb> <fields.txt> <results.txt>
//       opens the database and computes for every field the count of each of its values through
//       ResRpt_GenStatFrq and avg, stddev, vri, skw, krt, min, max and sum through ResRpt_GenStat,
//       in one evaluation run, and writes them as "field<TAB>code<TAB>value<TAB>result" lines
//       (results are written with 17 significant digits; "NA" for no value).
// Every folder the program writes is pointed at a temporary root.
#include "SpssBenchSurvey.h"

#include "datastores/JetDataConnection.h"
#include "host/ScriptedPrompter.h"
#include "model/FieldDictionary.h"
#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: quorvex_stats_run files <folder> <records>\n"
               "       quorvex_stats_run stats <responses.mdb> <fields.txt> <results.txt>\n",
        stderr);
    return 2;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

int writeFiles(Prompter& prompter, const QString& folder, int records)
{
    const SpssBenchSurvey survey;
    const QString csv = folder + QLatin1String("/records.csv");
    const QString pspp = folder + QLatin1String("/pspp.sav");
    if (!survey.writeFiles(
            records, csv, folder + QLatin1String("/convert.sps"), pspp, folder + QLatin1String("/expected.csv"))) {
        std::fprintf(stderr, "cannot write the files into %s\n", qPrintable(folder));
        return 1;
    }

    // The same records in a wide response database, written by the store.
    const QString database = folder + QLatin1String("/responses.mdb");
    QFile::remove(database);
    JetDataConnection store(prompter);
    if (!store.CreateDatabase(survey.questionnaire(), database) || !store.OpenConnection(database)
        || !store.BeginBatch()) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(database));
        return 1;
    }
    SpssBenchSurvey source; // the records from the first
    QStringList row;
    const QStringList& fields = survey.fields();
    for (int r = 0; r < records; ++r) {
        source.nextRecord(row);
        FieldDictionary record;
        for (qsizetype c = 0; c < fields.size(); ++c)
            record.Add(fields.at(c), row.at(c));
        if (!store.AddRecord(record)) {
            std::fprintf(stderr, "record %d was refused\n", r + 1);
            return 1;
        }
    }
    if (!store.EndBatch())
        return 1;
    store.CloseConnection();

    QString list;
    QStringList numeric;
    for (int c = 0; c < int(fields.size()); ++c) {
        list += fields.at(c) + (survey.numericColumn(c) ? QLatin1String("\tnumber") : QLatin1String("\ttext"));
        for (const QString& value : survey.columnValues(c))
            list += u'\t' + value;
        list += u'\n';
        if (survey.numericColumn(c))
            numeric.append(fields.at(c));
    }
    const QString syntax = QStringLiteral("SET FORMAT=F40.12.\n"
                                          "GET FILE='%1'.\n"
                                          "MISSING VALUES %2 (LO THRU 0).\n"
                                          "FREQUENCIES /VARIABLES=ALL.\n"
                                          "DESCRIPTIVES /VARIABLES=%2 /STATISTICS=ALL.\n")
                               .arg(pspp, numeric.join(u' '));
    if (!writeText(folder + QLatin1String("/fields.txt"), list)
        || !writeText(folder + QLatin1String("/stats.sps"), syntax))
        return 1;
    return 0;
}

QString resultText(double value)
{
    return Stat_IsNA(value) ? QStringLiteral("NA") : QString::number(value, 'g', 17);
}

int computeStatistics(Prompter& prompter, const QString& database, const QString& fieldList, const QString& resultsPath)
{
    QFile list(fieldList);
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fieldList));
        return 1;
    }
    JetDataConnection store(prompter);
    if (!store.OpenConnection(database)) {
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
            const double count = ResRpt_GenStatFrq(run, store, nullptr, field, all, QStringLiteral("cnt"), parts.at(v));
            results += field + QLatin1String("\tcnt\t") + parts.at(v) + u'\t' + resultText(count) + u'\n';
        }
        for (const char* code : { "avg", "stddev", "vri", "skw", "krt", "min", "max", "sum" }) {
            const double value = ResRpt_GenStat(run, store, nullptr, field, all, QString::fromLatin1(code), QString());
            results += field + u'\t' + QLatin1String(code) + QLatin1String("\t\t") + resultText(value) + u'\n';
        }
    }
    store.CloseConnection();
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
    if (args.size() == 5 && args.at(1) == QLatin1String("stats"))
        return computeStatistics(prompter, args.at(2), args.at(3), args.at(4));
    return usage();
}
