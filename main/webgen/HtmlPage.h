// One page of one web-survey output run: turns the page's elements into the body of the survey
// form, adds the hidden fields, buttons, progress table and tag line, fills the page template,
// swaps the designer's picture tags for the survey's and writes the page file. The confirmation pages
// use fresh objects of the class for the standard page and the results page.
//
// The creating code keeps this order: make the page (held by std::shared_ptr, since every page
// element refers to it) and set its questionnaire; AddProperties; PreviousFieldData (multi-page
// output) or EmbedFiles (single page); CurrentPageFieldData of every page of the run into one
// shared buffer; then GenerateHtml of each page once, since the page buffer only grows.
//
// The page template's placeholders are filled in one pass over the template (FillPageTemplate):
//   %CHARSET% %TITLE% %STYLE% %SCRIPT% %FORM% %HEADER% %FOOTER% %BODYTAG% %ONLOAD% %LANGUAGE%
// every occurrence, exactly and case-sensitively; the text put in a placeholder's place is never
// searched for placeholders again. A placeholder the template lacks is no error: what it stands
// for is not on the page. %BODYTAG% brings the on-load call with it, so a template need not
// write %ONLOAD%; %LANGUAGE% is the survey's language as a language tag ("en-US").
//
// The texts of a page reach it through the escaper of their context (textlib/String_Escape.h);
// the texts the questionnaire's author wrote are repaired by each element as it writes them
// (HtmlFragment::fromAuthored), never the page as a whole. docs/WEB-OUTPUT.md lists the
// contexts.
//
// Page file names: page 1 is the file root + ".htm", later pages the root + the page number
// with at least three digits (survey.htm, survey002.htm, survey1000.htm). The survey form
// addresses them with the publish prefix in front.
//
// The survey form, its hidden fields, buttons and progress table are written by the procedures
// in HtmlPageForm.cpp, the page scripts by those in HtmlPageScripts.cpp.
#pragma once

#include "host/CoreStringBuilder.h"
#include "model/IPage.h"
#include "model/ModelTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class IPageElement;
class Prompter;
using PageElementList = KeyedList<IPageElement>;
using QuestionList = KeyedList<IQuestion>;

// What the page template's placeholders are replaced by, each already in the form its place takes.
struct PageTemplateValues {
    QString charset, title, style, script, form, header, footer, bodyTag, onLoad, language;
};
// The template with every placeholder replaced in one pass (see above).
QString FillPageTemplate(const QString& Template, const PageTemplateValues& values);
// The language tag of a survey language's name: "English (U.S.)" gives "en-US", "German" gives
// "de"; the empty text for a name no locale knows.
QString PageLanguageTag(const QString& Language);

class HtmlPage : public IPage, public std::enable_shared_from_this<HtmlPage> {
public:
    // The page tells a missing template, style sheet or script file through `prompts`.
    explicit HtmlPage(Prompter& prompts);
    ~HtmlPage() override;
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Root of the survey's page file names, without folder or extension.
    QString Fileroot;
    // The folder the page file is written into.
    QString SaveFolder;
    // The page's elements in page order (without page breaks in the multi-page output); never
    // null.
    std::shared_ptr<PageElementList> PageElements;
    // The response fields of every question on the pages before this one; never null.
    std::shared_ptr<FieldCatalogue> PreviousFieldData;
    // The style sheet and the main page script are written into the page instead of linked.
    bool EmbedFiles = false;
    // The questionnaire the page belongs to. Not owned: set once, right after creation.
    std::shared_ptr<::Questionnaire> questionnaire() const { return mQuestionnaire.lock(); }
    void setQuestionnaire(const std::shared_ptr<::Questionnaire>& q) { mQuestionnaire = q; }

    // IPage.
    int PageNumber() const override { return mPageNumber; }
    void setPageNumber(int16_t n) { mPageNumber = n; }
    // ServerPagePath of the page's own number.
    QString PageNameFull() const override;
    // SaveFolder and PageName joined by one separator.
    QString SaveLocation() const override;
    // The page file's name (header comment).
    QString PageName() const;

    // Takes the page's elements and piped-question headings (the same list, not a copy), its
    // number, save folder and file root, and sets every element's page to this object (which
    // must be held by std::shared_ptr). Reported as "AddProperties".
    void AddProperties(const std::shared_ptr<PageElementList>& Elements, int16_t PgNumber, const QString& SaveFilepath,
        const QString& SaveFilename, const QStringList& PipedQuestionCollection);

    // Builds and writes the page of a run of PageCount pages; PageFields holds the field lists
    // of all pages. True when the page is whole: false when its file was not written, the page
    // template was missing (after the file-not-found warning; the empty page is written), any
    // procedure reported a failure while the page was built (it is written all the same, with
    // that piece short) or a failure of its own steps ended it (nothing is written). Reported as
    // "GenerateHtml".
    bool GenerateHtml(int16_t PageCount, const CoreStringBuilder& PageFields, bool PreviewMode, bool IsInterviewer);

    // The confirmation pages' text, built from the page template; nothing is written. Empty
    // after a failure reported under the procedure's name.
    QString GenerateResultsPage(bool UseCharts);
    QString GenerateStandardThankYouPage();

    // Survey form (HtmlPageForm.cpp): the configuration fields into FieldBuffer, and the page's
    // "VlmPageData" field into the run's shared buffer.
    void AddSurveyConfig(CoreStringBuilder& FieldBuffer);
    void CurrentPageFieldData(CoreStringBuilder& Buffer);

    // Appends the tag line the web properties choose: the program's (0, or 1 with the affiliate
    // link), the custom one (2, unchanged) or none (any other value). Failures reach the caller.
    void GenerateTagLine(CoreStringBuilder& Buffer);
    // The link to the style sheet or the style sheet itself: the first rule that fits of
    //   1. no file at the qualified style sheet's path: a link to the path as it stands;
    //   2. preview: a link to the file's local address;
    //   3. files not embedded and responses not forwarded by the hosted server (handling not 0):
    //      a link to the server folder + the style sheet's published name;
    //   4. otherwise the style sheet's text inside a style element.
    // Reported as "GenerateStyleSection"; empty then.
    QString GenerateStyleSection();

private:
    friend struct HtmlPageTestAccess;

    // Page repairs.
    void CheckPanelPiping(const QString& PageText);
    void FixImageLinks(QString& PageText);

    // Survey form (HtmlPageForm.cpp).
    void GenerateFormTag(int16_t PageCount);
    void GenerateSubmitButtons();
    void GenerateHiddenFields(const CoreStringBuilder& PageFields);
    void AddZeroFieldInfo();
    void GeneratePipedLabels();
    void ProgressHTML(CoreStringBuilder& Buffer, int16_t PageNumber, int16_t PageCount);
    bool UsesProcessPage(int16_t PageCount);
    void GenerateOnCommandTrigger();

    // Page scripts (HtmlPageScripts.cpp). GenerateJavaScript and GenerateOnLoad set the on-load
    // flag when the page gets its load-page function.
    QString GenerateJavaScript();
    void GenerateOnLoad(CoreStringBuilder& Buffer);
    void GenerateOnSubmit(int16_t PageCount, CoreStringBuilder& Buffer);
    void GenerateValidationCode(CoreStringBuilder& Buffer);
    QString PageRandomizedChoices();
    void SaveRandomizedState(CoreStringBuilder& Buffer);
    void LoadRandomizedState(CoreStringBuilder& Buffer);
    void GenerateSkipLogic(CoreStringBuilder& Buffer);
    void GenerateTriggers(CoreStringBuilder& Buffer);

    // Every response field of the page's questions, in page order (a new catalogue each call).
    std::shared_ptr<FieldCatalogue> PageFieldData();
    // The publish prefix + the file root + (nothing for page 1, else the number with at least
    // three digits) + ".htm".
    QString ServerPagePath(int n) const;
    // The publish prefix, or "/" when it is empty.
    QString ServerFolder() const;
    // The questions among the page's elements, collected on the first call and kept.
    std::shared_ptr<QuestionList> PageQuestions();

    // The questionnaire; AppError 91 when it is gone or was never set.
    ::Questionnaire& doc() const;
    // The template with its placeholders filled for the survey page.
    QString FillTemplate(::Questionnaire& q, const QString& Template);
    // A confirmation page's template filled in its own order; preview is switched off first.
    QString FillConfirmationTemplate(::Questionnaire& q, const QString& Title, const QString& Form);

    Prompter& mPrompts;
    int16_t mPageNumber = 0;
    std::weak_ptr<::Questionnaire> mQuestionnaire;
    std::shared_ptr<QuestionList> mPageQuestions; // null until PageQuestions first runs
    QStringList mPipedQuestions;
    CoreStringBuilder mBuffer; // the page body: everything that replaces %FORM%
    bool mPreview = false;
    bool mLastPage = false;
    bool mOnLoad = false;
    bool mInterviewer = false;
    bool mTemplateMissing = false;
};
