/*
 * Fills a list with the questions of one library at a time, previews the selected one as a page in
 * a temporary file, and writes it into the target text on OK. prepare must run before the window
 * shows: it stores the target, opens the libraries and picks the first. mCurrent and mItems
 * describe what the list shows, and each list row carries its position in mItems. Selection,
 * preview and OK all find their question through that position.
 */
#include "ruledialogs/LibraryDialog.h"

#include "appenv/ApplicationData.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "model/IPageElement.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpening.h"
#include "richtext/RichText.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Insert Library Question");
// Holds an item's position in mItems. The row number cannot serve, because sorting moves the rows.
constexpr int kItemRole = Qt::UserRole + 1;

// The list sorts its items by their text without regard to letter case.
class SortedItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        // Texts that differ only in case are compared again exactly, which gives them a fixed
        // order: "Age" and "age" tie at first, then "Age" comes first.
        const int c = text().compare(other.text(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text() < other.text();
    }
};

// The digit after the ampersand in the text becomes a shortcut that moves the focus to the buddy,
// so Alt+2 goes to the keyword box.
QLabel* stepLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

LibraryDialog::LibraryDialog(Prompter& prompts, std::shared_ptr<const QuestionnaireOpening> opening, QWidget* parent,
    const PreviewMaker& makePreview)
    : QDialog(parent)
    , mPrompts(prompts)
    , mOpening(std::move(opening))
{
    setObjectName(QStringLiteral("LibraryDialog"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(760, 480);

    mCombo = new QComboBox(this);
    mCombo->setObjectName(QStringLiteral("cmbLibraries"));
    mKeyword = new QLineEdit(this);
    mKeyword->setObjectName(QStringLiteral("TxtKeyword"));
    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("QuestionList"));
    mList->setSortingEnabled(true);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setWordWrap(true);
    mList->setTextElideMode(Qt::ElideRight);
    // The maker is called once, here, and is not kept. The dialog owns the preview object it
    // returns.
    mPreview = makePreview(this);
    QWidget* preview = mPreview->widget();
    preview->setObjectName(QStringLiteral("HtmlPreview"));
    preview->setMinimumSize(320, 240);

    mOK = new QPushButton(QStringLiteral("&OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mCancel->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(stepLabel(QStringLiteral("&1. Select the library you would like to use."), mCombo, this));
    left->addWidget(mCombo);
    left->addSpacing(6);
    left->addWidget(stepLabel(QStringLiteral("&2. Type the word or phrase you are looking for."), mKeyword, this));
    left->addWidget(mKeyword);
    left->addSpacing(6);
    left->addWidget(stepLabel(QStringLiteral("&3. Click on the item you want to preview."), mList, this));
    left->addWidget(mList, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(stepLabel(QStringLiteral("&4. Preview the item."), preview, this));
    right->addWidget(preview, 1);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 2);
    panes->addSpacing(8);
    panes->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(panes, 1);
    column->addLayout(buttons);

    // activated and textEdited report only what the user does. Filling the combo box from code
    // does not run the handlers, so prepare calls the first one itself.
    connect(mCombo, &QComboBox::activated, this, &LibraryDialog::cmbLibraries_Click);
    connect(mKeyword, &QLineEdit::textEdited, this, &LibraryDialog::TxtKeyword_Change);
    connect(mList, &QListWidget::itemClicked, this, [this] { previewSelected(); });
    // Covers moving through the list with the keys. A click on the row that is already current
    // changes nothing here, which is why itemClicked is connected as well.
    connect(mList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current && current->isSelected())
            previewSelected();
    });
    connect(mOK, &QPushButton::clicked, this, &LibraryDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &LibraryDialog::cmdCancel_Click);
}

LibraryDialog::~LibraryDialog() = default;

void LibraryDialog::Af_Open(RichText& target)
{
    if (prepare(target))
        exec();
}

bool LibraryDialog::OpenLibrary(RichText& target)
{
    if (!prepare(target))
        return false;
    show();
    return true;
}

bool LibraryDialog::prepare(RichText& target)
{
    // Tested before anything is changed, so a refusal leaves the state of the previous use as it
    // was.
    if (target.tables().TableAtCaret() != 0) {
        mPrompts.message({ QStringLiteral("Can not insert question into table"), kTitle, PromptIcon::Information });
        return false;
    }
    mTarget = &target;
    // With no current library, previewSelected and the keyword handler return early while the
    // lists are emptied and refilled.
    mCurrent = -1;
    mItems.clear();
    mList->clear();
    mCombo->clear();
    mLibraries.open(mPrompts, *mOpening, appData().LibrariesDir,
        QDir(HostPaths::installDataDir()).filePath(QStringLiteral("Libraries")));
    // The names go in in library order, so a combo box index is also a position in libraries().
    for (const QuestionLibraries::Library& library : mLibraries.libraries())
        mCombo->addItem(library.name);
    // Clears the question left in the preview from the last use.
    mPreview->navigate(QUrl(QStringLiteral("about:blank")));
    if (mCombo->count() > 0) {
        mCombo->setCurrentIndex(0);
        cmbLibraries_Click(0);
    }
    return true;
}

void LibraryDialog::cmbLibraries_Click(int index)
{
    if (index < 0 || index >= mLibraries.libraries().size())
        return;
    mCurrent = index;
    // Lists the whole library, whatever the keyword box holds; the keyword takes effect at its
    // next edit.
    showItems(QuestionLibraries::allItems(*mLibraries.libraries().at(index).questionnaire));
    // A list of one item selects nothing, so its question shows only once it is clicked.
    if (mList->count() > 1) {
        // Row 0 is the first item in sorted order, which need not be the first in mItems.
        mList->setCurrentRow(0);
        mList->item(0)->setSelected(true);
        previewSelected();
    }
}

void LibraryDialog::TxtKeyword_Change()
{
    if (mCurrent < 0)
        return;
    // The filtered list starts with nothing selected, so the preview keeps its page and OK would
    // insert nothing until an item is picked.
    showItems(QuestionLibraries::matchingItems(*mLibraries.libraries().at(mCurrent).questionnaire, mKeyword->text()));
}

void LibraryDialog::showItems(const QList<QuestionLibraries::Item>& items)
{
    // Without this, clearing and refilling the list could report a current item and start a
    // preview while the rows and mItems do not match yet.
    const QSignalBlocker quiet(mList);
    mList->clear();
    mItems = items;
    for (int i = 0; i < mItems.size(); ++i) {
        auto* item = new SortedItem(mItems.at(i).text);
        // The text and the position are set before the item is added, because the list sorts it
        // into place on adding. With "Zip" and "Age" in mItems, row 0 shows "Age" and carries 1.
        item->setData(kItemRole, i);
        item->setToolTip(mItems.at(i).text);
        mList->addItem(item);
    }
    mList->setCurrentRow(-1);
    mList->clearSelection();
}

// The pointer leads into mItems and is good only until showItems or prepare replaces that list.
const QuestionLibraries::Item* LibraryDialog::selectedItem() const
{
    const QList<QListWidgetItem*> chosen = mList->selectedItems();
    if (chosen.isEmpty())
        return nullptr;
    const int i = chosen.first()->data(kItemRole).toInt();
    return i >= 0 && i < mItems.size() ? &mItems.at(i) : nullptr;
}

void LibraryDialog::previewSelected()
{
    const QuestionLibraries::Item* item = selectedItem();
    if (!item || item->text.isEmpty() || !item->question || mCurrent < 0)
        return;
    Questionnaire& library = *mLibraries.libraries().at(mCurrent).questionnaire;
    const QString path = QuestionLibraries::writePreviewPage(
        QuestionLibraries::previewPage(*item->question, library), appData().TempDir);
    // With an empty path there is no page to show, and the preview stays on the one it has.
    if (!path.isEmpty())
        mPreview->navigate(QUrl::fromLocalFile(path));
}

void LibraryDialog::cmdOK_Click()
{
    const QuestionLibraries::Item* item = selectedItem();
    if (item && item->question && mTarget) {
        // Only a question that is also a page element can write itself as text; for another kind
        // OK just closes the dialog.
        if (auto* element = dynamic_cast<IPageElement*>(item->question.get())) {
            // Lives until the end of this block, so it spans the whole generation and ends before
            // the dialog is accepted.
            RichTextBracket bracket(*mTarget);
            element->GenerateTxFormat(*mTarget);
        }
    }
    accept();
}

void LibraryDialog::cmdCancel_Click()
{
    reject();
}
