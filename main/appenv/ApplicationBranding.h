// The names that differ between the maker's build and a partner's build (product and company
// names, the questionnaire extension, help file, support addresses, the hosted survey script),
// read once at start-up from the branding file appbranding.xml. The program's folders and
// settings key are built from CompanyNameShort and ProductNameShort, so the file must load
// before anything that depends on them.
#pragma once

#include <QString>

class Prompter;

class ApplicationBranding {
public:
    // Every field is empty until LoadBrandingXML has run.
    QString AffiliateEmail;
    QString CompanyNameShort;
    QString CompanyNameLong;
    // Questionnaire document extension without the point; "que" when the file does not say.
    QString FileExtension;
    QString ProductNameShort;
    QString ProductNameLong;
    QString ProductNameBase;
    QString TechSupportEmailAddress;
    // Relative to the installation folder.
    QString HelpFile;
    QString TechSupportURL;

    // A partner's build: the short company name is not exactly "Velmora".
    bool IsBranded() const;
    // The maker's own build; always the opposite of IsBranded.
    bool IsVelmora() const;
    // The default address of the server-side survey script that generated surveys post to.
    QString PerlPath() const;

    // Reads the installation's branding file. True when it was read completely and names the
    // company and product with plain folder names. A missing file gives false without a message
    // (the caller tells the user and ends the program); a file that is not XML, has another root
    // or lacks a usable short name shows a "File Error" box through `prompts`; other failures are reported as
    // "LoadBrandingXML". Fields read before a failure keep their values.
    bool LoadBrandingXML(Prompter& prompts);
    bool LoadBrandingXML(Prompter& prompts, const QString& path);

    // Where the installation keeps the branding file.
    static QString brandingFilePath();

private:
    QString DefaultScriptPath;
};

// The program's one branding object, created on first use.
ApplicationBranding& appBranding();
