// One text-entry field of a question: a topic field of a fill-in question, the specify field of
// a choice, or the field template of a matrix text column group. It holds its label, place and
// width, its input type, its validation settings, a preset value and an optional drop-down list
// file of the Auto Dropdown folder.
//
// File element "TextField": the text is the label; the eleven attributes, always written in this
// order, are
//   row size xmltype validation required min max TopicFirst preselection dropdownfile alignment
// When read, a missing row, size, required or TopicFirst (or an empty one) takes the field's
// default; a missing text attribute gives the empty text. The xml type "number" of older files
// is read as "float", and a type the questionnaire does not define as "text".
//
// A drop-down list file is named by DropdownFile, or, when that is empty, by the label (plain
// text, upper case, without trailing ":"); "(None)" switches the drop-down off. The name must be
// a bare file name inside the Auto Dropdown folder: a name with a folder separator or ".." comes
// from a questionnaire file that would reach files elsewhere, so it is reported and gives no
// drop-down.
#pragma once

#include "host/xml/XmlDocument.h"
#include "model/IDataView.h"
#include "model/IQuestionPane.h"

#include <QString>
#include <cstdint>
#include <memory>

class CoreStringBuilder;
class FieldDictionary;
class InputType;
class Prompter;
class IQuestion;
class Questionnaire;
class RichText;
class TextDictionary;

class TextResponse : public IDataView, public IQuestionPane {
public:
    // A new field has its own InputType object (type "text", description "Text", code "T"), and
    // Required is set when the program runs as the scanner RDC variant.
    TextResponse();

    QString Label; // may hold HTML markup and character entities
    int16_t Row = 0;
    QString Validation; // "", "chrmin", "range"; other codes are kept and check nothing
    bool Required = false;
    QString Minimum = QStringLiteral("0");
    QString Maximum = QStringLiteral("255");
    bool TopicFirst = true;
    QString Preselection;
    QString DropdownFile;
    QString alignment; // "Left", "Right", "Center" or empty
    int16_t Size = 20;
    std::weak_ptr<IQuestion> Parent; // the owning question, not owned

    // The XML type of the field's input type.
    QString XMLType() const;
    // The label as the reader sees it, as plain text: for the data dictionary
    // (AuthoredDictionaryText) and for display (AuthoredPlainText: "&&" read as "&").
    QString DDPlainText() const;
    QString DisplayText() const;
    // Takes the input type (the questionnaire's type of the old field's xml type), Validation,
    // Required, Minimum, Maximum, Preselection, DropdownFile and alignment over from the field of
    // the previous parse. Errors (such as a questionnaire without input types) go to the caller.
    void AddProperties(const TextResponse& OldTextResponse, Questionnaire& questionnaire);
    // The name of the list file: DropdownFile, or the label made plain, upper case, trimmed and
    // stripped of trailing ":".
    QString DropdownFileName() const;
    // The list file's path in the Auto Dropdown folder (an existing file of that name in any
    // letter case), with the extension "txt" in place of any other. The empty text after a
    // failure reported as "TextResponse.DropFilepath", among them a name that is not a bare file
    // name.
    QString DropFilepath() const;
    // Whether the field is written as a drop-down: its type is "text", DropdownFile is not
    // "(None)" and the list file exists.
    bool UsesAutoDropdown() const;
    // Validation set, the type's expression set, or Required.
    bool UsesValidation() const;
    // The type's field code is "F" or "N".
    bool IsNumericField() const;
    // The type's field code is "T".
    bool IsTextualField() const;

    // A new TextField element; the null node after a failure reported as "TextResponse.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) const;
    // Reads a TextField element; the input type binds to the questionnaire's. Failures are
    // reported as "TextResponse.XmlLoad"; what was read stays, and the field keeps its own type
    // object when the questionnaire has none to give. Linear in the element.
    void XmlLoad(const ::XmlNode& TopicElement, Questionnaire* questionnaire);

    // The field's input type; never null.
    const std::shared_ptr<::InputType>& InputType() const { return mInputType; }
    // Stores the reference given, without copying; a null type is ignored.
    void setInputType(const std::shared_ptr<::InputType>& NewType);

    // Web page: the field's input, its table cells and its page-script checks, appended to the
    // caller's builder. QuestionHeading is the field's response field name.
    // The drop-down when the field uses one (ExtraAttributes then unused), else the text input.
    void GenerateHtml(CoreStringBuilder& Buffer, const QString& QuestionHeading, const QString& ExtraAttributes);
    // The text or password input. Reported as "GeneratateTextField".
    void GeneratateTextField(
        CoreStringBuilder& Buffer, const QString& QuestionHeading, bool IncludeSize, const QString& ExtraAttributes);
    // The label cell, input cell and symbol cell of a fill-in question's table. Reported as
    // "TextResponse.GenerateTableCell".
    void GenerateTableCell(CoreStringBuilder& Buffer, const QString& QuestionHeading);
    // The required, type, minimum-length and range checks; Index is the field's position in its
    // question. Limits are written only when they are numbers. Reported as
    // "GenerateValidationScript".
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages, int16_t Index);
    // The designer's rich text (TextResponseTx.cpp), at the caret: a tab, then the label (HTML)
    // and Size underscores, the label first or last as TopicFirst says, with a blank between
    // them when the label is not empty; a line end when NewRow. Reported as
    // "TextResponse.GenerateTxFormat".
    void GenerateTxFormat(RichText& txControl, bool NewRow);

    // The property pane (TextResponsePane.cpp). AddHeading adds nothing: a field's row is its
    // question's. SetItemView fills the fill-in tab: the input-type list TRType (the categories
    // and types of the questionnaire, then the Auto Dropdown folder's lists), the field's type or
    // list selected (a list the label names becomes the field's setting; a list no longer in the
    // folder turns the field to the type "text"), alignment, preselection, the bound labels with
    // their defaults ("0" and "0" for a number, "0" and "255" for a text), the bounds in their
    // colours and the required box. It changes the field without marking the questionnaire
    // changed. A failure up to the bounds is reported as "TextResponse.SetItemView" and ends the
    // fill; the last three steps are each tried on their own.
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;
    // The colours of the two bound boxes (0x00BBGGRR): dark blue, or red for a minimum below the
    // lower bound or above the maximum and a maximum above the upper bound or below the minimum.
    // The bounds are -2147483647 and 2147483647 for a numeric field, 0 and 255 for any other; a box
    // that holds no number leaves both dark blue. Compared as double precision numbers.
    struct BoundColors {
        int32_t minimum = 0;
        int32_t maximum = 0;
    };
    static BoundColors BoundsColors(const QString& MinText, const QString& MaxText, bool numeric);
    static constexpr int32_t kValidBound = 0x00C00000; // dark blue
    static constexpr int32_t kInvalidBound = 0x000000FF; // red

    // IDataView: no value list; the type's field code.
    QString ColComboList(bool ViewAsText) override;
    QString FieldType() override;

    // SPSS export (TextResponseSpss.cpp). Defines the field's variable, named after FieldName,
    // and enters FieldName in FieldList: numeric for a numeric field (with the missing value of
    // "SPSS.Fill In Number Missing"), else a string of 255; the label is cut to 120 characters.
    // The library's refusals are shown through `prompts` in a box titled "Exporting to SPSS";
    // other failures are reported as "TextResponse.SPSSCreateHeading". False after either.
    bool SPSSCreateHeading(Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex,
        const QString& FieldName, const QString& LabelText);
    // Writes the value of the variable FieldName (the response field Heading) into the current
    // case. Empty values become the settings' missing values; a numeric field's value that is no
    // number is written as the missing number and counted as replaced, so the export goes on
    // and can tell the user. Failures as above, reported as "TextResponse.SPSSSetValue".
    bool SPSSSetValue(
        Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value);

private:
    // Web page pieces.
    void GenerateDropdown(CoreStringBuilder& Buffer, const QString& QuestionHeading);
    void GenerateRequiredAnswer(CoreStringBuilder& Buffer, const QString& Message, int16_t Index);
    void GenerateTypeCheck(CoreStringBuilder& Buffer, int16_t Index);
    void GenerateMinLength(CoreStringBuilder& Buffer, const QString& Message, int16_t Index);
    void GenerateRange(CoreStringBuilder& Buffer, const QString& Message, int16_t Index);

    QString mXmlType; // the xml type read by the last XmlLoad
    std::shared_ptr<::InputType> mInputType;
};
