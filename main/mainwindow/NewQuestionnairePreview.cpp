#include "mainwindow/NewQuestionnairePreview.h"

#include "richtext/RichText.h"

#include <QTextDocument>
#include <QTextEdit>

bool NewQuestionnaire_LoadPreview(QWidget* control, const QString& rtfFile, int zoomPercent)
{
    auto* view = qobject_cast<QTextEdit*>(control);
    if (!view)
        return false;
    RichText tx;
    if (!tx.Load(rtfFile, 0, RichTextFormat::Rtf) || tx.TextLength() == 0)
        return false;
    // A copy shown before belongs to the view and goes now; the text box's own first document
    // it deletes itself when another takes its place.
    QTextDocument* previous = view->document();
    const bool ours = previous && previous->parent() == view;
    view->setDocument(tx.scaledCopy(zoomPercent, view));
    if (ours)
        previous->deleteLater();
    return true;
}
