#include "DesignerServices.h"

#include "host/Prompter.h"

DesignerBrowser::~DesignerBrowser() = default;
DesignerPanelConnection::~DesignerPanelConnection() = default;

DesignerServices& designerServices()
{
    static DesignerServices services;
    return services;
}

void designerNotAvailable(const QString& feature)
{
    Prompt_Message(feature + QLatin1String(" is not available yet in this version."),
        QStringLiteral("Not Available Yet"), PromptIcon::Information);
}

void designerRun(
    const std::function<void(QuestionnaireDesigner&)>& entry, QuestionnaireDesigner& designer, const QString& feature)
{
    if (entry)
        entry(designer);
    else
        designerNotAvailable(feature);
}
