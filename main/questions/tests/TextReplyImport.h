// For the tests of the plain-text survey: what the response-data window's import does with a
// reply (every "Q. " and name that ends its line starts a question's piece, the line breaks go,
// and each piece goes to the question its name finds), and a record shown as its entries.
#pragma once

#include "model/FieldDictionary.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

#include <QRegularExpression>
#include <QStringList>

namespace QuestionsTest {

inline void importReply(const QString& reply, Questionnaire& questionnaire, FieldDictionary& record)
{
    const QString crLf = QStringLiteral("\r\n");
    const QString lineBreak = reply.contains(crLf) ? crLf : QStringLiteral("\n");
    static const QRegularExpression head(QStringLiteral(R"((Q\. )(\S+))"));
    QString marked;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = head.globalMatch(reply);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (reply.mid(match.capturedEnd(), lineBreak.size()) != lineBreak)
            continue;
        marked += reply.mid(from, match.capturedStart() - from);
        marked += QStringLiteral("QUESTION-HEADING") + match.captured(2) + u'|';
        from = match.capturedEnd();
    }
    marked += reply.mid(from);
    marked.remove(u'\r');
    marked.remove(u'\n');
    for (const QString& piece : marked.split(QStringLiteral("QUESTION-HEADING"))) {
        const qsizetype bar = piece.indexOf(u'|', 1);
        if (bar < 0)
            continue;
        if (const std::shared_ptr<IQuestion> q = questionnaire.GetQuestion(piece.left(bar)))
            q->ParseTextEmail(piece, record);
    }
}

// The record as "key=value" entries in the order they were added.
inline QStringList entries(const FieldDictionary& record)
{
    QStringList list;
    for (int i = 0; i < record.Count(); ++i)
        list.append(record.Keys().at(i) + u'=' + record.Items().at(i));
    return list;
}

// The lines, each ended by CR LF.
inline QString crLfLines(const QStringList& list)
{
    return list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace QuestionsTest
