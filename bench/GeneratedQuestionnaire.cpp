/*
 * Builds benchmark questionnaires in memory by appending bytes, as XML or as typed text, with no
 * file access and no randomness, so equal arguments give equal bytes. In both builders the
 * question number modulo 4 picks the kind of question, and in the XML the rules' field names
 * follow from that same remainder.
 */
#include "GeneratedQuestionnaire.h"

#include <QByteArray>
#include <QList>

namespace {

// The response field a rule on question n names: the question's own for a choose-one question
// or an essay, the first box's for a choose-many question, the first text field's for a fill-in.
QByteArray fieldOf(int n)
{
    return "Q" + QByteArray::number(n) + (n % 4 == 3 || n % 4 == 0 ? "_1" : "");
}

} // namespace

QByteArray generatedQuestionnaire(int questions, bool rules)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">\r\n"
                     "<Types><Category name=\"All\"><InputType xmltype=\"text\"/><InputType xmltype=\"int\" "
                     "fieldcode=\"N\"/></Category></Types>\r\n";
    // The step of 10 meets only odd numbers, so the fields alternate between choose-one and
    // fill-in: Q1, Q11_1, Q21, Q31_1. With 500 questions the last rule sits on Q491 and leads to
    // Q496.
    for (int n = 1; rules && n <= questions; n += 10)
        xml += "<Branch destination=\"Q" + QByteArray::number(n + 5) + "\" checkpoint=\"Q" + QByteArray::number(n)
            + "\"><Criteria leftparen=\"0\" heading=\"" + fieldOf(n)
            + "\" expression=\"0\" value=\"2\" "
              "rightparen=\"0\" rule=\"0\"/></Branch>\r\n";
    // A step of 25 shifts the remainder by one each time, so triggers go through all four kinds:
    // Q1, Q26, Q51_1, Q76_1.
    for (int n = 1; rules && n <= questions; n += 25)
        xml += "<Trigger emailaddress=\"a@example.com\" message=\"Q" + QByteArray::number(n)
            + "\" sendresults=\"True\" location=\"\"><Criteria leftparen=\"0\" heading=\"" + fieldOf(n)
            + "\" expression=\"0\" value=\"1\" rightparen=\"0\" rule=\"0\"/></Trigger>\r\n";
    for (int n = 1; n <= questions; ++n) {
        const QByteArray name = "Q" + QByteArray::number(n);
        switch (n % 4) {
        case 0:
        case 1:
            // The byte \xe9 is an e acute in the declared windows-1252; the space after it ends
            // the hex escape.
            xml += "<Question name=\"" + name + "\" type=\"" + (n % 4 ? "single" : "multiple")
                + "\" required=\"True\">Caf\xe9 question &amp; text " + name + "<ChoiceList cols=\"1\" layout=\"0\">";
            for (int c = 1; c <= 5; ++c)
                xml += "<Choice value=\"" + QByteArray::number(c) + "\">Choice " + QByteArray::number(c) + "</Choice>";
            xml += "</ChoiceList></Question>\r\n";
            break;
        case 2:
            xml += "<Question name=\"" + name
                + "\" type=\"textarea\" rows=\"4\" cols=\"50\">Tell us more</Question>\r\n";
            break;
        default:
            xml += "<Question name=\"" + name
                + "\" type=\"text\">Numbers<TextField xmltype=\"int\">Age</TextField>"
                  "<TextField xmltype=\"text\">Town</TextField></Question>\r\n";
        }
        // No break follows the last question: 40 questions get one, after Q20.
        if (n % 20 == 0 && n < questions)
            xml += "<PageBreak/>\r\n";
    }
    return xml + "</Questionnaire>\r\n";
}

QByteArray plainTextQuestionnaire(int paragraphs, bool sharedHeading)
{
    // Indexed by the same remainder as the switch below, so the order must match its cases; the
    // first text is the essay's.
    static const char* const kTexts[] = { "Is there anything else to tell us?", "How often do you shop in our store?",
        "Which did you buy on your last visit?", "Please tell us a little about you." };
    QList<QByteArray> lines;
    // The longest question takes 8 lines and starts with at least one line still wanted, so the
    // overshoot is 7 at most.
    lines.reserve(paragraphs + 8);
    for (int n = 1; lines.size() < paragraphs; ++n) {
        lines << (sharedHeading ? QByteArray("Q. Same") : "Q. Q" + QByteArray::number(n));
        lines << kTexts[n % 4];
        switch (n % 4) {
        case 1:
            lines << "( ) Daily"
                  << "( ) Once a week"
                  << "( ) Once a month"
                  << "( ) Less often"
                  << "( ) Never";
            break;
        case 2:
            lines << "[ ] Bread"
                  << "[ ] Milk"
                  << "[ ] Fruit"
                  << "[ ] Vegetables";
            break;
        case 3:
            lines << "Age ______"
                  << "Town ____________";
            break;
        default:
            lines << QByteArray(36, '_');
        }
        lines << QByteArray();
    }
    // Cuts the last question wherever the count falls: for 10 lines, Q1 takes 8 and Q2 keeps only
    // its heading and text.
    lines.resize(paragraphs);
    return lines.join("\r\n") + "\r\n";
}
