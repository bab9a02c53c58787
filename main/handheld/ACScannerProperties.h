// The scanner settings of one questionnaire in the scanner-panel variant: the survey's id, type,
// language, title, dates and expiration, its trigger and the list files the trigger and the panel
// draw on. Read from and written to the ScannerProperties element of the questionnaire file; builds
// the survey and trigger elements of the scanner survey XML; checks the list files before a
// survey is sent.
#pragma once

#include "host/xml/XmlDocument.h"
#include "host/xml/XmlNode.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ListBuilderDefinition;
class Prompter;

class ACScannerProperties {
public:
    // Where a new survey id comes from: the local date and time, and a whole number from lower
    // to upper (both included). Empty functions take the system clock and the system-seeded
    // random source; tests fix them.
    struct Sources {
        std::function<QDateTime()> clock;
        std::function<int(int upper, int lower)> random;
    };

    ACScannerProperties();
    explicit ACScannerProperties(Sources sources);

    QString SurveyID; // six decimal digits
    int32_t SurveyType = 0; // 0 trigger survey, 1 e-survey, 2 administrative, 3 paper
    QString SurveyLang = QStringLiteral("English");
    QString Title;
    QDate ActivationDate; // today
    QDate ExpirationDate; // today + 7 days
    int32_t ExpirationCriteria = 0; // 0 by date, 1 total occurrences, 2 occurrences per member
    int32_t ExpirationCritValue = 0;
    QString UPCListFile;
    QString CodebookListFile;
    QString StoreListFile;
    QString MethodOfPayments; // joined by "|"
    QString PanelistFile;
    int32_t PanelType = 1; // 0 all panelists, 1 the panelist list file's
    int32_t PopupPoint = 0; // 0 at the trigger, 1 at the end of the purchase

    // The trigger kinds, in the order of their flags.
    enum TriggerKind { kUpc = 0, kCodebook = 1, kStore = 2, kMethodOfPayment = 3, kFrequentShopper = 4 };
    // The first kind whose flag is set; 0 when none is.
    int32_t Trigger() const;
    // Sets the kind's flag and clears the others; a kind outside 0 to 4 clears all five.
    void setTrigger(int32_t cTrig);
    bool TriggerFlag(int kind) const { return kind >= 0 && kind < 5 && mTriggers[size_t(kind)]; }

    // "en", "es" or "fr" for "English", "Spanish" and "French" exactly; empty for another language.
    QString LanguageCode() const;
    // "DATE", "OCC" or "POCC" by ExpirationCriteria; empty for another value.
    QString ExpirationCriteriaCode() const;
    // "Upc", "Cbk", "Store", "Mop" or "FShp" by Trigger.
    QString TriggerMechanismCode() const;

    // Reads the ScannerProperties element. Each attribute is read on its own: a value that does
    // not convert is reported as "XmlLoad" and leaves its field as it was, and the attributes
    // after it are still read. Dates are read as yyyy-MM-dd, then in the user's short date
    // format, then as M/d/yyyy (files of earlier versions).
    void XmlLoad(const ::XmlNode& element);
    // The ScannerProperties element: the survey's own values (id, dates, title, lists, panel,
    // pop-up point) only with SaveAll (questionnaire files; the user's defaults file is written
    // without). The null node after a failure reported as "XmlNode".
    ::XmlNode XmlNode(XmlDocument& document, bool SaveAll) const;
    // The survey element of the scanner XML ("Tsrv" or "Esrv"); with DeleteSurvey the element of
    // the deletion document. The null node after a failure reported as "ACXmlNode".
    ::XmlNode ACXmlNode(XmlDocument& document, bool DeleteSurvey) const;
    // The trigger element "trig" of a trigger survey; none with DeleteSurvey or for another
    // survey type, or after a failure reported as "ACXmlTriggerNode". Its items come from the
    // list file through the list reader: a missing file gives no items, and a file with a fault
    // gives the records before it.
    ::XmlNode ACXmlTriggerNode(XmlDocument& document, bool DeleteSurvey) const;

    // A new survey id: the last six digits of the seconds since 1 January 1970 (local time,
    // 64-bit), leading zeros dropped (six zeros leave "0"), then random digits 1 to 9 up to six
    // characters. SurveyID is not changed.
    QString GenerateSurveyID() const;

    // Whether the list files the settings need exist and pass their check; a missing file is
    // shown with its message, an invalid one with the check's. A failure is reported as
    // "ValidateLists" and gives false. The messages are shown through `prompter`.
    bool ValidateLists(Prompter& prompter) const;

    // New definitions of the four list files.
    static std::unique_ptr<ListBuilderDefinition> UPCListDef();
    static std::unique_ptr<ListBuilderDefinition> CBKListDef();
    static std::unique_ptr<ListBuilderDefinition> StoreListDef();
    static std::unique_ptr<ListBuilderDefinition> PanelListDef();

private:
    QDateTime now() const;

    Sources mSources;
    std::array<bool, 5> mTriggers {};
};
