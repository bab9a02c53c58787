// What the property pane calls on the designer it is bound to: its file tools, its parse and
// refresh, the caret sent to a question heading, the piped panel-field prompt, and its two text
// controls (the Normal view and the hidden working copy). The designer window implements it; the
// program hands the pane the main window's active one.
#pragma once

#include <QString>

class RichText;

class IDesignerHost {
public:
    virtual ~IDesignerHost();

    // Brings the File tools and the unsaved-changes mark up to date.
    virtual void UpdateFileMenu() = 0;
    // Makes the questionnaire follow the Normal view's text when it changed.
    virtual void QD_Parse() = 0;
    // Brings the view shown up to date.
    virtual void QD_Refresh() = 0;
    // Puts the caret on the question heading.
    virtual void GotoHeading(const QString& Heading) = 0;
    // Asks for a field of the master panel: its name, or "" when none was chosen.
    virtual QString QD_PromptPipedPanelField() = 0;
    // The Normal view's control and the hidden working copy.
    virtual RichText& TXNormal() = 0;
    virtual RichText& TXTemp() = 0;
};
