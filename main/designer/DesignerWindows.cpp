#include "DesignerWindows.h"

#include "QuestionnaireDesigner.h"
#include "mainwindow/frmMain.h"

#include <QPointer>

QuestionnaireDesigner* Designer_OpenFile(
    std::shared_ptr<const DesignerServices> services, const QString& fileName, bool asTemplate)
{
    auto* designer = new QuestionnaireDesigner(std::move(services));
    QPointer<QuestionnaireDesigner> guard(designer);
    if (frmMain* main = frmMain::current())
        main->addDocumentWindow(designer);
    if (!designer->Af_OpenFile(fileName, asTemplate))
        return nullptr;
    return guard.data();
}

QuestionnaireDesigner* Designer_OpenQuestionnaire(
    std::shared_ptr<const DesignerServices> services, std::shared_ptr<Questionnaire> questionnaire)
{
    auto* designer = new QuestionnaireDesigner(std::move(services));
    if (frmMain* main = frmMain::current())
        main->addDocumentWindow(designer);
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
