#include "questions/PlainTextSurvey.h"

#include "host/CoreStringBuilder.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/FieldDictionary.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"

namespace {

// The boxes as the patterns "(\[)([^\]]*)(\])" and "(\[|\()([^\]\)]*)(\]|\))" find them with global
// matching: from the first opening character, the box runs to the first closing character after
// it; the search goes on behind that. Written out by hand so that a piece full of opening
// characters without a closing one is still read in one pass.
QList<PlainTextSurvey::Box> boxes(const QString& piece, QStringView opening, QStringView closing)
{
    QList<PlainTextSurvey::Box> found;
    qsizetype from = 0;
    while (from < piece.size()) {
        qsizetype open = from;
        while (open < piece.size() && !opening.contains(piece.at(open)))
            ++open;
        if (open >= piece.size())
            break;
        qsizetype close = open + 1;
        while (close < piece.size() && !closing.contains(piece.at(close)))
            ++close;
        if (close >= piece.size())
            break; // no closing character after this one, so after none further on either
        found.append({ piece.at(open), piece.at(close), Rt::trimBlanks(piece.mid(open + 1, close - open - 1)) });
        from = close + 1;
    }
    return found;
}

} // namespace

const QString& PlainTextSurvey::indent()
{
    static const QString blanks(5, u' ');
    return blanks;
}

void PlainTextSurvey::writeHead(CoreStringBuilder& Buffer, const QString& name, const QString& text,
    const TextDictionary& Instructions, const QString& instructionKey, bool IsProfileReport,
    const std::function<QString(const QString&)>& adjust)
{
    Buffer.AppendLine(QStringLiteral("Q. ") + name);
    Buffer.AppendLine(text);
    if (!text.isEmpty())
        Buffer.AppendLine();
    if (!IsProfileReport && Instructions.Exists(instructionKey)) {
        QString instruction = Instructions.Item(instructionKey);
        if (adjust)
            instruction = adjust(instruction);
        Buffer.AppendLine(indent() + instruction);
        Buffer.AppendLine();
    }
}

QString PlainTextSurvey::plainText(const QString& html)
{
    return AuthoredPlainText(html);
}

QString PlainTextSurvey::textBox(const QString& text, int blanks)
{
    return u'[' + (text.isEmpty() ? QString(qMax(blanks, 0), u' ') : text) + u']';
}

QList<PlainTextSurvey::Box> PlainTextSurvey::bracketBoxes(const QString& piece)
{
    return boxes(piece, u"[", u"]");
}

QList<PlainTextSurvey::Box> PlainTextSurvey::choiceBoxes(const QString& piece)
{
    return boxes(piece, u"[(", u")]");
}

bool PlainTextSurvey::isRemark(const Box& box)
{
    return box.open == u'(' && box.close == u')' && box.content.size() >= 4;
}

bool PlainTextSurvey::isMarked(const Box& box)
{
    return box.content.contains(u'X', Qt::CaseInsensitive);
}

QString PlainTextSurvey::storedText(const Box& box)
{
    QString text = box.content;
    return text.replace(u'\t', indent());
}

void PlainTextSurvey::addFirst(FieldDictionary& CurrentRecord, const QString& key, const QString& value)
{
    if (!CurrentRecord.Exists(key))
        CurrentRecord.Add(key, value);
}
