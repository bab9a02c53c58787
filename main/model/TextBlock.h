// A block of rich text between questions. File element "TextBlock" with the block as its text.
#pragma once

#include "model/SimplePageElement.h"

#include <QString>

class TextBlock : public SimplePageElement {
public:
    QString Body; // an HTML fragment

    // The body as the reader sees it, as plain text (AuthoredPlainText).
    QString DisplayText() const;

    // In an on-command survey an absolutely positioned div without a line end; otherwise
    // <div class="text-block">Body<br /></div> and a line end (a division: the body may hold
    // paragraphs).
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    // DisplayText as one line (an empty line for an empty body).
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    // The body (HTML) when there is one and a line end.
    void GenerateTxFormat(RichText& txControl) override;
    // Lines "Q:", "E:" with the plain text (line ends written "^p^p"), "A:"; nothing for an
    // empty body.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    // A screen of the handheld survey keyed "T" and the running count of text-block screens,
    // unless the block holds no text besides pictures. Its key replaces every "%NQ%" already in
    // the buffer (the placeholder an earlier element left for the screen that follows it).
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;
    // The null node after a failure reported as "Text Block.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    void XmlLoad(const ::XmlNode& XmlElement) override;
};
