/*
 * Fills six text boxes from a control's page, checks them on each change and writes them back on
 * OK. The box texts are the working state: Af_Open turns the control's twips into inch text,
 * VldPgePrp reads the texts to colour the boxes, size the thumbnail and enable OK, and btnOK_Click
 * turns them back into twips. The paper list and the two size boxes are tied both ways: choosing a
 * paper fills the boxes, and leaving one of them picks the nearest paper. The target control is
 * held only while Af_Open runs, so the slots that write to it depend on that call.
 */
#include "richtextui/TxPageSetup.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "platform/CommonDialogs.h"
#include "platform/ControlHelpers.h"
#include "platform/WindowPlacement.h"
#include "richtext/RichText.h"
#include "richtextui/PageSetupRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Places and sizes of the dialog are kept in twips; the screen shows 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;
// In twips: the shadow lies 30 / 15 = 2 pixels right of and below the page.
constexpr int kShadowOffset = 30;
// Extra height in twips below a tall page. With the shadow's offset it comes to 530 / 15 = 35
// pixels.
constexpr int kGrowthMargin = 500;
// Loading and saving the placement must use the same key, so both take it from here.
const QString kPlacement = QStringLiteral("Page Setup");

// Integer division drops the rest: 1455 twips give 97 pixels, and 1470 are needed for 98.
int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// The page thumbnail: a tenth-scale page whose lines show where the text goes.
class PagePicture final : public QWidget {
public:
    explicit PagePicture(QWidget* parent)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
    // Replaces the whole set of lines, in twips of the thumbnail and not in pixels. The update
    // only schedules a repaint, so several calls in a row cost little.
    void setLines(QList<QLine> lines)
    {
        mLines = std::move(lines);
        update();
    }

protected:
    // The border is drawn first, in pixels, one pixel short on the right and bottom because
    // drawRect reaches one pixel past the given size. Then the painter is scaled so that a line at
    // 150 twips lands on pixel 10. The pen is scaled too, so it must be 15 wide to show as one
    // pixel.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Text));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
        QPen pen(palette().color(QPalette::Text));
        pen.setWidth(kTwipsPerPixel);
        p.setPen(pen);
        for (const QLine& line : mLines)
            p.drawLine(line);
    }

private:
    QList<QLine> mLines;
};

QLineEdit* lengthBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(90);
    return box;
}

// Starts from the box's own palette so that its other colours stay. Valid text is set to plain
// black, whatever the palette had before.
void setTextColour(QLineEdit* box, bool valid)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, valid ? QColor(0, 0, 0) : QColor(255, 0, 0));
    box->setPalette(pal);
}

} // namespace

// Builds the widgets and connects them, but leaves the boxes and the paper list empty; Af_Open
// fills them. The connections are made here so that this filling already runs the checks.
TxPageSetup::TxPageSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TxPageSetup"));
    setWindowTitle(tr("Page Setup"));

    fmeMargins = new QGroupBox(tr("&Margins"), this);
    fmeMargins->setObjectName(QStringLiteral("fmeMargins"));
    txtTopMargin = lengthBox(fmeMargins, "txtTopMargin");
    txtBottomMargin = lengthBox(fmeMargins, "txtBottomMargin");
    txtLeftMargin = lengthBox(fmeMargins, "txtLeftMargin");
    txtRightMargin = lengthBox(fmeMargins, "txtRightMargin");
    auto* margins = new QFormLayout(fmeMargins);
    // The buddy link makes the underlined letter of a caption, such as Alt+T for the top margin,
    // move the focus to its box.
    const auto addRow = [](QFormLayout* form, QWidget* owner, const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, owner);
        label->setBuddy(box);
        form->addRow(label, box);
    };
    addRow(margins, fmeMargins, tr("&Top:"), txtTopMargin);
    addRow(margins, fmeMargins, tr("&Bottom:"), txtBottomMargin);
    addRow(margins, fmeMargins, tr("&Left:"), txtLeftMargin);
    addRow(margins, fmeMargins, tr("&Right:"), txtRightMargin);

    fmePaperSize = new QGroupBox(tr("&Paper Size"), this);
    fmePaperSize->setObjectName(QStringLiteral("fmePaperSize"));
    cboPaperSize = new QComboBox(fmePaperSize);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    cboPaperSize->setEditable(false);
    txtPaperHeight = lengthBox(fmePaperSize, "txtPaperHeight");
    txtPaperWidth = lengthBox(fmePaperSize, "txtPaperWidth");
    auto* paper = new QFormLayout(fmePaperSize);
    paper->addRow(cboPaperSize);
    addRow(paper, fmePaperSize, tr("&Height:"), txtPaperHeight);
    addRow(paper, fmePaperSize, tr("&Width:"), txtPaperWidth);

    // The thumbnail and its shadow sit in an area of their own that grows with the page.
    mThumbArea = new QWidget(this);
    mThumbArea->setObjectName(QStringLiteral("thumbArea"));
    // The width has room for a page of 16383 twips: 1638 + 60 = 1698 twips, or 113 pixels.
    // VldPgePrp later raises only the height, which starts at 1485 / 15 = 99 pixels.
    mThumbArea->setMinimumSize(pixels(16383 / 10 + 2 * kShadowOffset), pixels(1455 + kShadowOffset));
    shpShadow = new QFrame(mThumbArea);
    shpShadow->setObjectName(QStringLiteral("shpShadow"));
    shpShadow->setAutoFillBackground(true);
    QPalette shadow = shpShadow->palette();
    shadow.setColor(QPalette::Window, Qt::black);
    shpShadow->setPalette(shadow);
    picPage = new PagePicture(mThumbArea);
    picPage->setObjectName(QStringLiteral("picPage"));
    picPage->setGeometry(0, 0, pixels(1335), pixels(1455));
    shpShadow->setGeometry(pixels(kShadowOffset), pixels(kShadowOffset), picPage->width(), picPage->height());
    // The shadow has the page's size and must stay beneath it, so that only its right and bottom
    // edges show.
    shpShadow->lower();

    cmdPrinterSetup = new QPushButton(tr("&Printer Setup..."), this);
    cmdPrinterSetup->setObjectName(QStringLiteral("cmdPrinterSetup"));
    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* left = new QVBoxLayout;
    left->addWidget(fmeMargins);
    left->addWidget(fmePaperSize);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrinterSetup);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addWidget(mThumbArea, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so raising the thumbnail area's minimum height is
    // enough to make the window grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The filter reports when a box loses the focus. textChanged, unlike textEdited, also fires
    // for texts set by code, so a paper chosen from the list is checked like typed sizes.
    for (QLineEdit* box : boxes()) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { VldPgePrp(); });
    }
    // This signal also follows index changes made by code. Code that must not overwrite the size
    // boxes has to block it, as Af_Open does while filling the list.
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, [this] { cboPaperSize_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [] {
        try {
            Prompt_PrinterSetup();
        } catch (...) {
            // The printer set-up is an offer; whatever it does, the page stays as the boxes say.
        }
    });
}

// The callers treat all six boxes alike, so they don't depend on this order; a new length box must
// be added here to be checked and formatted.
QList<QLineEdit*> TxPageSetup::boxes() const
{
    return { txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin, txtPaperWidth, txtPaperHeight };
}

// Can be called again on the same dialog: the result is reset and the list and boxes are filled
// anew. The control must outlive the call, since OK writes to it from inside exec().
bool TxPageSetup::Af_Open(RichText& tx)
{
    mTarget = &tx;
    mAccepted = false;
    guarded(QStringLiteral("Form_Load"), [&] {
        Form_LoadDim(this, kPlacement);
        // Without the block, the first item added would become current and cboPaperSize_Click
        // would put that paper's size in the boxes. The block ends with this step.
        QSignalBlocker block(cboPaperSize);
        cboPaperSize->clear();
        for (const PageSetupRules::PaperSize& size : PageSetupRules::paperSizes())
            cboPaperSize->addItem(QString::fromLatin1(size.name));
        // Adding to an empty list selects its first entry; this undoes that until the page's own
        // size is known.
        cboPaperSize->setCurrentIndex(-1);
    });
    guarded(QStringLiteral("Form_Load"), [&] {
        using PageSetupRules::TwipsToInchText;
        // Each text that changes runs VldPgePrp while later boxes still hold old values, so a
        // passing red or disabled state is normal here. The last change judges the full set. The
        // paper is selected only after both sizes are in place.
        txtLeftMargin->setText(TwipsToInchText(tx.PageMarginL()));
        txtTopMargin->setText(TwipsToInchText(tx.PageMarginT()));
        txtRightMargin->setText(TwipsToInchText(tx.PageMarginR()));
        txtBottomMargin->setText(TwipsToInchText(tx.PageMarginB()));
        txtPaperWidth->setText(TwipsToInchText(tx.PageWidth()));
        txtPaperHeight->setText(TwipsToInchText(tx.PageHeight()));
        SelectNearestPaperSize();
    });
    // Runs after Form_LoadDim, so with a parent the centred position counts. A 400 by 300 dialog
    // over a window centred at (800, 500) goes to (601, 351).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
    mTarget = nullptr;
    return mAccepted;
}

// Finds the paper by its shown name and sets both sizes, which in turn runs VldPgePrp. An entry
// without a positive width has no fixed size and leaves the boxes as they are.
void TxPageSetup::cboPaperSize_Click()
{
    guarded(QStringLiteral("cboPaperSize_click"), [&] {
        const QString name = cboPaperSize->currentText();
        for (const PageSetupRules::PaperSize& size : PageSetupRules::paperSizes()) {
            if (size.width <= 0 || name != QLatin1String(size.name))
                continue;
            txtPaperWidth->setText(PageSetupRules::TwipsToInchText(size.width));
            txtPaperHeight->setText(PageSetupRules::TwipsToInchText(size.height));
        }
    });
}

// Works on the inch texts as they stand in the boxes, so it must run after they have been set.
void TxPageSetup::SelectNearestPaperSize()
{
    guarded(QStringLiteral("SelectNearestPaperSize"), [&] {
        ListControl_SelectItem(
            cboPaperSize, PageSetupRules::nearestPaperSize(txtPaperWidth->text(), txtPaperHeight->text()));
    });
}

// Runs on every text change. Width and height drive the thumbnail separately: a valid one is
// applied even when the other is wrong, and an invalid one keeps the last good size.
bool TxPageSetup::VldPgePrp()
{
    const bool valid = guarded(QStringLiteral("VldPgePrp"), false, [&] {
        for (QLineEdit* box : boxes())
            setTextColour(box, true);
        const PageSetupRules::PageCheck check = PageSetupRules::check({ txtLeftMargin->text(), txtTopMargin->text(),
            txtRightMargin->text(), txtBottomMargin->text(), txtPaperWidth->text(), txtPaperHeight->text() });
        const int w = PageSetupRules::InchTextToTwips(txtPaperWidth->text());
        const int h = PageSetupRules::InchTextToTwips(txtPaperHeight->text());
        if (check.width) {
            picPage->resize(pixels(w / 10), picPage->height());
            shpShadow->resize(picPage->width(), shpShadow->height());
        }
        if (check.height) {
            picPage->resize(picPage->width(), pixels(h / 10));
            shpShadow->resize(shpShadow->width(), picPage->height());
            // The dialog grows with a tall page but never shrinks.
            const int needed = picPage->height() + pixels(kShadowOffset + kGrowthMargin);
            // An 11 inch page is 15840 twips, drawn 105 pixels high; with 35 more it needs 140, so
            // the area grows from 99 to 140.
            if (needed > mThumbArea->minimumHeight())
                mThumbArea->setMinimumHeight(needed);
        }
        setTextColour(txtLeftMargin, check.left);
        setTextColour(txtTopMargin, check.top);
        setTextColour(txtRightMargin, check.right);
        setTextColour(txtBottomMargin, check.bottom);
        setTextColour(txtPaperWidth, check.width);
        setTextColour(txtPaperHeight, check.height);
        // The lines depend on all six values, so while one is invalid the last good lines stay.
        // The cast holds because the constructor makes picPage a PagePicture.
        if (check.allValid()) {
            static_cast<PagePicture*>(picPage)->setLines(
                PageSetupRules::thumbnailLines(PageSetupRules::InchTextToTwips(txtLeftMargin->text()),
                    PageSetupRules::InchTextToTwips(txtTopMargin->text()),
                    PageSetupRules::InchTextToTwips(txtRightMargin->text()),
                    PageSetupRules::InchTextToTwips(txtBottomMargin->text()), w, h));
        }
        return check.allValid();
    });
    // This is the gate for OK: btnOK_Click converts the texts without checking them again.
    btnOK->setEnabled(valid);
    return valid;
}

// The nearest paper is matched first, which may itself change the size boxes through the list's
// signal. The text is read for formatting only after that, and set only when it differs, so an
// already tidy box is left untouched.
void TxPageSetup::leaveBox(QLineEdit* box)
{
    if (box == txtPaperWidth || box == txtPaperHeight)
        SelectNearestPaperSize();
    const QString text
        = guarded(QStringLiteral("TxtFmt"), QString(), [&] { return PageSetupRules::TxtFmt(box->text()); });
    if (text != box->text())
        box->setText(text);
}

// Reads all six values before the first write to the control. mAccepted is set last, so Af_Open
// reports true only when the writes before it did not throw.
void TxPageSetup::btnOK_Click()
{
    guarded(QStringLiteral("btnOK_Click"), [&] {
        if (!mTarget)
            return;
        using PageSetupRules::InchTextToTwips;
        RichText& tx = *mTarget;
        const int left = InchTextToTwips(txtLeftMargin->text());
        const int top = InchTextToTwips(txtTopMargin->text());
        const int right = InchTextToTwips(txtRightMargin->text());
        const int bottom = InchTextToTwips(txtBottomMargin->text());
        const int width = InchTextToTwips(txtPaperWidth->text());
        const int height = InchTextToTwips(txtPaperHeight->text());
        tx.setPageMargins(left, top, right, bottom);
        tx.setPageSize(width, height);
        Form_SaveDim(this, kPlacement);
        mAccepted = true;
        accept();
    });
}

// Acts on the focus change but does not consume it; the box still needs the event to finish its
// own handling.
bool TxPageSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && boxes().contains(box))
            leaveBox(box);
    }
    return QDialog::eventFilter(watched, event);
}

// Without a control box the dialog closes only through its buttons (Escape is Cancel's key).
void TxPageSetup::closeEvent(QCloseEvent* event)
{
    // A spontaneous event comes from the window system, for instance Alt+F4, and is refused. A
    // close asked for by the program goes through.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
