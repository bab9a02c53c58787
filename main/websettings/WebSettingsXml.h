// The attribute rule the publishing-settings elements share for numbers.
#pragma once

#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlNode.h"

#include <QString>
#include <cstdint>

namespace WebSettingsXml {

// A number attribute that is missing or empty keeps the value held before; any other value is
// read as a 16-bit integer and widened (AppError 13 or 6 when it is none).
inline int32_t readInt(const XmlNode& element, const QString& name, int32_t held)
{
    const std::optional<QString> v = element.attribute(name);
    if (!v || v->isEmpty())
        return held;
    return XML_GetIntAttribute(element, name, 0);
}

} // namespace WebSettingsXml
