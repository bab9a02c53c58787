// A group heading over a run of choices, such as one end of a rating scale.
//
// File element "Anchor" inside the choice list's element: the text is the label, the attribute
// "span" (always written, 0 included) the number of choices it heads; 0 means the writer's
// default span.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QString>
#include <cstdint>

class CoreStringBuilder;

class ChoiceAnchor {
public:
    QString Label; // HTML, written unchanged
    int16_t span = 0;

    // Reads an Anchor element; a missing or empty span gives 0. Errors go to the caller. Linear
    // in the element.
    void XmlLoad(const ::XmlNode& AnchorElement);
    // A new Anchor element; the null node after a failure reported as "ChoiceAnchor.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;

    // Web page: one header cell spanning the Span columns the caller chose (GenerateHtml_AnchorRow
    // from the anchor's span or the default); alignment is "left", "right" or empty. Errors go
    // to the caller.
    void GenerateAnchor(CoreStringBuilder& Buffer, int16_t Span, const QString& alignment) const;
};
