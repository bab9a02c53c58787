/*
 * Shows a list of choices in a modal window and records what the user took. The choose function
 * loads the list, runs the window and returns the recorded choice without looking at how the
 * window closed. That works because load and reject reset the choice and accept sets it anew.
 * Loading also sizes the window, which needs the title and the items in place first.
 */
#include "platform/ListDialogForm.h"

#include "host/AppEnvironment.h"
#include "platform/DialogPictures.h"
#include "platform/FormSupport.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

ListDialogForm::ListDialogForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mPicture(new QLabel(this))
    , mList(new QListWidget(this))
    , mOk(new QPushButton(QStringLiteral("&OK"), this))
    , mCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("ListDialog"));
    setWindowTitle(QStringLiteral("List Dialogue"));
    mPicture->setObjectName(QStringLiteral("PicPrompt"));
    mPicture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    mList->setObjectName(QStringLiteral("List1"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mOk->setObjectName(QStringLiteral("cmdOK"));
    mCancel->setObjectName(QStringLiteral("cmdCancel"));

    QHBoxLayout* buttons = FormSupport_OkCancelRow(mOk, mCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(mPicture, 0, 0);
    layout->addWidget(mList, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    connect(mOk, &QPushButton::clicked, this, &ListDialogForm::accept);
    connect(mCancel, &QPushButton::clicked, this, &ListDialogForm::reject);
    // Goes through the same accept as OK; the double-clicked item is not passed on, accept reads
    // the list's selection.
    connect(mList, &QListWidget::itemDoubleClicked, this, &ListDialogForm::accept);
}

void ListDialogForm::load(const PromptList& list)
{
    setWindowTitle(list.title);
    const QIcon picture = DialogPicture(list.picture);
    // Hidden when the number has no picture, so that the layout gives its space to the list.
    mPicture->setVisible(!picture.isNull());
    if (!picture.isNull()) {
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        mPicture->setPixmap(picture.pixmap(extent, extent));
    }
    mList->clear();
    mList->addItems(list.choices);
    // An index outside the list is ignored rather than passed to the list widget.
    if (list.current >= 0 && list.current < mList->count())
        mList->setCurrentRow(list.current);
    mChoice = {};
    // Comes last because it measures the items and the window title set above.
    sizeToChoices();
}

void ListDialogForm::sizeToChoices()
{
    // Texts are measured in bold, which leaves room for any font the list falls back to.
    QFont bold = mList->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The minimum of 15 "W" keeps a list of short items from opening as a narrow strip.
    int width = fm.horizontalAdvance(QString(15, u'W'));
    for (int i = 0; i < mList->count(); ++i)
        width = std::max(width, fm.horizontalAdvance(mList->item(i)->text()));
    const int frame = 2 * mList->frameWidth();
    // Room for the frame, the scroll bar and one average character, so the longest text still fits
    // when the list scrolls.
    width += frame + mList->verticalScrollBar()->sizeHint().width() + fm.averageCharWidth();

    // sizeHintForRow gives -1 for an empty list; the font's height then stands in.
    const int rowHeight = std::max(mList->sizeHintForRow(0), fm.height());
    // One row more than there are items: 10 rows of 16 pixels and a frame of 4 in all give 11 * 16
    // + 4 = 180.
    int height = rowHeight * (mList->count() + 1) + frame;
    int cap = 0;
    // Four fifths of the main window, or of the screen when there is none: a main window 600
    // pixels high caps the list at 480. With neither, the cap stays 0 and is not applied.
    if (QWidget* main = FormSupport_MainWindow())
        cap = main->frameGeometry().height() * 4 / 5;
    else if (QScreen* s = screen())
        cap = s->availableGeometry().height() * 4 / 5;
    if (cap > 0)
        height = std::min(height, cap);

    // The minimum forces adjustSize to open the window at the full measured size; it is lowered
    // just afterwards.
    mList->setMinimumSize(width, height);
    adjustSize();
    // The user may make the window smaller again, down to a few rows.
    mList->setMinimumHeight(std::min(height, rowHeight * 3 + frame));
    // The title whole ("Select the Questionnaire to use in creating a new database."): the window
    // opens at least as wide as the title, measured in bold, with room for the title bar's icon
    // and buttons, within the screen.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    int titleWidth = fm.horizontalAdvance(windowTitle()) + 4 * titleBar;
    if (QScreen* s = screen())
        titleWidth = std::min(titleWidth, s->availableGeometry().width());
    // The members need "this" because the locals width and height hide them. The window is widened
    // here, not narrowed.
    if (titleWidth > this->width())
        resize(titleWidth, this->height());
}

void ListDialogForm::accept()
{
    const int row = mList->currentRow();
    QListWidgetItem* item = row >= 0 ? mList->item(row) : nullptr;
    // A current row need not be selected: Ctrl and a click can deselect it. OK then closes the
    // window with an empty choice, the same result as Cancel.
    if (item && item->isSelected())
        mChoice = { row + 1, item->text() };
    else
        mChoice = {};
    // Called after the choice is stored, because it ends the modal loop and emits the dialog's
    // signals.
    QDialog::accept();
}

void ListDialogForm::reject()
{
    mChoice = {};
    QDialog::reject();
}

PromptChoice ListDialogForm::choose(const PromptList& list, QWidget* parent)
{
    ListDialogForm form(parent);
    form.load(list);
    // Created after the window, so the previous pointer returns before the window is destroyed.
    FormSupport_NormalPointer pointer;
    form.exec();
    return form.choice();
}
