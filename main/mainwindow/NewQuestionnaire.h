// The new-questionnaire dialog `frmNewQuestionnaire`: the templates of the installation's
// templates folder, one tab per sub-folder ("General" first), in a list with three views, sizes
// and a preview of the chosen template. OK opens the template untitled in a new designer window.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the dialog hands on to windows built elsewhere. Empty entries tell the user the feature
// is not available yet.
struct NewQuestionnaireServices {
    // Opens the file in a new designer window; `asTemplate` opens it untitled, as a new
    // questionnaire (the designer's Af_OpenFile with the template flag).
    std::function<void(const QString& fileName, bool asTemplate)> openInDesigner;
    // Loads the rich-text file into the preview control at the zoom (percent); false when it
    // cannot be shown. Empty (until the rich-text control is built): no preview.
    std::function<bool(QWidget* control, const QString& rtfFile, int zoomPercent)> loadPreview;
};
NewQuestionnaireServices& newQuestionnaireServices();

// Opens the file in a new designer window through the registered entry; without one the user
// is told that the designer is not available yet.
void QstWri_OpenInDesigner(const QString& fileName, bool asTemplate);

// Shows the dialog modally over the main window; OK opens the chosen template.
void QstWri_FileNew_Dlg();
