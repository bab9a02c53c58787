// The Pocket PC source of the record import. The survey's results file is copied from the device
// to the temporary folder, each of its records is added to the store and deleted from the copy,
// and the copy goes back to the device. A record the store refuses ends the import, but the copy
// without the records added before it still goes back, so they are not imported twice.
#include "datastores/DBImport.h"

#include "appenv/ApplicationData.h"
#include "datastores/HandheldDb.h"
#include "datastores/VlmSurvey.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

namespace {

// A Single as the C locale writes it, at most the 7 digits a float holds.
QString singleText(float value)
{
    return QLocale::c().toString(double(value), 'g', 7);
}

} // namespace

FieldDictionary DBImport::GetPDBRecord(HandheldDb& Db, int Handle)
{
    FieldDictionary record;
    const int n = Db.FieldCount(Handle);
    for (int i = 4; i < n; ++i) {
        const QString name = Db.ReadField(Handle, i + HandheldDb::kName).toString();
        const QString type = Db.ReadField(Handle, i + HandheldDb::kType).toString();
        QString value;
        if (type == QLatin1String("Int")) {
            const int16_t v = Db.ReadField(Handle, i).value<int16_t>();
            if (v == -32767)
                continue;
            value = QString::number(v);
        } else if (type == QLatin1String("String")) {
            value = Db.ReadField(Handle, i).toString();
            if (value.isEmpty())
                continue;
        } else if (type == QLatin1String("Single")) {
            const float v = Db.ReadField(Handle, i).value<float>();
            if (v == -32767.0f)
                continue;
            value = singleText(v);
        } else {
            continue;
        }
        if (record.Exists(name))
            record.setItem(name, value);
        else
            record.Add(name, value);
    }
    return record;
}

void DBImport::AddFromPPC()
{
    guarded(QStringLiteral("DBImport.AddFromPPC"), [&] {
        const std::shared_ptr<HandheldLink> link = hooks().handheldLink ? hooks().handheldLink() : nullptr;
        if (!link) {
            mPrompter.message({ QStringLiteral("Importing from a Pocket PC is not available in this installation."),
                QStringLiteral("Import From Handheld"), PromptIcon::Information, PromptButtons::Ok });
            return;
        }
        link->Handheld_FixDllRegistration();
        QCoreApplication::processEvents();

        const std::shared_ptr<Questionnaire>& questionnaire = Survey ? Survey->GetQuestionnaire() : nullptr;
        const QString projectId
            = questionnaire && questionnaire->Properties() ? questionnaire->Properties()->ProjectID : QString();
        const QString devicePath
            = AppCon_GetStr(QStringLiteral("Pocket PC Survey Path"), QStringLiteral("\\My Documents\\My Surveys\\"))
            + QStringLiteral("Data\\") + projectId + QStringLiteral(".pdb");
        const QString desktopPath = appData().TempFile(projectId + QStringLiteral(".pdb"));

        int64_t count = 0;
        AppProgress progress(
            QStringLiteral("Importing From Handheld"), QStringLiteral("Connecting to Pocket PC"), true);
        progress.step(1, 4);
        QCoreApplication::processEvents();
        if (link->PPC_Connect()) {
            if (!link->PPC_FileExists(devicePath)) {
                mPrompter.message({ QStringLiteral("Results database not found for survey: ") + projectId,
                    QStringLiteral("Import From Handheld"), PromptIcon::Information, PromptButtons::Ok });
            } else {
                progress.setMessage(QStringLiteral("Copying Files to Desktop"));
                progress.step(1, 2);
                if (link->PPC_CopyToDesktop(devicePath, desktopPath, true)) {
                    progress.setMessage(QStringLiteral("Importing Records"));
                    progress.step(3, 4);
                    HandheldDb db;
                    QString name = desktopPath;
                    if (name.endsWith(QLatin1String(".pdb")))
                        name.chop(4);
                    const int handle = db.Open(name);
                    if (handle != 0) {
                        db.MoveFirst(handle);
                        while (!db.AtEnd(handle)) {
                            FieldDictionary record = GetPDBRecord(db, handle);
                            if (!addRecord(record))
                                break;
                            db.DeleteRecord(handle);
                            ++count;
                            db.MoveFirst(handle);
                        }
                        // Written back also after a refused record: the copy without the records
                        // added must reach the device. A failure to write ends the import here.
                        db.Close(handle);
                    }
                    progress.setMessage(QStringLiteral("Updating Device"));
                    progress.step(1, 1);
                    if (!link->PPC_CopyToDevice(desktopPath, devicePath, true))
                        mPrompter.message({ QStringLiteral("Error Updating Device"),
                            QStringLiteral("Import from Handheld"), PromptIcon::Critical, PromptButtons::Ok });
                }
            }
        }
        progress.setMessage(QStringLiteral("Disconnecting from Pocket PC"));
        link->PPC_Disconnect();
        QFile::remove(desktopPath);
        progress.hide();
        mPrompter.message({ CountedText(count, u"Response added.", u"Responses added."), appEnv().productNameLong(),
            PromptIcon::Information, PromptButtons::Ok });
    });
}
