// Choice questions for the web output tests: a stand-in question that owns a real choice list,
// placed on a numbered page of a questionnaire, and golden files of generated HTML.
#pragma once

#include "AnswersTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "model/QuestionProperties.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "model/tests/ScriptPage.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

namespace WebTest {

// A numbered page named "page<n>.htm".
using Page = ScriptPage;

// A choose-one or choose-many question whose choices are those of its list.
class ListQuestion : public ModelTest::StandInQuestion {
public:
    ListQuestion(const QString& heading, const QString& type)
        : StandInQuestion(heading, type)
    {
    }
    std::shared_ptr<ChoiceCollection> Choices() override { return list->Choices(); }
    std::shared_ptr<::ChoiceList> ChoiceList() override { return list; }

    std::shared_ptr<::ChoiceList> list = std::make_shared<::ChoiceList>();
};

class WebFixture : public AnswersTest::AnswersFixture {
protected:
    void SetUp() override
    {
        AnswersTest::AnswersFixture::SetUp();
        for (int n = 1; n <= 3; ++n)
            mPages.append(std::make_shared<Page>(n));
        doc().Labels()->GotoText.clear();
    }

    // A fresh questionnaire with the same input types, for the next case of a table (made with
    // the scanner services).
    void reset(ScannerServices scanner = {})
    {
        auto types = doc().InputTypes();
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices(std::move(scanner)));
        doc().setInputTypes(types);
        doc().Labels()->GotoText.clear();
    }

    // A question of the questionnaire on the page, with a choice per label (" [Go to question
    // 7]" after a label sets its destination) in the appearance.
    std::shared_ptr<ListQuestion> question(
        const QString& heading, const QString& type, const QString& appearance, const QStringList& labels, int page = 1)
    {
        auto q = std::make_shared<ListQuestion>(heading, type);
        q->list->Parent = q;
        q->Properties()->Appearance = appearance;
        for (int i = 0; i < labels.size(); ++i)
            q->list->AddChoice(labels.at(i), int16_t(i + 1));
        doc().AddQuestion(q);
        q->setPage(mPages.at(page - 1));
        return q;
    }

    ChoiceResponse& choice(ListQuestion& q, int i) { return *q.list->Choices()->Item(i); }

    QString html(ListQuestion& q)
    {
        CoreStringBuilder b;
        q.list->GenerateHtml(b, doc());
        return b.Text();
    }

    QList<std::shared_ptr<IPage>> mPages;
};

inline QString golden(const QString& name)
{
    return QString::fromLatin1(AnswersTest::fixtureBytes(QStringLiteral("web/") + name + QStringLiteral(".html")));
}

} // namespace WebTest
