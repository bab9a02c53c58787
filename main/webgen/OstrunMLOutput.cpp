/*
 * Builds the markup by letting each page element append its own part to one shared buffer, so the
 * collection's order is the output's order.
 */
#include "webgen/OstrunMLOutput.h"

#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "model/IPageElement.h"
#include "model/Questionnaire.h"

QString GenerateOstrunML(Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("GenerateOstrunML"), QString(), [&] {
        CoreStringBuilder buffer;
        for (const std::shared_ptr<IPageElement>& element : questionnaire.PageElements()->items())
            element->GenerateOstrunML(buffer);
        return buffer.Text();
    });
}
