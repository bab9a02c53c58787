// The questionnaire with the answer fixture's input types and the four question classes
// registered under their type names (the makers the names had before are put back afterwards),
// and the questions made through the questionnaire's factory as the file reader makes them.
#pragma once

#include "answers/tests/AnswersTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/xml/TextDictionary.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/QuestionClasses.h"

#include <QMap>

namespace QuestionsTest {

class QuestionsFixture : public AnswersTest::AnswersFixture {
protected:
    void SetUp() override
    {
        AnswersTest::AnswersFixture::SetUp();
        for (const char* name : { "single", "CHOICE", "CHOICE-VALUE", "multiple", "CHOICES", "MULTIPLE", "text",
                 "VALUE", "MULTITEXT", "textarea", "QUOTE" })
            mMakers.insert(QString::fromLatin1(name), QuestionRegistry::maker(QString::fromLatin1(name)));
        registerQuestionClasses();
    }
    void TearDown() override
    {
        for (auto it = mMakers.cbegin(); it != mMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        AnswersTest::AnswersFixture::TearDown();
    }

    // A new question of the type, made by the questionnaire (Parent set), of class T.
    template <class T> std::shared_ptr<T> make(const QString& type)
    {
        std::shared_ptr<T> q = std::dynamic_pointer_cast<T>(doc().QuestionFactory(type));
        EXPECT_TRUE(q) << type.toStdString();
        return q;
    }
    std::shared_ptr<QChooseOne> chooseOne(const QStringList& labels)
    {
        auto q = make<QChooseOne>(QStringLiteral("single"));
        q->setHeading(QStringLiteral("5"));
        for (int i = 0; i < labels.size(); ++i)
            q->ChoiceList()->AddChoice(labels.at(i), int16_t(i + 1));
        return q;
    }
    std::shared_ptr<QChooseMany> chooseMany(const QStringList& labels)
    {
        auto q = make<QChooseMany>(QStringLiteral("multiple"));
        q->setHeading(QStringLiteral("5"));
        for (int i = 0; i < labels.size(); ++i)
            q->ChoiceList()->AddChoice(labels.at(i), int16_t(i + 1));
        return q;
    }
    std::shared_ptr<QFillIn> fillIn(const QStringList& labels)
    {
        auto q = make<QFillIn>(QStringLiteral("text"));
        q->setHeading(QStringLiteral("5"));
        auto fields = std::make_shared<CoreCollection>();
        for (const QString& label : labels) {
            auto field = std::make_shared<TextResponse>();
            field->Label = label;
            fields->Add(QVariant::fromValue(field));
        }
        q->setTopics(fields);
        return q;
    }

private:
    QMap<QString, QuestionRegistry::QuestionMaker> mMakers;
};

// The questions fixture held by another fixture (a server's, say), which starts and stops it in
// its own SetUp and TearDown: the questionnaire and the question makers at hand.
class HeldQuestions : public QuestionsFixture {
public:
    void TestBody() override { }
    void start() { SetUp(); }
    void stop() { TearDown(); }
    Questionnaire& document() { return doc(); }
    using QuestionsFixture::chooseMany;
    using QuestionsFixture::chooseOne;
    using QuestionsFixture::fillIn;
    using QuestionsFixture::madeWithScanner;
};

// The preselected positions of a choice question.
inline QList<int> marks(IQuestion& q)
{
    QList<int> marked;
    const auto choices = q.Choices();
    for (int n = 1; n <= choices->Count(); ++n)
        if (choices->Item(n)->Preselected)
            marked.append(n);
    return marked;
}

} // namespace QuestionsTest
