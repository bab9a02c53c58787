/*
 * Asks the prompter to edit a text and keeps the result in TextString.
 */
#include "platform/TextPrompter.h"

#include "host/Prompter.h"
#include "textlib/String_Pieces.h"

void TextPrompter::Af_Open(const QString& TextValue, const QString& TitleString, int32_t DialogHeight)
{
    // Stored before asking, so that Cancel or an exception leaves the opening text.
    TextString = TextValue;
    const std::optional<QString> edited = mPrompts.editText(
        PromptText { String_Default(TitleString, QStringLiteral("Information")), TextValue, DialogHeight });
    if (edited)
        TextString = *edited;
}
