// Named web environments: where surveys are published and how their responses are handled.
// The user's environments live in the per-user file environment.xml; one manager holds them for
// the whole run (the program's composition root makes it and hands it to every questionnaire),
// knows the default environment and the built-in easy one, and loads and saves the file. Questionnaires' web properties
// hold shared references to the manager's environments, so a value written through one questionnaire is seen by all.
//
// environment.xml (declared and written in windows-1252; characters outside it as references):
//   <Environments>
//     <WebEnvironment name="..." default="True" publishlocation="..." responseoption="1"
//                     perlpath="..." configid="..."/>
//   </Environments>
// `default` is written only on the default environment. On reading, a missing `name`,
// `default` or `publishlocation` gives the empty text or false; a missing (or empty)
// `responseoption`, `perlpath` or `configid` keeps the value the object held before. Children
// with other names are skipped.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/TextDictionary.h"
#include "host/xml/XmlDocument.h"

#include <QString>
#include <cstdint>
#include <memory>

class Prompter;

// Response handling codes: how a published survey's responses are collected.
enum WebResponseHandling : int32_t {
    ResponseForwarder = 0, // a hosted server of the brand's company mails each response (single page)
    ResponseSurveyProcessor = 1, // the survey processor script on the user's server
    ResponseFormHandler = 2, // the web server's form-handler extensions (single page)
    ResponseMailto = 3, // a mailto form (single page)
};

class WebEnvironment {
public:
    QString Name;
    bool Default = false;
    QString ConfigId;
    QString PublishLocation;
    int32_t ResponseHandling = ResponseForwarder;

    // The survey-processor address: the brand's default script for response handling 0, the
    // stored text otherwise. Writing always stores the text; the file holds the stored text.
    QString PerlPath() const;
    void setPerlPath(const QString& path) { mPerlPath = path; }
    const QString& storedPerlPath() const { return mPerlPath; }
    // The address a survey published with this environment would post its answers to or be
    // published at, when that address is one set aside for examples (IsExampleAddress); empty
    // when its addresses are real. The shipped hosted server of an unbranded installation is
    // such an example.
    QString ExampleAddress() const;

    // Fills the fields from a WebEnvironment element. A malformed value (a responseoption that is
    // no 16-bit number, a default that is no truth value) ends the reading there: it is reported
    // as "XmlLoad", the fields read so far stay, and the result is false.
    bool XmlLoad(const ::XmlNode& element);
    // A new, unattached WebEnvironment element of the document; a null node after a reported
    // failure ("XmlNode").
    ::XmlNode XmlNode(XmlDocument& document) const;

    // Environment names written by older releases carry the company name misspelt as
    // "Vlemora"; every occurrence (letter case as written) is read as "Velmora".
    static QString RepairName(const QString& name);

private:
    QString mPerlPath;
};

using WebEnvironmentPtr = std::shared_ptr<WebEnvironment>;

class WebEnvironmentManager {
public:
    // The dictionary: environments by name, letter case ignored, in insertion order.
    using Dictionary = KeyedList<WebEnvironment>;

    // An empty set without a file: ReInit reads the user's.
    WebEnvironmentManager() = default;

    // The default environment, or none. Removing it from the set leaves it here until the next
    // load, so that a later save no longer writes it and the next run offers the first-run
    // choice again.
    WebEnvironmentPtr DefaultEnvironment;

    Dictionary& Environments() { return mEnvironments; }
    const Dictionary& Environments() const { return mEnvironments; }

    // Adds the environment under its Name; a name present already (letter case ignored) throws
    // AppError 457 to the caller.
    void AddEnvironment(WebEnvironmentPtr environ);
    // "Easy (" + the brand's short company name + " Server)"; it arrives in the shipped file.
    static QString EasyEnvironmentName();
    // The built-in easy environment; AppError 5 when the set lacks it.
    WebEnvironmentPtr EasyEnvironment() const;
    // Clears Default on every environment, then makes the named one the default. AppError 5
    // (nothing changed) when there is no environment of that name.
    void SetDefaultNamedEnvironment(const QString& DefaultName);
    // The environment of that name (letter case ignored), or none.
    WebEnvironmentPtr NamedEnvironment(const QString& name) const;
    // The name of the first environment, in order, whose ConfigId, PerlPath (as read) and
    // PublishLocation equal the texts exactly and whose ResponseHandling equals the code; empty
    // when none does.
    QString GetMatchingEnvironment(const QString& PerlPath, const QString& ConfigId, const QString& PublishLocation,
        int32_t ResponseHandling) const;
    // Removes the environment of that name when there is one; DefaultEnvironment stays as it is.
    void RemoveEnvironment(const QString& name);
    bool Exists(const QString& name) const;
    // Empties the set and the default, sets the file to the per-user environment.xml
    // (appData().UserFile, which copies the shipped file on first use) and reads it afresh;
    // unsaved changes are dropped. Before the application data is initialised there is no file
    // and the set stays empty. What is wrong with the file is told through `prompts`.
    void ReInit(Prompter& prompts);

    // Loads an environment file into the set (an empty name: the manager's own file). A missing
    // or malformed file gets the loader's "File Error" message, a file whose root is not
    // Environments a "File Error" warning of its own (both through `prompts`); both give false
    // and add nothing.
    bool XmlLoad(Prompter& prompts, const QString& FileName = QString());
    // Loads the environments of a root element already parsed (the file reader's second half;
    // also the entry point for fuzzing). Linear in the number of children. A name that repeats
    // one read before (letter case ignored) is skipped with a report as "XmlLoad" and the rest
    // is read; an element that fails part-way is added with what was read.
    bool XmlLoadElement(Prompter& prompts, const ::XmlNode& root);
    // Writes the whole set to the manager's file, replacing it atomically. False after a
    // reported failure ("XmlSave"), which leaves the file as it was.
    bool XmlSave();

    const QString& filePath() const { return mFilePath; }

private:
    Dictionary mEnvironments;
    QString mFilePath;
};

// The first-run page that asks a new user which environment to publish to. The program shows
// the reserved page environmentsetup.htm in its browser-hosted wizard window; tests script it.
struct EnvironmentSetupRequest {
    QString pagePath; // the reserved folder's environmentsetup.htm
    QString caption; // "Welcome to " + the brand's long product name
    bool fullScreen = false;
    int32_t heightTwips = 5400;
    int32_t widthTwips = 10000;
    // Values the page's fields start with: "QEasyExample" is "1" when the hosted server is only
    // an example address, so the page does not offer it.
    TextDictionary prefill;
};

class EnvironmentSetupPage {
public:
    virtual ~EnvironmentSetupPage() = default;
    // Shows the page and returns its answers by form field name: "Q1" (2 chooses the easy
    // environment), "Q2_1" the survey-processor address, "Q3_1" the survey folder's address,
    // "Q4_1" the configuration id. Empty when the user closed the window without finishing.
    virtual TextDictionary Run(const EnvironmentSetupRequest& request) = 0;
};

// First-run set-up: while the manager has no default environment, asks through the set-up page
// handed in and makes the answer the manager's default, then saves its file. "Q1" = 2 chooses the easy environment;
// other answers fill an environment "Default" with response handling 1 (an existing non-default "Default" is updated
// with them rather than added again). A page closed without finishing changes nothing: the question comes again with
// the next document. Errors (such as a missing easy environment) reach the caller.
void CreateDefaultEnvironment(EnvironmentSetupPage& page, WebEnvironmentManager& manager);
// The same set-up asked again whatever the default is (publishing to an example address). True
// when the user finished it and the new default is set.
bool RunEnvironmentSetup(EnvironmentSetupPage& page, WebEnvironmentManager& manager);

// Whether the web address's host is one set aside for examples ("example", "example.com",
// "example.net", "example.org", "invalid" and the names under them): nothing sent there
// reaches anyone.
bool IsExampleAddress(const QString& address);
