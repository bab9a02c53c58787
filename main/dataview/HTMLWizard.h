// The interview window: a survey written as a folder of web pages run page by page in the
// browser control, its answers collected by form-field name. Each page is read from the survey
// folder, expanded with the answers given so far (WizardExpansion.h), written to the program's
// temporary folder and shown from there; nothing is posted anywhere.
//
// Next runs a small chain of scripts, one at a time: set "VlmButtonPressed" to "next" and fire
// a cancelable submit event at the form "VlmSurvey" (the page's handler validates and applies
// its skip logic, and cancels the event when the page must stay), then read the form's elements
// (UpdateCGI) and load the page "VlmNextPage" names, or the thank-you page when it names none.
// Clicks and the page's own posts are ignored while a script is pending. Pages of the temporary
// folder load; a post to a survey processor (".cgi", ".pl") runs Next; anything else is refused.
// Page names and the thank-you page's "Location:" address are resolved inside the survey
// folder: an absolute address or one with ".." is refused.
#pragma once

#include "model/FieldDictionary.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QPushButton;
class QWidget;
class WebBrowser;
class WebEngineModule;

class HTMLWizard : public QDialog {
    Q_OBJECT

public:
    // The pages show in a browser control of the module, which must outlive the window.
    explicit HTMLWizard(WebEngineModule& browserModule, QWidget* parent = nullptr);
    ~HTMLWizard() override;

    // Shows the survey modally and returns its answers: all of them after Finish, none after
    // Cancel or the close box; none as well (no dictionary) when the window cannot open. With
    // Prepopulate the caller's dictionary is shown, filled in place and returned.
    std::optional<FieldDictionary> Af_Open(const QString& FileName, const QString& pCaption, bool FullScreen,
        FieldDictionary* Prepopulate, int pHeight, int pWidth);
    // The same without waiting: the window shows the first page; `finished` tells the end.
    bool open(const QString& FileName, const QString& pCaption, bool FullScreen, FieldDictionary* Prepopulate,
        int pHeight, int pWidth);

    // The answers as they stand.
    const FieldDictionary& answers() const { return *mAnswers; }
    // The page names left with Next, oldest first.
    const QStringList& history() const { return mHistory; }
    // True while a step of Next or Back waits for the browser.
    bool busy() const { return mBusy; }
    WebBrowser* browser() const { return WebBrowser1; }

    void LoadFile(const QString& path);
    void ShowThankyouPage();
    void CmdNext_Click();
    void CmdBack_Click();
    void PerformButton(const QString& action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Resize();
    // Grows the window when the page shown does not fit it.
    void fitPage();
    // Reads the form's elements into the answers, then calls `then`.
    void UpdateCGI(std::function<void()> then);
    // The path of a page name inside the survey folder, a name rooted at "/" taken from the
    // folder; empty (reported) when it leaves it.
    QString pageInFolder(const QString& name, const QString& procedure) const;
    void clearAnswers();

    WebEngineModule& mBrowserModule;
    WebBrowser* WebBrowser1 = nullptr;
    QWidget* mButtonBar = nullptr;
    QPushButton* CmdBack = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdCancel = nullptr;

    QString mFolder;
    QStringList mHistory;
    FieldDictionary mOwnAnswers;
    FieldDictionary* mAnswers = &mOwnAnswers;
    bool mBusy = false;
    bool mClosing = false;
    int mGeneration = 0; // scripts of an earlier page or interview are ignored
};
