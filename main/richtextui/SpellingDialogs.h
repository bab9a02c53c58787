// Spelling and thesaurus for the text controls (the module Ex_TxControl9's share): the dialog
// check of a whole control, the correction of a word the spelling checker reports while the
// user types, and the thesaurus for the word at the caret. The dialogs are our own, over the
// program's SpellChecker.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Prompter;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSyntaxHighlighter;
class SpellChecker;
class TextSelection;

// A word the spelling checker reports while the user types: its position and length in the
// control's text, its first suggestion and the check's result (1: a suggestion may replace it).
struct TypingError {
    QString word;
    int start = 0;
    int length = 0;
    QString firstSuggestion;
    int result = 1;
};

// Checks a control as the user types: when a word has been finished (a character that is no
// letter typed after it, checked before the control inserts that character), a word of the replacement pairs is
// replaced by its pair; otherwise a misspelt word raises typingError for the window's handler and, unless the handler
// corrected it, is marked with a wavy underline (rich-text views and multi-line boxes), where the user's choice of
// its suggestions is offered (addSpellingChoices). Only while the spelling checker's check as you type is on.
class SpellAsYouType : public QObject {
    Q_OBJECT
public:
    // Watches the control (a RichTextView, QLineEdit, QTextEdit or QPlainTextEdit); owned by it.
    // What it tells the user goes to `prompts`, which must outlive it.
    SpellAsYouType(Prompter& prompts, QWidget* control, SpellChecker* checker = nullptr);
    QWidget* control() const { return mControl; }
    // The check of the word that ends at the caret, as when a delimiter is typed there (before
    // the control inserts it).
    void checkWordBeforeCaret();

    // A word marked in the control's text: its place and length.
    struct MarkedWord {
        QString word;
        int start = 0;
        int length = 0;
    };
    // The marked word at the position (inside it or just after its last letter); none where the
    // word there is not marked.
    std::optional<MarkedWord> markedWordAt(int position) const;
    // Adds the user's choices for the marked word at the position to the menu: its suggestions,
    // each replacing it, "Ignore All" and "Add to Dictionary", then a separator. False, and the
    // menu unchanged, where no marked word stands.
    bool addSpellingChoices(QMenu& menu, int position);

signals:
    void typingError(TypingError& error, bool& handled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyTyped(int code);
    SpellChecker& checker() const;
    Prompter& mPrompts;
    QPointer<QWidget> mControl;
    SpellChecker* mChecker;
    QSyntaxHighlighter* mHighlighter = nullptr;
};

// The spelling dialog: the word not in the dictionary in its sentence, the suggestions and
// Change, Change All, Ignore, Ignore All, Add and Cancel. It works through the control's text
// from the start; a change lands in the control at once.
class SpellingDialog : public QDialog {
    Q_OBJECT
public:
    // What it tells the user goes to `prompts`, which must outlive it.
    SpellingDialog(Prompter& prompts, TextSelection& control, SpellChecker& checker, QWidget* parent = nullptr);
    // Moves to the next misspelt word from `from`; false when there is none.
    bool findNext(int from);
    QString currentWord() const { return mWord; }

    QLabel* lblNotInDictionary = nullptr;
    QLineEdit* txtChangeTo = nullptr;
    QListWidget* lstSuggestions = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdChangeAll = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdIgnoreAll = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void change(bool all);
    void next(int from);
    Prompter& mPrompts;
    TextSelection& mControl;
    SpellChecker& mChecker;
    QString mWord;
    int mStart = 0;
    QHash<QString, QString> mChangeAll;
};

// The thesaurus dialog: the meanings of the word, the synonyms of the chosen meaning, a
// "Replace with" box, Look Up for another word, Replace and Cancel.
class ThesaurusWindow : public QDialog {
    Q_OBJECT
public:
    ThesaurusWindow(const QString& word, SpellChecker& checker, QWidget* parent = nullptr);
    // The replacement the user chose; empty after Cancel.
    QString replacement() const { return mReplacement; }
    void lookUp(const QString& word);

    QLineEdit* txtLookedUp = nullptr;
    QListWidget* lstMeanings = nullptr;
    QListWidget* lstSynonyms = nullptr;
    QLineEdit* txtReplaceWith = nullptr;
    QPushButton* cmdLookUp = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    SpellChecker& mChecker;
    QString mReplacement;
};

// Dialog check of the control's whole text, then "Spelling check complete.", told through
// `prompts`.
void TX9_SpellCheckDialog(Prompter& prompts, QWidget* control);
// The window's handler of a typing error: with "SpellCheck.Use Suggestions" 1 and result 1, the
// first suggestion replaces the word and handled becomes true. The setting is 0 unless the user
// switched it on (a missing key is added with 0): a typed word changes only by the user's
// choice. A word without suggestions stays.
void SpellCheckTypingError(QWidget* control, TypingError& error, bool& handled);
// The setting "SpellCheck.Use Suggestions" and its value for a user who never set it.
inline constexpr char kUseSuggestionsKey[] = "SpellCheck.Use Suggestions";
inline constexpr char kUseSuggestionsDefault[] = "0";
// The thesaurus as the program asks it: the replacement the user chose for the word ("" for
// none). The program's (ThesaurusWindow_Ask) is handed in by the composition root; tests hand
// another.
using ThesaurusAsk = std::function<QString(QWidget* parent, const QString& word)>;
// The thesaurus window over the checker for the word, modal over the parent: the replacement
// chosen, "" after Cancel.
QString ThesaurusWindow_Ask(SpellChecker& checker, QWidget* parent, const QString& word);
// The thesaurus for the word at the caret, asked through `ask`; the chosen synonym replaces it.
void ThesaurusDialog(const ThesaurusAsk& ask, QWidget* control);

// Checks the control as the user types and passes its typing errors to SpellCheckTypingError;
// the watcher tells the user through `prompts`. Returns the watcher (owned by the control),
// nullptr for a control without a selection.
SpellAsYouType* SpellCheck_Hook(Prompter& prompts, QWidget* control);
