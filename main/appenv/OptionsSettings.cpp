/*
 * Moves the option values between the public value sets and the settings store, one dialog tab at
 * a time. LoadOptions and SaveOptions choose the tab and run inside guarded(), which reports
 * failures under the given name; the browser and statistics lists have guards of their own. Values
 * are held much as the dialog edits them, so number checks and the adding of file extensions
 * happen on saving. Reset writes first values straight to the store and leaves the value sets
 * alone, so they must be loaded again to show it. The static functions supply lists and text
 * checks that need no instance.
 */
#include "appenv/OptionsSettings.h"

#include "appenv/App_Init.h"
#include "appenv/App_Spelling.h"
#include "appenv/ApplicationData.h"
#include "files/AppProperties.h"
#include "files/FileDir.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"

#include "host/HostPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Enterprise");
const QString kBrowserCount = QStringLiteral("Number Of Added Browsers");
const QString kTableSplit = QStringLiteral("Maximum Number Of Fields Per Table");
const QString kStatistics = QStringLiteral("Stats to show in statistics pane in database");
// Serves both as the default of the setting and as the source of the rows in Statistics(), so the
// order here is the row order. Codes must be lower case, because loadStatistics lowers a stored
// code before it looks for it here.
const QString kAllStatistics = QStringLiteral(
    "min=Minimum|max=Maximum|sum=Sum|avg=Average|mdn=Median|mde=Mode|stddev=Standard Deviation|absdev=Absolute "
    "Deviation|rng=Range|vri=Variance|krt=Kurtosis|poi=Poisson|skw=Skew");
const QString kPublishWizardProgram = QStringLiteral("Web Publish\\wpwiz.exe");
const QString kFtpClientProgram = QStringLiteral("GlobalSCAPE\\CuteFTP\\cutftp32.exe");
const QString kPocketPcDefault = QStringLiteral("\\My Documents\\My Surveys\\");
const QString kMissingDefault = QStringLiteral("99999999");
// The same value as kMissingDefault, needed as a number for the two keys read with AppCon_GetLong;
// change both together.
constexpr int32_t kMissingMaximum = 99999999;

// The spelling switches: key and where the value lives.
struct SpellingSwitch {
    const char* key;
    // A pointer to member lets loading, saving, Reset and ResetKeys walk one table, so a further
    // switch needs its field and a row here.
    int OptionsSettings::SpellingValues::*value;
    const char* defaultValue;
};
// clang-format off
const SpellingSwitch kSpellingSwitches[] = {
    {"Spelling.Check As You Type",    &OptionsSettings::SpellingValues::checkAsYouType,     "1"},
    {"Spelling.Main Dictionary Only", &OptionsSettings::SpellingValues::mainDictionaryOnly, "0"},
    {"Spelling.Ignore Uppercase",     &OptionsSettings::SpellingValues::ignoreUppercase,    "1"},
    {"Spelling.Ignore Mixed Case",    &OptionsSettings::SpellingValues::ignoreMixedCase,    "1"},
    {"Spelling.Ignore Numbers",       &OptionsSettings::SpellingValues::ignoreNumbers,      "1"},
};
// clang-format on

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Builds a numbered key: "Browser Name" and 2 give "Browser Name(2)".
QString browserKey(const char* kind, int n)
{
    return QLatin1String(kind) + u'(' + QString::number(n) + u')';
}

// Keeps the extension, as the stored setting does; loadSpelling strips it for the dialog.
QString defaultDictionaryName()
{
    return QFileInfo(appData().DefaultDictionaryFile()).fileName();
}

// A check box's value as stored: the whole number the text reads as, kept to 0 or 1 (a number
// beyond the range of a double is not 0, so on).
int switchValue(const QString& text)
{
    return Rt::valUnbounded(text) != 0 ? 1 : 0;
}

} // namespace

QString OptionsBrowser::listText() const
{
    return name + QLatin1String(" (") + path + u')';
}

OptionsSettings::OptionsSettings(SpellingComponent& spelling, Services services)
    : mSpelling(&spelling)
    , mServices(std::move(services))
{
}

void OptionsSettings::LoadOptions(int tab)
{
    // The loaders return nothing, so each return just calls one and leaves the switch. Browsers
    // and statistics are guarded again inside their loaders, so a failure there is reported under
    // its own name and the rest of the tab is still read.
    guarded(QStringLiteral("LoadOptions"), [&] {
        switch (tab) {
        case General:
            return loadGeneral();
        case Applications:
            return loadApplications();
        case Database:
            return loadDatabase();
        case Spelling:
            return loadSpelling();
        case Advanced:
            return loadAdvanced();
        case Spss:
            return loadSpss();
        case Fieldtally:
            return loadFieldtally();
        case DoZedorid:
            return loadScanner();
        default:
            Debug_IllegalCase(tab, QStringLiteral("LoadOptions"));
        }
    });
}

void OptionsSettings::loadGeneral()
{
    general.surveyHomePage = AppCon_IsYes(QStringLiteral("Show Survey HomePage at Startup"));
    general.surveyWizard = AppCon_IsYes(QStringLiteral("Show Survey AutoDesign Wizard at startup"));
    general.vodoDodezorWizard = AppCon_IsYes(QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"));
    general.loadLayout = AppCon_IsYes(QStringLiteral("Load layout changes"));
    // The arguments after the key are the default, 4, and the limits, 0 and 9.
    general.recentFiles = AppCon_GetInt(QStringLiteral("RecentlyUsedFiles"), 4, 0, 9);
}

void OptionsSettings::loadApplications()
{
    // Without the service the relative path itself becomes the default.
    const auto program
        = [&](const QString& path) { return mServices.programPath ? mServices.programPath(path) : path; };
    applications.publisher = AppCon_GetInt(QStringLiteral("Web Publishing Option"), 0, 0, 2);
    // The defaults look for a program on this system, so they are worked out only for a missing key.
    const QString wizardKey = QStringLiteral("Web Publishing Wizard");
    applications.publishWizard
        = AppCon_GetStr(wizardKey, AppCon_IsPresent(wizardKey) ? QString() : program(kPublishWizardProgram));
    const QString ftpKey = QStringLiteral("CuteFTP Path");
    applications.cuteFtpPath = AppCon_GetStr(ftpKey, AppCon_IsPresent(ftpKey) ? QString() : program(kFtpClientProgram));
    applications.cssEditor = AppCon_GetStr(QStringLiteral("CSS Editor"), appData().DefaultStyleEditor());
    loadBrowsers();
    applications.postProcessor = AppCon_GetStr(QStringLiteral("Web Formatting Postprocessor"), QString());
}

void OptionsSettings::loadBrowsers()
{
    guarded(QStringLiteral("GetBrowsers"), [&] {
        applications.browsers.clear();
        int count = AppCon_GetInt(kBrowserCount, 0, 0, 99);
        // Detection needs all three: no numbered browsers, no "Web Browser" key and a service to
        // call. The service stores what it finds in the numbered keys instead of returning it, so
        // the count has to be read again afterwards.
        if (count == 0 && !AppCon_IsPresent(QStringLiteral("Web Browser")) && mServices.detectBrowsers) {
            mServices.detectBrowsers();
            count = AppCon_GetInt(kBrowserCount, 0, 0, 99);
        }
        // Keys are numbered from 1. A count of 2 reads "Browser Name(1)" and "Browser Name(2)"
        // with their paths; a missing key gives an empty text, and the entry is still added.
        for (int n = 1; n <= count; ++n)
            applications.browsers.append({ AppCon_GetStr(browserKey("Browser Name", n), QString()),
                AppCon_GetStr(browserKey("Browser Path", n), QString()) });
    });
}

// Renumbers the list from 1 without gaps and writes the count after the pairs. When the list
// shrinks from three to two, the third pair stays in the store, but loadBrowsers stops at the
// count of 2 and does not read it.
void OptionsSettings::saveBrowsers()
{
    guarded(QStringLiteral("SetBrowsers"), [&] {
        int n = 0;
        for (const OptionsBrowser& browser : applications.browsers) {
            ++n;
            AppCon_SetVal(browserKey("Browser Name", n), browser.name);
            AppCon_SetVal(browserKey("Browser Path", n), browser.path);
        }
        AppCon_SetVal(kBrowserCount, QString::number(n));
    });
}

void OptionsSettings::loadDatabase()
{
    // Kept as text and not checked here; SaveOptions decides whether it may be written back.
    database.maxFieldsPerTable = AppCon_GetStr(kTableSplit, QStringLiteral("75"));
    loadStatistics();
    // These three come from the properties file, not from the AppCon_* store as the values above
    // do.
    database.dsn = appProperties().GetValue(kSection, QStringLiteral("DSN"), QString());
    database.schemaName = appProperties().GetValue(kSection, QStringLiteral("SchemaName"), QString());
    database.userName = appProperties().GetValue(kSection, QStringLiteral("Username"), QString());
}

void OptionsSettings::loadStatistics()
{
    guarded(QStringLiteral("GetShowStatsList"), [&] {
        database.statistics.clear();
        QStringList selected;
        // A saved series starts with "|", so its first item is empty and skipped. The code before
        // "=" is what counts; the stored text after it is ignored. For example,
        // "|SUM=a|min=b|min=c" selects sum, min and min, which the row loop below turns into min,
        // sum.
        for (const QString& item : AppCon_GetStr(kStatistics, kAllStatistics).split(u'|')) {
            if (item.isEmpty())
                continue;
            const QString code = item.section(u'=', 0, 0).toLower();
            const auto& rows = Statistics();
            // A code without a row is reported and left out, and the remaining items are still
            // read.
            if (std::none_of(rows.begin(), rows.end(), [&](const OptionsStatistic& s) { return s.code == code; })) {
                Debug_IllegalCase(code, QStringLiteral("GetShowStatsList"));
                continue;
            }
            selected << code;
        }
        // Row order, each row once, whatever order the setting has.
        for (const OptionsStatistic& row : Statistics())
            if (selected.contains(row.code))
                database.statistics << row.code;
    });
}

void OptionsSettings::loadSpelling()
{
    // `spelling.*s.value` is the field that the row points to. switchValue turns any non-zero
    // number into 1, so a stored "5" loads as 1.
    for (const SpellingSwitch& s : kSpellingSwitches)
        spelling.*s.value = switchValue(AppCon_GetStr(QLatin1String(s.key), QLatin1String(s.defaultValue)));
    // Drops a folder and the last extension only: "a.b.DCT" loads as "a.b", and SaveOptions adds
    // ".DCT" again.
    spelling.dictionary
        = QFileInfo(AppCon_GetStr(QStringLiteral("Spelling.Dictionary"), defaultDictionaryName())).completeBaseName();
    spelling.customDictionary = AppCon_GetStr(
        QStringLiteral("Spelling.Custom Dictionary"), appData().DictionaryFile(QStringLiteral("custom.dic")));
    spelling.thesaurus
        = AppCon_GetStr(QStringLiteral("Spelling.Thesaurus"), appData().DictionaryFile(QStringLiteral("rogets.the")));
}

void OptionsSettings::loadAdvanced()
{
    advanced.showSourceTab = AppCon_GetInt(QStringLiteral("QD.Show Source Tab"), 0, 0, 1);
    advanced.showXmlTab = AppCon_GetInt(QStringLiteral("QD.Show XML Tab"), 0, 0, 1);
    advanced.defaultFont = AppCon_GetStr(QStringLiteral("QD.Default Font"), QStringLiteral("Arial"));
}

void OptionsSettings::loadSpss()
{
    // These two are read as numbers within 0 to kMissingMaximum and turned back into text for the
    // dialog; the three below are taken as the text stored.
    spss.chooseOne = QString::number(
        AppCon_GetLong(QStringLiteral("SPSS.Choose One Missing"), kMissingMaximum, 0, kMissingMaximum));
    spss.chooseMany = QString::number(
        AppCon_GetLong(QStringLiteral("SPSS.Choose Many Missing"), kMissingMaximum, 0, kMissingMaximum));
    spss.fillInNumber = AppCon_GetStr(QStringLiteral("SPSS.Fill In Number Missing"), kMissingDefault);
    spss.fillInText = AppCon_GetStr(QStringLiteral("SPSS.Fill In Text Missing"), kMissingDefault);
    spss.essay = AppCon_GetStr(QStringLiteral("SPSS.Essay Missing"), kMissingDefault);
}

void OptionsSettings::loadFieldtally()
{
    const QString key = QStringLiteral("MobileSolution");
    // An absent key is told apart from a stored 1 or 2, so 0 can mean that no device was chosen.
    // SaveOptions does not write 0, which keeps the key absent.
    fieldtally.device = AppCon_IsPresent(key) ? AppCon_GetInt(key, 1, 1, 2) : 0;
    // Comes from the application data; SaveOptions has no key for it.
    fieldtally.palmPath = appData().FieldtallyDir();
    fieldtally.pocketPcPath = AppCon_GetStr(QStringLiteral("Pocket PC Survey Path"), kPocketPcDefault);
    const QString& folderKey = ApplicationData::kDeviceFolderKey;
    fieldtally.deviceFolder = AppCon_IsPresent(folderKey) ? AppCon_GetStr(folderKey, QString()) : QString();
}

void OptionsSettings::loadScanner()
{
    scanner.scannerDirectory = AppCon_GetStr(QStringLiteral("AC Scanner Publishing Directory"), QString());
    scanner.methodOfPaymentFile = AppCon_GetStr(QStringLiteral("AC Method Of Payment File"), QString());
    scanner.parametersFile = AppCon_GetStr(QStringLiteral("AC Configurable Parameters File"), QString());
}

void OptionsSettings::SaveOptions(int tab)
{
    // Each case returns from the lambda, so nothing falls through to the next tab. Writes are made
    // one after another with no undo: keys stored before a failure stay stored.
    guarded(QStringLiteral("SaveOptions"), [&] {
        switch (tab) {
        case General:
            AppCon_SetVal(QStringLiteral("Show Survey HomePage at Startup"), yesNo(general.surveyHomePage));
            AppCon_SetVal(QStringLiteral("Show Survey AutoDesign Wizard at startup"), yesNo(general.surveyWizard));
            AppCon_SetVal(
                QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"), yesNo(general.vodoDodezorWizard));
            AppCon_SetVal(QStringLiteral("Load layout changes"), yesNo(general.loadLayout));
            // The field is a plain int, so the range is enforced here: 12 is stored as "9" and -1
            // as "0".
            AppCon_SetVal(QStringLiteral("RecentlyUsedFiles"), QString::number(std::clamp(general.recentFiles, 0, 9)));
            return;
        case Applications:
            AppCon_SetVal(QStringLiteral("Web Publishing Option"), QString::number(applications.publisher));
            AppCon_SetVal(QStringLiteral("Web Publishing Wizard"), applications.publishWizard);
            AppCon_SetVal(QStringLiteral("CuteFTP Path"), applications.cuteFtpPath);
            AppCon_SetVal(QStringLiteral("CSS Editor"), applications.cssEditor);
            saveBrowsers();
            AppCon_SetVal(QStringLiteral("Web Formatting Postprocessor"), applications.postProcessor);
            return;
        case Database:
            // The response stores split their tables by this number: only a positive whole
            // number reaches them.
            if (IsTableSplit(database.maxFieldsPerTable))
                AppCon_SetVal(kTableSplit, database.maxFieldsPerTable.trimmed());
            else
                Debug_Log(Rt::ErrInvalidPropertyValue,
                    QLatin1String("The maximum number of fields per table must be a whole number of at least 1, not \"")
                        + database.maxFieldsPerTable + QLatin1String("\"."),
                    QStringLiteral("SaveOptions"));
            AppCon_SetVal(kStatistics, StatisticsSeries(database.statistics));
            // The chain stops at the first write that fails: if DSN cannot be written, the schema
            // and user names are not tried. The exception goes to the guard around the switch,
            // which reports it.
            if (!appProperties().SetValue(kSection, QStringLiteral("DSN"), database.dsn)
                || !appProperties().SetValue(kSection, QStringLiteral("SchemaName"), database.schemaName)
                || !appProperties().SetValue(kSection, QStringLiteral("Username"), database.userName))
                throw AppError(Rt::ErrPathFileAccess,
                    QLatin1String("The enterprise database defaults could not be written to ")
                        + appProperties().filePath());
            return;
        case Spelling:
            for (const SpellingSwitch& s : kSpellingSwitches)
                AppCon_SetVal(QLatin1String(s.key), QString::number(spelling.*s.value));
            // The field holds the base name alone, while the setting holds a file name; this
            // restores the extension that loadSpelling removed.
            AppCon_SetVal(QStringLiteral("Spelling.Dictionary"), spelling.dictionary + QLatin1String(".DCT"));
            AppCon_SetVal(QStringLiteral("Spelling.Custom Dictionary"), spelling.customDictionary);
            AppCon_SetVal(QStringLiteral("Spelling.Thesaurus"), spelling.thesaurus);
            // Gets the component but none of the values, so it comes after the keys are stored.
            SetSpellCheck(*mSpelling);
            return;
        case Advanced:
            AppCon_SetVal(QStringLiteral("QD.Show Source Tab"), QString::number(advanced.showSourceTab));
            AppCon_SetVal(QStringLiteral("QD.Show XML Tab"), QString::number(advanced.showXmlTab));
            AppCon_SetVal(QStringLiteral("QD.Default Font"), advanced.defaultFont);
            // Storing the key alone would not change the default font already in use, so the name
            // is also passed on directly.
            setDefaultFontName(advanced.defaultFont);
            return;
        case Spss:
            AppCon_SetVal(QStringLiteral("SPSS.Choose One Missing"), spss.chooseOne);
            AppCon_SetVal(QStringLiteral("SPSS.Choose Many Missing"), spss.chooseMany);
            AppCon_SetVal(QStringLiteral("SPSS.Fill In Number Missing"), spss.fillInNumber);
            AppCon_SetVal(QStringLiteral("SPSS.Fill In Text Missing"), spss.fillInText);
            AppCon_SetVal(QStringLiteral("SPSS.Essay Missing"), spss.essay);
            return;
        case Fieldtally:
            // With no device chosen the key is left untouched; writing 0 would make it present,
            // and loadFieldtally would then read it with a lower limit of 1.
            if (fieldtally.device == 1 || fieldtally.device == 2)
                AppCon_SetVal(QStringLiteral("MobileSolution"), QString::number(fieldtally.device));
            AppCon_SetVal(QStringLiteral("Pocket PC Survey Path"), fieldtally.pocketPcPath);
            // Written once there is something to keep: a folder named, or one taken away.
            if (!fieldtally.deviceFolder.trimmed().isEmpty() || AppCon_IsPresent(ApplicationData::kDeviceFolderKey))
                AppCon_SetVal(ApplicationData::kDeviceFolderKey, fieldtally.deviceFolder.trimmed());
            return;
        case DoZedorid:
            AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner.scannerDirectory);
            AppCon_SetVal(QStringLiteral("AC Method Of Payment File"), scanner.methodOfPaymentFile);
            AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), scanner.parametersFile);
            return;
        default:
            Debug_IllegalCase(tab, QStringLiteral("SaveOptions"));
        }
    });
}

// Has to name the same keys that Reset writes. The spelling switches come from the shared table,
// but the other keys are listed by hand in both places.
QStringList OptionsSettings::ResetKeys()
{
    QStringList keys { QStringLiteral("Show Survey HomePage at Startup"),
        QStringLiteral("Show Survey AutoDesign Wizard at startup"),
        QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"), QStringLiteral("RecentlyUsedFiles"),
        kBrowserCount, QStringLiteral("Web Formatting Postprocessor"), kTableSplit };
    for (const SpellingSwitch& s : kSpellingSwitches)
        keys << QLatin1String(s.key);
    keys << QStringLiteral("Spelling.Dictionary") << QStringLiteral("Spelling.Custom Dictionary")
         << QStringLiteral("Spelling.Thesaurus") << kStatistics;
    return keys;
}

void OptionsSettings::Reset()
{
    guarded(QStringLiteral("CmdReset_Click"), [&] {
        const QString yes = QStringLiteral("Yes");
        AppCon_SetVal(QStringLiteral("Show Survey HomePage at Startup"), yes);
        AppCon_SetVal(QStringLiteral("Show Survey AutoDesign Wizard at startup"), yes);
        AppCon_SetVal(QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"), yes);
        AppCon_SetVal(QStringLiteral("RecentlyUsedFiles"), QStringLiteral("4"));
        // A count of 0 is enough to empty the list, since loadBrowsers reads no pair beyond it.
        // With no "Web Browser" key present, the next load of the applications tab runs the
        // detection service again, if there is one.
        AppCon_SetVal(kBrowserCount, QStringLiteral("0"));
        AppCon_SetVal(QStringLiteral("Web Formatting Postprocessor"), QString());
        AppCon_SetVal(kTableSplit, QStringLiteral("75"));
        for (const SpellingSwitch& s : kSpellingSwitches)
            AppCon_SetVal(QLatin1String(s.key), QLatin1String(s.defaultValue));
        // Stored with its extension, in the form that SaveOptions writes.
        AppCon_SetVal(QStringLiteral("Spelling.Dictionary"), defaultDictionaryName());
        AppCon_SetVal(
            QStringLiteral("Spelling.Custom Dictionary"), appData().DictionaryFile(QStringLiteral("custom.dic")));
        AppCon_SetVal(QStringLiteral("Spelling.Thesaurus"), appData().DictionaryFile(QStringLiteral("rogets.the")));
        // The leading "|" gives the same text that StatisticsSeries builds when every row is
        // selected.
        AppCon_SetVal(kStatistics, u'|' + kAllStatistics);
        SetSpellCheck(*mSpelling);
    });
}

const QList<OptionsStatistic>& OptionsSettings::Statistics()
{
    // Built once, on the first call, so the returned reference stays good for later callers. Each
    // item is cut at its first "=": "avg=Average" gives the code "avg" and the text "Average".
    static const QList<OptionsStatistic> rows = [] {
        QList<OptionsStatistic> list;
        for (const QString& item : kAllStatistics.split(u'|'))
            list.append({ item.section(u'=', 0, 0), item.section(u'=', 1) });
        return list;
    }();
    return rows;
}

QString OptionsSettings::StatisticsSeries(const QStringList& codes)
{
    QString series;
    // Walks the rows, not the codes, so the order and repeats in `codes` do not matter and unknown
    // codes drop out. The codes max and min give "|min=Minimum|max=Maximum"; no codes give an
    // empty text.
    for (const OptionsStatistic& row : Statistics())
        if (codes.contains(row.code))
            series += u'|' + row.code + u'=' + row.text;
    return series;
}

QString OptionsSettings::LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return QStringLiteral("0");
    // The trip through a number tidies the text: " 007x" gives "7" and "3.7" gives "3". Digits
    // beyond the 64-bit range make toLongLong return 0, so the result is then "0".
    return QString::number(match.captured().trimmed().toLongLong());
}

bool OptionsSettings::IsTableSplit(const QString& text)
{
    // Nine digits at most keep the value within an int, as 999999999 is below 2147483647. Signs
    // and decimal points do not match; "0" and "000" do, and are refused by the test for at least
    // 1.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    return whole.match(text).hasMatch() && text.trimmed().toInt() >= 1;
}

namespace {

void sortAsTexts(QStringList& names)
{
    // Testing for less than 0 makes equal texts compare false, which std::sort requires of its
    // ordering.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Rt::textCompare(a, b) < 0; });
}

QStringList baseNamesOf(const QString& folder, const QString& extension)
{
    QStringList names;
    // A null result gives an empty list. The items are counted from 1, so the loop runs up to and
    // including Count().
    if (const auto files = Dir_GetFiles(folder, extension, true))
        for (int i = 1; i <= files->Count(); ++i)
            names << files->Item(i).toString();
    return names;
}

} // namespace

QStringList OptionsSettings::DictionaryNames()
{
    // The user's folder is read first, so when an installed dictionary has an equal name by
    // Rt::textEquals, the user's spelling of it is the one listed.
    QStringList names = baseNamesOf(appData().DictionaryDir, QStringLiteral("DCT"));
    for (const QString& name :
        baseNamesOf(QDir(HostPaths::installDataDir()).filePath(QStringLiteral("Dictionaries")), QStringLiteral("DCT")))
        if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return Rt::textEquals(n, name); }))
            names << name;
    sortAsTexts(names);
    return names;
}

QString OptionsSettings::ScaleListFile()
{
    return guarded(QStringLiteral("CmdEditScale_Click"), QString(), [&] {
        const QString name = QStringLiteral("SCALELST.TXT");
        const QString own = QDir(appData().ReservedDir).filePath(name);
        const QString found = appData().ReservedFile(name);
        // A file found in the reserved folder is already the user's copy, so it is returned as it
        // is and earlier edits are not overwritten. A file found elsewhere is just the source for
        // the copy below.
        if (QFileInfo::exists(found) && QFileInfo(found).absoluteFilePath().startsWith(appData().ReservedDir))
            return found;
        if (!QDir().mkpath(appData().ReservedDir))
            throw AppError(Rt::ErrPathFileAccess,
                QLatin1String("The folder ") + appData().ReservedDir + QLatin1String(" cannot be made."));
        // Stays empty when no file was found, and the code below then creates an empty list.
        QByteArray bytes;
        if (QFileInfo::exists(found)) {
            QFile source(found);
            if (!source.open(QIODevice::ReadOnly))
                throw AppError(Rt::ErrPathFileAccess, found + QLatin1String(" cannot be read."));
            bytes = source.readAll();
        }
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or
        // short write leaves no half-written list under the final name, which a later call would
        // take for the user's copy.
        QSaveFile file(own);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !commitWhole(file))
            throw AppError(Rt::ErrPathFileAccess, own + QLatin1String(" cannot be written."));
        return own;
    });
}

// Reads a single folder, so unlike DictionaryNames it has no second list to merge.
QStringList OptionsSettings::AutoDropdownLists()
{
    QStringList names = baseNamesOf(appData().AutoDropdownDir, QStringLiteral("TXT"));
    sortAsTexts(names);
    return names;
}

bool OptionsSettings::IsBareListName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // "." is refused because it names the folder itself. ".." is refused anywhere in the name, so
    // "a..b" fails too.
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    // Checks the name as given, not the trimmed one: a tab at the end would be trimmed away above
    // but still fails here. The colon is refused along with both slashes, and 127 is the delete
    // character.
    return std::none_of(name.begin(), name.end(),
        [](QChar c) { return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127; });
}
