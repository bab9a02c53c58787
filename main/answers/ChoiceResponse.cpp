/*
 * Keeps one answer choice of a question and carries it to and from the questionnaire's XML.
 * XmlLoad fills the object from its element, and XmlNode writes it back, leaving out settings at
 * their defaults because XmlLoad supplies those again. The stored value and the condition list are
 * completed on first use, so reading them can change the object. AddProperties hands the settings
 * of an earlier choice to this one, after which both share one condition list.
 */
#include "answers/ChoiceResponse.h"

#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/ChoiceCondition.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"

// Creates the list on first request, so the result is never null. Code that must not create one
// tests mConditions itself, as XmlNode does.
const std::shared_ptr<ChoiceConditionList>& ChoiceResponse::Conditions()
{
    if (!mConditions)
        mConditions = std::make_shared<ChoiceConditionList>();
    return mConditions;
}

// A stored 0 means that no value was given. The Index is then kept as the value for good: a choice
// first asked at Index 4 still answers 4 after its Index becomes 2.
int16_t ChoiceResponse::DbValue()
{
    if (mDbValue == 0)
        mDbValue = Index;
    return mDbValue;
}

// Label and Index stay this choice's own. A specify field is neither added nor removed: its
// settings carry over only when both choices have one, and only then is the questionnaire
// required.
void ChoiceResponse::AddProperties(ChoiceResponse& OldChoice, Questionnaire* questionnaire)
{
    mDbValue = OldChoice.DbValue();
    Destination = OldChoice.Destination;
    Preselected = OldChoice.Preselected;
    Visibility = OldChoice.Visibility;
    FixedPosition = OldChoice.FixedPosition;
    Exclusive = OldChoice.Exclusive;
    if (TextField && OldChoice.TextField) {
        if (!questionnaire)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The choice stands in no questionnaire."));
        TextField->AddProperties(*OldChoice.TextField, *questionnaire);
    }
    // Shares the list instead of copying it, so a condition added through either choice appears in
    // both.
    mConditions = OldChoice.Conditions();
}

QString ChoiceResponse::DDPlainText() const
{
    return AuthoredDictionaryText(Label);
}

QString ChoiceResponse::DisplayText() const
{
    return AuthoredPlainText(Label);
}

// Expects a fresh object: conditions are added to those already held, and an existing specify
// field stays when the element has none.
void ChoiceResponse::XmlLoad(const ::XmlNode& ChoiceElement, int16_t ListPosition, Questionnaire* questionnaire)
{
    Index = ListPosition;
    Label = XML_GetText(ChoiceElement, QString());
    const XmlAttributes attributes(ChoiceElement);
    Destination = XML_GetStrAttribute(attributes, "destination", QString());
    // A missing value is read as 0, which DbValue later replaces with the list position.
    mDbValue = XML_GetIntAttribute(attributes, "value", 0);
    Visibility = XML_GetIntAttribute(attributes, "visibility", 0);
    Preselected = XML_GetBoolAttribute(attributes, "preselected", false);
    FixedPosition = XML_GetBoolAttribute(attributes, "fixed", false);
    Exclusive = XML_GetBoolAttribute(attributes, "exclusive", false);
    for (::XmlNode child = ChoiceElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.name() == QLatin1String("TextField")) {
            auto field = std::make_shared<TextResponse>();
            TextField = field;
            field->XmlLoad(child, questionnaire);
        } else if (child.name() == QLatin1String("Condition")) {
            // A condition with a criterion that cannot be read (an expression that is missing
            // or no number) is left out whole, since part of it would hide the choice by another
            // rule than the author's; the choice's other conditions and its field are read all
            // the same, so that a save keeps them.
            auto condition = std::make_shared<ChoiceCondition>();
            try {
                // Loading comes before adding, so a condition that throws never enters the list.
                // Errors other than AppError are not caught here and end the load.
                condition->XmlLoad(child);
                Conditions()->Add(condition);
            } catch (const AppError& e) {
                Debug_Log(e.number(),
                    QLatin1String("A condition of the choice \"") + DDPlainText()
                        + QLatin1String("\" was left out: one of its criteria cannot be read (") + e.text()
                        + QLatin1String(")."),
                    QStringLiteral("ChoiceResponse.XmlLoad"));
            }
        }
    }
}

::XmlNode ChoiceResponse::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("ChoiceResponse.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("Choice"), Label);
        // Always written, so a value that came from the position becomes explicit and survives
        // later reordering.
        e.setAttribute(QStringLiteral("value"), QString::number(DbValue()));
        if (Visibility != 0)
            e.setAttribute(QStringLiteral("visibility"), QString::number(Visibility));
        if (!Destination.isEmpty())
            e.setAttribute(QStringLiteral("destination"), Destination);
        if (Preselected)
            XML_SetBoolAttribute(e, QStringLiteral("preselected"), true);
        if (FixedPosition)
            XML_SetBoolAttribute(e, QStringLiteral("fixed"), true);
        if (Exclusive)
            XML_SetBoolAttribute(e, QStringLiteral("exclusive"), true);
        if (mConditions) {
            for (const auto& entry : *mConditions) {
                const ::XmlNode child = entry.item->XmlNode(XmlDoc);
                // A null child means that writing it failed. Raising an error gives up the whole
                // element, so the caller gets a null node instead of a choice that silently lost a
                // condition.
                if (child.isNull())
                    throw AppError(
                        Rt::ErrObjectNotSet, QStringLiteral("A condition of the choice could not be written."));
                e.appendChild(child);
            }
        }
        if (TextField) {
            const ::XmlNode child = TextField->XmlNode(XmlDoc);
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The specify field could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}

// Bars part the entries: #0 precedes [Not Selected] and #1 the choice's own text, or plain 0 and 1
// follow when texts are not wanted.
QString ChoiceResponse::ColComboList(bool ViewAsText)
{
    if (ViewAsText)
        return QStringLiteral("[Not Asked]|#0;[Not Selected]|#1;") + DisplayText();
    return QStringLiteral("[Not Asked]|#0;0|1");
}

QString ChoiceResponse::FieldType()
{
    return QStringLiteral("N");
}
