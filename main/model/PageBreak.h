// The end of a web page: the multi-page generator starts a new page at every page break.
// File element "PageBreak", empty.
#pragma once

#include "model/SimplePageElement.h"

class PageBreak : public SimplePageElement {
public:
    // "<hr />" and a line end.
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    // A line of 22 hyphens.
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    // The line "NP:" (new page).
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    void XmlLoad(const ::XmlNode&) override { }
};
