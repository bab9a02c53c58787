/*
 * Shows a two-column grid with one row per target field, offers a file column for each, and turns
 * the final choices into a FieldMapping. Af_Open has prepare fill the rows with the guessed
 * columns, blocks in exec, then reads mUserCancelled and mFieldMappings, which the OK, Cancel, Esc
 * and close-box paths set. Grid row r stands for target field r - 1, since row 0 is the heading.
 */
#include "invitations/MapFieldNames.h"

#include "host/gui/Grid.h"
#include "invitations/DialogButtons.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <tuple>

namespace {

// Places and sizes in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // Whole pixels only, the remainder is dropped: 2205 twips give 147 pixels, 200 give 13.
    return twips / 15;
}

constexpr int kColumnWidth = 2205;

} // namespace

MapFieldNames::MapFieldNames(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MapFieldNames"));
    setWindowTitle(QStringLiteral("Map Import Fields"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    mLabel = new QLabel(
        QStringLiteral("Select the field in your file which maps to the corresponding invite field."), this);
    mLabel->setObjectName(QStringLiteral("Label1"));
    mLabel->setWordWrap(true);
    mLabel->setGeometry(px(240), px(180), px(4800), px(480));

    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("fg"));
    mGrid->setCols(2);
    mGrid->setRows(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(0);
    mGrid->setTextMatrix(0, 0, QStringLiteral("Invite Field:"));
    mGrid->setTextMatrix(0, 1, QStringLiteral("Import From:"));
    for (int c = 0; c < 2; ++c) {
        mGrid->setColWidth(c, kColumnWidth);
        mGrid->setColAlignment(c, Grid::AlignLeftCenter);
    }
    mGrid->setEditable(true);
    mGrid->setGeometry(px(240), px(720), px(2 * kColumnWidth + 420), px(3120));
    connect(mGrid, &Grid::beforeEdit, this, &MapFieldNames::fg_BeforeEdit);

    std::tie(mOK, mCancel) = Dialog_OkCancelButtons(this);
    const int right = mGrid->geometry().right();
    // QRect::right() is the last pixel inside the rectangle, so the + 1 puts the button's right
    // edge exactly on the grid's.
    mCancel->move(right - mCancel->width() + 1, mGrid->geometry().bottom() + px(180));
    mOK->move(mCancel->x() - px(120) - mOK->width(), mCancel->y());
    setFixedSize(right + px(240), mCancel->geometry().bottom() + px(240));

    connect(mOK, &QPushButton::clicked, this, &MapFieldNames::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &MapFieldNames::cmdCancel_Click);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MapFieldNames::~MapFieldNames() = default;

void MapFieldNames::prepare(const QStringList& FromFields, const QStringList& ToFields)
{
    // The outcome of an earlier opening is cleared first, since the same dialog object can be
    // opened again.
    mUserCancelled = false;
    mFieldMappings.reset();
    mFromFields = FromFields;
    mToFields = ToFields;
    const QStringList guess = AutoMapFields(FromFields, ToFields);
    mGrid->setRows(1);
    mGrid->setRows(int(ToFields.size()) + 1);
    for (int row = 1; row <= ToFields.size(); ++row) {
        mGrid->setTextMatrix(row, 0, ToFields.at(row - 1));
        // AutoMapFields must return one entry per target field, in the order of ToFields, because
        // at() needs a valid index.
        mGrid->setTextMatrix(row, 1, guess.at(row - 1));
    }
}

std::optional<FieldMapping> MapFieldNames::Af_Open(const QStringList& FromFields, const QStringList& ToFields)
{
    prepare(FromFields, ToFields);
    exec();
    if (mUserCancelled)
        return std::nullopt;
    return mFieldMappings;
}

QStringList MapFieldNames::chosen() const
{
    QStringList texts;
    for (int row = 1; row < mGrid->Rows(); ++row)
        texts << mGrid->TextMatrix(row, 1);
    return texts;
}

void MapFieldNames::fg_BeforeEdit(int row, int col, bool* cancel)
{
    if (col != 1) {
        *cancel = true;
        return;
    }
    // FreeFileColumns gets the choices of all rows and the index of this one, so it can keep the
    // row's own column in the list. Grid row 3 is index 2.
    mGrid->editing().setEditList(FreeFileColumns(mFromFields, chosen(), row - 1).join(u'|'));
}

void MapFieldNames::cmdOK_Click()
{
    mFieldMappings = MappedFields(mToFields, chosen());
    mUserCancelled = false;
    done(QDialog::Accepted);
}

void MapFieldNames::cmdCancel_Click()
{
    // done() does not pass through reject(), so Cancel records the outcome itself.
    mUserCancelled = true;
    mFieldMappings.reset();
    done(QDialog::Rejected);
}

void MapFieldNames::reject()
{
    // Esc and the close box count as Cancel.
    mUserCancelled = true;
    mFieldMappings.reset();
    QDialog::reject();
}

void MapFieldNames::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent calls reject() for a visible dialog, which sets the same two members
    // again without changing the result.
    mUserCancelled = true;
    mFieldMappings.reset();
    QDialog::closeEvent(event);
}
