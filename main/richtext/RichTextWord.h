// Word documents the control reads: converted to RTF by LibreOffice (soffice --headless
// --convert-to rtf) where it is installed, with a profile and an output folder of its own in the
// program's temporary folder and a time limit; the folder goes when the conversion is done.
#pragma once

#include <QByteArray>
#include <QString>

namespace RichTextWord {

// soffice on the program path, "" when LibreOffice is not installed.
QString officeProgram();

struct Conversion {
    QByteArray rtf; // empty after a failure
    bool noOffice = false;
    QString error;
};

// The Word document as RTF.
Conversion toRtf(const QString& path, int timeLimitMs = 120000);

} // namespace RichTextWord
