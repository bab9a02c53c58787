// The SPSS export as a program of its own, so that bench/spss-vs-pspp.sh can measure its peak
// memory and time with /usr/bin/time beside PSPP's conversion of the same records:
//   quorvex_spss_export files <folder> <records>
//       writes records.csv, the PSPP syntax convert.sps (saving pspp.sav) and expected.csv (the
//       records as the export writes them) into the folder;
//   quorvex_spss_export export <records.csv> <file.sav>
//       reads the CSV file a record at a time and exports it through the questions and the SPSS
//       layer, as the response-data window does.
// Every folder the program writes is pointed at a temporary root.
#include "SpssBenchSurvey.h"

#include "host/ScriptedPrompter.h"
#include "questions/SpssExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: quorvex_spss_export files <folder> <records>\n"
               "       quorvex_spss_export export <records.csv> <file.sav>\n",
        stderr);
    return 2;
}

int exportCsv(const QString& csvPath, const QString& savPath)
{
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(csvPath));
        return 1;
    }
    SpssBenchSurvey survey;
    QByteArray line = csv.readLine(); // the field names
    bool readFailed = false;
    ScriptedPrompter quiet; // no user: a box of the export goes to nobody
    const bool written
        = SaveRecordsAsSPSS(quiet, survey.questionnaire(), savPath, survey.fields(), [&](QStringList& row) {
              line = csv.readLine();
              if (line.isEmpty()) {
                  readFailed = !csv.atEnd();
                  return readFailed ? SpssRecordStep::Cancel : SpssRecordStep::End;
              }
              if (line.endsWith('\n'))
                  line.chop(1);
              parseSpssBenchCsvLine(line, row);
              return SpssRecordStep::Record;
          });
    if (!written || readFailed) {
        std::fprintf(stderr, "the export of %s failed\n", qPrintable(csvPath));
        return 1;
    }
    return 0;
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
    if (args.size() != 4)
        return usage();
    if (args.at(1) == QLatin1String("files")) {
        const QString folder = args.at(2);
        bool ok = false;
        const int records = args.at(3).toInt(&ok);
        if (!ok || records < 0 || !QDir().mkpath(folder))
            return usage();
        const SpssBenchSurvey survey;
        if (!survey.writeFiles(records, folder + QLatin1String("/records.csv"), folder + QLatin1String("/convert.sps"),
                folder + QLatin1String("/pspp.sav"), folder + QLatin1String("/expected.csv"))) {
            std::fprintf(stderr, "cannot write the files into %s\n", qPrintable(folder));
            return 1;
        }
        return 0;
    }
    if (args.at(1) == QLatin1String("export"))
        return exportCsv(args.at(2), args.at(3));
    return usage();
}
