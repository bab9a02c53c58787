// A numbered section title. File element "Section" with the attribute id (always written, empty
// when the id is empty) and the title as its text.
#pragma once

#include "model/SimplePageElement.h"

#include <QString>

class SectionHeading : public SimplePageElement {
public:
    QString id; // the section number as read; new sections are numbered by the questionnaire
    QString Body; // the title, an HTML fragment

    // <p><a class="section-heading" name="Sect<id>">Body</a></p> and a line end.
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    void GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts) override;
    // The title as plain text, one line.
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    // "S. ", the title (HTML) and a line end.
    void GenerateTxFormat(RichText& txControl) override;
    // The null node after a failure reported as "Section Heading.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // A missing id or text reads as empty.
    void XmlLoad(const ::XmlNode& XmlElement) override;
};
