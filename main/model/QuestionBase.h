// The members that the question classes share: the heading and text properties, the page and
// questionnaire they refer to, the heading forms and the plain-text forms of the body. A
// question class derives from it and supplies the rest of IQuestion and IPageElement.
#pragma once

#include "model/IPageElement.h"
#include "model/IQuestion.h"

#include <memory>

class QuestionBase : public IQuestion, public IPageElement {
public:
    QString Body() const override { return mBody; }
    void setBody(const QString& value) override { mBody = value; }
    QString Heading() const override { return mHeading; }
    void setHeading(const QString& value) override
    {
        mHeading = value;
        mXmlHeading = QLatin1Char('Q') + value;
    }
    QString HeadingDelimiter() const override { return mHeadingDelimiter; }
    void setHeadingDelimiter(const QString& value) override { mHeadingDelimiter = value; }

    // One value for IQuestion and IPageElement alike.
    std::shared_ptr<IPage> Page() const override { return mPage.lock(); }
    void setPage(const std::shared_ptr<IPage>& value) override { mPage = value; }
    std::shared_ptr<Questionnaire> Parent() const override { return mParent.lock(); }
    void setParent(const std::shared_ptr<Questionnaire>& value) override { mParent = value; }

    // "Q" followed by the heading.
    QString XmlHeading() const override { return mXmlHeading; }
    // The main response field: the same as XmlHeading.
    QString DbHeading() const override;
    // The body as plain display text (AuthoredPlainText: the author's typed tags repaired, tags
    // removed with an image leaving its alt text, "&&" read as "&", entities decoded once), then
    // control characters and blanks removed at both ends. A typed "<x>" reads "<x>".
    QString DisplayText() const override;
    // The body for the data dictionary: control characters and blanks removed at both ends, then
    // AuthoredDictionaryText ("&&" stays).
    QString DDPlainText() const override;

private:
    QString mBody;
    QString mHeading;
    // Kept with the heading: field lookups compare every question's XML heading, and building
    // it on each call made a lookup allocate once per question.
    QString mXmlHeading = QStringLiteral("Q");
    QString mHeadingDelimiter;
    // Neither is owned: the page generator owns its pages for one output run, the questionnaire
    // owns its questions. A lapsed reference reads as null.
    std::weak_ptr<IPage> mPage;
    std::weak_ptr<Questionnaire> mParent;
};
