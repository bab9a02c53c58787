/*
 * Writes the shared opening of banner slides as markup text into the caller's builder and reads
 * the wizard answer that adds Not Answered entries. appendBannerTitle comes first, then
 * appendBannerHeader; the caller adds the rows and closes the table that the title opened.
 */
#include "questions/QuestionSlideParts.h"

#include "answers/SlideMarkup.h"
#include "appenv/LastWizardAnswers.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"

bool bannerNotAnsweredWanted(const LastWizardAnswers& wizard)
{
    return wizard.text(QStringLiteral("Responses")) == QLatin1String("Yes");
}

void appendBannerHeader(CoreStringBuilder& slide, const CoreCollection& FilterCollection)
{
    slide.Append(QStringLiteral("<tr><th>Choice</th>"));
    for (const QVariant& item : FilterCollection)
        slide.Append(QStringLiteral("<th stat=cnt format=\"0\" filter=") + item.toString() + QStringLiteral("</th>"));
    slide.AppendLine(QStringLiteral("</tr>"));
}

void appendBannerTitle(CoreStringBuilder& slide, const QString& title, const QString& heading)
{
    slide.AppendLine(QStringLiteral("<slide><table title=") + slideAttribute(title) + QStringLiteral(" heading=")
        + CoreStringUtil::Quote(heading) + QStringLiteral(" type=\"banner\">"));
}
