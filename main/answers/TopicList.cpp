/*
 * Keeps a matrix question's rows in one collection that is created on first use, so that loading,
 * writing and outside callers work on the same object. A load runs in two separately guarded
 * halves, attributes and then topics, so a bad attribute does not cost the rows.
 */
#include "answers/TopicList.h"

#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

const std::shared_ptr<CoreCollection>& TopicList::Topics()
{
    if (!mTopics)
        mTopics = std::make_shared<CoreCollection>();
    return mTopics;
}

void TopicList::XmlLoad(const ::XmlNode& XmlElement)
{
    const QString procedure = QStringLiteral("TopicList.XmlLoad");
    // Set ahead of the guarded reads because a failed conversion leaves the lambda at once, before
    // the remaining assignments.
    Width = 20;
    Wrap = true;
    guarded(procedure, [&] {
        Width = XML_GetIntAttribute(XmlElement, QStringLiteral("width"), 20);
        Wrap = XML_GetBoolAttribute(XmlElement, QStringLiteral("wrap"), true);
    });
    // Rows are appended: loading twice into one object adds the second set after the first.
    guarded(procedure, [&] {
        for (const ::XmlNode& child : XmlElement.childElements(QStringLiteral("Topic")))
            Topics()->Add(XML_GetText(child, QString()));
    });
}

::XmlNode TopicList::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("TopicList.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("TopicList"));
        e.setAttribute(QStringLiteral("width"), QString::number(Width));
        XML_SetBoolAttribute(e, QStringLiteral("wrap"), Wrap);
        for (const QVariant& topic : *Topics())
            e.appendChild(XML_NewTextElement(XmlDoc, QStringLiteral("Topic"), topic.toString()));
        return e;
    });
}

void TopicList::AddProperties(const TopicList& OldTopicList)
{
    Width = OldTopicList.Width;
    Wrap = OldTopicList.Wrap;
}
