/*
 * Lets the user choose a questionnaire template and hands its path to the service that opens it in
 * the designer. QstWri_FileNew_Dlg checks for a templates folder, runs the dialog modally and acts
 * on the path it returns. The constructor builds the controls and ends with Form_Load, which makes
 * the tabs, restores the stored view and tab and fills the list. After that a tab click refills
 * the model, choosing a row loads its preview, and OK takes the path stored in the row. Both list
 * views share one model and one selection, so changing the view keeps the choice.
 */
#include "mainwindow/frmNewQuestionnaire.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/FileDir.h"
#include "files/FileName.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "mainwindow/NewQuestionnaire.h"
#include "platform/Shell_System.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <utility>

const QLatin1String frmNewQuestionnaire::kViewKey("NewQuestionnaire.View");
const QLatin1String frmNewQuestionnaire::kTabKey("NewQuestionnaire.Tab");

namespace {

// Both roles are set on the item in column 0 only, so code that needs them has to read that column
// of the row.
constexpr int kOriginalText = Qt::UserRole + 1;
constexpr int kTemplatePath = Qt::UserRole + 2;

// The folders that hold templates, the user's first: the user's own templates and the ones the
// installation ships, each category (sub-folder) of either shown as one tab. A template of the
// user's hides the installation's of the same name.
QStringList templateRoots()
{
    // The order decides which template wins, because TabStrip_Click keeps the first one it meets
    // under a name. The category is appended to these strings directly, so each has to end with a
    // separator.
    return { appData().TemplatesDir, HostPaths::installDataDir() + QLatin1String("/Templates/") };
}

// The collection counts from 1, and a missing one gives an empty list, so callers can loop over
// the result without a check.
QStringList sortedNames(const std::optional<CoreCollection>& names)
{
    QStringList out;
    if (names) {
        for (int i = 1; i <= names->Count(); ++i)
            out << names->Item(i).toString();
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace

namespace {

// How much wider than the original the preview is, in pixels, and the size it draws the page at:
// the page wraps at the preview's width, in letters that can be read.
constexpr int kWiderPreview = 240;
constexpr int kPreviewZoom = 60;

} // namespace

frmNewQuestionnaire::frmNewQuestionnaire(NewQuestionnaireServices services, QWidget* parent)
    : QDialog(parent)
    , mServices(std::move(services))
{
    setObjectName(QStringLiteral("frmNewQuestionnaire"));
    setWindowTitle(QStringLiteral("New Questionnaire"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 8655 x 5460 twips at 15 twips a pixel, and the preview wider than that, so a template's
    // page can be read in it.
    setFixedSize(577 + kWiderPreview, 364);

    mTabs = new QTabBar(this);
    mTabs->setObjectName(QStringLiteral("TabStrip"));
    // The strip starts at 8 and is 561 + 240 = 801 wide, so it ends at 809 of the dialog's 817
    // pixels and leaves the same margin of 8 on both sides.
    mTabs->setGeometry(8, 8, 561 + kWiderPreview, 24);
    mTabs->setExpanding(false);

    mModel = new QStandardItemModel(0, 3, this);
    mModel->setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type") });
    mListView = new QStackedWidget(this);
    mListView->setObjectName(QStringLiteral("ListView"));
    mListView->setGeometry(16, 40, 353, 273);
    mIcons = new QListView(mListView);
    mIcons->setModel(mModel);
    mIcons->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // A click selects the template's whole row (name, size and type): the dialog reads the
    // selection by rows, and a click that selected the name alone chose nothing.
    mIcons->setSelectionBehavior(QAbstractItemView::SelectRows);
    mDetails = new QTreeView(mListView);
    mDetails->setModel(mModel);
    // The details view takes over the icon view's selection, which is why the rest of the code
    // asks mIcons alone for the chosen row. Both views must have the same model by now: setModel
    // gives a view a new selection model, and a selection model of another model is refused.
    mDetails->setSelectionModel(mIcons->selectionModel());
    mDetails->setRootIsDecorated(false);
    mDetails->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    mDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    mDetails->header()->setSectionsClickable(true);
    mDetails->header()->setSortIndicatorShown(true);
    mListView->addWidget(mIcons);
    mListView->addWidget(mDetails);

    mToolbar = new QToolBar(this);
    mToolbar->setObjectName(QStringLiteral("Toolbar"));
    mToolbar->setGeometry(376, 40, 96, 28);
    mToolbar->setIconSize(QSize(16, 16));
    const QStyle::StandardPixmap pictures[kViewButtons]
        = { QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView };
    const char* captions[kViewButtons] = { "Large Icons", "List", "Details" };
    for (int i = 0; i < kViewButtons; ++i) {
        QAction* a = mToolbar->addAction(style()->standardIcon(pictures[i]), QLatin1String(captions[i]));
        a->setCheckable(true);
        // Views are numbered from 1, so the third button passes 3. A click on the pressed button
        // unchecks it first; setView then sets all the checks again, so it stays pressed.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar_ButtonClick(i + 1); });
        mViewActions[i] = a;
    }

    mFramePreview = new QGroupBox(QStringLiteral("Preview"), this);
    mFramePreview->setObjectName(QStringLiteral("Frame_Preview"));
    mFramePreview->setGeometry(376, 72, 185 + kWiderPreview, 241);
    mPreview = new QTextEdit(mFramePreview);
    mPreview->setObjectName(QStringLiteral("TXPreview"));
    mPreview->setReadOnly(true);
    mPreview->setGeometry(8, 16, 169 + kWiderPreview, 217);
    mPreview->hide();
    mSeePreview = new QLabel(QStringLiteral("Select an icon to see a preview."), mFramePreview);
    mSeePreview->setObjectName(QStringLiteral("SeePreview"));
    mSeePreview->setAlignment(Qt::AlignCenter);
    mSeePreview->setWordWrap(true);
    mSeePreview->setGeometry(24, 100, 137 + kWiderPreview, 41);
    mSeePreview->hide();
    // Unlike the other two this label is not hidden here, so it is what the frame shows when there
    // are no tabs and Form_Load does not run TabStrip_Click.
    mNoPreview = new QLabel(QStringLiteral("Preview Not Available."), mFramePreview);
    mNoPreview->setObjectName(QStringLiteral("NoPreview"));
    mNoPreview->setAlignment(Qt::AlignCenter);
    mNoPreview->setGeometry(16, 110, 153 + kWiderPreview, 17);

    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setGeometry(392 + kWiderPreview, 328, 81, 25);
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mCancel->setGeometry(480 + kWiderPreview, 328, 81, 25);

    connect(mOK, &QPushButton::clicked, this, &frmNewQuestionnaire::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal arrives before the tab bar has changed its current tab. The call is queued so
    // that TabStrip_Click reads the category clicked and not the one being left.
    connect(mTabs, &QTabBar::tabBarClicked, this, [this](int) {
        QMetaObject::invokeMethod(
            this, [this] { TabStrip_Click(); }, Qt::QueuedConnection);
    });
    for (QAbstractItemView* v :
        { static_cast<QAbstractItemView*>(mIcons), static_cast<QAbstractItemView*>(mDetails) }) {
        connect(v, &QAbstractItemView::clicked, this, [this] { ListView_Click(); });
        // A double click, or Enter on the chosen template, opens it as OK does.
        connect(v, &QAbstractItemView::activated, this, [this] { cmdOK_Click(); });
    }
    // The preview follows the arrow keys.
    connect(mIcons->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // The current index becomes invalid when the list is emptied or selectRow clears it;
        // ListView_Click would then enable OK with nothing chosen. mSelecting holds the call back
        // while selectRow makes its own.
        if (current.isValid() && !mSelecting)
            ListView_Click();
    });
    connect(mDetails->header(), &QHeaderView::sectionClicked, this, &frmNewQuestionnaire::ListView_ColumnClick);
    // A label edit is undone: the item keeps the template's name.
    connect(mModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Setting the text raises itemChanged again, and the flag ends that nested call. The
        // column test matters because size and type items carry no original text and would be
        // blanked by the comparison below.
        if (mUndoingEdit || item->column() != 0)
            return;
        const QString original = item->data(kOriginalText).toString();
        if (item->text() != original) {
            mUndoingEdit = true;
            item->setText(original);
            mUndoingEdit = false;
        }
    });

    // This comes last because it uses the tabs, the view buttons, both views and the labels made
    // above.
    Form_Load();
}

frmNewQuestionnaire::~frmNewQuestionnaire() = default;

void frmNewQuestionnaire::Form_Load()
{
    guarded(QStringLiteral("Form_Load"), [&] {
        InitializeTabs();
        const QString icon = appData().ReservedFile(QStringLiteral("application.ico"));
        if (QFileInfo::exists(icon))
            setWindowIcon(QIcon(icon));
        const int view = AppCon_GetInt(kViewKey, 1, 1, kViewButtons);
        // The tabs must exist before this line, since their present number is passed as the upper
        // limit: folders may have gone since the value was stored. With no tabs the limit is still
        // 1.
        const int tab = AppCon_GetInt(kTabKey, 1, 1, int16_t(qMax(1, mTabs->count())));
        setView(view, QStringLiteral("Form_Load"));
        if (mTabs->count() > 0) {
            // The stored number counts from 1 and the tab bar from 0, so a stored 2 selects index
            // 1. Selecting a tab in code does not raise tabBarClicked, so the list is filled by an
            // explicit call.
            mTabs->setCurrentIndex(tab - 1);
            TabStrip_Click();
        }
        // This is needed for the case without tabs, where TabStrip_Click, which also disables OK,
        // has not run.
        mOK->setEnabled(false);
    });
}

// Merges the sub-folder names of both roots into one set of tabs. With General and Medical in the
// first root and General and Sales in the second, the tabs are General, Medical, Sales. It only
// adds tabs, so it must run once per dialog.
void frmNewQuestionnaire::InitializeTabs()
{
    guarded(QStringLiteral("InitializeTabs"), [&] {
        QStringList folders;
        for (const QString& root : templateRoots()) {
            if (!QFileInfo(root).isDir())
                continue;
            for (const QString& f : sortedNames(Dir_GetSubFolders(root)))
                if (!folders.contains(f))
                    folders.append(f);
        }
        folders.sort(Qt::CaseInsensitive);
        // "General" (exact case) comes first, the other categories in name order.
        if (folders.contains(QLatin1String("General")))
            mTabs->addTab(QStringLiteral("General"));
        for (const QString& f : folders) {
            if (f != QLatin1String("General"))
                mTabs->addTab(f);
        }
    });
}

// The procedure name is the caller's, so that a report names the event that asked for the view. A
// number outside 1 to 3 is reported and leaves the buttons, the view and mView as they were.
void frmNewQuestionnaire::setView(int index, const QString& procedure)
{
    guarded(procedure, [&] {
        if (index < 1 || index > kViewButtons) {
            Debug_IllegalCase(index, procedure);
            return;
        }
        for (int i = 0; i < kViewButtons; ++i)
            mViewActions[i]->setChecked(i + 1 == index);
        mView = index;
        if (index == 3) {
            mListView->setCurrentWidget(mDetails);
        } else {
            mIcons->setViewMode(index == 1 ? QListView::IconMode : QListView::ListMode);
            mIcons->setIconSize(index == 1 ? QSize(32, 32) : QSize(16, 16));
            // Once flow, wrapping or resize mode has been set explicitly, setViewMode no longer
            // adapts it, so the flow has to be chosen here for each mode. Top to bottom with
            // wrapping gives the list its columns.
            mIcons->setFlow(index == 1 ? QListView::LeftToRight : QListView::TopToBottom);
            mIcons->setWrapping(true);
            mIcons->setResizeMode(QListView::Adjust);
            mListView->setCurrentWidget(mIcons);
        }
    });
}

void frmNewQuestionnaire::Toolbar_ButtonClick(int index)
{
    setView(index, QStringLiteral("Toolbar_ButtonClick"));
}

// The text is empty when no tab is selected, and a folder built from it would be the root itself,
// so callers check the current index first.
QString frmNewQuestionnaire::category() const
{
    return mTabs->tabText(mTabs->currentIndex());
}

void frmNewQuestionnaire::TabStrip_Click()
{
    guarded(QStringLiteral("TabStrip_Click"), [&] {
        mPreview->hide();
        mNoPreview->hide();
        mSeePreview->show();
        // Removing the rows keeps the column headings, which clearing the model would drop. The
        // selection goes with the rows, so a new category starts with nothing chosen.
        mModel->removeRows(0, mModel->rowCount());
        if (mTabs->currentIndex() >= 0) {
            // The category's templates of every folder by name, the user's where both have one.
            QMap<QString, QString> templates;
            for (const QString& root : templateRoots()) {
                const QString folder = root + category();
                if (!QFileInfo(folder).isDir())
                    continue;
                for (const QString& file : sortedNames(Dir_GetFiles(folder, QStringLiteral("que"), false))) {
                    const QString name = QFileInfo(file).completeBaseName();
                    // Lower-case keys make names match whatever their letter case and also put the
                    // rows in name order. If the first root has Survey.que and the second
                    // survey.que, one row appears, with the first root's path.
                    if (!templates.contains(name.toLower()))
                        templates.insert(name.toLower(), folder + u'/' + QFileInfo(file).fileName());
                }
            }
            const QIcon icon = style()->standardIcon(
                appBranding().IsVelmora() ? QStyle::SP_FileIcon : QStyle::SP_FileDialogInfoView);
            const QString type = appBranding().ProductNameLong + QLatin1String(" Questionnaire");
            for (const QString& path : std::as_const(templates)) {
                const QString name = QFileInfo(path).completeBaseName();
                auto* item = new QStandardItem(icon, name);
                // The roles are filled in before the row joins the model, so the itemChanged
                // handler never sees an item without its original name.
                item->setData(name, kOriginalText);
                item->setData(path, kTemplatePath);
                auto* size = new QStandardItem(FormatFileSize(int32_t(Shell_GetFileSize(path))));
                auto* kind = new QStandardItem(type);
                size->setEditable(false);
                kind->setEditable(false);
                mModel->appendRow({ item, size, kind });
            }
        }
        mOK->setEnabled(false);
    });
}

void frmNewQuestionnaire::selectRow(int row)
{
    if (row < 1) {
        mIcons->selectionModel()->clear();
        return;
    }
    // A change of the current row would run ListView_Click through currentChanged, and the call
    // below would repeat it. That call is still needed, because choosing the row that is already
    // current raises no signal.
    mSelecting = true;
    mIcons->selectionModel()->setCurrentIndex(
        mModel->index(row - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mSelecting = false;
    ListView_Click();
}

void frmNewQuestionnaire::ListView_Click()
{
    guarded(QStringLiteral("ListView_Click"), [&] {
        const QModelIndexList rows = mIcons->selectionModel()->selectedRows(0);
        const QString name = rows.isEmpty() ? QString() : rows.last().data(kOriginalText).toString();
        // The preview is looked for in the folder this path names, so Medical/Intake.que pairs
        // with Medical/Intake.rtf of the same root; the other root's preview is not used instead.
        const QString path = rows.isEmpty() ? QString() : rows.last().data(kTemplatePath).toString();
        // The preview stands beside the template, under its name.
        const QString rtf = QFileInfo(path).absolutePath() + u'/' + name + QLatin1String(".rtf");
        mSeePreview->hide();
        bool shown = false;
        // An empty file counts as no preview, and the name test avoids looking for a bare ".rtf"
        // when no row is chosen. The service's answer then decides which of the two controls is
        // shown.
        if (!name.isEmpty() && Shell_GetFileSize(rtf) > 0) {
            shown = mServices.loadPreview(mPreview, rtf, kPreviewZoom);
        }
        mPreview->setVisible(shown);
        mNoPreview->setVisible(!shown);
        // OK does not depend on the preview: a template without one can still be opened.
        mOK->setEnabled(true);
    });
}

void frmNewQuestionnaire::ListView_ColumnClick(int column)
{
    guarded(QStringLiteral("ListView_ColumnClick"), [&] {
        // One order for the list, reversed at every click whichever column is clicked.
        const Qt::SortOrder order = mSortOrder;
        // The order is read before it is flipped, so the first click sorts ascending. Clicking
        // Name, Size and then Type sorts ascending, descending and ascending.
        mSortOrder = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        mModel->sort(column, order);
        // The header moves its own arrow on a click, so it is set here to the order really used.
        mDetails->header()->setSortIndicator(column, order);
    });
}

void frmNewQuestionnaire::cmdOK_Click()
{
    guarded(QStringLiteral("cmdOK_Click"), [&] {
        const QModelIndexList rows = mIcons->selectionModel()->selectedRows(0);
        // A double click or Enter arrives here without passing the OK button, so its disabled
        // state is not enough. The throw skips the result and accept.
        if (rows.isEmpty() || mTabs->currentIndex() < 0)
            throw AppError(91, QStringLiteral("No template is selected."));
        // The template as it is on the disk (its name's letter case and its folder, the user's or
        // the installation's).
        mResult = rows.last().data(kTemplatePath).toString();
        accept();
    });
}

// OK, Cancel and the window's close button all end here, which makes it the one place to store the
// settings. mStored limits that to once per dialog object. With no tabs the current index is -1,
// so 0 is stored.
void frmNewQuestionnaire::done(int result)
{
    if (!mStored) {
        mStored = true;
        guarded(QStringLiteral("Form_UnLoad"), [&] {
            AppCon_SetVal(kViewKey, QString::number(mView));
            AppCon_SetVal(kTabKey, QString::number(mTabs->currentIndex() + 1));
        });
    }
    QDialog::done(result);
}

QString frmNewQuestionnaire::Af_Open()
{
    // A path left from an earlier run would make a cancelled dialog look like a choice; the caller
    // tells the two apart by the empty string alone.
    mResult.clear();
    exec();
    return mResult;
}

void QstWri_FileNew_Dlg(const NewQuestionnaireServices& services, QWidget* owner)
{
    guarded(QStringLiteral("QstWri_FileNew_Dlg"), [&] {
        // Either root is enough to go on; the message appears only when both are missing.
        if (!QFileInfo(appData().TemplatesDir).isDir()
            && !QFileInfo(HostPaths::installDataDir() + QLatin1String("/Templates")).isDir()) {
            Prompt_Message(
                QStringLiteral("Templates Not Found"), appEnv().productNameLong(), PromptIcon::None, PromptButtons::Ok);
            return;
        }
        QString file;
        {
            // The inner block destroys the dialog before the designer is opened.
            frmNewQuestionnaire dialog(services, owner);
            file = dialog.Af_Open();
        }
        if (!file.isEmpty())
            services.openInDesigner(file, true);
    });
}
