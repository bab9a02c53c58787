// Everything that stands on a questionnaire page (text blocks, section headings, page breaks,
// comments and the question classes): the page it lands on, its element of the questionnaire
// file and one generation operation per output. Generation only appends to the caller's builder
// or inserts at the caret of the caller's rich-text control; it never writes a file.
#pragma once

#include "host/xml/XmlNode.h"
#include "model/ModelTypes.h"

#include <memory>

class CoreCollection;
class CoreStringBuilder;
class TextDictionary;
class XmlDocument;
struct WizLangServices;

class IPageElement {
public:
    virtual ~IPageElement();

    // The page the element stands on, set by the page generator; null before the first run.
    // The element does not own the page: the reference lapses when the generator's output run
    // ends and its pages go.
    virtual std::shared_ptr<IPage> Page() const = 0;
    virtual void setPage(const std::shared_ptr<IPage>& value) = 0;

    // The element of the scanner-panel XML, or the null node when the element has none.
    virtual ::XmlNode ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire) = 0;
    virtual void GenerateOstrunML(CoreStringBuilder& Buffer) = 0;
    virtual void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) = 0;
    virtual void GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts) = 0;
    // Instructions: the instruction texts of the plain-text survey by key.
    virtual void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) = 0;
    // Both leave the caret after what they inserted, which ends with a line end.
    virtual void GenerateTxFormat(RichText& txControl) = 0;
    virtual void GenerateTxPaper(RichText& txControl, Questionnaire& mQuestionnaire) = 0;
    // Services: what the script writer resolves for the element (the steps jumps lead to).
    virtual void GenerateWizLang(
        CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services, bool ForDuduviDuzir)
        = 0;
    // Images and Headings are the handheld file's lists (their Join is written into the file);
    // TextBlockCount counts the text-block screens so far.
    virtual void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount)
        = 0;
    // The element of the questionnaire file, which the caller appends; the null node after a
    // reported failure.
    virtual ::XmlNode XmlNode(XmlDocument& XmlDoc) = 0;
    virtual void XmlLoad(const ::XmlNode& XmlElement) = 0;
};
