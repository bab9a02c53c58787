/*
 * Lists the versions kept in a questionnaire's backup file and opens a chosen one as a new
 * questionnaire. Read must come first: it finds the backup file and keeps its Version elements,
 * which the other two methods share. The list numbers those elements from 1 in file order, and
 * Load takes such a number back.
 */
#include "model/QuestionnaireVersions.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"

#include <QFileInfo>

namespace {

const QLatin1String kCrLf("\r\n");

} // namespace

bool QuestionnaireVersions::Read(const QString& questionnairePath)
{
    // Both are emptied before anything can fail, so after a failed Read no versions of an earlier
    // file can be listed or loaded.
    mFile.clear();
    mElements.clear();
    return guarded(QStringLiteral("Af_Open"), false, [&] {
        if (!questionnairePath.isEmpty())
            mFile = Questionnaire::BackupFile(questionnairePath);
        // An empty questionnaire path leaves mFile empty and so ends in the same message as a
        // backup file that does not exist.
        if (mFile.isEmpty() || !QFileInfo(mFile).isFile()) {
            mPrompts.message(
                { QStringLiteral("No previous versions found."), appEnv().productNameLong(), PromptIcon::Information });
            return false;
        }
        XmlNode root;
        if (!XML_LoadRootElement(mPrompts, mFile, root))
            return false;
        if (root.name() != QLatin1String("Backup")) {
            mPrompts.message({ QLatin1String("This file is not a valid Quorvex backup file.") + kCrLf + kCrLf
                    + QLatin1String("Missing root Backup element."),
                QStringLiteral("File Error"), PromptIcon::Warning });
            return false;
        }
        mElements = root.childElements(QStringLiteral("Version"));
        return true;
    });
}

QList<QuestionnaireVersions::Version> QuestionnaireVersions::versions() const
{
    QList<Version> list;
    list.reserve(mElements.size());
    // A version without a date is still listed, with an empty text, because skipping it would
    // shift the numbers after it away from the positions Load uses.
    for (qsizetype i = 0; i < mElements.size(); ++i)
        list.append({ int(i + 1), mElements.at(i).attribute(QStringLiteral("date")).value_or(QString()) });
    return list;
}

std::shared_ptr<Questionnaire> QuestionnaireVersions::Load(int number, const QuestionnaireServices& services) const
{
    // With three versions, 1 to 3 are accepted; 0 or 4 gives null without a message.
    if (number < 1 || number > mElements.size())
        return nullptr;
    return guarded(QStringLiteral("OKButton_Click"), std::shared_ptr<Questionnaire>(), [&] {
        // The version's first element is the saved document's root; anything else is no
        // questionnaire, and nothing is opened.
        const XmlNode saved = mElements.at(number - 1).firstChildElement();
        if (!saved || !saved.isElement(QStringLiteral("Questionnaire"))) {
            mPrompts.message({ QStringLiteral("Version %1 holds no questionnaire, so it cannot be opened.").arg(number),
                appEnv().productNameLong(), PromptIcon::Warning });
            return std::shared_ptr<Questionnaire>();
        }
        // A document of its own, so that the opened questionnaire shares nothing with the
        // backup file's.
        XmlDocument document;
        if (!document.loadBytes(saved.xml().toUtf8()))
            throw AppError(Rt::ErrInvalidCall,
                QStringLiteral("The version cannot be read: ") + document.parseError().positionText());
        std::shared_ptr<Questionnaire> opened = Questionnaire::New(mPrompts, services);
        // When loading fails, the partly filled questionnaire is dropped here and the caller gets
        // null.
        if (!opened->XmlLoadDocument(mPrompts, document, false))
            return std::shared_ptr<Questionnaire>();
        // The opened version names no file and counts as unchanged until it is edited.
        opened->QueFilepath.clear();
        opened->IsDirty = false;
        return opened;
    });
}
