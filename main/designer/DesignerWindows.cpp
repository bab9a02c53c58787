/*
 * Designer windows are made here with shared services, added to the main window and then filled
 * from a file or a questionnaire. A designer goes into the main window before it is filled, so
 * that one discarded by its opening takes its MDI frame with it.
 */
#include "DesignerWindows.h"

#include "QuestionnaireDesigner.h"

#include <QPointer>

QuestionnaireDesigner* Designer_OpenFile(
    std::shared_ptr<const DesignerServices> services, const QString& fileName, bool asTemplate)
{
    auto* designer = new QuestionnaireDesigner(services);
    // Turns null if the window is deleted while the file opens.
    QPointer<QuestionnaireDesigner> guard(designer);
    services->addDocumentWindow(designer);
    if (!designer->Af_OpenFile(fileName, asTemplate))
        return nullptr;
    return guard.data();
}

QuestionnaireDesigner* Designer_OpenQuestionnaire(
    std::shared_ptr<const DesignerServices> services, std::shared_ptr<Questionnaire> questionnaire)
{
    auto* designer = new QuestionnaireDesigner(services);
    services->addDocumentWindow(designer);
    designer->Af_Open(std::move(questionnaire), false);
    return designer;
}

DocumentWindowKind Designer_WindowKind(std::shared_ptr<const DesignerServices> services)
{
    return { [services] { return static_cast<QWidget*>(new QuestionnaireDesigner(services)); },
        [](QWidget* window, const QString& fileName) {
            if (auto* designer = qobject_cast<QuestionnaireDesigner*>(window))
                designer->Af_OpenFile(fileName, false);
        } };
}
