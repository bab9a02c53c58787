// The scanner survey documents of a questionnaire and the scanner services the program installs
// for the model, the question classes, the designer and the panel store in the scanner-panel
// variant.
#pragma once

#include "handheld/ACScannerProperties.h"
#include "model/ScannerServices.h"

#include <QString>

class Questionnaire;

// Writes the scanner survey XML of the questionnaire to the file, declared and written as UTF-8:
// the survey element, the elements of the questions that are not hidden in page order, then the
// trigger element. False after a failure reported as "AC_SaveXML"; the file is replaced only
// when the whole document was written.
bool AC_SaveXML(Questionnaire& questionnaire, const QString& OutputFile);
// The deletion document of the questionnaire's scanner survey as text, declared windows-1252;
// empty after a failure reported as "AC_DeletionXML".
QString AC_DeletionXML(Questionnaire& questionnaire);

// Every entry of the scanner services, over the questionnaire's ACScannerProperties; new
// settings objects get the sources (the system clock and random source when empty).
ScannerServices ScannerPublishingServices(ACScannerProperties::Sources sources = {});
