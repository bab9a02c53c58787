// The main window's text commands (Edit, font, plain format, change case) on the designer's
// rich-text view give the same text, selection and clipboard as on a plain QTextEdit: both are
// reached through their text selection, so no command is "not offered" on either.
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

using namespace MainWindowTest;

namespace {

// Runs a table of commands by emitting the command bar's toolClick signal, every row once per kind
// of editor and each time in a new program and window. A run brings text, selection and clipboard
// to the row's starting state, prepares the answers to prompts and dialogs, clears the
// diagnostics, clicks, and compares the outcome with the row. The diagnostics are cleared last, so
// that a report from the preparation is not charged to the command. Selecting, typing and reading
// back go through one TextSelection, which lets the same expectations serve both editors.
enum class Editor { TextEdit, RichTextView };

// A designer-like window whose text control ("TXNormal") is either editor.
struct TextWindow {
    TextWindow(StartedProgram& program, Editor editor)
    {
        FakeDocument* doc = program.add(QStringLiteral("D"), DocumentKind::Questionnaire);
        if (editor == Editor::TextEdit) {
            control = doc->text;
        } else {
            // The document's own box gives up its name and is hidden, so that the view added below
            // is the one called "TXNormal".
            doc->text->setObjectName(QStringLiteral("SpareBox"));
            doc->text->hide();
            rich = new RichText(doc);
            auto* view = new RichTextView(rich, doc);
            view->setObjectName(QStringLiteral("TXNormal"));
            doc->layout()->addWidget(view);
            control = view;
        }
        selection = TextSelection::of(control);
        // Positions in the test rest on this text: it is 11 characters long, and "world" starts at
        // 6 and is 5 long.
        if (editor == Editor::TextEdit)
            doc->text->setPlainText(QStringLiteral("Hello world"));
        else
            rich->setText(QStringLiteral("Hello world"));
    }

    // The format of the character at `position`; the selection is put back.
    QTextCharFormat formatAt(int position)
    {
        // Both values are read before the selection moves to the single character; afterwards the
        // start goes back before the length, which counts from it.
        const int start = selection->SelStart(), length = selection->SelLength();
        selection->setSelStart(position);
        selection->setSelLength(1);
        const QTextCharFormat format = selection->charFormat();
        selection->setSelStart(start);
        selection->setSelLength(length);
        return format;
    }
    bool boldAt(int position) { return formatAt(position).fontWeight() >= QFont::DemiBold; }

    QWidget* control = nullptr;
    // Stays null when the editor is the plain text edit.
    RichText* rich = nullptr;
    std::unique_ptr<TextSelection> selection;
};

// Offers the same word as HTML and as plain text, so a paste that keeps the formatting (bold) can
// be told from one that drops it. The clipboard takes ownership of the object.
QMimeData* boldThere()
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>there</b>"));
    data->setText(QStringLiteral("there"));
    return data;
}

// The reports written while the command ran, as "procedure number".
QStringList reports()
{
    QStringList found;
    for (const QString& line : diagnosticsText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The number is the third field between ", " separators and the procedure is the text
        // inside the first pair of single quotes: "a, 'Foo', 13, b" gives "Foo 13". Lines numbered
        // 9999 are left out.
        const QString number = line.section(QStringLiteral(", "), 2, 2);
        if (number != QLatin1String("9999"))
            found << line.section(u'\'', 1, 1) + u' ' + number;
    }
    return found;
}

} // namespace

TEST(TextCommands, WorkTheSameOnARichTextViewAsOnATextEdit)
{
    // Selected marks "world"; Typed appends "!" at the end, giving undo something to take back;
    // TypedAndUndone also undoes it, giving redo something to restore.
    enum class Before { Selected, SelectedFormatted, Typed, TypedAndUndone };
    const struct {
        const char* tool;
        Before before;
        bool clipboard; // holds bold "there"; else empty
        const char* text;
        const char* selected;
        const char* clipboardAfter;
        bool boldAt6;
        int pointsAt6 = 0; // 0: not looked at
    } cases[] = {
        { "miEUndo", Before::Typed, false, "Hello world", "", "", false },
        { "miERedo", Before::TypedAndUndone, false, "Hello world!", "", "", false },
        { "miECut", Before::Selected, false, "Hello ", "", "world", false },
        { "miECopy", Before::Selected, false, "Hello world", "world", "world", false },
        { "miEPaste", Before::Selected, true, "Hello there", "", "there", true },
        { "miEPasteSpecial", Before::Selected, true, "Hello there", "", "there", false },
        { "miEPasteSpecial", Before::Selected, false, "Hello world", "world", "", false },
        { "miEClear", Before::Selected, false, "Hello ", "", "", false },
        { "miESelectAll", Before::Selected, false, "Hello world", "Hello world", "", false },
        // The font dialog's choice (20 points) goes to the selection.
        { "miOFont", Before::Selected, false, "Hello world", "world", "", false, 20 },
        { "miOResetFont", Before::SelectedFormatted, false, "Hello world", "world", "", false },
        // Change Case, UPPERCASE chosen: the converted text stays selected.
        { "miOChangeCase", Before::Selected, false, "Hello WORLD", "WORLD", "", false },
    };
    for (const auto& c : cases) {
        for (const Editor editor : { Editor::TextEdit, Editor::RichTextView }) {
            SCOPED_TRACE(std::string(c.tool) + " " + std::to_string(int(c.before))
                + (editor == Editor::TextEdit ? " on a text edit" : " on a rich-text view"));
            StartedProgram program;
            TextWindow window(program, editor);
            // Stops here if the main window would send the command to some other control, as the
            // checks below would then say nothing about this editor.
            ASSERT_EQ(program.window->ActiveTXControl(), window.control);
            TextSelection& sel = *window.selection;
            if (c.before == Before::Typed || c.before == Before::TypedAndUndone) {
                sel.setSelStart(11);
                sel.setSelText(QStringLiteral("!"));
                if (c.before == Before::TypedAndUndone)
                    sel.undo();
            } else {
                sel.setSelStart(6);
                sel.setSelLength(5);
            }
            if (c.before == Before::SelectedFormatted) {
                QTextCharFormat all;
                all.setFontWeight(QFont::Bold);
                all.setFontItalic(true);
                all.setFontUnderline(true);
                all.setFontStrikeOut(true);
                sel.mergeCharFormat(all);
                // Makes sure the formatting took hold; otherwise the reset row would pass with a
                // command that does nothing.
                ASSERT_TRUE(window.boldAt(6));
            }
            // The clipboard is shared by the whole process, so the previous run's contents would
            // still be there.
            QGuiApplication::clipboard()->clear();
            if (c.clipboard)
                QGuiApplication::clipboard()->setMimeData(boldThere());
            // Queued ahead because the command asks while the click is being handled; in the
            // miOChangeCase row this choice is UPPERCASE.
            program.prompts.queueChoice(1);
            if (QString::fromLatin1(c.tool) == QLatin1String("miOFont")) {
                // The modal dialog holds up the click until it closes, so the timer is set
                // beforehand and fires in the dialog's own event loop. Only the size of the
                // dialog's current font is changed.
                QTimer::singleShot(0, [] {
                    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(dialog, nullptr);
                    QFont larger = dialog->currentFont();
                    larger.setPointSize(20);
                    dialog->setCurrentFont(larger);
                    dialog->accept();
                });
            }
            clearDiagnostics();

            CommandBar& bar = program.window->commandBar();
            emit bar.toolClick(&bar.tool(QString::fromLatin1(c.tool)));

            EXPECT_EQ(sel.Text(), QString::fromLatin1(c.text));
            EXPECT_EQ(sel.SelText(), QString::fromLatin1(c.selected));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.clipboardAfter));
            // Cut and clear leave "Hello ", 6 characters, so position 6 holds no character and
            // their boldAt6 is not looked at.
            if (sel.Text().size() > 6) {
                EXPECT_EQ(window.boldAt(6), c.boldAt6);
            }
            if (c.pointsAt6) {
                // Point sizes are floating-point numbers, hence the rounding before the comparison
                // with a whole number.
                EXPECT_EQ(qRound(window.formatAt(6).fontPointSize()), c.pointsAt6);
            }
            if (c.before == Before::SelectedFormatted) {
                // "world" is still selected after the reset, so this is its format; the weight was
                // already checked through boldAt.
                const QTextCharFormat after = sel.charFormat();
                EXPECT_FALSE(after.fontItalic() || after.fontUnderline() || after.fontStrikeOut());
            }
            EXPECT_EQ(reports(), QStringList());
        }
    }
    QGuiApplication::clipboard()->clear();
}
