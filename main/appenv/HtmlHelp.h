// The program's help: a set of HTML pages shipped in the installation (the branding's HelpFile
// is their contents page) and the reserved help map "Help System.xml", which gives every topic
// name its context number and page. Forms ask for topics by name; the pages are shown in the
// help window, which the composition root hands to what asks for help as its HelpViewer.
//
// The help map is read as text lines, not as a document: a topic's line is the first one that
// contains  helptopic="<topic>"  exactly; on that line the attributes contextid and page are
// read by name in any case, the name starting the line or following a blank, its value in
// double or single quotes or running to the next blank or ">". For example
//   <Topic helptopic="XX/I/Table" contextid="1201" page="table.htm"/>
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class Prompter;

// Shows help pages. The help window implements it; tests record the calls.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the page (a full path of a file inside the help folder).
    virtual void showPage(const QString& path) = 0;
    // Opens the search over the help pages.
    virtual void showSearch() = 0;
    // Shows the page on using the help window.
    virtual void showUsingHelp() = 0;
    // The caption of the window that has the focus (for reports about missing topics).
    virtual QString activeFormCaption() const = 0;
};

// Topic names with a meaning of their own.
inline constexpr const char* kHelpSearchTopic = "Answer Search";
inline constexpr const char* kHelpUsingHelpTopic = "XX/H/Using Help";
inline constexpr const char* kHelpNoTopic = "XX/H//No Help Topic";

// The value of the attribute on a help-map line by the rule above; empty when absent.
QString HelpMap_Attribute(const QString& line, const QString& name);
// The line of the topic, or -1.
int HelpMap_FindTopic(const QStringList& lines, const QString& topic);
// The topic's context number (the leading whole number of its value); 0 when the topic or the
// attribute is missing.
int32_t HelpMap_ContextId(const QStringList& lines, const QString& topic);

// Binds the help to the contents page `HelpFile` (relative to the installation folder). When it
// is missing a condition failure "HtmlHelp_Init" is written and the help stays unset.
void HtmlHelp_Init(const QString& HelpFile);
// The contents page bound by HtmlHelp_Init; empty when none.
QString HtmlHelp_File();
// The help requests below show their pages in `viewer` (not owned: the program's help window,
// handed in by whoever asks; nullptr: nothing is shown).
//
// F1 (key code 112) shows the topic; an empty topic shows "XX/H//No Help Topic" and reports a
// programmer error naming the viewer's active form. Any other key does nothing. `prompts` tells
// what is missing (HtmlHelp_Show).
void HtmlHelp_F1Show(Prompter& prompts, HelpViewer* viewer, int16_t KeyCode, const QString& Topic);
// Shows the page on using the help window.
void Help_OnHelp(HelpViewer* viewer);
// Shows the topic: its context number's page; "Answer Search" opens the search; "XX/H/Using
// Help" the page on using help; any other topic the contents. Without installed pages the user
// is told "Missing help file ..." under "Help Error". An unreadable help map is told to the user
// with the reader's error, both through `prompts`.
void HtmlHelp_Show(Prompter& prompts, HelpViewer* viewer, const QString& Topic);
// Forgets the help file and the map (the next request reads the map again).
void HtmlHelp_Reset();
