/*
 * Checks spelling and looks up synonyms in the text of an edit control, reading and changing that
 * text through TextSelection. While the user types, a key that ends a word sends the word before
 * the caret to the checker: it is replaced at once, offered to typingError handlers, or underlined
 * by a syntax highlighter. The spelling dialog walks the text from its start, stops at each word
 * the checker rejects, and goes on from the end of that word or its replacement. The thesaurus
 * picks a word near the caret, asks for a replacement, and writes it over the selection. Positions
 * are character offsets into the current text, so they must be recomputed after every replacement.
 */
#include "richtextui/SpellingDialogs.h"

#include "richtextui/AutoCorrect.h"
#include "richtextui/RichTextView.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "platform/TextSelection.h"
#include "richtext/SpellChecker.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Looser than wordPattern(): this test also accepts apostrophes at the edges of a word. Code that
// scans with it must strip those edges afterwards, or the word would differ from the one the
// highlighter matches.
bool isWordChar(QChar c)
{
    return c.isLetter() || c == u'\'';
}

// The words of a text: runs of letters, with apostrophes inside them ("don't").
const QRegularExpression& wordPattern()
{
    static const QRegularExpression re(QStringLiteral("\\p{L}+(?:'\\p{L}+)*"));
    return re;
}

// Replaces the range of the control's text and puts the caret where it was, moved by the change
// when it stood after the range.
void replaceRange(TextSelection& sel, int start, int length, const QString& with)
{
    // The caret is read first because selecting the range moves it. With the caret at 10,
    // replacing 3 characters at 4 by 5 characters puts it at 12. A caret before or inside the
    // range keeps its old number.
    const int caret = sel.SelStart();
    sel.setSelStart(start);
    sel.setSelLength(length);
    sel.setSelText(with);
    sel.setSelStart(caret >= start + length ? caret + int(with.size()) - length : caret);
}

// Underlines the words the check as the user types reported and that are still misspelt. Only
// reported words are marked, so attaching it changes nothing in a document.
class MisspeltWords final : public QSyntaxHighlighter {
public:
    MisspeltWords(QTextDocument* document, SpellChecker& checker)
        : QSyntaxHighlighter(document)
        , mChecker(checker)
    {
    }

    // The word is marked wherever it stands; the document is looked over again only for a word
    // not marked before (the block being typed in is looked over as it changes).
    void report(const QString& word)
    {
        if (mReported.contains(word))
            return;
        mReported.insert(word);
        rehighlight();
    }

    // Asks the checker anew each time, so a reported word loses its mark at the next highlighting
    // once the checker accepts it. Nothing is removed from mReported. The comparison is exact:
    // reporting "teh" does not mark "Teh".
    bool isMarked(const QString& word) const
    {
        return mChecker.checkAsYouType() && mReported.contains(word) && !mChecker.isCorrect(word);
    }

protected:
    void highlightBlock(const QString& text) override
    {
        // The highlighter drops a block's earlier formats before this runs, so returning without
        // setting a format clears the underlines.
        if (mReported.isEmpty() || !mChecker.checkAsYouType())
            return;
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        underline.setUnderlineColor(Qt::red);
        auto it = wordPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (isMarked(m.captured()))
                setFormat(int(m.capturedStart()), int(m.capturedLength()), underline);
        }
    }

private:
    SpellChecker& mChecker;
    QSet<QString> mReported;
};

// Returns null for controls without a QTextDocument, such as a line edit. Those are still checked
// as the user types, but get no highlighter and therefore no marked words.
QTextDocument* documentOf(QWidget* control)
{
    if (auto* view = qobject_cast<RichTextView*>(control))
        return view->control()->document();
    if (auto* edit = qobject_cast<QTextEdit*>(control))
        return edit->document();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->document();
    return nullptr;
}

} // namespace

// --- Check as the user types ----------------------------------------------------------------

SpellAsYouType::SpellAsYouType(Prompter& prompts, QWidget* control, SpellChecker* checker)
    : QObject(control)
    , mPrompts(prompts)
    , mControl(control)
    , mChecker(checker)
{
    // Both routes see the key before the control inserts its character, which the word search
    // relies on. A RichTextView announces keys itself; other controls are watched by an event
    // filter. The control is this object's parent, so the watcher goes when the control does.
    if (auto* view = qobject_cast<RichTextView*>(control))
        connect(view, &RichTextView::keyTyped, this, [this](int& code) { keyTyped(code); });
    else
        control->installEventFilter(this);
    if (QTextDocument* document = documentOf(control))
        mHighlighter = new MisspeltWords(document, this->checker());
}

// A checker passed to the constructor takes precedence; otherwise the one from spellChecker() is
// asked for at each call. The highlighter, however, keeps the reference it was given when it was
// built.
SpellChecker& SpellAsYouType::checker() const
{
    return mChecker ? *mChecker : spellChecker();
}

bool SpellAsYouType::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mControl && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        keyTyped(AutoCorrect_KeyCode(key->key(), key->text()));
    }
    // False lets the key go on to the control, so the delimiter is still typed after any
    // replacement.
    return false;
}

void SpellAsYouType::keyTyped(int code)
{
    // A code of 0 is a key without a character or one another handler swallowed, and 8 is
    // Backspace; neither ends a word.
    if (code <= 0 || code == 8 || !checker().checkAsYouType())
        return;
    // A code above 0xFFFF does not fit one QChar. It is treated as a letter, so it does not
    // trigger a check.
    const QChar c = code < 0x10000 ? QChar(code) : QChar(u'x');
    if (c.isLetterOrNumber() || c == u'\'')
        return;
    // Before the control inserts the delimiter: the word ends at the caret.
    checkWordBeforeCaret();
}

void SpellAsYouType::checkWordBeforeCaret()
{
    guarded(QStringLiteral("Ex_TxControl9.CheckAsYouType"), [&] {
        const std::unique_ptr<TextSelection> sel = TextSelection::of(mControl);
        // With a selection the typed key replaces the selected text instead of ending a word, so
        // nothing is checked.
        if (!sel || sel->SelLength() != 0 || !checker().checkAsYouType())
            return;
        const QString text = sel->Text();
        const int end = sel->SelStart();
        if (end <= 0 || end > text.size())
            return;
        // Scans back from the caret only. After "abc1" the scan stops at once on the digit, start
        // stays equal to end, and nothing is checked.
        int start = end;
        while (start > 0 && isWordChar(text.at(start - 1)))
            --start;
        // Strips quoting apostrophes from both ends but keeps inner ones. For "'don't'" with the
        // caret at 7, start goes from 0 to 1 and last from 7 to 6, leaving "don't" with length 5.
        // A run of apostrophes alone leaves nothing and returns below.
        int last = end;
        while (start < last && text.at(start) == u'\'')
            ++start;
        while (last > start && text.at(last - 1) == u'\'')
            --last;
        if (last <= start)
            return;
        const QString word = text.mid(start, last - start);
        QString replacement;
        // A stored replacement wins over the spelling check, so it applies even to a word the
        // checker would accept. No typingError is raised for it. The caret behind the word moves
        // with the change in length, so the delimiter still lands after it.
        if (checker().replacementFor(word, &replacement)) {
            replaceRange(*sel, start, int(word.size()), replacement);
            return;
        }
        if (checker().isCorrect(word))
            return;
        // firstSuggestion is empty when the checker has no suggestions. The handlers receive
        // references and answer through handled; a word they have dealt with is not underlined.
        TypingError error { word, start, int(word.size()), checker().suggestions(word).value(0), 1 };
        bool handled = false;
        emit typingError(error, handled);
        if (!handled && mHighlighter)
            static_cast<MisspeltWords*>(mHighlighter)->report(word);
    });
}

// Finds the word touching the position and returns it only if it is currently underlined. In "a
// teh b", position 3 widens to start 2 and end 5, giving "teh" with length 3. A position equal to
// the text's size is valid, since the loops look at the character before it and stop at the end.
std::optional<SpellAsYouType::MarkedWord> SpellAsYouType::markedWordAt(int position) const
{
    if (!mHighlighter)
        return std::nullopt;
    const std::unique_ptr<TextSelection> sel = TextSelection::of(mControl);
    if (!sel)
        return std::nullopt;
    const QString text = sel->Text();
    if (position < 0 || position > text.size())
        return std::nullopt;
    int start = position;
    while (start > 0 && isWordChar(text.at(start - 1)))
        --start;
    int end = position;
    while (end < text.size() && isWordChar(text.at(end)))
        ++end;
    // The same stripping as in checkWordBeforeCaret(), so that the word equals the reported one
    // and its offsets cover just that word.
    while (start < end && text.at(start) == u'\'')
        ++start;
    while (end > start && text.at(end - 1) == u'\'')
        --end;
    if (end <= start)
        return std::nullopt;
    const QString word = text.mid(start, end - start);
    if (!static_cast<const MisspeltWords*>(mHighlighter)->isMarked(word))
        return std::nullopt;
    return MarkedWord { word, start, end - start };
}

// Puts the spelling entries ahead of those already in the menu and returns false, with the menu
// unchanged, when no marked word is at the position.
bool SpellAsYouType::addSpellingChoices(QMenu& menu, int position)
{
    const std::optional<MarkedWord> marked = markedWordAt(position);
    if (!marked)
        return false;
    const QStringList suggestions = checker().suggestions(marked->word);
    // The first existing entry serves as the anchor: inserting each new one before it keeps them
    // in the order they are added. For an empty menu it is null, and inserting before null
    // appends.
    QAction* before = menu.actions().value(0);
    const auto add = [&](const QString& caption) {
        auto* action = new QAction(caption, &menu);
        menu.insertAction(before, action);
        return action;
    };
    // The control may change before a choice is made: each choice finds the word again where it
    // was and changes it only while it is still there.
    const auto stillThere = [this, marked]() -> std::unique_ptr<TextSelection> {
        // The lambda holds copies because it runs after this function has returned. If text typed
        // earlier in the document has shifted the word, the old offsets yield other characters and
        // the choice does nothing.
        std::unique_ptr<TextSelection> sel = TextSelection::of(mControl);
        if (!sel || sel->Text().mid(marked->start, marked->length) != marked->word)
            return nullptr;
        return sel;
    };
    constexpr int kShown = 8;
    for (const QString& suggestion : suggestions.mid(0, kShown)) {
        QAction* choice = add(suggestion);
        QFont bold = choice->font();
        bold.setBold(true);
        choice->setFont(bold);
        connect(choice, &QAction::triggered, this, [stillThere, marked, suggestion] {
            guarded(QStringLiteral("Ex_TxControl9.SpellingChoice"), [&] {
                if (const std::unique_ptr<TextSelection> sel = stillThere())
                    replaceRange(*sel, marked->start, marked->length, suggestion);
            });
        });
    }
    if (suggestions.isEmpty())
        add(QStringLiteral("(no suggestions)"))->setEnabled(false);
    menu.insertSeparator(before);
    connect(add(QStringLiteral("I&gnore All")), &QAction::triggered, this, [this, marked] {
        checker().ignoreAll(marked->word);
        // The word stays in the reported set, so the document must be highlighted again for
        // isMarked() to ask the checker and drop the underline everywhere.
        mHighlighter->rehighlight();
    });
    connect(add(QStringLiteral("&Add to Dictionary")), &QAction::triggered, this, [this, marked] {
        if (!checker().addToCustomDictionary(marked->word))
            mPrompts.message({ QStringLiteral("\"%1\" could not be added to your word list (%2). It is accepted "
                                              "until the program ends.")
                                   .arg(marked->word, checker().customDictionary()),
                appBranding().ProductNameBase, PromptIcon::Warning });
        mHighlighter->rehighlight();
    });
    // The closing separator is needed only when older entries follow; otherwise it would end the
    // menu.
    if (before)
        menu.insertSeparator(before);
    return true;
}

// Returns null for a control without a text selection. The watcher is owned by the control, so the
// caller need not delete it. Its typing errors go to SpellCheckTypingError(), which may correct
// them before they are underlined.
SpellAsYouType* SpellCheck_Hook(Prompter& prompts, QWidget* control)
{
    if (!TextSelection::of(control))
        return nullptr;
    auto* watcher = new SpellAsYouType(prompts, control);
    QObject::connect(watcher, &SpellAsYouType::typingError, watcher,
        [watcher](TypingError& error, bool& handled) { SpellCheckTypingError(watcher->control(), error, handled); });
    return watcher;
}

// Replaces the misspelt word by its first suggestion when the setting under kUseSuggestionsKey has
// the value 1. In the other cases handled keeps its value, and the caller can underline the word.
void SpellCheckTypingError(QWidget* control, TypingError& error, bool& handled)
{
    guarded(QStringLiteral("Ex_TxControl9.SpellCheckTypingError"), [&] {
        if (error.result != 1)
            return;
        if (Rt::valUnbounded(AppCon_GetStr(QLatin1String(kUseSuggestionsKey), QLatin1String(kUseSuggestionsDefault)))
            != 1)
            return;
        // Without a suggestion the word stays as typed: never an empty text in its place.
        if (error.firstSuggestion.isEmpty())
            return;
        const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
        if (!sel)
            throw AppError(438, QStringLiteral("The control has no text selection."));
        replaceRange(*sel, error.start, error.length, error.firstSuggestion);
        // Set last, so an exception on the way does not report the word as corrected.
        handled = true;
    });
}

// --- The spelling dialog ----------------------------------------------------------------------

SpellingDialog::SpellingDialog(Prompter& prompts, TextSelection& control, SpellChecker& checker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompts)
    , mControl(control)
    , mChecker(checker)
{
    setObjectName(QStringLiteral("SpellingDialog"));
    setWindowTitle(QStringLiteral("Spelling"));
    lblNotInDictionary = new QLabel(this);
    lblNotInDictionary->setObjectName(QStringLiteral("lblNotInDictionary"));
    lblNotInDictionary->setTextFormat(Qt::PlainText);
    txtChangeTo = new QLineEdit(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button would take over the Enter key when focused; with this off, Change
        // remains the default button.
        b->setAutoDefault(false);
        return b;
    };
    cmdChange = button("cmdChange", QStringLiteral("&Change"));
    cmdChangeAll = button("cmdChangeAll", QStringLiteral("Change A&ll"));
    cmdIgnore = button("cmdIgnore", QStringLiteral("&Ignore"));
    cmdIgnoreAll = button("cmdIgnoreAll", QStringLiteral("I&gnore All"));
    cmdAdd = button("cmdAdd", QStringLiteral("&Add to Dictionary"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));
    cmdChange->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    layout->addWidget(lblNotInDictionary, 1, 0);
    auto* changeLabel = new QLabel(QStringLiteral("Change &to:"), this);
    changeLabel->setBuddy(txtChangeTo);
    layout->addWidget(changeLabel, 2, 0);
    layout->addWidget(txtChangeTo, 3, 0);
    auto* suggestionsLabel = new QLabel(QStringLiteral("&Suggestions:"), this);
    suggestionsLabel->setBuddy(lstSuggestions);
    layout->addWidget(suggestionsLabel, 4, 0);
    layout->addWidget(lstSuggestions, 5, 0, 2, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : { cmdIgnore, cmdIgnoreAll, cmdAdd, cmdChange, cmdChangeAll })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 0, 1, 7, 1);
    layout->setColumnMinimumWidth(0, 260);

    // Change reads only the edit field, so selecting a suggestion has to copy it there. A double
    // click selects the item first, which is why its handler can call change() directly.
    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { change(false); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { change(false); });
    connect(cmdChangeAll, &QPushButton::clicked, this, [this] { change(true); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { next(mStart + int(mWord.size())); });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] {
        mChecker.ignoreAll(mWord);
        next(mStart + int(mWord.size()));
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        if (!mChecker.addToCustomDictionary(mWord))
            mPrompts.message({ QStringLiteral("\"%1\" could not be added to your word list (%2). It is accepted "
                                              "until the program ends.")
                                   .arg(mWord, mChecker.customDictionary()),
                windowTitle(), PromptIcon::Warning });
        next(mStart + int(mWord.size()));
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Moves to the next word the user must decide on, applying remembered Change All replacements on
// the way. Returns true with mWord, mStart, the selection and the fields set for that word, or
// false at the end of the text.
bool SpellingDialog::findNext(int from)
{
    for (;;) {
        // Read again on every pass because a replacement in the previous pass changes the text and
        // its offsets.
        const QString text = mControl.Text();
        const QRegularExpressionMatch m = wordPattern().match(text, std::max(0, from));
        if (!m.hasMatch())
            return false;
        const QString word = m.captured();
        const int start = int(m.capturedStart());
        const auto all = mChangeAll.constFind(word);
        if (all != mChangeAll.constEnd()) {
            replaceRange(mControl, start, int(word.size()), all.value());
            // Continues behind the replacement, so it is not checked itself and cannot loop. If
            // "foo" at 0 becomes "foo bar", the search resumes at 7 and does not meet the new
            // "foo".
            from = start + int(all.value().size());
            continue;
        }
        if (mChecker.isCorrect(word)) {
            from = start + int(word.size());
            continue;
        }
        mWord = word;
        mStart = start;
        mControl.setSelStart(start);
        mControl.setSelLength(int(word.size()));
        lblNotInDictionary->setText(word);
        const QStringList suggestions = mChecker.suggestions(word);
        // Clearing the list can send an empty text to txtChangeTo through the connected signal, so
        // the field is filled only after the list is ready. Without suggestions it holds the word
        // itself for editing.
        lstSuggestions->clear();
        lstSuggestions->addItems(suggestions);
        if (suggestions.isEmpty()) {
            txtChangeTo->setText(word);
        } else {
            lstSuggestions->setCurrentRow(0);
            txtChangeTo->setText(suggestions.first());
        }
        cmdChangeAll->setEnabled(true);
        return true;
    }
}

// Replaces the current word with the field's text and goes on. An empty field deletes the word,
// and the search then resumes at mStart. With all set, the pair is stored before next(), so later
// occurrences with the same spelling and case are replaced in findNext().
void SpellingDialog::change(bool all)
{
    guarded(QStringLiteral("SpellingDialog.Change"), [&] {
        const QString with = txtChangeTo->text();
        mControl.setSelStart(mStart);
        mControl.setSelLength(int(mWord.size()));
        mControl.setSelText(with);
        if (all)
            mChangeAll.insert(mWord, with);
        next(mStart + int(with.size()));
    });
}

// Running out of words closes the dialog. Call it only with an offset that fits the text as it is
// after any change.
void SpellingDialog::next(int from)
{
    if (!findNext(from))
        accept();
}

void TX9_SpellCheckDialog(Prompter& prompts, QWidget* control)
{
    guarded(QStringLiteral("Ex_TxControl9.TX9_SpellCheckDialog"), [&] {
        const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
        if (!sel)
            throw AppError(438, QStringLiteral("The control has no text to check."));
        const QString title = appBranding().ProductNameBase;
        SpellChecker& checker = spellChecker();
        // Checked before the dialog is built, since without a main dictionary there is nothing to
        // judge the words against.
        if (!checker.hasMainDictionary()) {
            prompts.message({ QStringLiteral("Spelling cannot be checked because no dictionary is chosen or the "
                                             "chosen one cannot be read. Choose a dictionary in the spelling options."),
                title, PromptIcon::Warning });
            return;
        }
        const int caret = sel->SelStart();
        SpellingDialog dialog(prompts, *sel, checker, control ? control->window() : nullptr);
        // The first search runs before the dialog is shown, so it opens with its fields filled,
        // and does not open at all when no word needs a decision.
        if (dialog.findNext(0))
            dialog.exec();
        else
            sel->setSelStart(caret);
        prompts.message({ QStringLiteral("Spelling check complete."), title, PromptIcon::Information });
    });
}

// --- The thesaurus ----------------------------------------------------------------------------

ThesaurusWindow::ThesaurusWindow(const QString& word, SpellChecker& checker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mChecker(checker)
{
    setObjectName(QStringLiteral("ThesaurusWindow"));
    setWindowTitle(QStringLiteral("Thesaurus"));
    txtLookedUp = new QLineEdit(this);
    txtLookedUp->setObjectName(QStringLiteral("txtLookedUp"));
    lstMeanings = new QListWidget(this);
    lstMeanings->setObjectName(QStringLiteral("lstMeanings"));
    lstSynonyms = new QListWidget(this);
    lstSynonyms->setObjectName(QStringLiteral("lstSynonyms"));
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    cmdLookUp = new QPushButton(QStringLiteral("&Look Up"), this);
    cmdLookUp->setObjectName(QStringLiteral("cmdLookUp"));
    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : { cmdLookUp, cmdReplace, cmdCancel })
        b->setAutoDefault(false);
    cmdReplace->setDefault(true);

    auto* layout = new QGridLayout(this);
    auto* lookedUp = new QLabel(QStringLiteral("Looked &up:"), this);
    lookedUp->setBuddy(txtLookedUp);
    layout->addWidget(lookedUp, 0, 0);
    layout->addWidget(txtLookedUp, 1, 0);
    auto* replaceWith = new QLabel(QStringLiteral("Replace &with:"), this);
    replaceWith->setBuddy(txtReplaceWith);
    layout->addWidget(replaceWith, 0, 1);
    layout->addWidget(txtReplaceWith, 1, 1);
    auto* meanings = new QLabel(QStringLiteral("&Meanings:"), this);
    meanings->setBuddy(lstMeanings);
    layout->addWidget(meanings, 2, 0);
    layout->addWidget(lstMeanings, 3, 0);
    auto* synonyms = new QLabel(QStringLiteral("&Synonyms:"), this);
    synonyms->setBuddy(lstSynonyms);
    layout->addWidget(synonyms, 2, 1);
    layout->addWidget(lstSynonyms, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdLookUp);
    buttons->addStretch();
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnMinimumWidth(0, 220);
    layout->setColumnMinimumWidth(1, 220);

    // Each meaning's item carries its synonyms under Qt::UserRole. Clearing the meanings gives row
    // -1, which leaves the synonym list empty. Selecting the first synonym then passes it on to
    // txtReplaceWith.
    connect(lstMeanings, &QListWidget::currentRowChanged, this, [this](int row) {
        lstSynonyms->clear();
        const QVariant synonymsOf = row >= 0 ? lstMeanings->item(row)->data(Qt::UserRole) : QVariant();
        lstSynonyms->addItems(synonymsOf.toStringList());
        if (lstSynonyms->count() > 0)
            lstSynonyms->setCurrentRow(0);
    });
    connect(lstSynonyms, &QListWidget::currentTextChanged, txtReplaceWith, &QLineEdit::setText);
    // Looks up the text in the replacement field, not txtLookedUp. The double-clicked synonym is
    // already there, so the user can walk from one synonym to the next.
    connect(lstSynonyms, &QListWidget::itemDoubleClicked, this, [this] { lookUp(txtReplaceWith->text()); });
    connect(cmdLookUp, &QPushButton::clicked, this, [this] { lookUp(txtReplaceWith->text()); });
    connect(cmdReplace, &QPushButton::clicked, this, [this] {
        // Blanks alone are trimmed to an empty string, which ThesaurusDialog() takes as no
        // replacement.
        mReplacement = txtReplaceWith->text().trimmed();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the connections because filling the synonyms and the replacement field relies on
    // their signals.
    lookUp(word);
}

void ThesaurusWindow::lookUp(const QString& word)
{
    const QString w = word.trimmed();
    txtLookedUp->setText(w);
    lstMeanings->clear();
    lstSynonyms->clear();
    // Set after the lists are cleared, as clearing the synonyms can empty this field. It keeps the
    // looked-up word unless a synonym is selected below.
    txtReplaceWith->setText(w);
    if (w.isEmpty())
        return;
    const QList<ThesaurusMeaning> meanings = mChecker.meanings(w);
    for (const ThesaurusMeaning& meaning : meanings) {
        auto* item = new QListWidgetItem(meaning.definition, lstMeanings);
        item->setData(Qt::UserRole, meaning.synonyms);
    }
    if (meanings.isEmpty()) {
        auto* item
            = new QListWidgetItem(mChecker.hasThesaurus() ? QStringLiteral("No meanings found for \"%1\".").arg(w)
                                                          : QStringLiteral("No thesaurus is installed."),
                lstMeanings);
        // The message is shown as a list item without flags, so it cannot be selected. Returning
        // here leaves no current row and the looked-up word in the replacement field.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    // Starts the chain of signals: the first meaning fills the synonyms, and the first synonym
    // goes into txtReplaceWith.
    lstMeanings->setCurrentRow(0);
}

// An empty result means either that the window was cancelled or that the replacement was left
// blank; callers cannot tell the two apart.
QString ThesaurusWindow_Ask(SpellChecker& checker, QWidget* parent, const QString& word)
{
    ThesaurusWindow window(word, checker, parent);
    return window.exec() == QDialog::Accepted ? window.replacement() : QString();
}

// Selects a word at or after the caret, passes it to ask, and overwrites it with the answer. The
// lookup window is reached only through ask, so another source of replacements can be passed in.
void ThesaurusDialog(const ThesaurusAsk& ask, QWidget* control)
{
    guarded(QStringLiteral("Ex_TxControl9.ThesaurusDialog"), [&] {
        const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
        if (!sel)
            throw AppError(438, QStringLiteral("The control has no text."));
        const QString text = sel->Text();
        const int n = int(text.size());
        const int c = sel->SelStart();
        int w = 0;
        QString search;
        if (c <= 0) {
            w = 0;
            search = text;
        } else if (c >= n) {
            w = c;
        } else {
            int i = c - 1;
            while (i >= 0 && text.at(i).unicode() > 32)
                --i;
            w = i + 1;
            search = text.mid(w);
        }
        // Takes the first run of two or more unaccented Latin letters, so single letters are
        // skipped: in "a dog" with the caret at 1, the search starts at 0 and finds "dog" at 2.
        static const QRegularExpression run(QStringLiteral("[A-Za-z]{2,}"));
        const QRegularExpressionMatch m = run.match(search);
        QString word;
        // Without a word, which includes a caret at the end of the text, a single blank is passed
        // on. ThesaurusWindow trims it and opens with empty lists.
        if (!m.hasMatch()) {
            sel->setSelStart(w);
            word = QStringLiteral(" ");
        } else {
            // The match offset counts from the start of search, so the word is located again in
            // the full text from w on.
            const int at = int(text.indexOf(m.captured(), w));
            sel->setSelStart(at);
            sel->setSelLength(int(m.capturedLength()));
            word = sel->SelText();
        }
        const QString replacement = ask(control, word);
        // An empty answer leaves the text alone, with the word still selected.
        if (!replacement.isEmpty())
            sel->setSelText(replacement);
    });
}
