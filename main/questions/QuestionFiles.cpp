/*
 * Attaches specify fields from an older command line to a choice list, and moves an old
 * questionnaire's files into a numbered backup folder. For the move, the folder is made first,
 * then each file is looked up and moved. The helpers report failures by throwing, and
 * BackupOldVersionFiles turns these into false.
 */
#include "questions/QuestionFiles.h"

#include "answers/ChoiceList.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/QuestionX.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void AddSpecified(const QString& Choices, ChoiceList& list)
{
    guarded(QStringLiteral("AddSpecified"), [&] {
        if (!Choices.startsWith(QLatin1String("^GET MULTITEXT")))
            return;
        // indexOf gives -1 when there is no quote, so 0 means none; otherwise start is the quote's
        // position counted from 1. A line beginning ^GET MULTITEXT "A" gives 16.
        int start = int(Choices.indexOf(QLatin1Char('"'))) + 1;
        if (start == 0)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The command line names no choice in double quotes."));
        const QStringList items = ItemsFromString(Choices, QStringLiteral(", "), start);
        for (const QString& item : items) {
            const int16_t index = list.GetChoiceIndex(item);
            if (index < 1)
                continue;
            auto field = std::make_shared<TextResponse>();
            field->Label = QString(item).remove(QLatin1Char('"'));
            list.Choices()->Item(index)->TextField = field;
        }
    });
}

QString CreateBackupFolder(const QString& Name)
{
    const QDir backup(appData().BackupDir);
    // The counter is a 16-bit number in the folder names of earlier versions.
    for (int n = 1; n <= Rt::kInt16Max; ++n) {
        const QString candidate = backup.filePath(Name + QLatin1Char('-') + QString::number(n));
        if (QFileInfo(candidate).isDir())
            continue;
        // mkpath also creates missing parent folders, so the backup folder itself need not exist
        // yet.
        if (!QDir().mkpath(candidate))
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("The folder %1 cannot be made.").arg(candidate));
        return QDir::cleanPath(candidate);
    }
    // Reached only when every number up to kInt16Max is taken.
    throw AppError(Rt::ErrOverflow);
}

namespace {

// The file of the folder whose name is base & "." & extension, the extension in any letter case;
// the empty text when there is none.
QString findFile(const QDir& folder, const QString& base, const QString& extension)
{
    const QString exact = base + QLatin1Char('.') + extension;
    // The exact name wins when the folder also holds a file whose extension differs only in case.
    if (QFileInfo(folder.filePath(exact)).isFile())
        return folder.filePath(exact);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    // The base must match in exact case. Comparing the lengths rules out names with an extra part,
    // such as a.b.QUE when a.QUE is wanted.
    for (const QString& name : names)
        if (name.size() == exact.size() && name.startsWith(base + QLatin1Char('.'))
            && name.endsWith(extension, Qt::CaseInsensitive))
            return folder.filePath(name);
    return QString();
}

void moveFile(const QString& from, const QString& to)
{
    if (QFile::rename(from, to))
        return;
    // Another file system: copy, then remove the original.
    if (!QFile::copy(from, to))
        throw AppError(Rt::ErrPathFileAccess, QStringLiteral("%1 cannot be moved.").arg(from));
    // If the original cannot be removed, the copy is deleted again, so that a failed move does not
    // leave the file in both places.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        throw AppError(Rt::ErrPathFileAccess, QStringLiteral("%1 cannot be moved.").arg(from));
    }
}

} // namespace

bool BackupOldVersionFiles(Prompter& prompts, const QString& Path)
{
    try {
        const QFileInfo info(Path);
        // completeBaseName cuts at the last dot only: Survey.v2.que gives Survey.v2.
        const QString base = info.completeBaseName();
        const QDir folder = info.absoluteDir();
        const QString backup = CreateBackupFolder(base);
        for (const char* extension : { "QUE", "QML", "QUW", "XML" }) {
            const QString ext = QString::fromLatin1(extension);
            const QString source = findFile(folder, base, ext);
            // An absent file is skipped and does not count as a failure, since a questionnaire
            // need not have all four.
            if (!source.isEmpty())
                moveFile(source, QDir(backup).filePath(base + QLatin1Char('.') + ext));
        }
        prompts.message(
            { QStringLiteral("The previous version files have been moved to: \n") + QDir::toNativeSeparators(backup),
                QStringLiteral("Survey Converted"), PromptIcon::Information });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
