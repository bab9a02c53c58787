/*
 * Reads and writes input types as a tree of categories, and finds a type by its XML type. One pass
 * of the manager's loading puts each type object both into its category and into the lookup index,
 * so a change made through one is seen through the other. Writing walks the categories alone; the
 * index is not consulted. A failure while writing travels upwards as a null node that the next
 * level turns into an exception, so the result is a complete tree or a null node.
 */
#include "answers/InputType.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"

void InputType::XmlLoad(const ::XmlNode& element)
{
    Message = XML_GetText(element, QString());
    XMLType = XML_GetStrAttribute(element, QStringLiteral("xmltype"), QStringLiteral("text"));
    Description = XML_GetStrAttribute(element, QStringLiteral("description"), QStringLiteral("Text"));
    Expression = XML_GetStrAttribute(element, QStringLiteral("expression"), QString());
    FieldCode = XML_GetStrAttribute(element, QStringLiteral("fieldcode"), QStringLiteral("T"));
}

::XmlNode InputType::XmlNode(XmlDocument& XmlDoc) const
{
    return guarded(QStringLiteral("InputType.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("InputType"), Message);
        e.setAttribute(QStringLiteral("xmltype"), XMLType);
        e.setAttribute(QStringLiteral("description"), Description);
        e.setAttribute(QStringLiteral("expression"), Expression);
        // The default may be left out because loading puts "T" back when the attribute is missing.
        // An empty code differs from "T", so it is written and comes back empty.
        if (FieldCode != QLatin1String("T"))
            e.setAttribute(QStringLiteral("fieldcode"), FieldCode);
        return e;
    });
}

::XmlNode InputCategory::XmlNode(XmlDocument& XmlDoc) const
{
    return guarded(QStringLiteral("InputCategory.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("Category"));
        e.setAttribute(QStringLiteral("name"), Name);
        for (const auto& entry : mTypes) {
            const ::XmlNode child = entry.item->XmlNode(XmlDoc);
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet,
                    QLatin1String("The input type ") + entry.item->XMLType + QLatin1String(" could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}

std::shared_ptr<InputType> InputTypeManager::Item(const QString& XMLType) const
{
    // The key is tested first because asking the collection for a missing one raises an error
    // instead of giving null.
    if (mTypesByXmlType.ExistsKey(XMLType))
        return mTypesByXmlType.Item(XMLType);
    return mTypesByXmlType.Item(QStringLiteral("text"));
}

namespace {
// A child node that is not an element cannot be read as one.
void requireElement(const XmlNode& node)
{
    if (!node.isElement())
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The input types hold a node that is not an element."));
}
} // namespace

void InputTypeManager::XmlLoad(const ::XmlNode& RootElement)
{
    guarded(QStringLiteral("XmlLoad"), [&] {
        // Walks all nodes, not just elements, so that requireElement gets to see a stray comment
        // or text and can stop the load.
        for (::XmlNode child = RootElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
            requireElement(child);
            if (child.name() != QLatin1String("Category"))
                continue;
            auto category = std::make_shared<InputCategory>();
            category->Name = XML_GetStrAttribute(child, QStringLiteral("name"), QString());
            // Added before its types are read, so after a failure further down the category stays,
            // with the types read up to then.
            mCategories.Add(category, category->Name);
            for (::XmlNode node = child.firstChild(); !node.isNull(); node = node.nextSibling()) {
                requireElement(node);
                if (node.name() != QLatin1String("InputType"))
                    continue;
                auto type = std::make_shared<InputType>();
                type->XmlLoad(node);
                // An element without an xmltype attribute is filed under "text", the key Item
                // falls back on. Indexing comes before the category, so a type the index refuses
                // with an error does not reach the category either.
                mTypesByXmlType.Add(type, type->XMLType);
                category->TypeCollection().Add(type);
            }
        }
    });
}

::XmlNode InputTypeManager::XmlNode(XmlDocument& XmlDoc) const
{
    return guarded(QStringLiteral("InputTypeManager.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("Types"));
        for (const auto& entry : mCategories) {
            const ::XmlNode child = entry.item->XmlNode(XmlDoc);
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet,
                    QLatin1String("The category ") + entry.item->Name + QLatin1String(" could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}
