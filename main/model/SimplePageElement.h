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
    // The paper form shows a simple element as the Normal view does (PageElementsTx.cpp).
    // Errors go to the calling generator.
    void GenerateTxPaper(RichText& txControl, Questionnaire&) override { GenerateTxFormat(txControl); }
    void GenerateWizLang(CoreStringBuilder&, Questionnaire&, const WizLangServices&, bool) override { }
    void GenerateDuduviDuzir(CoreStringBuilder&, Glossary&, CoreCollection&, CoreCollection&, int&) override { }

private:
    // The page generator owns its pages; the reference lapses when the output run ends.
    std::weak_ptr<IPage> mPage;
};
