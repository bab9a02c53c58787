/*
 * Shows three database tables in read-only grids inside a modal window of fixed size. Af_Open runs
 * Prepare, which asks for the login, connects, checks the tables and lets Form_Load fill the
 * grids; the window appears if all of that succeeds. mConnection is the shared state: Prepare
 * creates it, Form_Load needs it, and Form_Unload ends it on whichever way out comes first.
 */
#include "handhelddialogs/RUVAdminDialog.h"

#include "datastores/DeepSqlConnection.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/gui/Grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// 240 pixels at 96 dots per inch.
const int kWidestColumn = 3600; // twips

Grid* namedGrid(const char* name, QWidget* parent)
{
    auto* grid = new Grid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditable(false);
    return grid;
}

QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(QLatin1String(text), parent);
}

} // namespace

RUVAdminDialog::RUVAdminDialog(Prompter& prompts, std::function<QString()> login, SqlAsk ask, QWidget* parent)
    : QDialog(parent)
    , mLogin(std::move(login))
    , mAsk(std::move(ask))
    , mPrompts(prompts)
    , mManagerGrid(namedGrid("ManagerGrid", this))
    , mPanelGrid(namedGrid("PanelGrid", this))
    , mXMLGrid(namedGrid("XMLGrid", this))
    , mOKButton(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("DOZedorid Admin Dialog"));
    // A fixed border without minimise and maximise buttons; a dialog keeps out of the taskbar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setDefault(true);
    connect(mOKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label("Survey Table Manager", this), 0, 0, 1, 2);
    layout->addWidget(mManagerGrid, 1, 0, 1, 2);
    layout->addWidget(label("AC Panel Table", this), 2, 0);
    layout->addWidget(label("AC XML Table", this), 2, 1);
    layout->addWidget(mPanelGrid, 3, 0);
    layout->addWidget(mXMLGrid, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOKButton);
    layout->addLayout(buttons, 4, 0, 1, 2);
    resize(900, 600);
    // Pins the window to the size set just before, so the two calls must stay in this order.
    setFixedSize(size());
}

RUVAdminDialog::~RUVAdminDialog()
{
    Form_Unload();
}

bool RUVAdminDialog::Prepare()
{
    return guarded(QStringLiteral("Af_Open"), false, [&] {
        mConnection = std::make_unique<DeepSqlConnection>(mPrompts, mAsk);
        const QString descriptor = mLogin ? mLogin() : QString();
        // The order matters: an empty descriptor ends the attempt without connecting, and the
        // tables are checked only on an open connection.
        if (descriptor.isEmpty() || !mConnection->OpenConnection(descriptor) || !mConnection->AC_CheckAdminTables()) {
            Form_Unload();
            return false;
        }
        Form_Load();
        return true;
    });
}

void RUVAdminDialog::Af_Open()
{
    if (Prepare())
        exec();
    // Does nothing after a normal close, where done() has already released the connection. It
    // matters when Prepare fails with an exception and so skips its own Form_Unload.
    Form_Unload();
}

void RUVAdminDialog::Form_Load()
{
    // The tables are read into local stores and moved into the grids, which then need no
    // connection to show them.
    GridStore manager, panel, xml;
    mConnection->AC_FillAdminGrids(manager, panel, xml);
    const std::pair<Grid*, GridStore*> grids[]
        = { { mManagerGrid, &manager }, { mPanelGrid, &panel }, { mXMLGrid, &xml } };
    for (const auto& [grid, store] : grids) {
        grid->fillStore([&](GridStore& shown) {
            shown = std::move(*store);
            // A store without rows has no heading row to fix.
            shown.setFixedRows(shown.rows() > 0 ? 1 : 0);
            shown.setFixedCols(0);
        });
        // Every column as wide as its heading and values, a document column at most a few inches.
        if (grid->Cols() > 0)
            grid->autoSize(0, grid->Cols() - 1, false, 120);
        // A column sized to 5000 is cut to 3600, while one of 1200 keeps its width.
        for (int col = 0; col < grid->Cols(); ++col)
            grid->setColWidth(col, std::min(grid->ColWidth(col), kWidestColumn));
    }
}

// OK and the window's close button both end here, through accept and reject, so the connection is
// released before the modal loop returns.
void RUVAdminDialog::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// May be called repeatedly: after the first call mConnection is null and later calls return at
// once.
void RUVAdminDialog::Form_Unload()
{
    if (!mConnection)
        return;
    mConnection->CloseConnection();
    mConnection.reset();
}
