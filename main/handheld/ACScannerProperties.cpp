/*
 * Holds a questionnaire's scanner settings, keeps them in XML attributes and turns them into the
 * survey and trigger elements sent to the scanner. The constructor fills in dates and an id,
 * XmlLoad then overwrites what the element supplies, and XmlNode writes it back. ACXmlNode and
 * ACXmlTriggerNode build the output, the latter reading the list file of the current trigger.
 * ValidateLists checks the same files through the same definitions and is the step that tells the
 * user about a missing one, so it belongs before the trigger element is built. The five trigger
 * flags are shared state: Trigger reduces them to one kind, on which the trigger element and the
 * list check depend.
 */
#include "handheld/ACScannerProperties.h"

#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "host/AppError.h"
#include "host/CoreRandom.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/xml/XML_Extensions.h"

#include <QFileInfo>
#include <QLocale>

namespace {

const QLatin1String kCrLf("\r\n");

// The flag attributes of the questionnaire file, in the order of the trigger kinds.
const std::array<const char*, 5> kTriggerAttributes = { "trigupc", "trigcbk", "trigstore", "trigmop", "trigfshp" };

// The fixed format does not depend on the user's locale and is the first one readDate tries. An
// invalid date gives an empty string, which XmlLoad skips.
QString storedDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// A date of the questionnaire file: yyyy-MM-dd as written now; the user's short date format, in
// which earlier versions wrote it; M/d/yyyy, the format most of those files have. A short format
// with a two-digit year reads years 00 to 29 as 2000 to 2029, as the earlier versions did.
QDate readDate(const QString& text)
{
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return date;
    const QString shortFormat = QLocale().dateFormat(QLocale::ShortFormat);
    date = QLocale().toDate(text, shortFormat);
    if (date.isValid()) {
        // Qt places a two-digit year in the 1900s: "29" arrives as 1929 and becomes 2029, while
        // "30" stays 1930. With a four-digit format the year is taken as written.
        if (!shortFormat.contains(QLatin1String("yyyy")) && date.year() < 1930)
            date = date.addYears(100);
        return date;
    }
    // Reached when the user's format does not fit: under d/M/yyyy, "12/25/2024" has no month 25
    // and is read here as 25 December.
    date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    if (date.isValid())
        return date;
    // The guard around each date in XmlLoad catches this, so the field keeps its value and the
    // next attribute is still read.
    throw AppError(13, QLatin1String("The date \"") + text + QLatin1String("\" cannot be read."));
}

// The records of a list file that passed, for the trigger element; none when the file is missing.
ListRecords triggerRecords(const QString& path, const ListBuilderDefinition& definition)
{
    // A directory counts as missing too. No message is shown here; the trigger element just gets
    // no items.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return ReadListFile(path, definition, definition.Seperator);
}

// Column order matters: ACXmlTriggerNode picks cells by position, so moving a column in a
// definition changes what ends up in the XML.
std::unique_ptr<ListBuilderDefinition> definitionOf(std::initializer_list<ListBuilderItem> columns)
{
    auto definition = std::make_unique<ListBuilderDefinition>();
    for (const ListBuilderItem& item : columns)
        definition->addColumn(item);
    return definition;
}

} // namespace

ACScannerProperties::ACScannerProperties()
    : ACScannerProperties(Sources {})
{
}

// mSources has to be set before the body runs, because both now and GenerateSurveyID draw on it.
ACScannerProperties::ACScannerProperties(Sources sources)
    : mSources(std::move(sources))
{
    const QDate today = now().date();
    ActivationDate = today;
    ExpirationDate = today.addDays(7);
    SurveyID = GenerateSurveyID();
}

QDateTime ACScannerProperties::now() const
{
    // Calling an empty std::function would throw, hence the test first.
    return mSources.clock ? mSources.clock() : QDateTime::currentDateTime();
}

// XmlLoad sets the flags one by one, so several can be set together; with kinds 1 and 3 set the
// result is 1. A result of 0 can mean the UPC flag or no flag at all, which TriggerFlag(kUpc)
// tells apart.
int32_t ACScannerProperties::Trigger() const
{
    for (int kind = 0; kind < 5; ++kind)
        if (mTriggers[size_t(kind)])
            return kind;
    return 0;
}

// After a kind outside the range, such as 7, no flag is left and Trigger gives 0.
void ACScannerProperties::setTrigger(int32_t cTrig)
{
    for (int kind = 0; kind < 5; ++kind)
        mTriggers[size_t(kind)] = kind == cTrig;
}

QString ACScannerProperties::LanguageCode() const
{
    if (SurveyLang == QLatin1String("English"))
        return QStringLiteral("en");
    if (SurveyLang == QLatin1String("Spanish"))
        return QStringLiteral("es");
    if (SurveyLang == QLatin1String("French"))
        return QStringLiteral("fr");
    return QString();
}

QString ACScannerProperties::ExpirationCriteriaCode() const
{
    switch (ExpirationCriteria) {
    case 0:
        return QStringLiteral("DATE");
    case 1:
        return QStringLiteral("OCC");
    case 2:
        return QStringLiteral("POCC");
    default:
        return QString();
    }
}

QString ACScannerProperties::TriggerMechanismCode() const
{
    static const std::array<const char*, 5> kCodes = { "Upc", "Cbk", "Store", "Mop", "FShp" };
    // Trigger gives 0 to 4 whatever the flags are, so the index stays within the table, whose
    // order has to follow TriggerKind.
    return QString::fromLatin1(kCodes[size_t(Trigger())]);
}

void ACScannerProperties::XmlLoad(const ::XmlNode& element)
{
    const QString procedure = QStringLiteral("XmlLoad");
    // One guard per attribute keeps a failure local; a single guard around the whole method would
    // skip everything after the first bad value.
    const auto read = [&](auto&& f) { guarded(procedure, f); };
    const auto attribute = [&](const char* name) { return element.attribute(QString::fromLatin1(name)); };
    // The field's present value is passed as the fallback, so an absent attribute changes nothing.
    // The assignment comes after the conversion, so a failed conversion leaves the field alone as
    // well.
    const auto readText = [&](const char* name, QString& field) {
        read([&] { field = XML_GetStrAttribute(element, QString::fromLatin1(name), field); });
    };
    const auto readNumber = [&](const char* name, int32_t& field) {
        read([&] { field = XML_GetLongAttribute(element, QString::fromLatin1(name), field); });
    };
    const auto readDateField = [&](const char* name, QDate& field) {
        read([&] {
            const std::optional<QString> text = attribute(name);
            if (text && !text->isEmpty())
                field = readDate(*text);
        });
    };

    read([&] {
        const std::optional<QString> id = attribute("surveyid");
        // The id goes through a number, so text that does not convert is reported and SurveyID
        // stays as it was.
        if (id && !id->isEmpty())
            SurveyID = QString::number(XML_GetLongAttribute(element, QStringLiteral("surveyid"), 0));
    });
    readNumber("surveytype", SurveyType);
    readText("language", SurveyLang);
    readText("title", Title);
    readDateField("activationdate", ActivationDate);
    readDateField("expirationdate", ExpirationDate);
    readNumber("expirationcriteria", ExpirationCriteria);
    readNumber("expirationcritval", ExpirationCritValue);
    // Each flag is read independently, without setTrigger, so the file may set more than one.
    for (size_t kind = 0; kind < kTriggerAttributes.size(); ++kind)
        read([&] {
            mTriggers[kind]
                = XML_GetBoolAttribute(element, QString::fromLatin1(kTriggerAttributes[kind]), mTriggers[kind]);
        });
    readText("upclist", UPCListFile);
    readText("cbklist", CodebookListFile);
    readText("storelist", StoreListFile);
    readNumber("popuppoint", PopupPoint);
    readText("moplist", MethodOfPayments);
    readNumber("panel", PanelType);
    readText("panellist", PanelistFile);
}

::XmlNode ACScannerProperties::XmlNode(XmlDocument& document, bool SaveAll) const
{
    // The element is created by `document` but not placed in it; the caller has to append it and
    // to expect a null node after a failure.
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode element = document.createElement(QStringLiteral("ScannerProperties"));
        const auto set
            = [&](const char* name, const QString& value) { element.setAttribute(QString::fromLatin1(name), value); };
        // Loading an element written without these leaves the object's own id, dates and lists in
        // place, since XmlLoad keeps a field whose attribute is absent.
        if (SaveAll) {
            set("surveyid", SurveyID);
            set("activationdate", storedDate(ActivationDate));
            set("expirationdate", storedDate(ExpirationDate));
            set("title", Title);
            set("upclist", UPCListFile);
            set("cbklist", CodebookListFile);
            set("storelist", StoreListFile);
            set("popuppoint", QString::number(PopupPoint));
            set("moplist", MethodOfPayments);
            set("panel", QString::number(PanelType));
            set("panellist", PanelistFile);
        }
        set("surveytype", QString::number(SurveyType));
        set("language", SurveyLang);
        set("expirationcriteria", QString::number(ExpirationCriteria));
        set("expirationcritval", QString::number(ExpirationCritValue));
        // Cleared flags are written as well. If they were left out, XmlLoad would keep whatever
        // flag the object already had.
        for (size_t kind = 0; kind < kTriggerAttributes.size(); ++kind)
            set(kTriggerAttributes[kind], XML_BoolText(mTriggers[kind]));
        return element;
    });
}

::XmlNode ACScannerProperties::ACXmlNode(XmlDocument& document, bool DeleteSurvey) const
{
    // Types 1, 2 and 3 share "Esrv"; they differ in the attributes and the title added below.
    return guarded(QStringLiteral("ACXmlNode"), ::XmlNode(), [&] {
        ::XmlNode survey = document.createElement(SurveyType == 0 ? QStringLiteral("Tsrv") : QStringLiteral("Esrv"));
        survey.setAttribute(QStringLiteral("s_nm"), SurveyID);
        // A deletion needs just the id, "NOW" as the activation date and an empty "Del" child, so
        // the other settings are not looked at.
        if (DeleteSurvey) {
            survey.setAttribute(QStringLiteral("adt"), QStringLiteral("NOW"));
            survey.appendElement(QStringLiteral("Del"));
            return survey;
        }
        const QString day = QStringLiteral("yyyyMMdd");
        survey.setAttribute(QStringLiteral("adt"), ActivationDate.toString(day));
        if (SurveyType == 0 || SurveyType == 1) {
            survey.setAttribute(QStringLiteral("edt"), ExpirationDate.toString(day));
            survey.setAttribute(QStringLiteral("ecrit"), ExpirationCriteriaCode());
            // A limit by date is already in "edt", so the value is written for the two counting
            // criteria only: criterion 1 with value 5 gives ecrit="OCC" and eval="5".
            if (ExpirationCriteria == 1 || ExpirationCriteria == 2)
                survey.setAttribute(QStringLiteral("eval"), QString::number(ExpirationCritValue));
        }
        if (SurveyType == 0 && TriggerFlag(kStore))
            survey.setAttribute(
                QStringLiteral("pop"), PopupPoint == 1 ? QStringLiteral("AtEnd") : QStringLiteral("AtTrigger"));
        // Trigger and paper surveys carry no title. The language attribute is written even when
        // LanguageCode is empty.
        if (SurveyType == 1 || SurveyType == 2) {
            ::XmlNode title = survey.appendElement(QStringLiteral("ttl"));
            ::XmlNode text = title.appendElement(QStringLiteral("LTX"));
            text.setAttribute(QStringLiteral("lang"), LanguageCode());
            text.appendText(Title);
        }
        return survey;
    });
}

::XmlNode ACScannerProperties::ACXmlTriggerNode(XmlDocument& document, bool DeleteSurvey) const
{
    return guarded(QStringLiteral("ACXmlTriggerNode"), ::XmlNode(), [&] {
        // This null node means that no trigger element is due and nothing is reported; the caller
        // has to test for it before appending.
        if (DeleteSurvey || SurveyType != 0)
            return ::XmlNode();
        ::XmlNode trigger = document.createElement(QStringLiteral("trig"));
        trigger.setAttribute(QStringLiteral("tmech"), TriggerMechanismCode());
        switch (Trigger()) {
        case kUpc: {
            // The definition is a temporary that lives until the end of this statement, long
            // enough for the reading but not for any later use.
            ListRecords records = triggerRecords(UPCListFile, *UPCListDef());
            records.table.Sort(0);
            for (int32_t row = 0; row < records.count; ++row)
                trigger.appendElement(QStringLiteral("upc")).appendText(records.table.Cell(row, 0));
            break;
        }
        case kCodebook: {
            ListRecords records = triggerRecords(CodebookListFile, *CBKListDef());
            records.table.Sort(0);
            // Row 0 exists only when there are records. As the table is sorted by then, "cb" comes
            // from the lowest item number, not from the first line of the file.
            if (records.count > 0)
                trigger.setAttribute(QStringLiteral("cb"), records.table.Cell(0, 1));
            for (int32_t row = 0; row < records.count; ++row)
                trigger.appendElement(QStringLiteral("cbki")).appendText(records.table.Cell(row, 0));
            break;
        }
        case kStore: {
            ListRecords records = triggerRecords(StoreListFile, *StoreListDef());
            records.table.Sort(0);
            for (int32_t row = 0; row < records.count; ++row) {
                ::XmlNode store = trigger.appendElement(QStringLiteral("ST"));
                store.setAttribute(QStringLiteral("NNI"), records.table.Cell(row, 0));
                const QString number = records.table.Cell(row, 1);
                // The store number is optional, so an empty one leaves the attribute out instead
                // of writing it blank.
                if (!number.isEmpty())
                    store.setAttribute(QStringLiteral("st_n"), number);
            }
            break;
        }
        case kMethodOfPayment:
            // Empty parts are skipped: "A||B" gives two "mop" elements, and an empty setting gives
            // none.
            for (const QString& method : MethodOfPayments.split(u'|', Qt::SkipEmptyParts))
                trigger.appendElement(QStringLiteral("mop")).setAttribute(QStringLiteral("tp"), method);
            break;
        // Frequent shopper has no list, so its element consists of the "tmech" attribute alone.
        default:
            break;
        }
        return trigger;
    });
}

QString ACScannerProperties::GenerateSurveyID() const
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime local = now();
    const QTime time = local.time();
    // The sum uses the local calendar day and wall clock, not a conversion to UTC. For example,
    // 1700012345 seconds give "012345", then 12345, and one drawn digit, say 7, completes
    // "123457".
    const qint64 seconds = QDate(1970, 1, 1).daysTo(local.date()) * 86400 + qint64(time.hour()) * 3600
        + time.minute() * 60 + time.second();
    // Leading zeros drop; six zeros leave "0", and five digits are drawn after it.
    QString id = QString::number(QString::number(seconds).right(6).toInt());
    // The text has at least one character and grows by one per drawn digit, so it ends at exactly
    // six. A replacement source has to stay within 1 to 9, because 10 would add two characters.
    while (id.size() < 6) {
        const int digit = mSources.random ? mSources.random(9, 1) : CoreRandom().RandomInt(9, 1);
        id += QString::number(digit);
    }
    return id;
}

bool ACScannerProperties::ValidateLists(Prompter& prompter) const
{
    return guarded(QStringLiteral("ValidateLists"), false, [&] {
        const auto check
            = [&prompter](const QString& path, const ListBuilderDefinition& definition, const char* missing) {
                  // The existence test comes first so that a missing file gets its own message,
                  // with the path on the second line, and ValidateFile runs only on a file that is
                  // there.
                  if (path.isEmpty() || !QFileInfo(path).isFile()) {
                      prompter.message({ QLatin1String(missing) + kCrLf + path, QString(), PromptIcon::Critical });
                      return false;
                  }
                  return definition.ValidateFile(path, prompter);
              };
        // The panel list is checked before the survey type is looked at, because any type can be
        // limited to a list. The first failure ends the check, so later files are not examined.
        if (PanelType == 1 && !check(PanelistFile, *PanelListDef(), "Panel List File Not Found"))
            return false;
        if (SurveyType != 0)
            return true;
        // With no flag set Trigger gives 0, so a UPC list is then required. Payment methods and
        // frequent shopper use no file and pass.
        switch (Trigger()) {
        case kUpc:
            return check(UPCListFile, *UPCListDef(), "UPC List File Not Found");
        case kCodebook:
            return check(CodebookListFile, *CBKListDef(), "Codebook List File Not Found");
        case kStore:
            return check(StoreListFile, *StoreListDef(), "Store List File Not Found");
        default:
            return true;
        }
    });
}

// Each call makes a new definition that the caller owns. Column 0 supplies the text of the "upc"
// elements and the sort key.
std::unique_ptr<ListBuilderDefinition> ACScannerProperties::UPCListDef()
{
    return definitionOf({
        ListBuilderItem(QStringLiteral("UPC Number"), QStringLiteral("UPC"), true),
        ListBuilderItem(QStringLiteral("upc"), QString(), false, QStringLiteral("upc")),
        ListBuilderItem(QStringLiteral("Description"), QString(), false),
    });
}

// Column 0 becomes the "cbki" items, and column 1, the item type, supplies the "cb" attribute.
std::unique_ptr<ListBuilderDefinition> ACScannerProperties::CBKListDef()
{
    return definitionOf({
        ListBuilderItem(QStringLiteral("Item Number"), QStringLiteral("CodebookID"), true),
        ListBuilderItem(QStringLiteral("Item Type"), QString(), false),
        ListBuilderItem(QStringLiteral("Item Description"), QString(), false),
    });
}

// Columns 0 and 1 become "NNI" and "st_n" of each "ST" element.
std::unique_ptr<ListBuilderDefinition> ACScannerProperties::StoreListDef()
{
    return definitionOf({
        ListBuilderItem(QStringLiteral("nnicode"), QStringLiteral("StoreID"), true),
        ListBuilderItem(QStringLiteral("Store Number"), QString(), false),
        ListBuilderItem(QStringLiteral("ST"), QString(), false, QStringLiteral("ST")),
        ListBuilderItem(QStringLiteral("Description"), QString(), false),
    });
}

// Used here by ValidateLists alone; the elements built above do not contain the panelists.
std::unique_ptr<ListBuilderDefinition> ACScannerProperties::PanelListDef()
{
    return definitionOf({
        ListBuilderItem(QStringLiteral("panel id"), QStringLiteral("PanelistID"), true),
        ListBuilderItem(QStringLiteral("panelist"), QString(), false, QStringLiteral("panelist")),
    });
}
