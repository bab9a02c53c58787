// The saved versions of a questionnaire. Every save that keeps a version appends the whole
// document, dated, to the questionnaire file's backup file (Questionnaire::BackupFile): root
// "Backup", one "Version" element per save in the order of saving, each with the attribute
// "date" and the saved "Questionnaire" element as its child. This lists those versions and
// loads one of them into a questionnaire of its own, for the versions dialog.
#pragma once

#include "host/xml/XmlNode.h"
#include "model/QuestionnaireServices.h"

#include <QList>
#include <QString>
#include <memory>

class Prompter;
class Questionnaire;

class QuestionnaireVersions {
public:
    struct Version {
        int number; // 1 for the oldest
        QString date; // the "date" attribute as written
    };

    // What the user is told goes to `prompts`.
    explicit QuestionnaireVersions(Prompter& prompts)
        : mPrompts(prompts)
    {
    }

    // Reads the backup file of the questionnaire file at the path. False, after telling the
    // user, when there is nothing to list: no path or no backup file ("No previous versions
    // found."), a file that cannot be read or parsed (the loader's "File Error" box), a root that
    // is not "Backup" (a warning). Children of the root with other names are left out and not
    // counted. Other failures are reported as "Af_Open".
    bool Read(const QString& questionnairePath);

    // The backup file read last ("" before Read or for a questionnaire without a path).
    const QString& backupFile() const { return mFile; }
    // The listed versions, oldest first.
    QList<Version> versions() const;
    int count() const { return int(mElements.size()); }

    // Version `number` (1 to count()) loaded into a new questionnaire made with the services (those
    // of the questionnaire whose versions these are), not as a template: the questionnaire has no
    // file path. nullptr when there is no such version, when the version
    // holds no questionnaire document (the user is told), or when the document cannot be loaded
    // (the loader has told the user).
    std::shared_ptr<Questionnaire> Load(int number, const QuestionnaireServices& services) const;

private:
    Prompter& mPrompts;
    QString mFile;
    QList<XmlNode> mElements; // the "Version" elements; they keep their document alive
};
