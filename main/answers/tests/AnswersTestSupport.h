// The questionnaire the answer elements stand in (with the input types of the fixture file's
// Types element), a choice question that owns a choice list, and reading one element from text.
#pragma once

#include "model/tests/QuestionnaireTestSupport.h"

#include "answers/ChoiceList.h"
#include "answers/InputType.h"
#include "host/xml/XML_Extensions.h"

#include <QFile>
#include <gtest/gtest.h>

namespace AnswersTest {

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The root element of the text, in a document the caller keeps.
inline XmlNode parse(XmlDocument& doc, const QByteArray& xml)
{
    EXPECT_TRUE(doc.loadBytes(xml)) << xml.constData();
    return doc.documentElement();
}

// The element as the file writer writes it, without the declaration.
inline QString written(const XmlNode& element)
{
    XmlDocument doc = XML_NewDocument(QString());
    doc.appendChild(element);
    QString text = QString::fromLatin1(doc.toBytes());
    text.remove(0, text.indexOf(u'\n') + 1);
    return text.trimmed();
}

class AnswersFixture : public ModelTest::QuestionnaireFixture {
protected:
    void SetUp() override
    {
        ModelTest::QuestionnaireFixture::SetUp();
        XmlDocument xml;
        auto types = std::make_shared<InputTypeManager>();
        types->XmlLoad(parse(xml,
            "<Types><Category name=\"Text\">"
            "<InputType xmltype=\"text\" description=\"Text\" expression=\"\"/>"
            "<InputType xmltype=\"password\" description=\"Password\" expression=\"\"/>"
            "</Category><Category name=\"Numbers\">"
            "<InputType xmltype=\"int\" description=\"Whole number\" expression=\"isNaN(textValue)\" "
            "fieldcode=\"N\">%Q needs a whole number</InputType>"
            "<InputType xmltype=\"float\" description=\"Number\" expression=\"\" fieldcode=\"F\"/>"
            "</Category></Types>"));
        doc().setInputTypes(types);
    }

    // A choice question ("single" or "multiple") in the questionnaire, owning a new list.
    std::shared_ptr<ChoiceList> listOf(const QString& type = QStringLiteral("single"))
    {
        mQuestion = std::make_shared<ModelTest::StandInQuestion>(QStringLiteral("5"), type);
        mQuestion->setParent(mDoc);
        auto list = std::make_shared<ChoiceList>();
        list->Parent = mQuestion;
        return list;
    }

    std::shared_ptr<ModelTest::StandInQuestion> mQuestion;
};

} // namespace AnswersTest
