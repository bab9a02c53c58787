// What every page of one output run reads or makes alike, done once per run: the files the
// pages copy in (the page template, the style sheet, the script library) and the confirmation
// page's value (whose standard page is written as a file). An output run (GenHtml_MultiPage)
// holds one on the stack while it writes its pages; without one, every call reads or makes
// anew, as a single page does. The files are taken to stay as they are while the run lasts.
#pragma once

#include "model/ModelTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class Prompter;
class Questionnaire;

class OutputRunCache {
public:
    OutputRunCache();
    ~OutputRunCache();
    OutputRunCache(const OutputRunCache&) = delete;
    OutputRunCache& operator=(const OutputRunCache&) = delete;

    // File_Read of the path (a missing file told through `prompts` when it is first read).
    static QString readFile(Prompter& prompts, const QString& path);
    // PageFile_ReadTemplate of the path for the character set.
    static QString readTemplate(Prompter& prompts, const QString& path, const QString& charset);
    // ThankYouPage for pages written into the folder; a failure reaches the caller each time.
    static QString thankYouPage(
        Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview);
    // The hidden fields that carry the answers of earlier pages, one line each (CR LF ended):
    // <input type="hidden" name="NAME" value="%NAME%" /> for every field of the catalogue in
    // order, the name escaped for the attribute. Each page of a run carries the fields of the
    // pages before it, so the catalogues of a run grow one from the other: the run keeps the
    // lines made so far and only makes those of the fields it has not seen at that place.
    static QString previousFieldLines(const FieldCatalogue& fields);

private:
    static OutputRunCache* sCurrent;
    OutputRunCache* mOuter = nullptr;
    QHash<QString, QString> mFiles;
    QHash<QString, QString> mTemplates; // charset "\n" path -> text
    QHash<QString, QString> mThankYou; // preview flag "\n" folder -> value
    QStringList mFieldNames; // the fields previousFieldLines made lines for, in order
    QString mFieldLines; // their lines
    std::vector<qsizetype> mFieldLineEnds; // where each field's line ends in mFieldLines
};
