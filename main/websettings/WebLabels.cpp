/*
 * Converts the survey pages' button switches, captions and messages to and from a WebLabels
 * element. Reading takes the attributes first and the child elements after them, so both ways of
 * storing a caption are understood. Writing puts the switches in attributes and every text in a
 * child element. The two child tables have to agree: a name present only in the writing one would
 * be saved but ignored on the next load.
 */
#include "websettings/WebLabels.h"

#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

#include <QLatin1String>

bool WebLabels::XmlLoad(const ::XmlNode& element)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        ShowResetButton = XML_GetBoolAttribute(element, QStringLiteral("showreset"), false);
        ShowSaveButton = XML_GetBoolAttribute(element, QStringLiteral("showsave"), false);
        ShowBackButton = XML_GetBoolAttribute(element, QStringLiteral("showback"), false);
        ShowJumpButton = XML_GetBoolAttribute(element, QStringLiteral("showjump"), false);
        ShowVelmoraLogo = XML_GetBoolAttribute(element, QStringLiteral("showlogo"), false);

        // These attributes are starting values that a child element replaces: with
        // nextcaption="Go" and a NextCaption child holding "Next", the caption ends as "Next".
        // With neither present it becomes empty, whatever the object held before.
        NextCaption = XML_GetStrAttribute(element, QStringLiteral("nextcaption"), QString());
        SaveCaption = XML_GetStrAttribute(element, QStringLiteral("savecaption"), QString());
        BackCaption = XML_GetStrAttribute(element, QStringLiteral("backcaption"), QString());
        ResetCaption = XML_GetStrAttribute(element, QStringLiteral("resetcaption"), QString());
        SubmitCaption = XML_GetStrAttribute(element, QStringLiteral("submitcaption"), QString());
        GotoText = XML_GetStrAttribute(element, QStringLiteral("gototext"), QString());
        ThankYouTitle = XML_GetStrAttribute(element, QStringLiteral("thankyoutitle"), QString());
        ThankYouText = XML_GetStrAttribute(element, QStringLiteral("thankyoutext"), QString());

        // clang-format off
        struct Child {
            const char* name;
            // A pointer to member names a field without an object, so one static table serves
            // every WebLabels and is applied to this one in the loop below.
            QString WebLabels::*field;
        };
        // The last four entries have no attribute read above, so when their child is missing the
        // field keeps the value it had before the load.
        static const Child children[] = {
            { "NextCaption",            &WebLabels::NextCaption },
            { "SaveCaption",            &WebLabels::SaveCaption },
            { "BackCaption",            &WebLabels::BackCaption },
            { "ResetCaption",           &WebLabels::ResetCaption },
            { "SubmitCaption",          &WebLabels::SubmitCaption },
            { "GotoText",               &WebLabels::GotoText },
            { "ThankYouText",           &WebLabels::ThankYouText },
            { "ThankYouTitle",          &WebLabels::ThankYouTitle },
            { "CompletedResponse",      &WebLabels::CompletedResponseMessage },
            { "InvalidAccess",          &WebLabels::InvalidAccessMessage },
            { "RespondentEmailSubject", &WebLabels::RespondentEmailSubject },
            { "RespondentEmailMessage", &WebLabels::RespondentEmailMessage },
        };
        // clang-format on
        for (const ::XmlNode& c : element.childElements()) {
            const QString name = c.name();
            // Handled apart from the table because its fallback is defaultCharset() rather than
            // the empty text. Without a Charset child the field is left as it is.
            if (name == QLatin1String("Charset")) {
                Charset = XML_GetText(c, defaultCharset());
                continue;
            }
            for (const Child& known : children) {
                if (name == QLatin1String(known.name)) {
                    // Assigns on each match, so the last of several children with the same name
                    // wins; a name not in the table changes nothing.
                    this->*known.field = XML_GetText(c, QString());
                    break;
                }
            }
        }
        return true;
    });
}

::XmlNode WebLabels::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("WebLabels"));
        XML_SetBoolAttribute(e, QStringLiteral("showreset"), ShowResetButton);
        XML_SetBoolAttribute(e, QStringLiteral("showsave"), ShowSaveButton);
        XML_SetBoolAttribute(e, QStringLiteral("showback"), ShowBackButton);
        XML_SetBoolAttribute(e, QStringLiteral("showjump"), ShowJumpButton);
        XML_SetBoolAttribute(e, QStringLiteral("showlogo"), ShowVelmoraLogo);
        // clang-format off
        const std::pair<const char*, const QString*> children[] = {
            { "Charset",                &Charset },
            { "NextCaption",            &NextCaption },
            { "SaveCaption",            &SaveCaption },
            { "BackCaption",            &BackCaption },
            { "ResetCaption",           &ResetCaption },
            { "SubmitCaption",          &SubmitCaption },
            { "GotoText",               &GotoText },
            { "ThankYouText",           &ThankYouText },
            { "ThankYouTitle",          &ThankYouTitle },
            { "CompletedResponse",      &CompletedResponseMessage },
            { "InvalidAccess",          &InvalidAccessMessage },
            { "RespondentEmailSubject", &RespondentEmailSubject },
            { "RespondentEmailMessage", &RespondentEmailMessage },
        };
        // clang-format on
        for (const auto& [name, text] : children)
            e.appendChild(XML_NewTextElement(document, QLatin1String(name), *text));
        return e;
    });
}
