// A questionnaire with every single-question class for the SPSS export tests, and the file the
// export writes.
#pragma once

#include "QuestionsTestSupport.h"

#include "testsupport/TestEnvironment.h"

namespace QuestionsTest {

class SpssExportFixture : public QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsFixture::SetUp();
        mPath = TestEnv::freshDir(QStringLiteral("spss")) + QLatin1String("/responses.sav");
    }

    // Q1 choose one (answer codes 10, 20, 30; specify fields on choices 2 and 3), Q2 choose many
    // (specify field on choice 2), Q3 essay, Q4 fill-in (whole number, text, number).
    void buildQuestionnaire()
    {
        auto one = chooseOne({ QString(70, u'r'), "Green", "Blue" });
        one->setHeading(QStringLiteral("1"));
        one->setBody(QStringLiteral("<b>Colour</b> of choice ") + QString(130, u'c'));
        for (int n = 1; n <= 3; ++n)
            one->Choices()->Item(n)->setDbValue(int16_t(10 * n));
        one->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
        one->Choices()->Item(3)->TextField = std::make_shared<TextResponse>();
        doc().AddQuestion(one);
        auto many = chooseMany({ "Yes", "Other", "No" });
        many->setHeading(QStringLiteral("2"));
        many->setBody(QStringLiteral("Which <i>ones</i>?"));
        many->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
        doc().AddQuestion(many);
        auto essay = make<QEssay>(QStringLiteral("textarea"));
        essay->setHeading(QStringLiteral("3"));
        essay->setBody(QStringLiteral("Say <u>more</u>"));
        doc().AddQuestion(essay);
        auto fill = fillIn({ "Count", "Name", "Amount" });
        fill->setHeading(QStringLiteral("4"));
        fill->setBody(QStringLiteral("About you"));
        fill->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
        fill->Field(3)->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
        doc().AddQuestion(fill);
    }

    QString mPath;
};

} // namespace QuestionsTest
