/*
 * Converts by building the new database under a temporary name and exchanging files only at the
 * end, so the old path is touched last. ConvertLegacyDatabase does the work in one guarded lambda
 * and cleans up after it. The new store and both temporary names are therefore declared outside
 * the lambda, where the cleanup can tell from them how far the work got.
 */
#include "datastores/LegacyConversion.h"

#include "datastores/DBImport.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpening.h"
#include "questions/QuestionFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

QString randomFile(const QString& extension)
{
    const QString name = QString::number(QRandomGenerator::global()->generate64(), 36);
    return QDir(HostPaths::tempDir()).filePath(name + u'.' + extension);
}

} // namespace

void MoveFileAcross(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so an existing target also ends up here; the test below
    // gives that case its own error.
    if (QFile::rename(from, to))
        return;
    if (QFileInfo::exists(to))
        throw AppError(58, QStringLiteral("The file already exists: ") + to);
    if (!QFile::copy(from, to)) {
        // The test above found no target, so what is removed here is a partial copy.
        QFile::remove(to);
        throw AppError(75, QStringLiteral("The file ") + from + QStringLiteral(" cannot be copied to ") + to);
    }
    // If the original cannot be deleted, the copy goes instead, so the file stays in one place,
    // its old one.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        throw AppError(75, QStringLiteral("The file cannot be moved: ") + from);
    }
}

bool ConvertLegacyDatabase(VlmSurvey& survey, JetDataConnection& oldStore, Prompter& prompter)
{
    QString newFile;
    QString tsvFile;
    std::shared_ptr<JetDataConnection> newStore;
    const bool converted = guarded(QStringLiteral("Survey.ConvertLegacyMdb"), false, [&] {
        newStore = std::make_shared<JetDataConnection>(prompter);
        const QString oldPath = oldStore.DatabasePath();
        std::shared_ptr<Questionnaire> questionnaire = oldStore.GetLegacyQuestionnaire(survey.opening().services);
        if (!questionnaire)
            return false;
        newFile = randomFile(QStringLiteral("mdb"));
        if (!newStore->CreateDatabase(*questionnaire, newFile))
            return false;
        if (!newStore->OpenConnection(newFile))
            return false;
        // The import is handed only the survey, so the survey must hold the new store and its
        // questionnaire before the import starts.
        survey.SetDataConnection(newStore);
        survey.SetQuestionnaire(questionnaire);

        tsvFile = randomFile(QStringLiteral("tsv"));
        oldStore.SaveAsTSV(tsvFile);
        const int64_t oldCount = oldStore.GetRecordCount();
        DBImport import(prompter);
        import.Survey = &survey;
        import.AddFileSeperated(tsvFile, true);
        const int64_t newCount = newStore->GetRecordCount();
        // With 120 old records, 118 new ones stop the conversion and 120 pass. The file test also
        // stops an export that left no file, which the counts alone would let through when both
        // are 0.
        if (newCount < oldCount || !QFileInfo(tsvFile).isFile()) {
            prompter.message({ QStringLiteral("Only %1 of the %2 of the old database could be converted, so it "
                                              "was not converted. The old database is unchanged at:\r\n")
                                   .arg(newCount)
                                   .arg(CountedText(oldCount, u"record", u"records"))
                    + oldPath,
                QStringLiteral("Data Conversion"), PromptIcon::Warning, PromptButtons::Ok });
            return false;
        }

        const QString folder = CreateBackupFolder(QFileInfo(oldPath).completeBaseName());
        const QString backup = QDir(folder).filePath(QFileInfo(oldPath).fileName());
        // Closed before the move, because Windows does not let an open database file be renamed.
        oldStore.CloseConnection();
        MoveFileAcross(oldPath, backup);
        prompter.message({ QStringLiteral("The old database has been saved in the following folder: \r\n") + folder,
            QStringLiteral("Data Converted"), PromptIcon::Information, PromptButtons::Ok });

        newStore->CloseConnection();
        try {
            MoveFileAcross(newFile, oldPath);
        } catch (const AppError&) {
            // The old file goes back to its place rather than leave none there.
            MoveFileAcross(backup, oldPath);
            throw;
        }
        // The file has left its temporary name, so the cleanup has nothing to delete. If the
        // reopening below fails, the converted file stays at the old path.
        newFile.clear();
        return newStore->OpenConnection(oldPath);
    });
    if (!tsvFile.isEmpty())
        QFile::remove(tsvFile);
    if (!converted) {
        if (newStore)
            newStore->CloseConnection();
        // A failure before the survey was given the new store leaves the survey's own store in
        // place.
        if (survey.DataConnection() == newStore) {
            survey.SetDataConnection(nullptr);
            survey.SetQuestionnaire(nullptr);
        }
        if (!newFile.isEmpty())
            QFile::remove(newFile);
    }
    return converted;
}
