/*
 * Puts questions to the prompter and, for numbers, repeats them until the answer passes the
 * length, pattern and range tests or the user cancels.
 */
#include "platform/InputBoxEx.h"

#include "host/Prompter.h"
#include "host/Runtime.h"

#include <QRegularExpression>

QString InputBoxEx::Af_Open(Prompter& prompts, const QString& Prompt, const QString& Title, const QString& Default)
{
    return prompts.input(PromptInput { Prompt, Title, Default }).value_or(QString());
}

int16_t InputBoxEx::GetIntInRange(Prompter& prompts, const QString& Prompt, const QString& Title,
    const QString& Default, int16_t Minimum, int16_t Maximum, const QString& ErrorMessage)
{
    // The length of "32767": longer answers are refused before they are read.
    constexpr qsizetype kMaxLength = 5;
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    QString text = Default;
    for (bool again = false;; again = true) {
        // Skipped on the first pass, so the message appears just after a rejected answer.
        if (again)
            prompts.message({ ErrorMessage, QStringLiteral("Invalid Entry"), PromptIcon::Warning, PromptButtons::Ok });
        const std::optional<QString> answer = prompts.input(PromptInput { Prompt, Title, text });
        if (!answer || answer->isEmpty())
            return Cancelled;
        text = *answer;
        // The sign counts towards the length, so -9999 is the lowest answer accepted and a typed
        // number cannot be mistaken for Cancelled.
        if (text.size() > kMaxLength || !wholeNumber.match(text).hasMatch())
            continue;
        // Read as 32 bits so that "99999" reaches the range test as 99999; the limits are 16-bit
        // values, so what passes them fits the return type.
        const int32_t value = Rt::toInt32(text.toDouble());
        if (value < Minimum || value > Maximum)
            continue;
        return Rt::toInt16(value);
    }
}
