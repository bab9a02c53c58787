// What every question's handheld form writer shares: the text a block shows, the opening of a
// block (its key, and the earlier blocks that go on to the next block now going on to it), and
// the piped-answer, glossary and picture lines. The choice, open and matrix questions write their
// blocks with these.
#pragma once

#include <QString>

class CoreCollection;
class CoreStringBuilder;
class Glossary;
class IQuestion;
class Questionnaire;

namespace HandheldLines {

// The placeholder of a destination that is whatever block comes next.
inline QString nextBlock()
{
    return QStringLiteral("%NQ%");
}

// The questionnaire the question belongs to; error 91 when there is none.
Questionnaire& owner(IQuestion& question);

// The text with every "[image]" removed, in any letter case; not trimmed.
QString shownText(const QString& text);

// A text as the value of one line: each line end inside it (CR LF, CR or LF) as the two
// characters "\n", which the handheld shows as a line break. A typed line end can then neither
// break the file's one item per line nor start a line of its own, such as a destination.
QString oneLine(QString text);

// Adds the key of the next block to the form index, and puts it in place of every "%NQ%" the
// builder holds. Throws AppError(6) for the key after the 32 767th.
void openBlock(CoreStringBuilder& Buffer, CoreCollection& Headings, const QString& key);

// "QM:" and the positions of the earlier blocks whose answers the text pipes; nothing when it
// pipes none.
void appendPipedLine(CoreStringBuilder& Buffer, const QString& text, const CoreCollection& Headings);

// "QG:" and the numbers of the glossary items whose terms the text holds, when the survey shows
// its glossary and at least one term matches.
void appendGlossaryLine(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const Glossary& glossary, const QString& text);

// "QI:" and the file names of the pictures the tagged text shows, one per tag, when it shows any;
// their paths go into the survey's pictures.
void appendPictureLine(CoreStringBuilder& Buffer, CoreCollection& Images, const QString& tagged);

} // namespace HandheldLines
