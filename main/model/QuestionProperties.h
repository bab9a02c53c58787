// The settings every question carries besides its text and answers: required, hidden heading or
// question, order and look of the answers, the list caption, validation, skip destination and
// the scanner-variant fields. They live as attributes on the question's own Question element.
//
// Attributes written, in this order: required, hideheading, hidequestion, randomize,
// reversechoices, appearance, preselection, listcaption, validation, requirespecifies, layout,
// symbol, then forcedtotal (only with validation "allocation"), destination (only when set),
// acqsttype (only in the scanner variants) and acloopstart, acloopparent, acloopexit (only in the
// scanner-panel variant).
#pragma once

#include "host/xml/XmlNode.h"
#include "model/ModelTypes.h"

#include <QString>
#include <cstdint>
#include <memory>

class IPaneView;

class QuestionProperties {
public:
    // Required follows the installation (true in the scanner-panel RDC variant); the list caption
    // starts as "(Click here to choose)"; everything else false, 0 or empty.
    QuestionProperties();

    bool HideHeading = false;
    bool HideQuestion = false;
    bool Randomize = false;
    bool ReverseChoices = false;
    QString Appearance; // "radio", "checkbox", "text", "list" or "combobox"
    QString Preselection;
    QString Validation; // "allocation", "ranked" or a rule the question classes interpret
    QString ForcedTotal; // meaningful only with Validation "allocation"
    bool RequireSpecifies = false;
    QString Symbol;
    QString Destination; // a question heading, "End", or empty
    int32_t Layout = 0;
    int32_t ACQuestionType = 0;
    bool ACLoopStart = false;
    QString ACLoopParent;
    QString ACLoopExit;

    // The owning question. Not owned: a property set taken over by the question of the next
    // parse outlives its first question, and then reads null until the new owner sets itself.
    std::shared_ptr<IQuestion> Parent() const { return mParent.lock(); }
    void setParent(const std::shared_ptr<IQuestion>& value) { mParent = value; }

    // The caption of the placeholder entry of a list or drop-down answer; empty for none. A
    // caption that is blank or "(None)" is stored as the empty text.
    QString ListCaption() const { return mListCaption; }
    void setListCaption(const QString& Caption);
    // Setting it also sets each text field of a fill-in question; the file readers write the
    // flag alone (setRequiredFlag).
    bool Required() const { return mRequired; }
    void setRequired(bool IsRequired);
    void setRequiredFlag(bool IsRequired) { mRequired = IsRequired; }

    // Failures are reported as "QuestionProperties.XmlLoad", "QuestionProperties.XmlSave" and
    // "QuestionProperties.GetLegacyAttributes"; attributes handled before the failure keep their
    // new values.
    void XmlLoad(const ::XmlNode& QstElement);
    void XmlSave(::XmlNode QstElement);
    // Maps the attributes of a question element of the older format.
    void GetLegacyAttributes(const ::XmlNode& QstElement);

    // The pane's display names of the appearance codes. An unknown name changes nothing and is
    // reported as an illegal case under "SetDescriptiveAppearance"; the empty name changes
    // nothing.
    void SetDescriptiveAppearance(const QString& DescriptiveText);
    // The display name of Appearance; empty for any other code.
    QString GetDescriptiveAppearance() const;

    // The property pane's question tab, in this order: the ticks of HideQuestionCheckbox,
    // HideHeadingCheckbox and RequiredCheckbox from HideQuestion, HideHeading and Required; the
    // caption of RandomizeCheckbox ("Randomize Table Rows" for a matrix, else "Randomize
    // Choices") and its tick from Randomize. A failure is reported as "SetQuestionPropertyPane";
    // the boxes set before keep their values.
    void SetQuestionPropertyPane(IPaneView& QstPropPane);

    static QString defaultListCaption() { return QStringLiteral("(Click here to choose)"); }

private:
    std::weak_ptr<IQuestion> mParent;
    bool mRequired = false;
    QString mListCaption;
};
