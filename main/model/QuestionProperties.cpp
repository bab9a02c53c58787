/*
 * Moves a question's settings between the in-memory fields, the attributes of the current file
 * format, those of the older format and the property pane. XmlLoad and XmlSave share one set of
 * attribute names, while GetLegacyAttributes translates older wording and inverted flags into the
 * codes that XmlSave writes. A caption that is read from a file passes through setListCaption, so
 * "no caption" has one form, the empty text. The transfers run inside guarded and assign field by
 * field, so the order of the steps decides what has changed when one fails.
 */
#include "model/QuestionProperties.h"

#include "appenv/ApplicationData.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "model/IFillInQuestion.h"
#include "model/IPaneView.h"
#include "model/IQuestion.h"

namespace {

const QString kAllocation = QStringLiteral("allocation");

} // namespace

QuestionProperties::QuestionProperties()
    : mRequired(appData().IsDOZedoridRDC)
{
    setListCaption(defaultListCaption());
}

void QuestionProperties::setListCaption(const QString& Caption)
{
    // Only the blank test trims. A caption that is kept retains its outer spaces, and "(None)" has
    // to match exactly, so " (None) " would be stored as it stands.
    if (Caption.trimmed().isEmpty() || Caption == QLatin1String("(None)"))
        mListCaption.clear();
    else
        mListCaption = Caption;
}

void QuestionProperties::setRequired(bool IsRequired)
{
    mRequired = IsRequired;
    // Parent() is null for a property set without a living owner, and dynamic_cast then gives null
    // as it does for a question of another class. In both cases only the flag is stored.
    if (auto* fillIn = dynamic_cast<IFillInQuestion*>(Parent().get()))
        fillIn->setFieldsRequired(IsRequired);
}

void QuestionProperties::XmlLoad(const ::XmlNode& QstElement)
{
    guarded(QStringLiteral("QuestionProperties.XmlLoad"), [&] {
        const XmlAttributes attributes(QstElement);
        // Assigned directly and not through setRequired, which would also overwrite the required
        // state of a fill-in question's text fields.
        mRequired = XML_GetBoolAttribute(attributes, "required", false);
        HideHeading = XML_GetBoolAttribute(attributes, "hideheading", false);
        HideQuestion = XML_GetBoolAttribute(attributes, "hidequestion", false);
        Randomize = XML_GetBoolAttribute(attributes, "randomize", false);
        ReverseChoices = XML_GetBoolAttribute(attributes, "reversechoices", false);
        Preselection = XML_GetStrAttribute(attributes, "preselection", QString());
        Appearance = XML_GetStrAttribute(attributes, "appearance", QString());
        // The fallback is the default caption, not the empty text. XmlSave therefore has to write
        // listcaption even when it is empty, or a question without a caption would get the default
        // one at the next load.
        setListCaption(XML_GetStrAttribute(attributes, "listcaption", defaultListCaption()));
        Validation = XML_GetStrAttribute(attributes, "validation", QString());
        // The present value is the fallback here, unlike the fixed defaults around it, so an
        // element without the attribute leaves the setting as it was.
        RequireSpecifies = XML_GetBoolAttribute(attributes, "requirespecifies", RequireSpecifies);
        Layout = XML_GetIntAttribute(attributes, "layout", 0);
        Symbol = XML_GetStrAttribute(attributes, "symbol", QString());
        // Has to follow the reading of Validation. Under another rule ForcedTotal keeps what it
        // held before, and XmlSave leaves it out by the same test.
        if (Validation == kAllocation)
            ForcedTotal = XML_GetStrAttribute(attributes, "forcedtotal", QString());
        Destination = XML_GetStrAttribute(attributes, "destination", QString());
        ACQuestionType = XML_GetIntAttribute(attributes, "acqsttype", 0);
        ACLoopStart = XML_GetBoolAttribute(attributes, "acloopstart", false);
        ACLoopParent = XML_GetStrAttribute(attributes, "acloopparent", QString());
        ACLoopExit = XML_GetStrAttribute(attributes, "acloopexit", QString());
    });
}

void QuestionProperties::XmlSave(::XmlNode QstElement)
{
    guarded(QStringLiteral("QuestionProperties.XmlSave"), [&] {
        ::XmlNode& e = QstElement;
        XML_SetBoolAttribute(e, QStringLiteral("required"), mRequired);
        XML_SetBoolAttribute(e, QStringLiteral("hideheading"), HideHeading);
        XML_SetBoolAttribute(e, QStringLiteral("hidequestion"), HideQuestion);
        XML_SetBoolAttribute(e, QStringLiteral("randomize"), Randomize);
        XML_SetBoolAttribute(e, QStringLiteral("reversechoices"), ReverseChoices);
        e.setAttribute(QStringLiteral("appearance"), Appearance);
        e.setAttribute(QStringLiteral("preselection"), Preselection);
        e.setAttribute(QStringLiteral("listcaption"), mListCaption);
        e.setAttribute(QStringLiteral("validation"), Validation);
        XML_SetBoolAttribute(e, QStringLiteral("requirespecifies"), RequireSpecifies);
        e.setAttribute(QStringLiteral("layout"), QString::number(Layout));
        e.setAttribute(QStringLiteral("symbol"), Symbol);
        if (Validation == kAllocation)
            e.setAttribute(QStringLiteral("forcedtotal"), ForcedTotal);
        // Left out when empty, which XmlLoad reads back as the empty text.
        if (!Destination.isEmpty())
            e.setAttribute(QStringLiteral("destination"), Destination);
        const ApplicationData& app = appData();
        // XmlLoad reads these attributes under every installation, but they are written only where
        // the variant applies. With IsDOZedoridRDC alone, acqsttype is saved and the three loop
        // attributes are not.
        if (app.IsDOZedoridRDC || app.IsDOZedorid)
            e.setAttribute(QStringLiteral("acqsttype"), QString::number(ACQuestionType));
        if (app.IsDOZedorid) {
            XML_SetBoolAttribute(e, QStringLiteral("acloopstart"), ACLoopStart);
            e.setAttribute(QStringLiteral("acloopparent"), ACLoopParent);
            e.setAttribute(QStringLiteral("acloopexit"), ACLoopExit);
        }
    });
}

// Fields that have no line here, such as ReverseChoices, Layout and Symbol, keep the values they
// had before the call.
void QuestionProperties::GetLegacyAttributes(const ::XmlNode& QstElement)
{
    guarded(QStringLiteral("QuestionProperties.GetLegacyAttributes"), [&] {
        const ::XmlNode& e = QstElement;
        // Falls back to the present value, so what the constructor chose for the installation
        // survives an element without the attribute. Randomize is treated the same way.
        mRequired = XML_GetBoolAttribute(e, QStringLiteral("required"), mRequired);
        // The older flags say what is shown, so both are negated: showname false gives HideHeading
        // true, and a missing attribute counts as shown and gives false.
        HideHeading = !XML_GetBoolAttribute(e, QStringLiteral("showname"), true);
        HideQuestion = !XML_GetBoolAttribute(e, QStringLiteral("showbody"), true);
        Randomize = XML_GetBoolAttribute(e, QStringLiteral("randomize"), Randomize);
        setListCaption(XML_GetStrAttribute(e, QStringLiteral("selectioncaption"), QString()));
        Preselection = XML_GetStrAttribute(e, QStringLiteral("preselection"), QString());
        // Has to come after Randomize and the caption are read, because radio buttons reset both.
        // With "Radio Buttons" and the caption "Pick one", the caption ends empty; in the opposite
        // order "Pick one" would come back.
        SetDescriptiveAppearance(XML_GetStrAttribute(e, QStringLiteral("appearance"), QString()));
        // The caption loses this marker in setListCaption; Preselection is a plain field, so it is
        // done here.
        if (Preselection == QLatin1String("(None)"))
            Preselection.clear();
        Validation = XML_GetStrAttribute(e, QStringLiteral("validation"), QString());
        // These three wordings become the empty text and the two below become codes. Any other
        // text is kept as read, and XmlSave writes it unchanged.
        if (Validation == QLatin1String("Choose Any That Apply") || Validation == QLatin1String("Fill In Anything")
            || Validation == QLatin1String("Choose One Per Topic")) {
            Validation.clear();
        } else if (Validation == QLatin1String("Fill In The Total")) {
            // From here on the rule is known by its code, the one value under which XmlSave also
            // writes ForcedTotal.
            Validation = kAllocation;
            ForcedTotal = XML_GetStrAttribute(e, QStringLiteral("forcedtotal"), QString());
        } else if (Validation == QLatin1String("Choose Rank Per Topic")) {
            Validation = QStringLiteral("ranked");
        }
        Destination = XML_GetStrAttribute(e, QStringLiteral("destination"), QString());
    });
}

// A choice of appearance can change other settings too: radio clears the caption and turns
// Randomize off, and list clears the caption. Choosing another appearance afterwards does not
// bring the old values back.
void QuestionProperties::SetDescriptiveAppearance(const QString& DescriptiveText)
{
    const QString& t = DescriptiveText;
    if (t == QLatin1String("Radio Buttons") || t == QLatin1String("RadioButtons")) {
        Appearance = QStringLiteral("radio");
        mListCaption.clear();
        Randomize = false;
    } else if (t == QLatin1String("Checkboxes")) {
        Appearance = QStringLiteral("checkbox");
    } else if (t == QLatin1String("Text Box") || t == QLatin1String("TextBox")) {
        Appearance = QStringLiteral("text");
    } else if (t == QLatin1String("List Box")) {
        Appearance = QStringLiteral("list");
        mListCaption.clear();
    } else if (t == QLatin1String("Dropdown Box") || t == QLatin1String("Dropdown Boxes")) {
        Appearance = QStringLiteral("combobox");
    } else if (!t.isEmpty()) {
        Debug_IllegalCase(t, QStringLiteral("SetDescriptiveAppearance"));
    }
}

// Reverses SetDescriptiveAppearance with one name per code, so "RadioButtons" is stored as "radio"
// and comes back as "Radio Buttons". A new code needs both a row in this table and a branch in the
// setter.
QString QuestionProperties::GetDescriptiveAppearance() const
{
    // clang-format off
    static const struct { const char* code; const char* name; } names[] = {
        { "radio",    "Radio Buttons" },
        { "checkbox", "Checkboxes" },
        { "text",     "Text Box" },
        { "list",     "List Box" },
        { "combobox", "Dropdown Box" },
    };
    // clang-format on
    for (const auto& n : names)
        if (Appearance == QLatin1String(n.code))
            return QString::fromLatin1(n.name);
    return QString();
}

void QuestionProperties::SetQuestionPropertyPane(IPaneView& QstPropPane)
{
    guarded(QStringLiteral("SetQuestionPropertyPane"), [&] {
        QstPropPane.setTick(QStringLiteral("HideQuestionCheckbox"), tickOf(HideQuestion));
        QstPropPane.setTick(QStringLiteral("HideHeadingCheckbox"), tickOf(HideHeading));
        QstPropPane.setTick(QStringLiteral("RequiredCheckbox"), tickOf(Required()));
        // Held in a local variable so that the question stays alive while its type is read.
        // Without an owner the wording for choices is used.
        const std::shared_ptr<IQuestion> question = Parent();
        const bool matrix = question && question->XMLType() == QLatin1String("matrix");
        QstPropPane.setCaption(QStringLiteral("RandomizeCheckbox"),
            matrix ? QStringLiteral("Randomize Table Rows") : QStringLiteral("Randomize Choices"));
        QstPropPane.setTick(QStringLiteral("RandomizeCheckbox"), tickOf(Randomize));
    });
}
