// The heading line of a question in the designer's rich text, shared by the Normal view and the
// paper form of every question class and the matrix.
#pragma once

class IQuestion;
class RichText;

// At the caret: a numbered heading (12, 12a) as the heading and ". " with the text following on
// its line, any other as "Q. ", the heading and a line end; then the text (HTML) and a line end.
// A numbered heading without text ends its line too, so the answer lines start on lines of
// their own. Errors go to the caller.
void GenerateTx_QuestionHeading(RichText& TxControl, IQuestion& Question);
// The same for the paper form, the heading left out when the question's properties hide it
// (the text is written in any case).
void GenerateTxPaper_QuestionHeading(RichText& TxControl, IQuestion& Question);
