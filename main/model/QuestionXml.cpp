/*
 * Builds and reads the common part of a Question element, leaving the settings to the question's
 * own QuestionProperties.
 */
#include "model/QuestionXml.h"

#include "host/AppError.h"
#include "host/xml/XML_Extensions.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"

namespace {

// Turns a missing property set into an error before it is used. The reference is good only while
// the question keeps the set, as the local pointer ends here.
QuestionProperties& propertiesOf(IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> p = question.Properties();
    if (!p)
        throw AppError(91, QStringLiteral("The question has no properties."));
    return *p;
}

} // namespace

XmlNode QuestionXml_Node(IQuestion& question, XmlDocument& document)
{
    XmlNode e = XML_NewTextElement(document, QStringLiteral("Question"), question.Body());
    e.setAttribute(QStringLiteral("name"), question.XmlHeading());
    e.setAttribute(QStringLiteral("type"), question.XMLType());
    propertiesOf(question).XmlSave(e);
    return e;
}

void QuestionXml_Load(IQuestion& question, const XmlNode& element)
{
    // Q12 gives 12. Without a name attribute the heading is empty, and AddQuestion then replaces
    // it with an "Untitled" one.
    question.setHeading(XML_GetStrAttribute(element, QStringLiteral("name"), QString()).mid(1));
    question.setBody(XML_GetText(element, QString()));
    propertiesOf(question).XmlLoad(element);
}
