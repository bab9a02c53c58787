// The common ground of the simple page elements (page break, section heading, comment, text
// block): the page reference and the outputs in which a simple element writes nothing. Each
// element overrides the outputs it has.
#pragma once

#include "model/IPageElement.h"

#include <memory>

class SimplePageElement : public IPageElement {
public:
    std::shared_ptr<IPage> Page() const override { return mPage.lock(); }
    void setPage(const std::shared_ptr<IPage>& value) override { mPage = value; }

    // No simple element appears in the scanner-panel XML.
    ::XmlNode ACXmlNode(XmlDocument&, Questionnaire&) override { return {}; }
    void GenerateOstrunML(CoreStringBuilder&) override { }
    void GenerateHtml(CoreStringBuilder&, Questionnaire&) override { }
    void GenerateResultsPage(CoreStringBuilder&, Questionnaire&, bool) override { }
    void GenerateText(CoreStringBuilder&, const TextDictionary&, bool) override { }
    // The designer's Normal view and the paper form are written by the rich-text layer, which
    // this folder does not link: until it takes them over, asking for them fails to the calling
    // generator (AppError 445) instead of leaving the view silently incomplete.
    void GenerateTxFormat(RichText&) override;
    void GenerateTxPaper(RichText& txControl, Questionnaire&) override { GenerateTxFormat(txControl); }
    void GenerateWizLang(CoreStringBuilder&, Questionnaire&, bool) override { }
    void GenerateDuduviDuzir(CoreStringBuilder&, Glossary&, CoreCollection&, CoreCollection&, int&) override { }

private:
    // The page generator owns its pages; the reference lapses when the output run ends.
    std::weak_ptr<IPage> mPage;
};
