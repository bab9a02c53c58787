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
    // A form feed in place of the line end the element before wrote (the character before the
    // caret); where there is none (the start of the text, the end of a table) the form feed is
    // written at the caret.
    void GenerateTxFormat(RichText& txControl) override;
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    void XmlLoad(const ::XmlNode&) override { }
};
