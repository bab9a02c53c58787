/*
 * Finds questionnaire files in two folders, opens them and offers their questions for search and
 * preview. The open method merges the folders by upper-case file name, brings older installation
 * files into the user's folder, and keeps what opens in mLibraries. The item lists and the preview
 * are static and work on whichever questionnaire the caller passes. Items share ownership of their
 * question, so they outlive a later call of open, which empties the list first.
 */
#include "ruleedit/QuestionLibraries.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/IPageElement.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "webgen/PageFile.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

const QLatin1String kCrLf("\r\n");

// The library files of a folder by their names in upper case (for the shadowing), each with its
// path.
QMap<QString, QString> libraryFiles(const QString& folder)
{
    QMap<QString, QString> files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // QMap keeps one entry per key, so names that differ only in letter case collapse into the
    // last one listed. The suffix is what follows the last dot: "Health.QUE" is taken,
    // "health.que.bak" is not.
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().compare(QLatin1String("que"), Qt::CaseInsensitive) == 0)
            files.insert(entry.fileName().toUpper(), entry.absoluteFilePath());
    }
    return files;
}

// Whether the file is a questionnaire of the current format, which opens without writing
// anything: its first line, after a byte-order mark and blanks, begins with "<?xml version=".
bool isCurrentFormat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // let the reader say what is wrong
    // The declaration has to begin within these 512 bytes. A byte-order mark, then CR LF, then the
    // declaration still counts as the current format.
    QByteArray head = file.read(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    int i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    return head.mid(i).startsWith("<?xml version=");
}

} // namespace

void QuestionLibraries::open(
    Prompter& prompts, const QuestionnaireOpening& opening, const QString& userFolder, const QString& installFolder)
{
    mLibraries.clear();
    if (!userFolder.isEmpty() && !QFileInfo(userFolder).isDir())
        HostPaths::makePrivateFolder(userFolder);
    const QMap<QString, QString> own = libraryFiles(userFolder);
    QMap<QString, QString> all = libraryFiles(installFolder);
    // Inserting under an existing key replaces the path, so the user's file wins over the
    // installation's. Iterating the map afterwards gives the libraries in the order of their
    // upper-case names.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        all.insert(it.key(), it.value());

    for (const QString& listed : std::as_const(all)) {
        QString path = listed;
        QString copy;
        if (!own.contains(QFileInfo(path).fileName().toUpper()) && !isCurrentFormat(path)) {
            // An older library of the installation is converted in the user's folder, where the
            // converted file and the backup of the old one may be written.
            copy = QDir(userFolder).filePath(QFileInfo(path).fileName());
            // QFile::copy does not overwrite an existing file. A copy that stays under this name
            // is found among the user's own files next time and is not made again.
            if (!QFile::copy(path, copy)) {
                Debug_Log(Rt::ErrPathFileAccess,
                    QLatin1String("The library ") + path + QLatin1String(" cannot be copied to ") + copy,
                    QStringLiteral("QuestionLibraries.open"));
                continue;
            }
            path = copy;
        }
        std::shared_ptr<Questionnaire> library;
        QString opened = path;
        if (!OpenQuestionnaire(prompts, opening, library, opened) || !library) {
            // A copy left behind after a failure would shadow the installation's file at the next
            // opening, so it is removed. A file the user put there has an empty copy path and is
            // kept.
            if (!copy.isEmpty() && QFileInfo(copy).isFile())
                QFile::remove(copy);
            prompts.message({ QFileInfo(listed).fileName() + QLatin1String(" Is not a valid question library file"),
                QStringLiteral("Insert Library Question"), PromptIcon::Warning });
            continue;
        }
        const QString title = library->Properties() ? library->Properties()->SurveyTitle : QString();
        // Without properties or a title the name comes from the file: "Health.v2.que" is listed as
        // "Health.v2".
        mLibraries.append({ title.isEmpty() ? QFileInfo(listed).completeBaseName() : title, opened, library });
    }
}

QList<QuestionLibraries::Item> QuestionLibraries::allItems(Questionnaire& library)
{
    QList<Item> items;
    // Questions without a text are listed too, unlike in matchingItems with an empty keyword.
    for (const auto& entry : *library.Questions())
        items.append({ entry.item->DisplayText(), entry.item });
    return items;
}

QList<QuestionLibraries::Item> QuestionLibraries::matchingItems(Questionnaire& library, const QString& keyword)
{
    const QString word = keyword.trimmed();
    QList<Item> items;
    for (const auto& entry : *library.Questions()) {
        const QString text = entry.item->DisplayText();
        // The keyword " age " is cut to "age" and finds both "Age" and "Age group".
        if (word.isEmpty() ? !text.isEmpty() : text.contains(word, Qt::CaseInsensitive))
            items.append({ text, entry.item });
    }
    return items;
}

QString QuestionLibraries::previewPage(IQuestion& question, Questionnaire& library)
{
    CoreStringBuilder html;
    // A question that is no page element leaves the body empty; the page is still complete.
    if (auto* element = dynamic_cast<IPageElement*>(&question))
        element->GenerateHtml(html, library);
    return QLatin1String("<html>") + kCrLf + QLatin1String("<body>") + kCrLf + html.Text() + QLatin1String("</body>")
        + kCrLf + QLatin1String("</html>") + kCrLf;
}

QString QuestionLibraries::writePreviewPage(const QString& page, const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("library.htm"));
    return PageFile_Write(path, page, QStringLiteral("windows-1252")) ? path : QString();
}
