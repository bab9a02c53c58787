/*
 * Asks the questions of a wizard script one at a time in a modal dialog. Form_Load parses the
 * script into the table of wizardTable(), lays a saved answer file over it when one is named and
 * shows question 1; it has to run before the buttons are of use. From then on CurQst_Display
 * copies record mCurrent into the widgets and CurQst_Store copies the widgets back, so Next, Back
 * and Finish store first and then move or end. Next follows the question's jump series, Back the
 * marks in mShown, and Finish saves the answers and builds the output file. Ways out go through
 * closeWindow, which tells the caller through wizardRun().Cancelled how the run ended.
 */
#include "wizard/frmWizard.h"

#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "platform/ControlHelpers.h"
#include "platform/InputBoxEx.h"
#include "textlib/Lst_Parse.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Numbers.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardScript.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Layout in twips, 15 to a pixel.
constexpr int tw(int twips)
{
    // Adding 7 before the integer division rounds to the nearest pixel: 2890 twips are 192.67
    // pixels and give 2897 / 15 = 193. This holds for sizes of zero and up.
    return (twips + 7) / 15;
}

const QString kPleaseWait = QStringLiteral("Please wait...");
// The start of a sentence without its full stop. The range checks may add " with a number between
// 1 and 10", and the Next and Finish handlers add the ending.
const QString kMustAnswer = QStringLiteral("This question must be answered");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(tw(left), tw(top), tw(1095), tw(375));
    // In a dialog an auto-default button becomes the default as soon as it has the focus, which
    // would override the choice made by setDefaultButton.
    b->setAutoDefault(false);
    return b;
}

// A grey line with a white line just below it.
void etchedLine(QWidget* parent, int left, int right, int grey, int white)
{
    auto* g = new QFrame(parent);
    g->setGeometry(tw(left), tw(grey), tw(right - left), 1);
    g->setStyleSheet(QStringLiteral("background: #808080"));
    auto* w = new QFrame(parent);
    w->setGeometry(tw(left), tw(white), tw(right - left), 1);
    w->setStyleSheet(QStringLiteral("background: white"));
}

// The default picture: a question mark on a page.
QPixmap defaultPicture()
{
    // 106 by 113 pixels, the starting size of picClipboard. It fits the 113 by 177 holder, so
    // loadPicture does not cut it.
    QPixmap pix(tw(1590), tw(1695));
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.drawRoundedRect(QRectF(12, 10, pix.width() - 24, pix.height() - 20), 6, 6);
    QFont f = p.font();
    f.setPixelSize(pix.height() / 2);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return pix;
}

void centreIn(QWidget* child, QWidget* parent)
{
    // move() counts from the parent's corner, so child must be a direct child of parent. A 113
    // pixel frame in the 128 pixel background lands at (128 - 113) / 2 = 7.
    child->move((parent->width() - child->width()) / 2, (parent->height() - child->height()) / 2);
}

QString rangeText(float value)
{
    // Seven significant digits hide the tail a float gets when widened to double: 0.1 is shown as
    // "0.1", not as 0.1000000015. Whole bounds such as 10 appear without a decimal point.
    return QString::number(double(value), 'g', 7);
}

// The range of a number or one-line text question: the two items of its choice series.
bool readRange(const QString& series, float& minimum, float& maximum)
{
    // No series means no limits: the caller gets false and its two numbers are left as they were.
    if (series.isEmpty())
        return false;
    StrList items;
    Lst_ParseSer(series, items);
    Debug_Assert(items.count() == 2, QStringLiteral("frmWizard.CurQst_Store"));
    // The bounds are read from the series itself: "3|8|" gives 3 from its start and 8 from the
    // text after the first bar. The parsed items serve just the check that there are two.
    minimum = float(Wizard_LeadingNumber(series));
    const qsizetype bar = series.indexOf(u'|');
    maximum = float(Wizard_LeadingNumber(bar < 0 ? QString() : series.mid(bar + 1)));
    Debug_Assert(minimum <= maximum, QStringLiteral("frmWizard.CurQst_Store"));
    return true;
}

} // namespace

// The prompter must not be null and must outlive the window, because mPrompts keeps a reference to
// it. That reference is taken from mServices, since the parameter has already been moved from.
// mServices must therefore stay declared before mPrompts in the class.
frmWizard::frmWizard(WizardWindowServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , mServices(std::move(services))
    , mPrompts(*mServices.prompter)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Customized Wizard"));
    setModal(true);
    setFixedSize(tw(8310), tw(4080));

    picBlueBackground = new QFrame(this);
    picBlueBackground->setObjectName(QStringLiteral("picBlueBackground"));
    picBlueBackground->setGeometry(tw(120), tw(360), tw(1920), tw(2890));
    picBlueBackground->setStyleSheet(QStringLiteral("#picBlueBackground { background: #000080; }"));
    picClipHolder = new QFrame(picBlueBackground);
    picClipHolder->setObjectName(QStringLiteral("picClipHolder"));
    // The size is what lasts here; loadPicture centres the frame in the blue background later.
    picClipHolder->setGeometry(tw(120), tw(150), tw(1700), tw(2660));
    picClipHolder->setStyleSheet(QStringLiteral("#picClipHolder { background: palette(base); }"));
    picClipboard = new QLabel(picClipHolder);
    picClipboard->setObjectName(QStringLiteral("picClipboard"));
    picClipboard->setGeometry(0, 0, tw(1590), tw(1695));
    picClipboard->setStyleSheet(QStringLiteral("background: white"));

    lblQuestion = new QLabel(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setGeometry(tw(2280), tw(180), tw(5895), tw(2955));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text: a question or an answer filled into it shows exactly as written.
    lblQuestion->setTextFormat(Qt::PlainText);

    lblChooseAll = new QLabel(QStringLiteral("Click on each item that applies:"), this);
    lblChooseAll->setObjectName(QStringLiteral("lblChooseAll"));
    lblChooseAll->setGeometry(tw(2280), tw(1080), tw(5895), tw(255));
    lblChooseAll->setWordWrap(true);
    lblChooseAll->hide();

    // The two lists and the multi-line box lie at the same place, and the question label reaches
    // down behind them. They are created after the label so that they stack above it, and
    // CurQst_Display shows at most one of them.
    lstOneAnswer = new QListWidget(this);
    lstOneAnswer->setObjectName(QStringLiteral("lstOneAnswer"));
    lstOneAnswer->setGeometry(tw(2280), tw(1440), tw(5892), tw(1620));
    lstMulAnswer = new QListWidget(this);
    lstMulAnswer->setObjectName(QStringLiteral("lstMulAnswer"));
    lstMulAnswer->setGeometry(tw(2280), tw(1440), tw(5892), tw(1635));
    txtMulAnswer = new QPlainTextEdit(this);
    txtMulAnswer->setObjectName(QStringLiteral("txtMulAnswer"));
    txtMulAnswer->setGeometry(tw(2280), tw(1440), tw(5895), tw(1815));
    txtMulAnswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab, so the buttons can be reached from the keyboard.
    txtMulAnswer->setTabChangesFocus(true);
    txtOneAnswer = new QLineEdit(this);
    txtOneAnswer->setObjectName(QStringLiteral("txtOneAnswer"));
    txtOneAnswer->setGeometry(tw(2280), tw(2900), tw(5895), tw(325));
    // Key presses in both answer boxes pass through eventFilter, which hands them to the
    // autocorrect.
    txtOneAnswer->installEventFilter(this);
    txtMulAnswer->installEventFilter(this);

    // clang-format off
    cmdBrowse = makeButton(this, "cmdBrowse", QStringLiteral("Bro&wse..."), 7080, 2900);
    cmdAbout  = makeButton(this, "cmdAbout",  QStringLiteral("&About..."),  120,  3600);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"),     2280, 3600);
    cmdBack   = makeButton(this, "cmdBack",   QStringLiteral("< &Back"),    4320, 3600);
    cmdNext   = makeButton(this, "cmdNext",   QStringLiteral("> &Next"),    5520, 3600);
    cmdFinish = makeButton(this, "cmdFinish", QStringLiteral("&Finish"),    6720, 3600);
    // clang-format on
    cmdAbout->hide();
    for (QWidget* w :
        { static_cast<QWidget*>(lstOneAnswer), static_cast<QWidget*>(lstMulAnswer), static_cast<QWidget*>(txtMulAnswer),
            static_cast<QWidget*>(txtOneAnswer), static_cast<QWidget*>(cmdBrowse) })
        w->hide();
    // Until CurQst_Display picks another button, Enter cancels.
    setDefaultButton(cmdCancel);

    etchedLine(this, 120, 8160, 3360, 3375);
    // 240 and 260 twips round to pixels 16 and 17, so the white line touches the grey one although
    // the numbers are 20 apart.
    etchedLine(this, 120, 2050, 240, 260);

    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
}

frmWizard::~frmWizard() = default;

// Empty before the script is parsed and when the script has no N line; the window caption then
// stays as the constructor set it.
QString frmWizard::title() const
{
    return mName;
}

void frmWizard::setDefaultButton(QPushButton* button)
{
    // Passing null makes none of the buttons the default, as a multi-line answer needs so that
    // Enter can start a new line.
    for (QPushButton* b : { cmdCancel, cmdBack, cmdNext, cmdFinish, cmdBrowse, cmdAbout })
        b->setDefault(b == button);
}

void frmWizard::closeWindow(bool finished)
{
    wizardRun().Cancelled = !finished;
    // Set before done(), so that a close event arriving from now on is accepted by closeEvent and
    // not taken for another Cancel.
    mClosing = true;
    done(finished ? QDialog::Accepted : QDialog::Rejected);
}

void frmWizard::parseScript(const QString& text)
{
    // Parsing first empties the table, so a second call also throws away what an answer file had
    // put into it.
    const WizardScriptInfo info = WizardScript_Parse(text, wizardTable());
    mName = info.name;
    // Questions are numbered from 1 to mCount; the checks on mCurrent and the size of mShown rest
    // on this.
    mCount = info.questionCount;
    if (!mName.isEmpty())
        setWindowTitle(mName);
}

void frmWizard::loadPicture()
{
    const QString script = wizardRun().ScriptFile;
    QPixmap picture;
    // Both spellings are tried because file names may be case-sensitive. A file that exists but
    // cannot be loaded leaves the pixmap null, and the drawn question mark takes its place.
    for (const char* ext : { "BMP", "bmp" }) {
        const QString candidate = Wizard_ChangeExtension(script, QLatin1String(ext));
        if (QFileInfo(candidate).isFile() && picture.load(candidate))
            break;
    }
    if (picture.isNull())
        picture = defaultPicture();
    picClipboard->setPixmap(picture);
    // A picture larger than the holder is cut to the holder's size, not scaled. This also keeps
    // the offsets computed by centreIn from going negative.
    picClipboard->resize(picture.size().boundedTo(picClipHolder->size()));
    centreIn(picClipHolder, picBlueBackground);
    centreIn(picClipboard, picClipHolder);
}

// False means that closeWindow(false) has already been called and there is no question to show, so
// the caller must not go on to run the dialog.
bool frmWizard::Form_Load()
{
    WizardRunParams& run = wizardRun();
    // The two early exits restore the cursor before they open their message box; the later paths
    // restore it as well, so a new exit must do the same.
    App_ShowWaitCursor(kPleaseWait);
    if (!QFileInfo(run.ScriptFile).isFile()) {
        App_RestoreCursor();
        mPrompts.message({ QStringLiteral("This wizard requires file ") + run.ScriptFile
                + QStringLiteral(" to operate.  Please re-install the application from the installation disks."),
            QStringLiteral("Missing Wizard File"), PromptIcon::Warning });
        closeWindow(false);
        return false;
    }
    // Kept as a member because checking an answer file, and setting one aside, parse the same text
    // again.
    mScriptText = Wizard_ReadText(run.ScriptFile);
    if (mScriptText.isEmpty()) {
        App_RestoreCursor();
        mPrompts.message({ QStringLiteral("The file ") + run.ScriptFile
                + QStringLiteral(" is empty or in use or otherwise unavailable.  Please re-install it from the "
                                 "installation disks."),
            QStringLiteral("Unavailable Wizard File"), PromptIcon::Warning });
        closeWindow(false);
        return false;
    }
    // The run counts as cancelled from here until closeWindow(true) says otherwise, so any end
    // other than a completed Finish reads as a cancel.
    run.Cancelled = true;
    // A script without a Q line throws inside parseScript; loaded is then false and the window
    // closes as cancelled.
    const bool loaded = guarded(QStringLiteral("frmWizard.Form_Load"), false, [&] {
        loadPicture();
        parseScript(mScriptText);
        if (!run.AnswerFile.isEmpty()) {
            int32_t error = 0;
            QString problem;
            // This has to follow parseScript: the records read from the file are checked against
            // the count taken from the script.
            Wizard_OpenAns(mPrompts, run.AnswerFile, error);
            if (error != 0) {
                problem = QStringLiteral("The answer file could not be read");
            } else {
                // Answers of another version of the script (other questions, or another count)
                // would address records the script does not have: they are set aside like an
                // unreadable file.
                const WizardTable& table = wizardTable();
                bool matches = table.count() == mCount;
                if (matches) {
                    // The shared table now holds the records of the answer file, so the script's
                    // own names are read into a separate table to compare with. Names that differ
                    // just in case still match.
                    WizardTable fresh;
                    WizardScript_Parse(mScriptText, fresh);
                    for (int i = 1; matches && i <= mCount; ++i)
                        matches = fresh.at(i).QstNam.compare(table.at(i).QstNam, Qt::CaseInsensitive) == 0;
                }
                if (!matches) {
                    // Any nonzero value would do to send foreign answers into the branch below,
                    // together with files that could not be read.
                    error = 13;
                    problem = QStringLiteral("The answers do not belong to this wizard script");
                }
            }
            if (error != 0) {
                // A file of the installation stays where it is: the installation is read-only.
                const bool movable = !HostPaths::insideInstallation(run.AnswerFile);
                const QString moved = Wizard_ChangeExtension(run.AnswerFile, QStringLiteral("wze"));
                // Under its new extension the file is no longer picked up by a later run that
                // looks for the old name.
                if (movable)
                    File_Move(run.AnswerFile, moved);
                Debug_Log(error,
                    problem + QStringLiteral(": ") + run.AnswerFile
                        + (movable ? QStringLiteral(", ") + moved : QString()),
                    QStringLiteral("frmWizard.Form_Load"));
                // The table may hold foreign or half-read records at this point. Parsing again
                // brings back the script's questions with their defaults.
                parseScript(mScriptText);
            }
        }
        // One more than the number of questions, because question numbers are used as indexes and
        // start at 1; entry 0 stays unused.
        mShown = QVector<bool>(mCount + 1, false);
        mCurrent = 1;
        App_RestoreCursor();
        CurQst_Display();
        return true;
    });
    if (!loaded) {
        App_RestoreCursor();
        closeWindow(false);
        return false;
    }
    return true;
}

// The work is split into separately guarded steps, so a failure in one, such as filling in the
// question text, does not keep the others from setting up the widgets. Without a record for
// mCurrent nothing is changed.
void frmWizard::CurQst_Display()
{
    const QString procedure = QStringLiteral("frmWizard.CurQst_Display");
    WizardQuestion* q = nullptr;
    guarded(procedure, [&] {
        q = &wizardTable().at(mCurrent);
        // Back stops at questions marked here, which is how it passes over those that a jump left
        // out.
        mShown[mCurrent] = true;
    });
    if (!q)
        return;
    guarded(procedure, [&] {
        // A jump series whose last item is "X:" ends the wizard at this question, as does being
        // the last one. Next and Finish are opposites, so exactly one of them is enabled.
        const bool finish = q->JmpSer.endsWith(QLatin1String("X:|")) || mCurrent == mCount;
        cmdFinish->setEnabled(finish);
        cmdNext->setEnabled(!finish);
        cmdBack->setEnabled(mCurrent > 1);
    });
    guarded(procedure, [&] {
        // Tabs are widened before the answers go in, so a tab inside an answer is kept. The
        // product names come after the answers and are therefore replaced inside an answer too.
        QString text = QString(q->QstTxt).replace(u'\t', QLatin1String("     "));
        text = ExpandedAnswers(text, wizardTable(), mCount);
        // The longer placeholder goes first. "_AppTtl" is its beginning, and the other order would
        // turn "_AppTtlAbr" into the long name followed by "Abr".
        text.replace(QLatin1String("_AppTtlAbr"), appEnv().productNameShort());
        text.replace(QLatin1String("_AppTtl"), appEnv().productNameLong());
        lblQuestion->setText(text);
    });
    const int kind = q->AnsTyp;
    guarded(procedure, [&] {
        const bool oneLine = kind == WizTextLine || kind == WizNumber || kind == WizPassword || kind == WizFileName;
        txtOneAnswer->setVisible(oneLine);
        // One box serves four kinds of question, so the echo mode is set back to normal after a
        // password.
        txtOneAnswer->setEchoMode(kind == WizPassword ? QLineEdit::Password : QLineEdit::Normal);
        cmdBrowse->setVisible(kind == WizFileName);
        txtMulAnswer->setVisible(kind == WizTextBox);
        lstOneAnswer->setVisible(kind == WizChooseOne);
        lstMulAnswer->setVisible(kind == WizChooseAll);
        lblChooseAll->setVisible(kind == WizChooseAll);
    });
    guarded(procedure, [&] {
        QWidget* focus = nullptr;
        switch (kind) {
        case WizNoAnswer:
            // The focus depends on the enabling done above, since a disabled button cannot take
            // it. Finding neither enabled means that the earlier step failed.
            if (cmdNext->isEnabled())
                focus = cmdNext;
            else if (cmdFinish->isEnabled())
                focus = cmdFinish;
            else
                Debug_ConditionFailure(QStringLiteral("Neither Next nor Finish is enabled"));
            break;
        case WizTextLine:
        case WizNumber:
        case WizPassword:
        case WizFileName:
            // For a password this is the stored one, and CurQst_StoPasWrd asks for no confirmation
            // while the box still holds it unchanged.
            txtOneAnswer->setText(q->AnsTxt);
            txtOneAnswer->setToolTip(
                kind == WizFileName && !q->AnsTxt.isEmpty() ? FileName_Capitalize(q->AnsTxt) : QString());
            txtOneAnswer->setCursorPosition(int(q->AnsTxt.size()));
            // The Browse button starts at 7080 twips, which is 2280 + 4800, so the shorter box
            // ends where the button begins.
            txtOneAnswer->resize(kind == WizFileName ? tw(4800) : tw(5895), txtOneAnswer->height());
            focus = txtOneAnswer;
            break;
        case WizTextBox:
            // Both forms of line end become the single LF the editor works with: "a^p^pb" shows as
            // two lines, while a lone "^p" stays as it is. CurQst_Store writes CR LF, so a caret
            // form is gone once the answer has been stored.
            txtMulAnswer->setPlainText(QString(q->AnsTxt)
                                           .replace(QLatin1String("^p^p"), QLatin1String("\n"))
                                           .replace(QLatin1String("\r\n"), QLatin1String("\n")));
            txtMulAnswer->moveCursor(QTextCursor::End);
            focus = txtMulAnswer;
            break;
        case WizChooseOne: {
            // The same list is used for each choose-one question, so the rows of the previous one
            // must go first. StrList counts from 1, the rows from 0.
            lstOneAnswer->clear();
            StrList items;
            Lst_ParseSer(q->ChoiceSer, items);
            for (int32_t i = 1; i <= items.count(); ++i)
                lstOneAnswer->addItem(items.at(i));
            // A stored answer beyond the range of rows (from an answer file) selects none.
            qint64 row = -1;
            // A value that cannot be read as a whole number leaves row at -1, which selects
            // nothing; so does the -1 stored when no item was chosen.
            try {
                row = Wizard_WholeNumber(q->AnsVal);
            } catch (const AppError&) {
            }
            // The range is tested on the 64-bit value before the cast, because a huge number could
            // otherwise wrap round to a valid row.
            lstOneAnswer->setCurrentRow(row >= 0 && row < lstOneAnswer->count() ? int(row) : -1);
            focus = lstOneAnswer;
            break;
        }
        case WizChooseAll: {
            lstMulAnswer->clear();
            StrList items;
            Lst_ParseSer(q->ChoiceSer, items);
            for (int32_t i = 1; i <= items.count(); ++i) {
                auto* item = new QListWidgetItem(items.at(i), lstMulAnswer);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // AnsVal lists zero-based rows, so "0|2|" ticks the first and the third item.
                const bool ticked = !q->AnsVal.isEmpty() && Ser_Present(q->AnsVal, QString::number(i - 1));
                // The state is set for unticked items as well: a list item shows no check box
                // until it has one.
                item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            }
            focus = lstMulAnswer;
            break;
        }
        default:
            Debug_IllegalCase(kind, procedure);
            break;
        }
        // Done after the visibility step, because a hidden widget does not get the focus at once.
        if (focus)
            focus->setFocus();
    });
    // Enter starts a new line in a multi-line box; elsewhere it presses Finish or Next.
    setDefaultButton(kind == WizTextBox ? nullptr : (cmdFinish->isEnabled() ? cmdFinish : cmdNext));
}

// Moves what the widgets hold into record mCurrent, even when the answer is then refused. accepted
// says whether the wizard may go on; message is meaningful when it may not, and is a sentence for
// the caller to finish.
void frmWizard::CurQst_Store(bool& accepted, QString& message)
{
    accepted = false;
    message = kMustAnswer;
    const QString procedure = QStringLiteral("frmWizard.CurQst_Store");
    guarded(procedure, [&] {
        WizardQuestion& q = wizardTable().at(mCurrent);
        // Cleared for every kind of answer; the two list kinds are the ones that fill it again
        // below.
        q.AnsVal.clear();
        switch (q.AnsTyp) {
        case WizNoAnswer:
            q.AnsTxt.clear();
            accepted = true;
            break;
        case WizTextLine:
            q.AnsTxt = txtOneAnswer->text();
            // An empty optional answer passes unchecked, but one with content must meet the limits
            // even if it is optional. With limits 3 and 8, "" passes and "ab" does not.
            if (!q.ReqTxt.isEmpty() || !q.AnsTxt.isEmpty())
                CurQst_StoreText(accepted, message);
            else
                accepted = true;
            break;
        case WizTextBox:
            // The editor gives lines ending in LF; the table holds CR LF. CurQst_Display does the
            // reverse.
            q.AnsTxt = txtMulAnswer->toPlainText().replace(u'\n', QLatin1String("\r\n"));
            accepted = q.ReqTxt.isEmpty() || !q.AnsTxt.isEmpty();
            break;
        case WizChooseOne: {
            // A list can have a current item that is not selected. That counts as no choice and
            // gives row -1.
            const int row = lstOneAnswer->currentItem() && lstOneAnswer->currentItem()->isSelected()
                ? lstOneAnswer->currentRow()
                : -1;
            q.AnsTxt = row >= 0 ? lstOneAnswer->item(row)->text() : QString();
            q.AnsVal = Wizard_SignedNumber(row);
            // A choice is needed whether or not the script marks the question as required.
            accepted = row >= 0;
            break;
        }
        case WizChooseAll: {
            q.AnsTxt.clear();
            QString series;
            // Ticks on the first and third rows give "0|2|", the form CurQst_Display reads back.
            // No ticks give an empty series, which is a valid answer.
            for (int i = 0; i < lstMulAnswer->count(); ++i)
                if (lstMulAnswer->item(i)->checkState() == Qt::Checked)
                    series += QString::number(i) + u'|';
            q.AnsVal = series;
            accepted = true;
            break;
        }
        case WizFileName:
            // The exact path typed or chosen; its display form is only shown.
            q.AnsTxt = txtOneAnswer->text();
            // The file must exist even when the question is not marked required. A relative path
            // is looked up from the current folder.
            accepted = !q.AnsTxt.isEmpty() && QFileInfo::exists(q.AnsTxt);
            if (!accepted)
                message = QStringLiteral("The file \"") + q.AnsTxt
                    + QStringLiteral("\" does not exist.  You must enter the name of a file that does exist");
            break;
        case WizNumber:
            q.AnsTxt = txtOneAnswer->text();
            if (!q.ReqTxt.isEmpty() || !q.AnsTxt.isEmpty())
                CurQst_StoreNumber(accepted, message);
            else
                accepted = true;
            break;
        case WizPassword:
            // Opens its prompts when the typed text differs from the stored one. Because Back
            // stores too, they can appear there as well.
            CurQst_StoPasWrd();
            accepted = !txtOneAnswer->text().isEmpty();
            break;
        default:
            Debug_IllegalCase(q.AnsTyp, procedure);
            q.AnsTxt.clear();
            break;
        }
        q.AnsFlg = accepted;
        // The answer is kept as a setting under the question's key, from which a "$" default is
        // read, so a later run can offer it. Refused answers do not get this far.
        if (accepted && !q.DefKey.isEmpty())
            AppCon_SetVal(q.DefKey, q.AnsTxt);
    });
}

void frmWizard::CurQst_StoreNumber(bool& accepted, QString& message)
{
    // Stands unless a check below refuses the answer. The message is built up either way, but
    // callers show it just for a refusal.
    accepted = true;
    guarded(QStringLiteral("frmWizard.CurQst_StoreNumber"), [&] {
        const WizardQuestion& q = wizardTable().at(mCurrent);
        message += QStringLiteral(" with a number");
        float minimum = 0;
        float maximum = 0;
        const bool ranged = readRange(q.ChoiceSer, minimum, maximum);
        if (ranged)
            message += QStringLiteral(" between ") + rangeText(minimum) + QStringLiteral(" and ") + rangeText(maximum);
        // The whole text has to be a number before its value is taken, since reading a leading
        // number alone would let "12abc" pass as 12.
        if (!String_IsNumber(q.AnsTxt)) {
            accepted = false;
        } else if (ranged) {
            // Narrowed to float like the bounds. As a double, a typed 0.1 would be less than a
            // minimum of 0.1 held as a float, and the bound itself would be refused. Both ends
            // belong to the range.
            const float value = float(Wizard_LeadingNumber(q.AnsTxt));
            accepted = minimum <= value && value <= maximum;
        }
    });
}

void frmWizard::CurQst_StoreText(bool& accepted, QString& message)
{
    accepted = true;
    guarded(QStringLiteral("frmWizard.CurQst_StoreText"), [&] {
        const WizardQuestion& q = wizardTable().at(mCurrent);
        message += QStringLiteral(" with text");
        float minimum = 0;
        float maximum = 0;
        const bool ranged = readRange(q.ChoiceSer, minimum, maximum);
        if (ranged)
            message += QStringLiteral(" between ") + rangeText(minimum) + QStringLiteral(" and ") + rangeText(maximum)
                + QStringLiteral(" characters");
        // Just a required question gets here with an empty text, as CurQst_Store accepts an empty
        // optional one itself.
        if (q.AnsTxt.isEmpty()) {
            accepted = false;
        } else if (ranged) {
            // Length counts UTF-16 units, so a character outside the basic plane counts as two.
            // With limits 3 and 8, a text of 8 passes and one of 9 does not.
            const float length = float(q.AnsTxt.size());
            accepted = minimum <= length && length <= maximum;
        }
    });
}

void frmWizard::CurQst_StoPasWrd()
{
    // Declared outside the guarded body so that the failure path below can still reach the record.
    WizardQuestion* q = nullptr;
    const bool ok = guarded(QStringLiteral("frmWizard.CurQst_StoPasWrd"), false, [&] {
        q = &wizardTable().at(mCurrent);
        const QString typed = txtOneAnswer->text();
        // An unchanged password needs no confirmation, so going back and forth past the question
        // does not prompt again.
        if (typed == q->AnsTxt)
            return true;
        const QString title = QStringLiteral("Password Verification");
        // A round has two prompts and ends when one of them agrees with the box, or when both
        // agree with each other. Otherwise a new round begins.
        for (;;) {
            const QString first = InputBoxEx::Af_Open(
                mPrompts, QStringLiteral("Please re-enter your password to confirm:"), title, QString());
            if (first.compare(typed, Qt::CaseInsensitive) == 0) {
                q->AnsTxt = typed;
                return true;
            }
            const QString second = InputBoxEx::Af_Open(
                mPrompts, QStringLiteral("Did not match. Please re-enter your password to confirm:"), title, QString());
            if (second.compare(typed, Qt::CaseInsensitive) == 0) {
                q->AnsTxt = typed;
                return true;
            }
            // Two matching entries win over what stands in the box: with "abc" typed there and
            // "xyz" entered at both prompts, the answer becomes "xyz".
            if (second.compare(first, Qt::CaseInsensitive) == 0) {
                q->AnsTxt = second;
                return true;
            }
        }
    });
    // After a failure no unconfirmed password stays in the table. q is null when the record itself
    // could not be reached.
    if (!ok && q)
        q->AnsTxt.clear();
}

void frmWizard::cmdNext_Click()
{
    guarded(QStringLiteral("frmWizard.cmdNext_Click"), [&] {
        bool accepted = false;
        QString message;
        // Stored before the jumps are looked at, because a conditional jump may test the answer
        // just given.
        CurQst_Store(accepted, message);
        if (!accepted) {
            mPrompts.message({ message + QStringLiteral(" before you can go on to the next question."), title(),
                PromptIcon::Warning });
            return;
        }
        const WizardQuestion& q = wizardTable().at(mCurrent);
        int next = 0;
        if (!q.JmpSer.isEmpty()) {
            // Conditional jumps test the current question until an M item names another one.
            int tested = mCurrent;
            StrList items;
            Lst_ParseSer(q.JmpSer, items);
            // The first jump that applies wins. In "M:Colour|J2:Size|J:End|" the M item turns the
            // test to Colour; J2 leads to Size if choice 2 was taken there, and otherwise the
            // plain J leads to End.
            for (int32_t i = 1; i <= items.count() && next == 0; ++i) {
                const QString& item = items.at(i);
                const qsizetype colon = item.indexOf(u':');
                const QString head = colon < 0 ? item : item.left(colon);
                const QString target = colon < 0 ? QString() : item.mid(colon + 1);
                if (head.startsWith(u'M')) {
                    tested = Qst_GetNum(target);
                } else if (head == QLatin1String("J")) {
                    next = Qst_GetNum(target);
                } else if (head.startsWith(u'J')) {
                    int16_t choice = 0;
                    QString problem;
                    // The digits after the J are the 1-based choice: "J2" gives 2. Anything that
                    // is not a number is logged and the item is passed over.
                    String_ConvertToNumber(head.mid(1), choice, problem);
                    if (!problem.isEmpty())
                        Debug_Programmer(problem, QStringLiteral("frmWizard.cmdNext_Click"));
                    else if (tested > 0 && Qst_AnsIsChoice(tested, choice))
                        next = Qst_GetNum(target);
                } else if (!head.isEmpty()) {
                    // X has no branch of its own: where it ends the series, CurQst_Display has
                    // disabled Next.
                    Debug_IllegalCase(head, QStringLiteral("frmWizard.cmdNext_Click"));
                }
            }
        }
        // 0 means that no jump applied, so the next question in order follows.
        mCurrent = next != 0 ? next : mCurrent + 1;
        if (mCurrent > mCount)
            mCurrent = mCount;
        CurQst_Display();
    });
}

void frmWizard::cmdBack_Click()
{
    guarded(QStringLiteral("frmWizard.cmdBack_Click"), [&] {
        // The mark goes, so that a later path which jumps over this question does not stop at it
        // on the way back.
        mShown[mCurrent] = false;
        bool accepted = false;
        QString message;
        // The outcome is ignored on purpose of moving: leaving backwards needs no valid answer,
        // yet what was typed is kept in the record.
        CurQst_Store(accepted, message);
        // Goes down by number, not by the order of visits. With 1, 2 and 5 shown, Back from 5
        // passes 4 and 3 and stops at 2. Question 1 ends the walk whether marked or not.
        do
            --mCurrent;
        while (mCurrent > 1 && !mShown[mCurrent]);
        // Back called at question 1 counts down to 0 and is put back here.
        if (mCurrent < 1)
            mCurrent = 1;
        CurQst_Display();
    });
}

void frmWizard::cmdFinish_Click()
{
    guarded(QStringLiteral("frmWizard.cmdFinish_Click"), [&] {
        App_ShowWaitCursor(kPleaseWait);
        bool accepted = false;
        QString message;
        CurQst_Store(accepted, message);
        if (!accepted) {
            App_RestoreCursor();
            mPrompts.message(
                { message + QStringLiteral(" before you can complete the wizard."), title(), PromptIcon::Warning });
            return;
        }
        const WizardRunParams& run = wizardRun();
        // Beside the script, or in the user's folder for a script of the installation.
        const QString answers = Wizard_AnswerFileOf(run.ScriptFile);
        // The folder must be there before the answers are saved into it.
        HostPaths::makePrivateFolder(QFileInfo(answers).absolutePath());
        int32_t error = 0;
        Wizard_SaveAns(answers, error);
        // Failing to save the answers does not stop the run; what was written is deleted so that a
        // later run does not load a broken file.
        if (error != 0)
            File_Delete(answers);
        // A run without an output file just gathers answers and skips this step.
        if (!run.OutputFile.isEmpty()) {
            QString problem;
            if (!GenWizFil(mCount, problem)) {
                // The caller uses the output as complete: without it the run is not finished.
                App_RestoreCursor();
                mPrompts.message(
                    { QStringLiteral("The wizard could not write the file ") + run.OutputFile + QStringLiteral(".  ")
                            + problem + QStringLiteral(".  Nothing was written and the wizard has not been completed."),
                        title().isEmpty() ? windowTitle() : title(), PromptIcon::Warning });
                // The run counts as cancelled, but the answer file saved above stays on disk.
                closeWindow(false);
                return;
            }
        }
        App_RestoreCursor();
        closeWindow(true);
    });
}

void frmWizard::cmdCancel_Click()
{
    App_SetStatusText(QString());
    closeWindow(false);
}

void frmWizard::cmdBrowse_Click()
{
    guarded(QStringLiteral("frmWizard.cmdBrowse_Click"), [&] {
        const WizardQuestion& q = wizardTable().at(mCurrent);
        // Takes off the closing bar and ignores case: "DOC||" gives "doc|", and the second chop
        // below leaves the extension "doc". An empty series stays empty.
        const QString list = q.ChoiceSer.chopped(q.ChoiceSer.isEmpty() ? 0 : 1).toLower();
        // A single type, or none, opens the recent-files dialog. Several types, such as
        // "doc|txt|", and programs go to the general browse dialog with the list as it is.
        if (list != QLatin1String("exe|") && list.count(u'|') <= 1) {
            const QString chosen = mServices.chooseRecent(
                QStringLiteral("document"), list.chopped(list.isEmpty() ? 0 : 1), QStringLiteral("Open Recent File"));
            // Cancel returns an empty text and leaves the box alone. A chosen path becomes the
            // answer when CurQst_Store next reads the box.
            if (!chosen.isEmpty()) {
                // The exact path is the answer; the display form is only a hint.
                txtOneAnswer->setText(chosen);
                txtOneAnswer->setToolTip(FileName_Capitalize(chosen));
            }
        } else {
            BrowseBtn_Click(mPrompts, list, txtOneAnswer);
        }
    });
}

void frmWizard::cmdAbout_Click()
{
    mServices.showAbout();
}

// Esc reaches a dialog through here. Going through Cancel sets the run's result and clears the
// status bar; closeWindow ends in done(), which does not call reject() again.
void frmWizard::reject()
{
    cmdCancel_Click();
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    // Treating this close as a Cancel too would set Cancelled back to true after a successful
    // Finish.
    if (mClosing) {
        event->accept();
        return;
    }
    // The window has no close box; a close from outside is a Cancel.
    event->ignore();
    cmdCancel_Click();
}

bool frmWizard::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the box handles the key, so the autocorrect sees the text without the
    // new character.
    if (event->type() == QEvent::KeyPress && (watched == txtOneAnswer || watched == txtMulAnswer)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Exceptions must not escape into Qt's event loop. If the correction fails, the key is
        // still passed on and typing continues.
        try {
            mServices.autoCorrect(static_cast<QWidget*>(watched), key->key(), key->text());
        } catch (...) {
        }
    }
    return QDialog::eventFilter(watched, event);
}
