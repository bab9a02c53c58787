// The survey form of a page: the form tag by response handling, the hidden fields, the field
// lists, the piped labels, the buttons and the progress table. Until the form is built these
// append nothing, so a page holds its elements, the page's own navigation fields and the tag
// line.
#include "webgen/HtmlPage.h"

void HtmlPage::GenerateFormTag(int16_t PageCount)
{
    Q_UNUSED(PageCount);
}

bool HtmlPage::UsesProcessPage(int16_t PageCount)
{
    Q_UNUSED(PageCount);
    return false;
}

void HtmlPage::GenerateHiddenFields(const CoreStringBuilder& PageFields)
{
    Q_UNUSED(PageFields);
}

void HtmlPage::AddSurveyConfig(CoreStringBuilder& FieldBuffer)
{
    Q_UNUSED(FieldBuffer);
}

void HtmlPage::CurrentPageFieldData(CoreStringBuilder& Buffer)
{
    Q_UNUSED(Buffer);
}

void HtmlPage::AddZeroFieldInfo()
{
}

void HtmlPage::GeneratePipedLabels()
{
}

void HtmlPage::GenerateOnCommandTrigger()
{
}

void HtmlPage::GenerateSubmitButtons()
{
}

void HtmlPage::ProgressHTML(CoreStringBuilder& Buffer, int16_t PageNumber, int16_t PageCount)
{
    Q_UNUSED(Buffer);
    Q_UNUSED(PageNumber);
    Q_UNUSED(PageCount);
}
