/*
 * Works out the dialog's enabled states, text corrections and list entries from what the caller
 * passes in, keeping nothing between calls. The two corrections share a filter that moves the
 * caret along with the text, and the enabling rules each fill a small state struct for the dialog
 * to apply. The recipient entries made here are also what WebPropertiesForm indexes into when it
 * loads and saves.
 */
#include "webgen/WebPropertiesRules.h"

#include "host/CoreCollection.h"
#include "model/IFillInQuestion.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

namespace WebPropertiesRules {

namespace {

// Keeps the characters `keep` accepts; the caret follows the kept characters before it.
template <typename Keep> Corrected filtered(const QString& text, int caret, Keep keep)
{
    Corrected out;
    for (int i = 0; i < text.size(); ++i) {
        if (!keep(text.at(i)))
            continue;
        out.text.append(text.at(i));
        // Only kept characters in front of the caret count: for "a:b" with caret 2 and the colon
        // refused, the new caret is 1.
        if (i < caret)
            ++out.caret;
    }
    return out;
}

bool isPlainTableCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

Corrected withoutLeadingDigits(const Corrected& in)
{
    int n = 0;
    while (n < in.text.size() && in.text.at(n).isDigit())
        ++n;
    // A caret inside the removed digits would go negative, so it stops at 0.
    return Corrected { in.text.mid(n), std::max(0, in.caret - n) };
}

} // namespace

Corrected correctProjectId(const QString& text, int caret)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    return filtered(text.toUpper(), caret, [](QChar c) { return !refused.contains(c); });
}

Corrected correctTableName(const QString& text, int caret)
{
    Corrected c = withoutLeadingDigits(Corrected { text, caret });
    c.text = c.text.toUpper();
    c.text.replace(u' ', u'_');
    c = filtered(c.text, c.caret, isPlainTableCharacter);
    // Filtering can bring digits to the front: "é2AB" with caret 2 becomes "2AB" with caret 1, and
    // this pass makes it "AB" with caret 0.
    return withoutLeadingDigits(c);
}

CollectionState collectionRule(int32_t handling, bool sendEmail, bool storeToTsv, bool storeToTable)
{
    CollectionState s;
    s.emailAddress = sendEmail;
    s.storeToTsv = handling == ResponseSurveyProcessor || handling == ResponseFormHandler;
    // A box needs its option both ticked and enabled: with handling 2 and both options ticked, the
    // file name box is on and the table name box off.
    s.tsvFilename = storeToTsv && s.storeToTsv;
    s.storeToTable = handling == ResponseSurveyProcessor;
    s.tableName = storeToTable && s.storeToTable;
    return s;
}

SurveyTypeState surveyTypeRule(int32_t handling, bool storeToTable, int32_t surveyType, bool preventMultiple)
{
    const bool p = handling == ResponseSurveyProcessor && storeToTable;
    SurveyTypeState s;
    s.restrictedTypes = p;
    s.allowRespEnterKey = p && surveyType == WebProperties::SurveyOpen;
    s.securityMessage
        = p && (surveyType == WebProperties::SurveyMasterPanel || surveyType == WebProperties::SurveyListMember);
    // Unlike the other three flags, this one does not depend on the handling or the table.
    s.updateMessage = preventMultiple;
    return s;
}

ConfirmationState confirmationRule(int32_t option)
{
    ConfirmationState s;
    s.standardPage = option == WebProperties::ConfirmStandard;
    s.redirect = option == WebProperties::ConfirmRedirect;
    s.customPage = option == WebProperties::ConfirmCustomPage;
    return s;
}

QStringList emailQuestionEntries(Questionnaire& questionnaire)
{
    QStringList entries { QString() };
    for (const auto& entry : *questionnaire.Questions()) {
        IQuestion& question = *entry.item;
        if (!dynamic_cast<IFillInQuestion*>(&question))
            continue;
        const auto fields = question.Topics();
        // A fill-in without a field list counts as 0 and adds no entry; numbering starts at 1.
        const int count = fields ? fields->Count() : 0;
        for (int n = 1; n <= count; ++n)
            entries.append(question.XmlHeading() + u'_' + QString::number(n));
    }
    return entries;
}

EnvironmentChoice environmentRule(
    const WebEnvironmentManager& manager, const QString& selectedName, const WebProperties& properties)
{
    // A known environment's own handling is used here, even when the questionnaire's properties
    // hold a different one.
    if (const WebEnvironmentPtr known = manager.NamedEnvironment(selectedName))
        return EnvironmentChoice { QStringLiteral("Edit"), known->ResponseHandling };
    return EnvironmentChoice { QStringLiteral("Add"), properties.ResponseHandling() };
}

} // namespace WebPropertiesRules
