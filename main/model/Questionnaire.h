// The questionnaire document: page settings, the page elements in document order, the questions
// keyed by heading (without regard to case), skip-logic rules, e-mail triggers, images,
// validation message templates and input types. Every question is held twice: in Questions
// under its heading and in PageElements at its place in the document.
//
// Held by std::shared_ptr: a question's Parent refers to its questionnaire without owning it.
// The collections and settings objects are created empty when first read; ValidationMessages,
// InputTypes and ScannerProperties stay null until loaded or set. AddProperties makes two
// questionnaires share their settings objects (the same objects, never copies).
//
// The reading, saving and making from defaults tell the user what goes wrong (and ask about it)
// through the prompter their caller hands in.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/TextDictionary.h"
#include "model/Branch.h"
#include "model/IPageElement.h"
#include "model/IQuestion.h"
#include "model/ISurveyImage.h"
#include "model/ModelTypes.h"
#include "model/QuestionnaireServices.h"
#include "model/Trigger.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GridStore;
class Prompter;
class QuestionBase;
class QuestionFinder;
class WebEnvironmentManager;
class WebLabels;
class WebProperties;
struct QuestionnaireOpening;
struct ScannerServices;

using PageElementList = KeyedList<IPageElement>;
using QuestionList = KeyedList<IQuestion>;
using BranchList = KeyedList<Branch>;
using TriggerList = KeyedList<Trigger>;
using ImageList = KeyedList<ISurveyImage>;

class Questionnaire : public std::enable_shared_from_this<Questionnaire> {
public:
    // An empty questionnaire made with the services (both bound; AppError 91 otherwise): no
    // settings read. Scratch copies are made with the services of their original.
    explicit Questionnaire(QuestionnaireServices services);
    ~Questionnaire();
    // A new questionnaire with the user's defaults: in the scanner variant with new scanner
    // settings; then "user.xml" of the user's folder when it exists, else the installation's
    // "default.xml" followed by the language file of its language, else the empty questionnaire
    // after a warning that the settings file is missing.
    static std::shared_ptr<Questionnaire> New(Prompter& prompts, const QuestionnaireServices& services);
    // Reads the language file "<language>.xml" of the languages folder (else "English
    // (U.S.).xml"; with neither, a warning and no change) into this questionnaire, then has every
    // fill-in question bind its text fields to the input types now held.
    void LoadLanguageSettings(Prompter& prompts, const QString& language);
    Questionnaire(const Questionnaire&) = delete;
    Questionnaire& operator=(const Questionnaire&) = delete;

    // What the questionnaire was made with: a copy is made with the same; the scanner
    // publishing's services (a slot may be empty) and the web environments its web properties
    // bind to.
    const QuestionnaireServices& services() const { return mServices; }
    const ScannerServices& scanner() const { return *mServices.scanner; }
    WebEnvironmentManager& webEnvironments() const { return *mServices.webEnvironments; }

    QString Header; // HTML shown at the top of every survey page
    QString Footer;
    QString QueFilepath; // the file read from or last saved to
    bool IsDirty = false;
    bool PipesFromPanelTable = false; // set by the web output while it writes pages

    // Without keys, in document order. The page-structure operations put a new list in place;
    // a holder of the old one keeps the old order.
    const std::shared_ptr<PageElementList>& PageElements();
    void setPageElements(std::shared_ptr<PageElementList> list) { mPageElements = std::move(list); }
    const std::shared_ptr<BranchList>& Branches();
    void setBranches(std::shared_ptr<BranchList> list) { mBranches = std::move(list); }
    const std::shared_ptr<TriggerList>& Triggers();
    void setTriggers(std::shared_ptr<TriggerList> list) { mTriggers = std::move(list); }
    const std::shared_ptr<WebLabels>& Labels();
    void setLabels(std::shared_ptr<WebLabels> labels) { mLabels = std::move(labels); }
    const std::shared_ptr<WebProperties>& Properties();
    void setProperties(std::shared_ptr<WebProperties> properties) { mProperties = std::move(properties); }
    const std::shared_ptr<ImageList>& Images();
    // Keyed by heading, in the order of insertion (page order).
    const std::shared_ptr<QuestionList>& Questions();

    // Null until loaded or set.
    const std::shared_ptr<ACScannerProperties>& ScannerProperties() const { return mScannerProperties; }
    void setScannerProperties(std::shared_ptr<ACScannerProperties> p) { mScannerProperties = std::move(p); }
    // The ScannerProperties element as the last file read held it (null when none): kept
    // unchanged and written back with the questionnaire, so that scanner settings survive every
    // save until their own object reads them.
    const ::XmlNode& ScannerPropertiesElement() const { return mScannerElement; }
    // Message templates by exact key ("ReqAns", "ReqSpecify", "ChkMin", "ChkMax", "ChkExc",
    // "ReqSum", "MinLen", "Range", "ReqRnk").
    const std::shared_ptr<TextDictionary>& ValidationMessages() const { return mValidationMessages; }
    void setValidationMessages(std::shared_ptr<TextDictionary> d) { mValidationMessages = std::move(d); }
    const std::shared_ptr<InputTypeManager>& InputTypes() const { return mInputTypes; }
    void setInputTypes(std::shared_ptr<InputTypeManager> m) { mInputTypes = std::move(m); }

    // How many sections AddSection has numbered.
    int32_t SectionCount() const { return mSectionCount; }

    // Adds the question under its heading and appends it to the page elements. A heading that is
    // empty, 24 or more characters long, or taken is replaced by "Untitled", "HeadingTooLong" or
    // "DuplicateHeading" (chosen by the heading as it arrives) and the first free number from 1.
    void AddQuestion(const std::shared_ptr<QuestionBase>& question);
    void AddTextBlock();
    void AddPageBreak();
    // A new section heading numbered by the next SectionCount.
    void AddSection(const QString& body);
    // Takes the settings of the previous parse over: the same web properties, labels, rules,
    // triggers, scanner settings and message templates; the page header and footer, the file
    // path and dirty flag; then each
    // question and image passes the same question or image of the older questionnaire to its own
    // AddProperties. Failures are reported as "AddProperties"; what was done stays done.
    void AddProperties(Questionnaire& older);

    // A heading, an XML heading or a response field name: the name before its first "-" (or,
    // without one, its first "_") by key, else the first question whose heading equals it,
    // whose XML heading equals it without regard to case, or that accepts it (MatchesHeading).
    // Null when none; reports nothing.
    std::shared_ptr<IQuestion> GetQuestion(const QString& name);
    bool Contains(const QString& heading) { return GetQuestion(heading) != nullptr; }
    // The handheld form key of the block a destination leads to: "End" stays "End"; a question
    // gives its XML heading; a matrix its first column group's XML heading ("_1" added for a
    // one-row-per-screen choice group), "" when it has no such group. A name that names no
    // question is reported as "GetDuduviDuzirDestination" and gives "".
    QString GetDuduviDuzirDestination(const QString& heading);
    // The first question whose body contains the text; null when none or after a failure
    // reported as "Questionnaire.GetQuestionFromText".
    std::shared_ptr<IQuestion> GetQuestionFromText(const QString& text);
    // The XML type of the answer behind a response field: a matrix's column group, a fill-in's
    // n-th text field (n after the first "_"), else the question's own; empty when there is none
    // or after a failure reported as "Questionnaire.GetXmlTypeFromHeading".
    QString GetXmlTypeFromHeading(const QString& field);
    // The 1-based position of the first question whose XML heading equals the text exactly
    // (letter case included); 0 when none.
    int XmlHeadingPosition(const QString& xmlHeading);
    // The positions (1-based, in order) of the skip rules whose scripts the page writes
    // (Branch::GenerateJS): those checked on that page, and those that name no question or stand
    // on no page, which are reported on every page. Every rule without an open QuestionLookupScope;
    // with one, the rules' pages are taken once, at the first call.
    std::vector<int> BranchesForPage(int pageNumber);
    // A new question of the registered class, its Parent this questionnaire and its properties'
    // Parent the question; added nowhere. An unregistered name is reported as an assertion under
    // "Questionnaire.QuestionFactory" and gives null.
    std::shared_ptr<QuestionBase> QuestionFactory(const QString& typeName);
    // The reserved server field names that older command files carry as questions.
    static bool IgnoredQuestion(const QString& heading);
    // Every response field (keys without regard to case) with the object that supplies it, in
    // question order; null after a repeated field or another failure, reported as "FieldData".
    std::shared_ptr<FieldCatalogue> FieldData();
    // Lays out the response grid's field columns: the grid gets the number of response fields + 2
    // columns (and a heading row when it has none), and from column 2 on each field name, in the
    // order of FieldData, becomes the column's heading text in row 0 and its key; columns 0 and 1
    // keep what they hold. Failures are reported as "Questionnaire.SetColumnHeadings".
    void SetColumnHeadings(GridStore& flexGrid);
    // A question that is present and not hidden.
    bool IsValidDestination(const QString& heading);
    // The first image with exactly the path; with create, a new one is appended when there is
    // none (null when no image class is registered, reported as an assertion).
    std::shared_ptr<ISurveyImage> GetImage(const QString& path, bool create);

    // Page structure.
    // Whether a page break is among the page elements; false after a reported failure.
    bool IsMultipage();
    // Whether the web properties' style sheet is exactly "OnCommand". Failures go to the caller.
    bool IsOnCommandSurvey();
    // The questions with Randomize set on the page; empty after a failure reported as
    // "RandomizedQuestions" (a question without a page is one).
    std::shared_ptr<QuestionList> RandomizedQuestions(int32_t PageNumber);
    // A page break before every question that is a skip destination, unless it is the first
    // element or already follows a page break.
    void AddBreaksBeforeDestinations();
    // A page break before every question after the first shown one, except after a hidden
    // question and where a break already stands since the question before.
    void AddBreaksBeforeQuestions();
    void RemoveAllBreaks();
    // Numeric headings become 1, 2, 3 ... in question order; other headings keep theirs. The
    // keys of Questions follow the new headings (an open QuestionLookupScope too); rules and
    // other references that name a question by its heading keep the old one.
    void RenumberQuestions();
    // Whether a shown question is required or uses validation.
    bool UsesValidation();

    // The questionnaire file (root "Questionnaire", version "6", windows-1252; children in the
    // order Header, Footer, WebProperties, WebLabels, ScannerProperties, ValidationMessages,
    // Types, Branch*, Trigger*, the page elements, Image*).
    //
    // Saves the whole questionnaire to the path (atomically: the old file stays whole when the
    // save fails), with a kept version appends a dated Version to the file's backup file
    // (BackupFile), then writes the settings to "user.xml". False after a save failure, shown as
    // "Error saving the questionnaire: ". A backup that fails is reported on its own: the save
    // still counts, and a backup file that cannot be read is moved aside and a new one started.
    bool XmlSave(Prompter& prompts, const QString& path, bool keepVersion);
    // The backup file of the questionnaire file at the path, in the backup folder: its base
    // name, "-", eight hexadecimal digits of a hash of its whole path (made absolute, links
    // resolved when the file exists) and ".xml". Two questionnaires of one name in different
    // folders keep separate histories.
    static QString BackupFile(const QString& path);
    // A new document holding the whole questionnaire; no value after a failure reported as
    // "XmlSaveDocument".
    std::optional<XmlDocument> XmlSaveDocument();
    // The settings alone (without the survey's own values) as "user.xml" in the user's folder,
    // the defaults of the next new questionnaire. Failures are reported as "XmlSaveUserSettings".
    void XmlSaveUserSettings();
    // Reads the file into this questionnaire; a file under the templates folder (compared on
    // canonical paths) is read as a template. Failures reported as "XmlLoad" give false.
    bool XmlLoad(Prompter& prompts, const QString& path);
    // Reads a questionnaire document into this questionnaire: settings elements replace what is
    // held (a template keeps the user's web properties, labels, messages and input types),
    // collections receive the file's items after their own. The version is the attribute's
    // whole leading number (6 when missing); above 6 is refused with a message. Each unknown
    // element shows one "Invalid node" message and is skipped; a repeated question heading is
    // renamed as AddQuestion renames and the renaming is shown once at the end. An error that
    // ends the reading is reported as "XmlLoadDocument" and gives false; what was read stays.
    bool XmlLoadDocument(Prompter& prompts, const XmlDocument& document, bool isTemplate);
    // The description of the error that ended the last XmlLoadDocument; empty when none did.
    const QString& LoadErrorText() const { return mLoadError; }

    // Verification passes, run after every parse: they drop the rules, triggers, conditions,
    // destinations and loop settings that no longer fit the questions, silently. A failure ends
    // its pass and is reported under the pass's name; what was done stays done.
    void VerifyDestinations();
    void VerifyBranching();
    void VerifyTriggers();
    void VerifyChoiceConditions();
    void VerifyLooping();
    // The check before the survey's pages are made: every value that a skip rule, a trigger or a
    // choice condition compares as a number (with a choice's value or a numeric field's answer;
    // an answer named as "%Q3%" aside) must hold one by the program's numeric test
    // (BranchCriteria::NumberValue). One message for each that does not, naming the rule, the
    // question and the value; nothing is changed. Empty when every value is a number.
    QStringList VerifyRuleValues();

    // Older questionnaire file sets (OlderFormats.cpp): the styled document (QUE), its caret-command
    // text (QML), the older XML with question settings (XML) and the web properties (QUW), all
    // beside each other with one base name, the extensions matched without regard to case.
    //
    // Reads the set into this questionnaire (freshly made from the user's defaults). A QUE
    // without its QML has the QML made by the opening's styled-text converter; with neither file, "Error
    // initializing the questionnaire from file: " ("File Error") and false. A QML that cannot be
    // read whole is told ("Questionnaire Error") and the rest is still read. Questions that
    // AddQuestion renames (a repeated, empty or overlong heading) are told once ("Questionnaire
    // Warning"). The old files are only read. Failures are reported as "Questionnaire.ReadQue"
    // and give false.
    bool ReadQue(Prompter& prompts, const QuestionnaireOpening& opening, const QString& path);
    // A page break right after every question whose heading is exactly the given one. Failures
    // are reported as "Questionnaire.InsertPageBreak"; the order then stays as it was.
    void InsertPageBreak(const QString& heading);

private:
    // The root element with the settings children, unattached; SaveAll adds the survey's own
    // values. A null node after a failure reported as "XmlCreateRootElement".
    ::XmlNode XmlCreateRootElement(XmlDocument& document, bool all);
    // Older questionnaire file sets (OlderFormats.cpp).
    bool ReadQml(Prompter& prompts, const QString& path);
    QString CleanQMLBodyText(const QString& text);
    bool ReadXML(const QString& path);

    void applyUserDefaults(Prompter& prompts);
    void addLoadedQuestion(const std::shared_ptr<QuestionBase>& question, QStringList& renamed);

    QuestionnaireServices mServices;
    std::shared_ptr<PageElementList> mPageElements;
    std::shared_ptr<BranchList> mBranches;
    std::shared_ptr<TriggerList> mTriggers;
    std::shared_ptr<WebLabels> mLabels;
    std::shared_ptr<WebProperties> mProperties;
    std::shared_ptr<ACScannerProperties> mScannerProperties;
    std::shared_ptr<ImageList> mImages;
    std::shared_ptr<TextDictionary> mValidationMessages;
    std::shared_ptr<InputTypeManager> mInputTypes;
    std::shared_ptr<QuestionList> mQuestions;
    // The lookups' index while a QuestionLookupScope is open (QuestionFinder.h).
    std::shared_ptr<const QuestionFinder> mLookup;
    friend class QuestionLookupScope;
    int32_t mSectionCount = 0;
    ::XmlNode mScannerElement;
    QString mLoadError;
};
