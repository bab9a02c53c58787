/*
 * Corrects the word just typed at the moment a delimiter follows it. A key event from a hooked
 * control becomes a character code, and the one shared engine compares the caret with its tracked
 * position, then collects the character or, on a delimiter, runs the capitalization and format
 * steps and replaces the word in the control. This happens before the control inserts the key, so
 * positions here are those before insertion. Switches and replacement pairs come in through
 * AutoCorrect_UpdateGrid, which hands the pairs to the spelling checker instead of applying them
 * here.
 */
#include "richtextui/AutoCorrect.h"

#include "richtextui/RichTextView.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "platform/TextSelection.h"
#include "richtext/SpellChecker.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Files.h"
#include "textlib/Lst_Parse.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTextEdit>

namespace {

int16_t switchSetting(const char* key)
{
    // The number at the start of the text; a text that does not start with one counts as 0, and
    // one beyond the range of numbers is kept to 16 bits like any other large number.
    const double value = Rt::valUnbounded(AppCon_GetStr(QString::fromLatin1(key), QStringLiteral("1")));
    // Limits are applied before the cast, as converting an out-of-range double to int16_t is
    // undefined. The cast drops the fraction, so "0.5" becomes 0 and switches the option off.
    if (value >= 32767)
        return 32767;
    if (value <= -32768)
        return -32768;
    return int16_t(value);
}

// Word delimiters by character code: tab to "!", "#" to the apostrophe, "*" to ",", "." and
// ":" to "@". Every other code, and every character beyond the 8-bit code page, belongs to a
// word.
bool isDelimiter(int code)
{
    // The gaps matter to formattedWord: the double quote (34), the parentheses (40, 41), the
    // hyphen (45), the slash (47) and the digits stay in the word, otherwise "--", "1/2" or "(c)"
    // could not be seen whole. The apostrophe (39) does end a word.
    return (code >= 9 && code <= 33) || (code >= 35 && code <= 39) || (code >= 42 && code <= 44) || code == 46
        || (code >= 58 && code <= 64);
}

// True when the text holds at least one character with a separate upper-case form, in effect a
// small letter. Digits and signs change in neither direction and so count as neither small nor
// capital.
bool differsFromUpper(const QString& s)
{
    return s != s.toUpper();
}
bool differsFromLower(const QString& s)
{
    return s != s.toLower();
}

QString properCase(const QString& word)
{
    if (word.isEmpty())
        return word;
    return word.left(1).toUpper() + word.mid(1).toLower();
}

} // namespace

void AutoCorrector::loadSwitches()
{
    switches.autoCorrect = switchSetting("AutoCorrect.Enabled");
    switches.capitalization = switchSetting("AutoCorrect.Capitalization");
    switches.capitalizeDays = switchSetting("AutoCorrect.Capitalize Days");
    switches.useAutoReplace = switchSetting("SpellCheck.Use AutoReplace");
    switches.autoFormat = switchSetting("AutoFormat.Enabled");
    switches.smartQuotes = switchSetting("AutoFormat.Smart Quotes");
    switches.fractions = switchSetting("AutoFormat.Fractions");
    switches.dashes = switchSetting("AutoFormat.Dashes");
    switches.marks = switchSetting("AutoFormat.Marks");
}

QString AutoCorrector::correctedWord(const QString& word) const
{
    if (word.isEmpty())
        return word;
    QString c = word;
    if (switches.capitalization != 0) {
        const qsizetype n = c.size();
        // A small first letter with a capital anywhere after it: "tHE" becomes "The", and "eMail"
        // becomes "Email". The branches exclude each other, so at most one of them changes the
        // word.
        if (n >= 2 && differsFromUpper(c.left(1)) && differsFromLower(c.mid(1))) {
            c = properCase(c); // tHE
        } else if (n >= 3 && differsFromUpper(c.mid(2, 1)) && !differsFromUpper(c.left(2))
            && !(n == 3 && c.at(2) == u's')) {
            c = properCase(c); // THe, but CDs stays
        } else if (c == QLatin1String("i")) {
            c = QStringLiteral("I");
        }
    }
    if (switches.capitalizeDays != 0) {
        static const QStringList days = { QStringLiteral("sunday"), QStringLiteral("monday"), QStringLiteral("tuesday"),
            QStringLiteral("wednesday"), QStringLiteral("thursday"), QStringLiteral("friday"),
            QStringLiteral("saturday") };
        // The whole word is compared without regard to case, so "monday" and "MONDAY" both become
        // "Monday" while "mondays" is left alone. This works even with the capitalization switch
        // off.
        if (days.contains(c.toLower()))
            c = properCase(c);
    }
    return c;
}

QString AutoCorrector::formattedWord(const QString& word) const
{
    QString c = word;
    if (switches.smartQuotes != 0 && !c.isEmpty()) {
        // The opening quote is replaced first, so a word that is a single quote mark becomes an
        // opening one and the second test no longer matches it.
        if (c.front() == u'"')
            c[0] = QChar(0x201C);
        if (c.back() == u'"')
            c[c.size() - 1] = QChar(0x201D);
    }
    // From here on the whole word must match, so 1/2 inside double quotes stays as it is.
    if (switches.fractions != 0) {
        if (c == QLatin1String("1/4"))
            c = QString(QChar(0x00BC));
        else if (c == QLatin1String("1/2"))
            c = QString(QChar(0x00BD));
        else if (c == QLatin1String("3/4"))
            c = QString(QChar(0x00BE));
    }
    if (switches.dashes != 0 && c == QLatin1String("--"))
        c = QString(QChar(0x2014));
    if (switches.marks != 0) {
        if (c == QLatin1String("(c)") || c == QLatin1String("(C)"))
            c = QString(QChar(0x00A9));
        else if (c == QLatin1String("(r)") || c == QLatin1String("(R)"))
            c = QString(QChar(0x00AE));
        else if (c == QLatin1String("(tm)") || c == QLatin1String("(TM)"))
            c = QString(QChar(0x2122));
    }
    return c;
}

void AutoCorrector::keyPress(TextSelection& control, int keyCode)
{
    if (mBusy) {
        // Typed by the control's own reaction to the correction under way: the outer press
        // finishes its correction and the next press starts afresh.
        mResyncPending = true;
        return;
    }
    if (switches.autoCorrect == 0 && switches.autoFormat == 0)
        return;
    // Replacing text in handle() may make the control send key presses of its own, and this flag
    // turns them away at the top. It is cleared after guarded() has returned, so a reported error
    // does not leave the engine blocked.
    mBusy = true;
    const bool handled = guarded(QStringLiteral("Autocorx.AutoCorrect_TextBox_KeyPress"), false, [&] {
        handle(control, keyCode);
        return true;
    });
    // After an error the buffer may no longer match the text, so the collected letters are
    // dropped.
    if (!handled)
        mBuffer.clear();
    mBusy = false;
}

void AutoCorrector::handle(TextSelection& control, int keyCode)
{
    const int start = control.SelStart();
    // mPosition is where the caret stood before the last tracked key, so after a key at 5 the next
    // one must find the caret at 6. Any other place means the user clicked, moved or changed
    // fields. This key is then not collected, and the buffer holds only the rest of its word.
    if (mResyncPending || start != mPosition + 1) {
        mResyncPending = false;
        mPosition = start;
        mBuffer.clear();
        return;
    }
    if (keyCode == 8) {
        // Deleting moves the caret back by one. With mPosition 7 the caret is at 8 and goes to 7,
        // so mPosition must become 6 for the next key to match.
        mPosition -= 1;
        if (mBuffer.size() < 2)
            mBuffer.clear();
        else
            mBuffer.chop(1);
        return;
    }
    if (!isDelimiter(keyCode)) {
        const char32_t character = char32_t(keyCode);
        mBuffer += QString::fromUcs4(&character, 1);
        mPosition += 1;
        return;
    }
    // Now equal to the caret position, which is right for every early return below, because the
    // delimiter will still be inserted there.
    mPosition += 1;
    const QString w = mBuffer;
    mBuffer.clear();
    const int n = int(w.size());
    QString c = w;
    // A step that fails leaves the word as it was: never an empty text in its place.
    if (switches.autoCorrect != 0)
        c = guarded(QStringLiteral("Autocorx.AutoCorrect_CorrectedWord"), c, [&] { return correctedWord(c); });
    if (switches.autoFormat != 0)
        c = guarded(QStringLiteral("Autocorx.AutoFormat_CorrectedWord"), c, [&] { return formattedWord(c); });
    if (c == w)
        return;
    // One character in front of the word is needed to judge where it starts, so the caret must be
    // at least n + 1 from the beginning of the text.
    if (control.SelStart() < n + 1)
        return; // the word begins the text
    // The selection covers the word and the character before it. In "a tHE" the caret is at 5 and
    // n is 3, so it starts at 1 and holds " tHE".
    control.setSelStart(control.SelStart() - n - 1);
    control.setSelLength(n + 1);
    const QString selected = control.SelText();
    const QChar p = selected.isEmpty() ? QChar(0) : selected.front();
    // Only a blank or control character in front lets the correction through. The caret goes back
    // to its old place, or the pending delimiter would overwrite the selection.
    if (p.unicode() > 32) {
        // The buffer held only the end of a longer word.
        control.setSelStart(mPosition);
        control.setSelLength(0);
        return;
    }
    // The character in front is written back unchanged along with the new word. The tracker then
    // follows the change in length: for "x --" the caret was at 4 and ends at 4 - 2 + 1 = 3, where
    // the control inserts the delimiter.
    control.setSelText(QString(p) + c);
    mPosition = mPosition - n + int(c.size());
    control.setSelStart(mPosition);
}

AutoCorrector& autoCorrector()
{
    static AutoCorrector engine;
    return engine;
}

QString AutoCorrect_PairFile()
{
    return appData().DictionaryFile(QStringLiteral("AutoCorrect.txt"));
}

QList<AutoCorrectPair> AutoCorrect_PairsFromLines(const StrList& lines)
{
    QList<AutoCorrectPair> pairs;
    // StrList counts from 1, both for the lines and for the pieces. A line such as "a > b > c" has
    // three pieces and is skipped.
    for (int i = 1; i <= lines.count(); ++i) {
        const QString line = lines.at(i);
        if (line.isEmpty())
            continue;
        StrList pieces;
        Lst_ParseToBuild(line, QStringLiteral(">"), 0, pieces);
        Lst_Trim(pieces);
        if (pieces.count() == 2)
            pairs.append({ pieces.at(1), pieces.at(2) });
    }
    return pairs;
}

int AutoCorrect_ReadPairs(const QString& path, QList<AutoCorrectPair>& pairs)
{
    pairs.clear();
    StrList lines;
    const int status = Lst_Read(path, lines);
    if (status == 0)
        pairs = AutoCorrect_PairsFromLines(lines);
    return status;
}

bool AutoCorrect_WritePairs(const QString& path, const QList<AutoCorrectPair>& pairs)
{
    QByteArray bytes;
    for (const AutoCorrectPair& pair : pairs)
        bytes += Win1252::encode(pair.word + QStringLiteral(" > ") + pair.replacement) + "\r\n";
    // QSaveFile writes to a temporary file, so returning before the commit leaves the existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return commitWhole(file);
}

void AutoCorrect_UpdateGrid()
{
    guarded(QStringLiteral("Autocorx.AutoCorrect_UpdateGrid"), [] {
        AutoCorrector& engine = autoCorrector();
        engine.loadSwitches();
        SpellChecker& checker = spellChecker();
        checker.setAutoReplaceOption(true);
        // Unlike the other switches, which are on for any value but 0, this one must be exactly 1
        // for the pairs to be loaded.
        if (engine.switches.useAutoReplace != 1)
            return;
        QList<AutoCorrectPair> pairs;
        if (AutoCorrect_ReadPairs(AutoCorrect_PairFile(), pairs) != 0)
            return;
        for (const AutoCorrectPair& pair : std::as_const(pairs))
            checker.addReplacement(pair.word, pair.replacement);
    });
}

void AutoCorrect_TextBox_KeyPress(QWidget* control, int keyCode)
{
    // Arrow keys and shortcuts leave the tracker alone; if they moved the caret, the position test
    // at the next typed character notices it.
    if (keyCode == 0)
        return;
    guarded(QStringLiteral("Autocorx.AutoCorrect_TextBox_KeyPress"), [&] {
        const std::unique_ptr<TextSelection> selection = TextSelection::of(control);
        if (selection)
            autoCorrector().keyPress(*selection, keyCode);
    });
}

QString AutoCorrect_CorrectedWord(const QString& word)
{
    return guarded(QStringLiteral("Autocorx.AutoCorrect_CorrectedWord"), word,
        [&] { return autoCorrector().correctedWord(word); });
}

QString AutoFormat_CorrectedWord(const QString& word)
{
    return guarded(
        QStringLiteral("Autocorx.AutoFormat_CorrectedWord"), word, [&] { return autoCorrector().formattedWord(word); });
}

int AutoCorrect_KeyCode(int qtKey, const QString& text)
{
    switch (qtKey) {
    // These keys are told apart by key code, whatever text the event carries, so both Enter keys
    // give 13.
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    if (text.isEmpty())
        return 0;
    // Going through UCS-4 joins a surrogate pair into one code, which handle() turns back into the
    // same text.
    const char32_t code = text.toUcs4().value(0);
    // Shortcuts with Control type no character.
    if (code < 32 || code == 127)
        return 0;
    return int(code);
}

namespace {

// Passes the key presses of a one-line or multi-line box to the engine before the box acts.
class AutoCorrectKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QWidget* control = qobject_cast<QWidget*>(watched);
            // A multi-line box's key events arrive at its viewport's owner, the box itself.
            AutoCorrect_TextBox_KeyPress(control, AutoCorrect_KeyCode(key->key(), key->text()));
        }
        // The event is only observed, so the box still receives the key and inserts the character
        // after any correction.
        return false;
    }
};

} // namespace

// To be called once for each control. With a second hook each key would arrive twice at the same
// caret position, the tracker would take the repeat for a jump and empty the buffer, and no word
// would be corrected.
bool AutoCorrect_Hook(QWidget* control)
{
    if (auto* view = qobject_cast<RichTextView*>(control)) {
        // Naming the view as context ends the connection when it is destroyed, so the captured
        // pointer is not used after that.
        QObject::connect(
            view, &RichTextView::keyTyped, view, [view](int& code) { AutoCorrect_TextBox_KeyPress(view, code); });
        return true;
    }
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control)
        || qobject_cast<QPlainTextEdit*>(control)) {
        // The control is the filter's parent and deletes it along with itself.
        control->installEventFilter(new AutoCorrectKeyFilter(control));
        return true;
    }
    return false;
}
