// Questions placed on numbered pages of the fixture questionnaire, the page and script outputs
// as texts with LF line ends, and the golden files of tests/data/web.
#pragma once

#include "QuestionsTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "model/IPage.h"
#include "model/QuestionProperties.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "websettings/WebProperties.h"

#include <QFile>

namespace QuestionWebTest {

class Page : public IPage {
public:
    explicit Page(int n)
        : mNumber(n)
    {
    }
    int PageNumber() const override { return mNumber; }
    QString PageNameFull() const override
    {
        return mNumber == 1 ? QStringLiteral("survey.htm")
                            : QStringLiteral("survey%1.htm").arg(mNumber, 3, 10, QLatin1Char('0'));
    }
    QString SaveLocation() const override { return QString(); }

private:
    int mNumber;
};

// The builder's text with LF line ends, as the golden files hold it.
inline QString lf(const CoreStringBuilder& b)
{
    return QString(b.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline QString golden(const QString& name)
{
    return QString::fromUtf8(AnswersTest::fixtureBytes(QStringLiteral("web/") + name + QStringLiteral(".html")));
}

class QuestionWebFixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        for (int n = 1; n <= 6; ++n)
            mPages.append(std::make_shared<Page>(n));
    }

    // A fresh questionnaire with the same input types, for the next case of a table.
    void reset()
    {
        auto types = doc().InputTypes();
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
        doc().setInputTypes(types);
    }

    // Adds the question to the questionnaire on the page.
    template <class T> std::shared_ptr<T> place(const std::shared_ptr<T>& q, int page = 1)
    {
        doc().AddQuestion(q);
        q->setPage(mPages.at(page - 1));
        return q;
    }
    // A placed essay with the heading.
    std::shared_ptr<QEssay> essay(const QString& heading, int page)
    {
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(heading);
        return place(q, page);
    }

    QString html(IPageElement& e)
    {
        CoreStringBuilder b;
        e.GenerateHtml(b, doc());
        return lf(b);
    }
    QString results(IPageElement& e, bool charts)
    {
        CoreStringBuilder b;
        e.GenerateResultsPage(b, doc(), charts);
        return lf(b);
    }
    QString validation(IQuestion& q)
    {
        CoreStringBuilder b;
        q.GenerateValidationScript(b, *doc().ValidationMessages());
        return lf(b);
    }
    QString skips(IQuestion& q)
    {
        CoreStringBuilder b;
        q.GenerateSkipLogic(b, doc());
        return lf(b);
    }

    QList<std::shared_ptr<IPage>> mPages;
};

} // namespace QuestionWebTest
