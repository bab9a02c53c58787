// Publishing a questionnaire file: opened as the program opens one (a new questionnaire from the
// installation's defaults, the file read through the registered classes) and published as the
// publish command writes a survey for its web environment, one file per page with the files the
// pages need. Whatever the file holds (names, paths, style sheets, pictures, response settings),
// publishing ends (libFuzzer's -timeout catches a hang) and writes only inside the chosen folder:
// every other file under the private root stays as it was, and nothing in the folder is a link.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace {

struct Entry {
    qint64 size = 0;
    qint64 modified = 0;
    bool isDir = false;
    bool operator==(const Entry&) const = default;
};

// Every entry under the folder (links as links, never followed), but for those under `skip`.
QHash<QString, Entry> entriesUnder(const QString& folder, const QString& skip)
{
    QHash<QString, Entry> out;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skip || path.startsWith(skip + u'/'))
            continue;
        const QFileInfo info = it.fileInfo();
        out.insert(
            path, Entry { info.isDir() ? 0 : info.size(), info.lastModified().toMSecsSinceEpoch(), info.isDir() });
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    fuzz::initializeQuestionnaires();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = fuzz::root();
    // Two levels below the root: a path that climbs out of the folder still lands under the root,
    // where the check sees it.
    const QString folder = QDir(root).filePath(QStringLiteral("site/surveys/Published Survey"));
    QDir(folder).removeRecursively();
    auto questionnaire = fuzz::newQuestionnaire();
    if (!questionnaire->XmlLoad(prompter(), fuzz::writeInput(data, size, QStringLiteral("survey.que"))))
        return 0;
    fuzz::require(QDir().mkpath(folder), "the folder to publish into can be made");
    const QHash<QString, Entry> before = entriesUnder(root, folder);

    GenHtml_MultiPage(prompter(), *questionnaire, folder + QLatin1String("/survey.htm"), false, false);

    const QHash<QString, Entry> after = entriesUnder(root, folder);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key(), Entry { -1 }) != it.value())
            std::fprintf(stderr, "written outside the survey's folder: %s\n", qPrintable(it.key()));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            std::fprintf(stderr, "removed outside the survey's folder: %s\n", qPrintable(it.key()));
    fuzz::require(after == before, "publishing writes nothing outside the survey's folder");
    QDirIterator published(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (published.hasNext()) {
        published.next();
        fuzz::require(!published.fileInfo().isSymLink(), "publishing makes no links");
    }
    QDir(folder).removeRecursively();
    return 0;
}
