// The texts and switches a questionnaire's generated pages show: button captions and which
// optional buttons appear, the go-to caption, the confirmation texts, the character set the
// pages declare, the access and completion messages and the respondent e-mail texts.
//
// The WebLabels element: attributes showreset, showsave, showback, showjump, showlogo ("True"
// or "False"), then one child element per text, in this order: Charset, NextCaption,
// SaveCaption, BackCaption, ResetCaption, SubmitCaption, GotoText, ThankYouText, ThankYouTitle,
// CompletedResponse, InvalidAccess, RespondentEmailSubject, RespondentEmailMessage. An older
// form carries eight texts as attributes (nextcaption, savecaption, backcaption, resetcaption,
// submitcaption, gototext, thankyoutitle, thankyoutext); a child element wins over the attribute.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QString>

class WebLabels {
public:
    // Every text empty and every switch off on creation.
    QString SubmitCaption;
    QString NextCaption;
    QString SaveCaption;
    QString BackCaption;
    QString ResetCaption;
    QString Charset;
    QString RespondentEmailSubject;
    QString RespondentEmailMessage;
    QString CompletedResponseMessage;
    QString InvalidAccessMessage;
    QString GotoText;
    QString ThankYouTitle;
    QString ThankYouText;
    bool ShowVelmoraLogo = false;
    bool ShowResetButton = false;
    bool ShowSaveButton = false;
    bool ShowBackButton = false;
    bool ShowJumpButton = false;

    // The character set of a Charset element without text.
    static QString defaultCharset() { return QStringLiteral("windows-1252"); }

    // Fills the object from a WebLabels element of either form: a missing switch reads false; a
    // caption text (the eight of the older form) missing both as attribute and child reads
    // empty; Charset and the four message texts keep their value when their child is missing;
    // a Charset child without text gives "windows-1252". A malformed switch ends the reading
    // there, reported as "XmlLoad"; false then.
    bool XmlLoad(const ::XmlNode& element);
    // A new, unattached WebLabels element; every child is written, empty texts included. A null
    // node after a reported failure ("XmlNode").
    ::XmlNode XmlNode(XmlDocument& document) const;
};
