/*
 * Shows a text in an editable box, returns it on OK and prints all of it or the selection. edit()
 * runs the form modally: load() fills the box and notes the text's kind of line break, and text()
 * puts that break back, because the box itself works with bare LF. printText() lets the user
 * choose a printer in the shared CommonDialog, then prints on the given surface or on one made for
 * that print.
 */
#include "platform/TextPrompterForm.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/PrintSurface.h"
#include "host/Runtime.h"
#include "host/gui/QtPrintSurface.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/DialogPictures.h"
#include "platform/FormSupport.h"
#include "textlib/String_Print.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace {

// The text box shows paragraphs; the program's texts break lines with CR LF.
QString fromParagraphs(QString text, const QString& lineBreak)
{
    // A cursor's selectedText() separates paragraphs with U+2029, while toPlainText() uses LF.
    // Mapping both separators to LF lets one function serve both sources.
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    if (lineBreak != QLatin1String("\n"))
        text.replace(u'\n', lineBreak);
    return text;
}

PrintFont printFontOf(const QFont& f)
{
    PrintFont p;
    p.name = f.family();
    // pointSizeF() is -1 for a font sized in pixels; 10 points are used then.
    p.size = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    p.bold = f.bold();
    p.italic = f.italic();
    p.underline = f.underline();
    p.strikethrough = f.strikeOut();
    return p;
}

} // namespace

TextPrompterForm::TextPrompterForm(PrintSurface* printSurface, QWidget* parent)
    : QDialog(parent)
    , mPrintSurface(printSurface)
    , mField(new QPlainTextEdit(this))
    , mPrint(new QPushButton(QStringLiteral("&Print..."), this))
    , mOk(new QPushButton(QStringLiteral("&OK"), this))
    , mCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("TextPrompter"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView, nullptr, this));
    mField->setObjectName(QStringLiteral("TextField"));
    mField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mPrint->setObjectName(QStringLiteral("PrintButton"));
    // Turned off for all three buttons, so none of them becomes the default that Enter presses.
    mPrint->setAutoDefault(false);
    mOk->setObjectName(QStringLiteral("OkButton"));
    mOk->setAutoDefault(false);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    mCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mPrint);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mField, 1);
    layout->addLayout(buttons);

    resize(FormSupport_TwipsToPixelsX(this, 4560), FormSupport_TwipsToPixelsY(this, 2280));

    connect(mPrint, &QPushButton::clicked, this, &TextPrompterForm::printText);
    connect(mOk, &QPushButton::clicked, this, &TextPrompterForm::accept);
    connect(mCancel, &QPushButton::clicked, this, &TextPrompterForm::reject);
}

void TextPrompterForm::load(const PromptText& text)
{
    setWindowTitle(text.title);
    // Only a text with LF and no CR LF at all keeps LF. A single line counts as CR LF, and a mixed
    // text such as "a\r\nb\nc" comes back with CR LF throughout.
    const bool loneLineFeeds = text.text.contains(u'\n') && !text.text.contains(QLatin1String("\r\n"));
    mLineBreak = loneLineFeeds ? QStringLiteral("\n") : QStringLiteral("\r\n");
    mField->setPlainText(text.text);
    // Without a positive height the size from the constructor stays.
    if (text.height <= 0)
        return;
    int height = FormSupport_TwipsToPixelsY(this, text.height);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // A height beyond the screen is cut to the space below the window's top, less 200 twips.
        // With a screen area from 0 to 1039, the window at y 0 and 96 dpi, a request for 1200
        // pixels becomes about 1039 - 0 - 13 = 1026.
        if (area.height() < height)
            height = area.bottom() - std::max(area.top(), y()) - FormSupport_TwipsToPixelsY(this, 200);
    }
    // The frame is the desktop's: the size set is that of the window's inside.
    resize(height * 5 / 4, height);
}

QString TextPrompterForm::text() const
{
    return fromParagraphs(mField->toPlainText(), mLineBreak);
}

std::optional<QString> TextPrompterForm::edit(const PromptText& text, QWidget* parent, PrintSurface* printSurface)
{
    // The form lives on the stack, so its text must be read before this function returns.
    TextPrompterForm form(printSurface, parent);
    form.load(text);
    FormSupport_NormalPointer pointer;
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.text();
}

void TextPrompterForm::printText()
{
    const QString caption = windowTitle();
    // The dialog object is shared, so the flags, title and CancelError it needs are set anew for
    // each print.
    CommonDialog& cd = CmnDlg();
    // Becomes true only as the last step of the guarded block, so any failure in there leaves it
    // false and printing is given up.
    bool prepared = false;
    guarded(QStringLiteral("TextPrompterPrint"), [&] {
        App_ShowWaitCursor(QString());
        cd.Flags = Prompt_PrinterFlags();
        // With nothing selected the dialog is told so, and printing a selection is not on offer.
        if (!mField->textCursor().hasSelection())
            cd.Flags |= CommonDialog::NoSelection;
        prepared = true;
    });
    if (!prepared) {
        App_RestoreCursor();
        return;
    }
    try {
        cd.DialogTitle = QLatin1String("Print ") + caption;
        App_SetStatusText(cd.DialogTitle);
        // Makes cancelling the printer dialog arrive as an AppError with ErrCancel, which skips
        // the printing code below.
        cd.CancelError = true;
        cd.ShowPrinter();

        // LF is used here whatever mLineBreak says, so that the selection has the same breaks as
        // the whole text from toPlainText().
        const QString selected = fromParagraphs(mField->textCursor().selectedText(), QStringLiteral("\n"));
        const QString whole = mField->toPlainText();
        PrintSurface* surface = mPrintSurface;
        // Declared outside the if, because the surface made there must last until String_Print has
        // finished.
        std::unique_ptr<QtPrintSurface> own;
        if (!surface) {
            own = std::make_unique<QtPrintSurface>(cd.printer());
            surface = own.get();
        }
        surface->setFont(printFontOf(mField->font()));
        // Tested after ShowPrinter, so that the choice made in the dialog decides what is printed.
        if (cd.Flags & CommonDialog::Selection) {
            App_SetStatusText(QLatin1String("Printing selection from ") + caption);
            String_Print(selected, *surface);
        } else {
            App_SetStatusText(QLatin1String("Printing ") + caption);
            String_Print(whole, *surface);
        }
    } catch (const AppError& e) {
        // Cancelling is a normal outcome and stays silent; other AppErrors are shown with the
        // window's title.
        if (e.number() != Rt::ErrCancel)
            Debug_ErrorDialog(e.number(), e.text(), QLatin1String("Printing ") + caption);
    }
    // Reached after printing, cancelling and a reported AppError alike, to end the wait cursor set
    // at the start.
    App_RestoreCursor();
}
