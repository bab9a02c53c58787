// Opening a document file into a rich-text control and saving a control to a file, the format
// chosen by the file's extension, with the plain-text import and its repair. The messages are
// the user's: a file that cannot be opened as asked is told about and nothing is lost.
//
// Open, by the extension in upper case: RTF, RTX, ZBR as RTF; TXM, TEM, RDR, ZBW, CDE, REP,
// QUE in the native format (the header "VELMORA TX5 FILE FORMAT" marks where it starts; a file
// with the header and anything but the native format after it is a document of the suite's
// earlier editor and is refused); DOC as Word; any other (HTM and HTML among them, whose source
// is shown) as plain text. WZD and VLE files, and TUNEUP.VLM, ask for the access code first.
// Save: DOC as Word (RTF inside), DOCX as a Word document (RichTextDocx.h), QUE and REP native, RTF as RTF, HTM and
// HTML as HTML, any other as plain text; a control whose formatting switch is off saves plain text whatever the
// extension.
#pragma once

#include <QString>

class Prompter;
class RichText;

// True when the file was loaded into the control; what the user is told or asked goes to
// `prompts`. Failures are reported as "tx_FileOpen".
bool tx_FileOpen(Prompter& prompts, RichText& tx, const QString& path);
// The loader behind tx_FileOpen for a path and its (possibly replaced) extension; true when
// loaded. An error goes to the error dialog and gives false.
bool tx_FileOpen_Engine(Prompter& prompts, const QString& path, const QString& extension, RichText& tx);
// True when the control was saved. Failures are reported as "tx_FileSave", shown in the error
// dialog, and give false; the previous file stays whole.
bool tx_FileSave(RichText& tx, const QString& path);
// The plain-text import with one repair (File_FixTxt) and retry; a second failure is reported
// as "tx_TextImport".
void tx_TextImport(RichText& tx, const QString& path);
