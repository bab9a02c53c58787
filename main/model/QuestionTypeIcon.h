// The picture of a question's type in the property pane's picture list.
#pragma once

#include <QString>

// The position of the picture by the question's XML type (exact case): "single" 1, "multiple"
// 2, "textarea" 4, "matrix" 5; "text" 3 for scanner question type 0, 7 for 1, 6 for 2 and 3. Any
// other type, and "text" with another scanner type, give 0, which the picture list refuses.
int QuestionTypeIcon(const QString& TypeText, int ACQuestionType);
