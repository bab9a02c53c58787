// The new-questionnaire dialog `frmNewQuestionnaire`: the templates of the installation's
// templates folder, one tab per sub-folder ("General" first), in a list with three views, sizes
// and a preview of the chosen template. OK opens the template untitled in a new designer window.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the dialog hands on to windows built elsewhere: bound whole by the program's composition
// root, handed to the dialog when it is made (part of the main window's services).
struct NewQuestionnaireServices {
    // Opens the file in a new designer window; `asTemplate` opens it untitled, as a new
    // questionnaire (the designer's Af_OpenFile with the template flag).
    std::function<void(const QString& fileName, bool asTemplate)> openInDesigner;
    // Loads the rich-text file into the preview control at the zoom (percent); false when it
    // cannot be shown.
    std::function<bool(QWidget* control, const QString& rtfFile, int zoomPercent)> loadPreview;
};
// Shows the dialog modally over `owner`; OK opens the chosen template through the services.
void QstWri_FileNew_Dlg(const NewQuestionnaireServices& services, QWidget* owner);
