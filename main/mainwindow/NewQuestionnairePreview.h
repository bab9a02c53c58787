// The preview of a questionnaire template in the new-questionnaire dialog: the template's RTF
// read into a rich-text control and shown, as a copy scaled to the zoom, in the dialog's
// read-only text box. The program binds it as the New Questionnaire dialog's loadPreview.
#pragma once

#include <QString>

class QWidget;

// False, and nothing shown, when the control is no text box or the file holds no RTF text.
bool NewQuestionnaire_LoadPreview(QWidget* control, const QString& rtfFile, int zoomPercent);
