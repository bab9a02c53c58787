// The named input types of a questionnaire's text fields, grouped in categories, read from and
// written to the questionnaire file's "Types" element:
//
//   <Types>
//     <Category name="Numbers">
//       <InputType xmltype="int" description="Whole number" expression="..." fieldcode="N">message</InputType>
//     </Category>
//   </Types>
//
// An InputType element has the text Message and the attributes xmltype, description and
// expression, always written in this order, and fieldcode, written only when it is not "T".
// Every type object is held by its category and by the manager's index by XML type (the same
// object); text fields hold references to it, so all fields of one questionnaire that use a
// type share it.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"

#include <QString>
#include <memory>

class InputType {
public:
    QString XMLType = QStringLiteral("text"); // the name fields refer to; the manager's key
    // The message shown when the test fails; "%Q" stands for the question heading and label.
    QString Message;
    QString Description = QStringLiteral("Text"); // the name the property pane lists
    // A page-script condition over textValue, true when the value is not acceptable; empty for
    // no test.
    QString Expression;
    QString FieldCode = QStringLiteral("T"); // "T" text, "N" and "F" numeric

    // Reads one InputType element: a missing attribute gives the default above, an empty one
    // stays empty. Errors go to the caller.
    void XmlLoad(const ::XmlNode& element);
    // A new InputType element; the null node after a failure reported as "InputType.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;
};

class InputCategory {
public:
    QString Name;
    // The category's types in file order, without keys.
    KeyedList<InputType>& TypeCollection() { return mTypes; }
    const KeyedList<InputType>& TypeCollection() const { return mTypes; }

    // A new Category element holding its types; the null node after a failure reported as
    // "InputCategory.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;

private:
    KeyedList<InputType> mTypes;
};

class InputTypeManager {
public:
    // Keyed by Name, in file order.
    KeyedList<InputCategory>& CategoryList() { return mCategories; }
    const KeyedList<InputCategory>& CategoryList() const { return mCategories; }

    // The type with the XML type; the type "text" when the set does not hold it. When "text" is
    // missing too, the collection's AppError(5) goes to the caller.
    std::shared_ptr<InputType> Item(const QString& XMLType) const;

    // Reads a Types element into the manager. Each Category child (exact name) becomes a
    // category keyed by its name attribute; each of its InputType children is keyed by its XML
    // type and added to the category. Other element names are passed over. Any error, and a
    // child node that is not an element (a comment, a text), ends the reading with a report as
    // "XmlLoad"; what was read stays. Linear in the element.
    void XmlLoad(const ::XmlNode& RootElement);
    // A new Types element; the null node after a failure reported as "InputTypeManager.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;

private:
    KeyedList<InputCategory> mCategories;
    KeyedList<InputType> mTypesByXmlType;
};
