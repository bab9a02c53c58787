#include "DesignerWindows.h"

#include "QuestionnaireDesigner.h"
#include "mainwindow/frmMain.h"

#include <QPointer>

QuestionnaireDesigner* Designer_OpenFile(const QString& fileName, bool asTemplate)
{
    auto* designer = new QuestionnaireDesigner;
    QPointer<QuestionnaireDesigner> guard(designer);
    if (frmMain* main = frmMain::current())
        main->addDocumentWindow(designer);
    if (!designer->Af_OpenFile(fileName, asTemplate))
        return nullptr;
    return guard.data();
}

QuestionnaireDesigner* Designer_OpenQuestionnaire(std::shared_ptr<Questionnaire> questionnaire)
{
    auto* designer = new QuestionnaireDesigner;
    if (frmMain* main = frmMain::current())
        main->addDocumentWindow(designer);
    designer->Af_Open(std::move(questionnaire), false);
    return designer;
}

DocumentWindowKind Designer_WindowKind()
{
    return { [] { return static_cast<QWidget*>(new QuestionnaireDesigner); },
        [](QWidget* window, const QString& fileName) {
            if (auto* designer = qobject_cast<QuestionnaireDesigner*>(window))
                designer->Af_OpenFile(fileName, false);
        } };
}
