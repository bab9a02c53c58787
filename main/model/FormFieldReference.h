// The one writer of references to the survey form's fields in page scripts. A response field
// name is a property of the form object VlmSurvey; names that are no script identifier (a
// heading such as "5.1" gives Q5.1) are written with brackets and a quoted name, so every name a
// heading can give stays valid script.
#pragma once

#include <QString>

// Whether the name can follow a "." in a script: a letter, "_" or "$", then letters, digits, "_"
// or "$" (ASCII only).
bool IsScriptIdentifier(const QString& name);

// document.VlmSurvey.Q5_1, or document.VlmSurvey['5.1'] when the name is no identifier.
QString FormFieldReference(const QString& FieldName);

// A name made fit to be part of a script function's name (the fill-in total's Update...Total):
// every character other than an ASCII letter, digit or "_" is written as "$" and its four
// hexadecimal digits, so Q5_1 stays as it is and Q5.1 gives Q5$002e1, and two names never give
// the same text.
QString ScriptNamePart(const QString& name);
