// The configurable-parameters file of the scanner panel: the limits each survey type must keep
// (questions and answers, text lengths, active surveys per panelist, UPCs and stores of a
// trigger). One XML file, declared windows-1252, root "ConfigurableParameters", one "Property"
// element per parameter with the name as attribute and the value as text. A parameter's name is
// the survey type's prefix followed by the limit's name ("TrigLenTitle").
#pragma once

#include "host/xml/TextDictionary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Prompter;
class XmlNode;

class ACConfigParams {
public:
    // The parameters, names compared exactly.
    TextDictionary Parameters;

    // Loads the file into Parameters. A missing file or one that is not XML shows the loader's
    // "File Error" box, another root element a box of its own; both give false and leave
    // Parameters as they were. A name that occurs twice gives an empty set (the dictionary reader
    // reports it). The four "LenQuestionAnswers" parameters that are missing or empty are then
    // set to "504". Other failures are reported as "XmlLoad" and give false. The boxes are
    // shown through `prompter`.
    bool XmlLoad(const QString& FileName, Prompter& prompter);
    // Replaces the file atomically with Parameters; after a failure, reported as "XmlSave", the
    // previous file is whole and the result is false.
    bool XmlSave(const QString& FileName) const;

    // The same reading from a document's root element, for the file loader and fuzzing: false,
    // with nothing changed, for another root.
    bool loadRoot(const XmlNode& root);

    // The prefix of a survey type: 0 "Trig", 1 "Esurv", 2 "Admin", 3 "Paper"; empty for another.
    static QString Prefix(int surveyType);
    // The survey types' names in the dialog, in type order.
    static QStringList SurveyTypeNames();
    // The limit names, in the dialog's order.
    static QStringList LimitNames();
};
