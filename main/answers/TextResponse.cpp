/*
 * Implements a typed-answer field: its label texts, its input type, its optional drop-down list
 * file and its XML form. The input type is a shared object looked up by name in the
 * questionnaire's type manager, and the field's XML type, field code and part of its validation
 * come from it. Loading therefore needs a questionnaire that has its input types already. The
 * drop-down methods build on each other: a name from the setting or the label, then a path, then a
 * test that the file exists.
 */
#include "answers/TextResponse.h"

#include "answers/InputType.h"
#include "appenv/ApplicationData.h"
#include "files/FileName.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

#include <QFileInfo>

namespace {
// A drop-down file stored with exactly this text switches the list off, even when the label would
// name an existing file.
const QString kNone = QStringLiteral("(None)");

// The type manager of the questionnaire; AppError 91 when it has none.
InputTypeManager& typesOf(Questionnaire& questionnaire)
{
    // Throwing here lets callers use the result at once, without a null test of their own.
    const std::shared_ptr<InputTypeManager>& types = questionnaire.InputTypes();
    if (!types)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The questionnaire has no input types."));
    return *types;
}
} // namespace

// Required starts from an application setting, so the application data must be available before a
// field is created. The input type starts as an empty object rather than null, which the methods
// that read through it rely on.
TextResponse::TextResponse()
    : Required(appData().IsDOZedoridRDC)
    , mInputType(std::make_shared<::InputType>())
{
}

QString TextResponse::XMLType() const
{
    return mInputType->XMLType;
}

QString TextResponse::DDPlainText() const
{
    return AuthoredDictionaryText(Label);
}

QString TextResponse::DisplayText() const
{
    return AuthoredPlainText(Label);
}

void TextResponse::AddProperties(const TextResponse& OldTextResponse, Questionnaire& questionnaire)
{
    // The type is looked up again by name, so the field takes the type object of the questionnaire
    // passed in, not the one the old field points to. Label, row, size and TopicFirst are not
    // taken over.
    setInputType(typesOf(questionnaire).Item(OldTextResponse.XMLType()));
    Validation = OldTextResponse.Validation;
    Required = OldTextResponse.Required;
    Minimum = OldTextResponse.Minimum;
    Maximum = OldTextResponse.Maximum;
    Preselection = OldTextResponse.Preselection;
    DropdownFile = OldTextResponse.DropdownFile;
    alignment = OldTextResponse.alignment;
}

QString TextResponse::DropdownFileName() const
{
    if (!DropdownFile.isEmpty())
        return DropdownFile;
    // The blanks are trimmed before the colon, since a blank after it would keep the colon from
    // being the last character.
    return String_RTrimChr(String_FromHTM(Label).toUpper().trimmed(), QStringLiteral(":"));
}

QString TextResponse::DropFilepath() const
{
    return guarded(QStringLiteral("TextResponse.DropFilepath"), QString(), [&] {
        QString name = DropdownFileName();
        // Tested before the path is built, so a name cannot lead out of the list folder. The test
        // for ".." looks at the whole name, so "a..b" is refused too. The throw stays within
        // guarded, and the caller gets an empty path.
        if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
            throw AppError(Rt::ErrBadFileName,
                QLatin1String("The drop-down list ") + name
                    + QLatin1String(" is not a plain file name in the Auto Dropdown folder."));
        if (FileName_Ext(name) != QLatin1String("TXT"))
            name = FileName_NewExt(name, QStringLiteral("txt"));
        return appData().AutoDropdownFile(name);
    });
}

bool TextResponse::UsesAutoDropdown() const
{
    // Just the type "text" can have a list; numbers and other types stop here before the disk is
    // touched.
    if (DropdownFile == kNone || XMLType() != QLatin1String("text"))
        return false;
    // A label that cannot be a file's name names no list: only a list named on purpose (and
    // outside the folder) is reported.
    if (DropdownFile.isEmpty()) {
        // The same separators and dots would make DropFilepath fail and report it, so a label
        // holding them is turned away beforehand. Line breaks are an extra test made just here.
        const QString name = DropdownFileName();
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String(".."))
            || name.contains(u'\n') || name.contains(u'\r'))
            return false;
    }
    const QString path = DropFilepath();
    // An empty path stands for a failure in DropFilepath and counts as no list. isFile also rules
    // out a folder of that name.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool TextResponse::UsesValidation() const
{
    // One of three sources is enough: the field's own rule, an expression of its input type, or
    // the mere demand for an answer.
    return !Validation.isEmpty() || !mInputType->Expression.isEmpty() || Required;
}

bool TextResponse::IsNumericField() const
{
    // Numeric and textual are not opposites: a field code other than F, N and T makes both tests
    // false.
    return mInputType->FieldCode == QLatin1String("F") || mInputType->FieldCode == QLatin1String("N");
}

bool TextResponse::IsTextualField() const
{
    return mInputType->FieldCode == QLatin1String("T");
}

::XmlNode TextResponse::XmlNode(XmlDocument& XmlDoc) const
{
    return guarded(QStringLiteral("TextResponse.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("TextField"), Label);
        e.setAttribute(QStringLiteral("row"), QString::number(Row));
        e.setAttribute(QStringLiteral("size"), QString::number(Size));
        // Written from the current input type, not from the name kept at loading, so a type set
        // later is the one saved.
        e.setAttribute(QStringLiteral("xmltype"), XMLType());
        e.setAttribute(QStringLiteral("validation"), Validation);
        XML_SetBoolAttribute(e, QStringLiteral("required"), Required);
        e.setAttribute(QStringLiteral("min"), Minimum);
        e.setAttribute(QStringLiteral("max"), Maximum);
        XML_SetBoolAttribute(e, QStringLiteral("TopicFirst"), TopicFirst);
        e.setAttribute(QStringLiteral("preselection"), Preselection);
        e.setAttribute(QStringLiteral("dropdownfile"), DropdownFile);
        e.setAttribute(QStringLiteral("alignment"), alignment);
        return e;
    });
}

void TextResponse::XmlLoad(const ::XmlNode& TopicElement, Questionnaire* questionnaire)
{
    guarded(QStringLiteral("TextResponse.XmlLoad"), [&] {
        Label = XML_GetText(TopicElement, QString());
        const XmlAttributes attributes(TopicElement);
        Row = XML_GetIntAttribute(attributes, "row", 0);
        TopicFirst = XML_GetBoolAttribute(attributes, "TopicFirst", true);
        Preselection = XML_GetStrAttribute(attributes, "preselection", QString());
        DropdownFile = XML_GetStrAttribute(attributes, "dropdownfile", QString());
        Size = XML_GetIntAttribute(attributes, "size", 20);
        mXmlType = XML_GetStrAttribute(attributes, "xmltype", QStringLiteral("text"));
        Validation = XML_GetStrAttribute(attributes, "validation", QString());
        // The default is the present value, so a missing attribute keeps what the constructor or
        // an earlier load set. The other attributes fall back to fixed defaults.
        Required = XML_GetBoolAttribute(attributes, "required", Required);
        Minimum = XML_GetStrAttribute(attributes, "min", QString());
        Maximum = XML_GetStrAttribute(attributes, "max", QString());
        alignment = XML_GetStrAttribute(attributes, "alignment", QString());
        // The rename has to come before the lookup below, which then asks for "float" where the
        // element says "number".
        if (mXmlType == QLatin1String("number"))
            mXmlType = QStringLiteral("float");
        // Checked after the attributes are read, so without a questionnaire the other fields
        // already hold their new values while the input type is still the former one.
        if (!questionnaire)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The field stands in no questionnaire."));
        setInputType(typesOf(*questionnaire).Item(mXmlType));
    });
}

void TextResponse::setInputType(const std::shared_ptr<::InputType>& NewType)
{
    // A null type is ignored and the former one stays, which keeps mInputType non-null for the
    // methods that use it unchecked.
    if (NewType)
        mInputType = NewType;
}

QString TextResponse::ColComboList(bool)
{
    // Empty whatever the argument, so this field offers no list of choices through this call.
    return QString();
}

QString TextResponse::FieldType()
{
    return mInputType->FieldCode;
}
