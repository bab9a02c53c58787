// The page scripts: the script section that replaces %SCRIPT% (with the load-page function) and
// the submit-time block inside the form (process-page, validation, skip-logic and trigger
// functions). Until the scripts are built these append nothing and the page gets no load-page
// call.
#include "webgen/HtmlPage.h"

QString HtmlPage::GenerateJavaScript()
{
    return QString();
}

void HtmlPage::GenerateOnLoad(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

void HtmlPage::GenerateOnSubmit(int16_t PageCount, CoreStringBuilder& Buffer)
{
    Q_UNUSED(PageCount);
    Q_UNUSED(Buffer);
}

void HtmlPage::GenerateValidationCode(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

QString HtmlPage::PageRandomizedChoices()
{
    return QString();
}

void HtmlPage::SaveRandomizedState(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

void HtmlPage::LoadRandomizedState(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

void HtmlPage::GenerateSkipLogic(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

void HtmlPage::GenerateTriggers(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}
