// The plain-text e-mail survey shared by every question class and matrix column group: the head
// of a question's block and the reading of the answer boxes of a reply.
//
// A block starts with "Q. " and the name a reply is sorted by, the question text on a line of its
// own (written even when empty, followed by an empty line when not), and, in the survey but not
// in a profile report, the instruction of the class indented by five blanks and an empty line.
// The respondent marks a box by typing an X into it, or types text between brackets. The
// importer removes every line break of a reply and cuts it into one piece per question, so the
// readers know nothing of lines: they find the boxes by their bracket characters, in the order
// the writer wrote them, and only add entries to the record (the first value of a key wins).
#pragma once

#include <QList>
#include <QString>
#include <functional>

class CoreStringBuilder;
class FieldDictionary;
class TextDictionary;

class PlainTextSurvey {
public:
    // One answer box of a reply: its opening and closing characters and what stands between
    // them, without the blanks at both ends.
    struct Box {
        QChar open;
        QChar close;
        QString content;
    };

    // The indentation of instructions, answers and labels: five blanks.
    static const QString& indent();

    // Writes the head of a block. Without a text under `instructionKey` (or in a profile report)
    // no instruction is written; `adjust` may rewrite the instruction text first.
    static void writeHead(CoreStringBuilder& Buffer, const QString& name, const QString& text,
        const TextDictionary& Instructions, const QString& instructionKey, bool IsProfileReport,
        const std::function<QString(const QString&)>& adjust = {});

    // A label, topic or category (HTML) as the plain text of the survey: entities decoded, then
    // made plain.
    static QString plainText(const QString& html);
    // "[", the text when it is not empty, else `blanks` blanks, and "]".
    static QString textBox(const QString& text, int blanks);

    // Every "[...]" box of the piece, in order (no "]" inside).
    static QList<Box> bracketBoxes(const QString& piece);
    // Every box opened by "[" or "(" and closed by "]" or ")", in order; the two need not match.
    static QList<Box> choiceBoxes(const QString& piece);
    // A "(" ")" box holding four characters or more is a remark in parentheses, not a box.
    static bool isRemark(const Box& box);
    // A box is marked when it holds the letter X in either case anywhere.
    static bool isMarked(const Box& box);
    // The box's text as stored: every tab becomes five blanks.
    static QString storedText(const Box& box);
    // Adds the entry unless the record holds the key already (in any letter case).
    static void addFirst(FieldDictionary& CurrentRecord, const QString& key, const QString& value);
};
