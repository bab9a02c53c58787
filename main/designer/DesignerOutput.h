// The rules of the designer's file output that need no window: the types the save dialog offers,
// the ways of sending a questionnaire by mail, the handheld survey's file name and the
// instructions sent with it.
#pragma once

#include <QString>

class Prompter;

// True for the upper-case extension of a questionnaire file: "QUE", "XML" or the brand's own.
bool DesignerIsQuestionnaireExtension(const QString& upperExtension);

// The extensions the save dialog offers ("|"-separated) and the one it proposes: in the maker's
// own brand every type the designer writes, with "que" proposed; in a partner's brand the
// questionnaire, Word, RTF and web page types, with the brand's questionnaire extension proposed.
struct DesignerSaveTypes {
    QString extensions;
    QString defaultExtension;
};
DesignerSaveTypes DesignerSaveExtensions();
// The name to save a questionnaire under, asked in the program's save dialog over the types the
// designer saves, the suggested name in the box; empty after Cancel. A name typed without an
// extension gets the extension of the type chosen in the dialog, and replacing a file of the
// name it gets is asked (Prompt_FileSave).
QString Designer_AskSaveName(Prompter& prompts, const QString& suggested);

// The ways of sending a questionnaire, "|"-separated, in the order offered; the hosting way only
// in the maker's own brand.
QString DesignerSendWays();

// The handheld survey's file name for a project id: "<id>.PML", where the id is reduced to a bare
// file name (what follows its last slash or backslash, without control characters, trimmed), so
// the file always lands in the folder it is written to; "Survey.PML" when nothing is left of it.
QString DesignerHandheldFileName(const QString& projectId);

// The instructions sent with a handheld survey: one line after another, each ending in CR LF.
QString DesignerHandheldInstructions();

// The setting naming the web page editor program, and the one naming the mailbox of the maker's
// survey hosting.
extern const char* const kDesignerWebEditorSetting;
extern const char* const kDesignerHostingMailboxSetting;
