// The part of a question's "Question" element that every question class shares: the question
// text as the element's text, the attributes name (the XML heading, "Q" and the heading) and
// type (the class's XML type), then the question properties' attributes. Each class adds its
// own attributes and children after them.
#pragma once

#include "host/xml/XmlDocument.h"

class IQuestion;

// A new, unattached Question element with the common part. Failures go to the caller.
XmlNode QuestionXml_Node(IQuestion& question, XmlDocument& document);
// Heading from the name attribute after its first character (the "Q" is not checked), Body
// from the element's text, then the properties. Failures go to the caller, the file reader.
void QuestionXml_Load(IQuestion& question, const XmlNode& element);
