// One quick style of the questionnaire's styled text: what is written when an item of the style
// is inserted and the regular expression that recognises a line of it. The same record serves
// both ways, so what the writers put into a document is what the styled-text parser reads back.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

// The style numbers (the slot of a style in QuickStyles()). Stored in the style combo's item
// data and compared as numbers everywhere, so they stay plain integers.
namespace QuickStyleNo {
enum : int {
    Plain = 0,
    SectionHeading = 1,
    QuestionHeading = 2,
    QuestionText = 3,
    ChoiceGroup = 4,
    ChooseOne = 5,
    ChooseOneSpecify = 6,
    ChooseMany = 7,
    ChooseManySpecify = 8,
    FillInLabelFirst = 9, // a label, then the blank
    FillInBlankFirst = 10, // the blank, then a label
    Essay = 11,
    TableQuestion = 12,
    PageBreak = 13,
    Comment = 14,
};
}

struct QuickStyle {
    QuickStyle() = default;
    QuickStyle(QString name, QString prefix, QString symbol, QString placeholder, QString suffix, bool insertable,
        bool continuesOnEnter, QString pattern, bool global);

    QString Name; // shown in the style combo and in messages
    QString Prefix; // plain text written first
    QString Symbol; // one character in the marks font after the prefix, then a tab; often empty
    QString Placeholder; // written (and selected for typing over) when an item has no text
    QString Suffix; // written after the item
    bool Insertable = false; // the style combo inserts a new item when nothing is selected
    bool ContinuesOnEnter = false; // Enter at an item's end starts another one of the style
    QString Pattern; // the expression as stored; empty for styles without one
    bool Global = false; // a line may hold several items: every match in the line is taken

    // Whether the text begins with an item of the style ("^" and the pattern, case-sensitive).
    // A style without a pattern never matches.
    bool test(const QString& text) const;
    // The items of the style in the text: every match when Global, else the first one, each
    // searched from where the one before ended. Group numbers are those of Pattern.
    QList<QRegularExpressionMatch> matches(const QString& text) const;

    // Sets up the expressions of Pattern; each is compiled when first used. A pattern that is no
    // valid expression matches nothing.
    void compile();
    // Whether Pattern is a valid expression (compiles it); true for a style without one.
    bool isValid() const;

private:
    QRegularExpression mAnchored;
    QRegularExpression mSearch;
};
