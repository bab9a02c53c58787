/*
 * Builds the plain-text survey by passing one shared buffer through the questionnaire's page
 * elements in order, once the instruction texts they are handed have been loaded.
 */
#include "webgen/TextOutputs.h"

#include "appenv/ApplicationData.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "model/IPageElement.h"
#include "model/Questionnaire.h"

#include <QFileInfo>

std::optional<TextDictionary> LoadEmailInstructions(Prompter& prompts)
{
    const QString path = appData().SettingsFile(QStringLiteral("email instructions.xml"));
    // A missing file, or a folder with that name, ends here before the loader runs, so `prompts`
    // is not used.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return XML_LoadProperties(prompts, path);
}

QString GenText(Prompter& prompts, Questionnaire& questionnaire, bool IsProfileReport)
{
    return guarded(QStringLiteral("GenText"), QString(), [&] {
        const std::optional<TextDictionary> instructions = LoadEmailInstructions(prompts);
        if (!instructions)
            return QString();
        CoreStringBuilder buffer;
        // A null element list gives an empty text, just as absent instructions do.
        if (const auto& elements = questionnaire.PageElements())
            for (const auto& element : elements->items())
                element->GenerateText(buffer, *instructions, IsProfileReport);
        return buffer.Text();
    });
}
