// The help window: the program's HTML help pages in a text browser, with a search over the
// pages and a page on using the window. It is the program's help viewer; one window serves
// every help request and stays open beside the program until the user closes it.
#pragma once

#include "appenv/HtmlHelp.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget, public HelpViewer {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // HelpViewer
    void showPage(const QString& path) override;
    void showSearch() override;
    void showUsingHelp() override;
    QString activeFormCaption() const override;

    // The pages whose text holds every word of the query (letter case ignored), by title;
    // also shown in the result list.
    QStringList search(const QString& query);

    QTextBrowser* browser() const { return mBrowser; }
    // The place the window first opens at: centred over the main window (the screen when there
    // is none), never beyond the screen's free area.
    QRect firstPlace() const;

private:
    void present();
    QString helpFolder() const;

    QLineEdit* mSearchText;
    QPushButton* mSearch;
    QPushButton* mContents;
    QListWidget* mResults;
    QTextBrowser* mBrowser;
    bool mPlaced = false;
};

// The program's help viewer, which the root hands to every window that shows help: a help window made on the first
// request and kept until the program ends. Topics reach it through HtmlHelp_Show (the main window's showHelpTopic).
HelpViewer& HelpWindow_Viewer();
