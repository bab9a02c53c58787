/*
 * Picks a picture position from the question's XML type, with 0 for whatever has no picture.
 */
#include "model/QuestionTypeIcon.h"

int QuestionTypeIcon(const QString& TypeText, int ACQuestionType)
{
    if (TypeText == QLatin1String("single"))
        return 1;
    if (TypeText == QLatin1String("multiple"))
        return 2;
    if (TypeText == QLatin1String("textarea"))
        return 4;
    if (TypeText == QLatin1String("matrix"))
        return 5;
    // Only this type looks at ACQuestionType: "text" with 3 gives 6, while "single" gives 1
    // whatever the number is.
    if (TypeText == QLatin1String("text")) {
        // clang-format off
        switch (ACQuestionType) {
        case 0: return 3;
        case 1: return 7;
        case 2: case 3: return 6;
        default: return 0;
        }
        // clang-format on
    }
    return 0;
}
