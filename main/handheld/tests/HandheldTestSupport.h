// The questionnaire of the question tests, with helpers that put choice questions, text blocks
// and skip rules on its pages, and the handheld file's lines as bytes.
#pragma once

#include "matrix/tests/MatrixTestSupport.h"

#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/Win1252.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "model/ChoiceCondition.h"
#include "model/PageBreak.h"
#include "model/TextBlock.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace HandheldTest {

// An image tag as the rich-text control writes it, for a path under the root ("file:///" + path).
inline QString kTag()
{
    return QStringLiteral("<img src=\"file:///%1\" alt=\"\">");
}

// The lines as the file holds them: Windows-1252, CR LF after each line, the last one included.
inline QByteArray fileBytes(const QStringList& lines)
{
    return Win1252::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The helpers are public: the tables of cases build their questionnaires in lambdas.
class HandheldFixture : public MatrixTest::MatrixFixture {
public:
    using MatrixTest::MatrixFixture::doc;
    using MatrixTest::MatrixFixture::fillIn;
    using MatrixTest::MatrixFixture::matrix;
    using MatrixTest::MatrixFixture::prompts;

protected:
    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        ASSERT_TRUE(mRoot.isValid());
        doc().Properties()->ProjectID = QStringLiteral("P");
    }

public:
    QString path(const QString& name) const { return mRoot.filePath(name); }

    // A choose-one question with the heading and body, its choices labelled in order.
    std::shared_ptr<QChooseOne> one(const QString& heading, const QString& body, const QStringList& labels)
    {
        auto q = chooseOne(labels);
        q->setHeading(heading);
        q->setBody(body);
        doc().AddQuestion(q);
        return q;
    }
    std::shared_ptr<QChooseMany> many(const QString& heading, const QString& body, const QStringList& labels)
    {
        auto q = chooseMany(labels);
        q->setHeading(heading);
        q->setBody(body);
        doc().AddQuestion(q);
        return q;
    }
    // A plain choose-one question with the choices A and B and the body "Text " + heading.
    std::shared_ptr<QChooseOne> plainOne(const QString& heading)
    {
        return one(heading, "Text " + heading, { "A", "B" });
    }
    void textBlock(const QString& body)
    {
        auto block = std::make_shared<TextBlock>();
        block->Body = body;
        doc().PageElements()->Add(block);
    }
    static ChoiceResponse& choice(ChoiceQuestion& q, int position)
    {
        return *q.ChoiceList()->Choices()->Item(position);
    }
    static void specify(ChoiceQuestion& q, int position)
    {
        choice(q, position).TextField = std::make_shared<TextResponse>();
    }
    static std::shared_ptr<BranchCriteria> criterion(
        const QString& heading, int expression, const QString& value, int rule = BranchCriteria::RuleEnd)
    {
        auto c = std::make_shared<BranchCriteria>();
        c->Heading = heading;
        c->Expression = expression;
        c->value = value;
        c->Rule = rule;
        return c;
    }
    void rule(
        const QString& checkPoint, const QString& destination, const QList<std::shared_ptr<BranchCriteria>>& terms)
    {
        auto b = std::make_shared<Branch>();
        b->CheckPoint = checkPoint;
        b->Destination = destination;
        for (const auto& t : terms)
            b->Criteria().Add(t);
        doc().Branches()->Add(b);
    }

    QTemporaryDir mRoot;
};

} // namespace HandheldTest
