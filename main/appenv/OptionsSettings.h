// The program-wide settings that the options dialog edits, one value set per tab of the dialog,
// loaded from and saved to the settings store (AppCon_*) and, for the enterprise database
// defaults, to "enterprise.ini" section "Enterprise" (appProperties()). The dialog shows and
// edits these values; what each key means and who reads it is in the README of this folder.
// Saving a tab writes exactly that tab's keys. Nothing here opens a window: the two services the
// program supplies from the windows' layer (the installed-browser detection and the search for
// an outside program) are passed in, and so is the spelling component the spelling tab's
// settings are applied to.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SpellingComponent;

// A preview browser the user added: its name and its program, kept apart so that a path holding
// "(" is stored whole.
struct OptionsBrowser {
    QString name;
    QString path;
    // How the list shows it: the name, " (", the path and ")".
    QString listText() const;
};

// One row of the statistics pane list: its code in the setting and its text.
struct OptionsStatistic {
    QString code;
    QString text;
};

class OptionsSettings {
public:
    enum Tab { General, Applications, Database, Spelling, Advanced, Spss, Fieldtally, DoZedorid };
    static constexpr int kTabCount = 8;

    struct Services {
        // Numbers the browsers installed on this system into the browser keys
        // (File_DetectBrowsers); empty: nothing is detected.
        std::function<void()> detectBrowsers;
        // The full path of an outside program's file, without asking the user
        // (File_ProgramPath(path, false)); empty: the path as given.
        std::function<QString(const QString& path)> programPath;
    };

    struct GeneralValues {
        bool surveyHomePage = true;
        bool surveyWizard = true;
        bool vodoDodezorWizard = true;
        bool loadLayout = true;
        int recentFiles = 4; // 0 to 9; 0 switches the list off
    };
    struct ApplicationValues {
        int publisher = 0; // 0 the suite's own wizard, 1 the web publishing wizard, 2 the FTP client
        QString publishWizard;
        QString cuteFtpPath;
        QString cssEditor;
        QList<OptionsBrowser> browsers;
        QString postProcessor; // empty: no post-processor
    };
    struct DatabaseValues {
        QString maxFieldsPerTable; // a positive whole number (IsTableSplit)
        QStringList statistics; // codes of the selected rows, in row order
        QString dsn;
        QString schemaName;
        QString userName;
    };
    struct SpellingValues {
        int checkAsYouType = 1;
        int mainDictionaryOnly = 0;
        int ignoreUppercase = 1;
        int ignoreMixedCase = 1;
        int ignoreNumbers = 1;
        QString dictionary; // base name of a ".DCT" file of the dictionaries folder
        QString customDictionary;
        QString thesaurus;
    };
    struct AdvancedValues {
        int showSourceTab = 0;
        int showXmlTab = 0;
        QString defaultFont;
    };
    struct SpssValues {
        QString chooseOne;
        QString chooseMany;
        QString fillInNumber;
        QString fillInText;
        QString essay;
    };
    struct FieldtallyValues {
        int device = 0; // 0 none chosen, 1 Palm, 2 Pocket PC
        QString palmPath; // shown only
        QString pocketPcPath;
        // The local folder standing for the Pocket PC ("Pocket PC Device Folder"); naming one
        // is what sets the handheld product up on this computer (IsFieldtallyInstalled).
        QString deviceFolder;
    };
    struct ScannerValues {
        QString scannerDirectory;
        QString methodOfPaymentFile;
        QString parametersFile;
    };

    // `spelling` (not owned) is what saving the spelling tab and Reset apply the settings to.
    explicit OptionsSettings(SpellingComponent& spelling, Services services = {});

    GeneralValues general;
    ApplicationValues applications;
    DatabaseValues database;
    SpellingValues spelling;
    AdvancedValues advanced;
    SpssValues spss;
    FieldtallyValues fieldtally;
    ScannerValues scanner;

    // Reads one tab's values from the settings. A tab outside 0..7 is reported as an illegal
    // case of "LoadOptions"; failures are reported as "LoadOptions" (the browsers as
    // "GetBrowsers", the statistics as "GetShowStatsList").
    void LoadOptions(int tab);
    // Writes one tab's keys. Saving the spelling tab applies the spelling settings at once
    // (SetSpellCheck), saving the advanced tab makes its font the designer's default font. A
    // table split that is not a positive whole number is reported and not written. A tab outside
    // 0..7 is reported as an illegal case of "SaveOptions"; failures as "SaveOptions".
    void SaveOptions(int tab);

    // Sets the start-up switches, the recent-file count, the added browsers, the post-processor,
    // the table split, the spelling keys and the statistics back to their first values and
    // applies the spelling settings. Other keys stay (Reset's own list is ResetKeys). The caller
    // clears the recent files. Failures are reported as "CmdReset_Click".
    void Reset();
    static QStringList ResetKeys();

    // The 13 rows of the statistics list, in list order.
    static const QList<OptionsStatistic>& Statistics();
    // The series a selection of codes is stored as: "|code=text" per selected row in row order.
    static QString StatisticsSeries(const QStringList& codes);
    // What a missing-value box keeps of typed text: its leading number ("12ab" gives "12", an
    // empty text or one without a leading number "0").
    static QString LeadingNumber(const QString& text);
    // A table split the response stores can use: a whole number of at least 1.
    static bool IsTableSplit(const QString& text);

    // The main dictionaries: base names of the ".DCT" files of the user's dictionaries folder and
    // of the installation's, each name once, sorted as texts.
    static QStringList DictionaryNames();
    // The user's own copy of the scale list "SCALELST.TXT" in the reserved folder, copied from the
    // installation's the first time (created empty when the installation has none), so editing
    // it never needs the read-only installation folder. The empty text after a failure reported
    // as "CmdEditScale_Click".
    static QString ScaleListFile();

    // The drop-down list files: base names of the ".TXT" files of the Auto Dropdown folder,
    // sorted as texts.
    static QStringList AutoDropdownLists();
    // A list name names a file in the Auto Dropdown folder only: no folder separator, no "..",
    // no control character, not empty after trimming.
    static bool IsBareListName(const QString& name);

private:
    void loadGeneral();
    void loadApplications();
    void loadBrowsers();
    void loadDatabase();
    void loadStatistics();
    void loadSpelling();
    void loadAdvanced();
    void loadSpss();
    void loadFieldtally();
    void loadScanner();
    void saveBrowsers();

    SpellingComponent* mSpelling;
    Services mServices;
};
