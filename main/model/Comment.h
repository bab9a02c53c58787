// A note of the designer that never reaches a respondent. File element "Comment" with the note
// as its text.
#pragma once

#include "model/SimplePageElement.h"

#include <QString>

class Comment : public SimplePageElement {
public:
    QString Body; // an HTML fragment

    // "<!-- ", the note, " -->" and a line end: an HTML comment, invisible on the page. Every
    // "--" of the note is written "- -", because "--" (as in "-->" or "--!>") would end the
    // comment early and show the rest of the note to respondents.
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    // ";", the note (HTML) when there is one and a line end; the paper form leaves notes out.
    void GenerateTxFormat(RichText& txControl) override;
    void GenerateTxPaper(RichText&, Questionnaire&) override { }
    // The null node after a failure reported as "Comment.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    void XmlLoad(const ::XmlNode& XmlElement) override;

    // The text with a blank put between any two hyphens in a row.
    static QString neutralizedCommentText(const QString& text);
};
