// The questionnaire of the question tests with the matrix registered under its type names (the
// makers the names had before are put back afterwards), and matrices built as the designer's
// parser builds them: topics, then column groups handed over with AddTables.
#pragma once

#include "questions/tests/QuestionsTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "matrix/ChoiceTable.h"
#include "matrix/MatrixClasses.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"
#include "model/QuestionX.h"
#include "model/tests/ModelTestSupport.h"
#include "testsupport/TestHelpers.h"

namespace MatrixTest {

class MatrixFixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        for (const char* name : { "matrix", "DROPDOWN", "DROP-VALUE" })
            mMakers.insert(QString::fromLatin1(name), QuestionRegistry::maker(QString::fromLatin1(name)));
        registerMatrixClasses();
    }
    void TearDown() override
    {
        for (auto it = mMakers.cbegin(); it != mMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // A new matrix made by the questionnaire, with the heading and the topics.
    std::shared_ptr<QMatrix> matrix(const QString& heading, const QStringList& topics = {})
    {
        auto m = make<QMatrix>(QStringLiteral("matrix"));
        m->setHeading(heading);
        for (const QString& topic : topics)
            m->TopicList()->Topics()->Add(topic);
        return m;
    }

private:
    QMap<QString, QuestionRegistry::QuestionMaker> mMakers;
};

// A choice group of the kind ("single" or "multiple") with the choices, labelled and numbered in
// order.
inline std::shared_ptr<ChoiceTable> choiceGroup(const QString& kind, const QStringList& labels)
{
    auto group = std::make_shared<ChoiceTable>();
    group->setXmlType(kind);
    for (int i = 0; i < labels.size(); ++i)
        group->AddChoice(labels.at(i), int16_t(i + 1));
    return group;
}

// A text group with a text field of the label.
inline std::shared_ptr<TextTable> textGroup(const QString& label = QString())
{
    auto group = std::make_shared<TextTable>();
    auto field = std::make_shared<TextResponse>();
    field->Label = label;
    group->AddTextField(field);
    return group;
}

// The groups as one collection, for AddTables.
inline std::shared_ptr<TableElementList> groups(std::initializer_list<std::shared_ptr<ITableElement>> list)
{
    auto all = std::make_shared<TableElementList>();
    for (const auto& group : list)
        all->Add(group);
    return all;
}

} // namespace MatrixTest
