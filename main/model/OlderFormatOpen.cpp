// Opening an older questionnaire file set: conversion into the current format.
#include "model/QuestionnaireOpen.h"

#include "appenv/ApplicationBranding.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpening.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QLatin1String kCrLf("\r\n");

QString productName()
{
    return appBranding().ProductNameShort.isEmpty() ? QStringLiteral("Quorvex") : appBranding().ProductNameShort;
}

// The file of the folder whose name equals the wanted one without regard to case; empty when
// there is none.
QString fileIgnoringCase(const QDir& folder, const QString& wanted)
{
    if (QFileInfo(folder.filePath(wanted)).isFile())
        return folder.filePath(wanted);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return QString();
}

} // namespace

bool OpenOlderQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening,
    std::shared_ptr<Questionnaire>& questionnaire, QString& path)
{
    const QString extension
        = appBranding().FileExtension.isEmpty() ? QStringLiteral("que") : appBranding().FileExtension;
    const QFileInfo info(path);
    const QString oldFile = info.suffix().compare(extension, Qt::CaseInsensitive) == 0
        ? path
        : fileIgnoringCase(info.absoluteDir(), info.completeBaseName() + u'.' + extension.toUpper());
    if (oldFile.isEmpty()) {
        Questionnaire_TellCannotOpen(prompts, path,
            QLatin1String("It is not a questionnaire: it is neither a ") + productName()
                + QLatin1String(" questionnaire file nor a questionnaire of an earlier version."));
        return false;
    }
    const PromptAnswer answer
        = prompts.message({ QLatin1String("This appears to be a Quorvex questionnaire from a previous version.") + kCrLf
                + QLatin1String("Do you want to convert the old files to the current version?") + kCrLf + kCrLf
                + QLatin1String("If you click OK, your old files will be backed up.") + kCrLf
                + QLatin1String("A single new file will be created in their place in the new Quorvex format."),
            QStringLiteral("Survey Conversion"), PromptIcon::Information, PromptButtons::OkCancel });
    if (answer != PromptAnswer::Ok)
        return false;

    std::shared_ptr<Questionnaire> converted = Questionnaire::New(prompts, opening.services);
    if (!converted->ReadQue(prompts, opening, oldFile))
        return false;

    QString savedAs;
    if (opening.backupOldVersionFiles(path))
        savedAs = oldFile;
    else
        savedAs = opening.fileSave(QStringLiteral("Save Questionnaire"), extension, extension, oldFile);
    // The old files are left where they were when they could not be moved aside, so the
    // converted questionnaire never overwrites them without the user choosing the name.
    if (!savedAs.isEmpty() && !converted->XmlSave(prompts, savedAs, false))
        savedAs.clear();
    path = savedAs;
    converted->QueFilepath = path;
    questionnaire = std::move(converted);
    return true;
}
