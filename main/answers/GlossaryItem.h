// One term of a questionnaire's glossary.
//
// File element "GlossaryItem": the attribute term, the definition as the element's text, then
// one "Image" child per picture reference, in order. Index is not saved.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class GlossaryItem {
public:
    QString Term;
    QString Definition;
    QStringList Images; // picture references shown with the term, in order
    int32_t Index = 0; // 1-based place among the items of its file, set by the glossary loader

    // Reads a GlossaryItem element; failures are reported as "XmlLoad" and what was read stays.
    // Linear in the element.
    void XmlLoad(const ::XmlNode& XmlElement);
    // A new GlossaryItem element; the null node after a failure reported as "XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;
};
