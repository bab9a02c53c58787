// What the text and the choice column groups of a matrix share: the column settings, the
// group's own heading, the reference to its matrix and the naming of the group and its cells.
//
// Naming: XmlHeading is the stem ("Q" & the group's own heading when it has one, else the
// matrix's XmlHeading), "_" and the column letters of TableIndex: 1 "A", 26 "Z", 27 "AA",
// 53 "BA", up to 676 "YZ". A position outside 1..676 has no letters: it is reported and the name
// ends in "_". A cell is XmlHeading & "_" & its number.
#pragma once

#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/ITableElement.h"

#include <QString>
#include <memory>

class TableElementCore : public ITableElement,
                         public IQuestionPane,
                         public std::enable_shared_from_this<TableElementCore> {
public:
    // The property pane: the matrix writes its groups' rows itself, so a group adds none.
    void AddHeading(PaneRowList&, int) override { }
    // The highest column position that has letters ("YZ").
    static constexpr int kMaxTableIndex = 676;
    // The platform's not-implemented error (E_NOTIMPL), raised by members a class does not have.
    static constexpr int32_t kNotImplemented = int32_t(0x80004001u);
    [[noreturn]] static void notImplemented();

    QString Category() const override { return mCategory; }
    void setCategory(const QString& value) override { mCategory = value; }
    // The own heading without its "Q"; empty when the group has none.
    QString Heading() const override;
    // Stores "Q" & the text; the empty text stores no heading, so the group keeps the matrix's
    // stem instead of the bare "Q" that every matrix would share.
    void setHeading(const QString& value) override;
    int TableIndex() const override { return mTableIndex; }
    void setTableIndex(int value) override { mTableIndex = value; }
    int32_t Layout() const override { return mLayout; }
    void setLayout(int32_t value) override { mLayout = int16_t(value); }
    int Width() const override { return mWidth; }
    void setWidth(int value) override { mWidth = int16_t(value); }
    bool Wrap() const override { return mWrap; }
    void setWrap(bool value) override { mWrap = value; }

    // The matrix that owns the group, not owned; null before adoption or after the matrix is gone.
    std::shared_ptr<IQuestion> Parent() const { return mParent.lock(); }
    void setParent(const std::shared_ptr<IQuestion>& value) override { mParent = value; }

    // The matrix's heading, or it, "-" and the category made plain: "5-Overall rating".
    QString DescriptiveHeading() override;
    bool NeedsCategoryRow() override { return !mCategory.isEmpty(); }
    // The own heading as stored, with its "Q" (the file's heading attribute).
    QString storedHeading() const { return mOwnHeading; }

    // Wizard language (MatrixWizLang.cpp): the name of the group's first step, XmlHeading for the
    // handheld's one step of the group (Layout 0), else its first cell (XmlHeading & "_1");
    // "%NQ%" (what follows) when the matrix has no topic row to ask. Errors go to the caller.
    QString WizLangFirstStep(bool ForDuduviDuzir);

protected:
    // The stem and the column letters; failures go to the caller. A position without letters is
    // reported as a condition failure in the procedure.
    QString xmlHeadingOrThrow(const QString& procedure);
    // XmlHeading & "_" & n.
    QString cellFieldName(int n);
    // The number of the matrix's topics; error 91 when the group has no matrix.
    int topicCount() const;
    std::shared_ptr<IQuestion> parentOrThrow() const;
    // The group asks all its cells in one step: on the handheld with Layout 0.
    bool WizLangOneStep(bool ForDuduviDuzir) const;

    QString mCategory;
    QString mOwnHeading; // "Q" & heading, or empty
    int mTableIndex = 0;
    int16_t mLayout = 0; // 0 "Same Screen", 1 "Different Screens"
    int16_t mWidth = 0;
    bool mWrap = false;
    std::weak_ptr<IQuestion> mParent;
};
