/*
 * Shows a modal grid of symbols and hands the chosen one back as a string. The constructor
 * flattens the block table into one list of printable characters and lays it out row by row. The
 * grid's current cell is the only record of the choice: the code label, the Insert button and the
 * result all read it through current(). Af_Open() runs the dialog and returns that character, or
 * an empty string if the user cancels.
 */
#include "richtextui/SymbolPicker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 16;

// Both ends are inclusive, so a block whose first and last are equal would give one character.
struct Block {
    char16_t first;
    char16_t last;
};
constexpr Block kBlocks[] = {
    { 0x00A1, 0x00FF }, // Latin-1 punctuation, symbols and letters
    { 0x2010, 0x2027 }, // dashes, quotes, bullets, ellipsis
    { 0x2030, 0x203A }, // per mille, primes, angle quotes
    { 0x20A0, 0x20BF }, // currency
    { 0x2100, 0x214F }, // letter-like symbols
    { 0x2150, 0x215F }, // fractions
    { 0x2190, 0x21FF }, // arrows
    { 0x2200, 0x22FF }, // mathematical operators
    { 0x25A0, 0x25FF }, // geometric shapes
    { 0x2600, 0x26FF }, // miscellaneous symbols
    { 0x2700, 0x27BF }, // dingbats
};

} // namespace

SymbolPicker::SymbolPicker(const QString& fontFamily, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SymbolPicker"));
    setWindowTitle(tr("Symbol"));
    // isPrint() drops control, format and unassigned code points, such as the soft hyphen U+00AD,
    // so the blocks close up without empty cells.
    QList<QChar> characters;
    for (const Block& b : kBlocks)
        for (char16_t c = b.first; c <= b.last; ++c)
            if (QChar(c).isPrint())
                characters << QChar(c);

    // The row count is rounded up so that a partly filled last row still fits: 33 characters give
    // (33 + 15) / 16 = 3 rows.
    grid = new QTableWidget((int(characters.size()) + kColumns - 1) / kColumns, kColumns, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font(fontFamily.isEmpty() ? grid->font().family() : fontFamily);
    font.setPointSize(14);
    grid->setFont(font);
    const int side = QFontMetrics(font).height() + 10;
    grid->horizontalHeader()->setDefaultSectionSize(side);
    grid->verticalHeader()->setDefaultSectionSize(side);
    // Item 17 lands in row 1, column 1.
    for (int i = 0; i < characters.size(); ++i) {
        auto* item = new QTableWidgetItem(QString(characters.at(i)));
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(i / kColumns, i % kColumns, item);
    }
    // Wide enough for all the columns with 20 pixels to spare, and nine rows high; further rows
    // are reached by scrolling.
    grid->setMinimumSize(side * kColumns + grid->frameWidth() * 2 + 20, side * 9);

    code = new QLabel(this);
    code->setObjectName(QStringLiteral("code"));
    auto* buttons = new QDialogButtonBox(this);
    cmdInsert = buttons->addButton(tr("Insert"), QDialogButtonBox::AcceptRole);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setDefault(true);
    cmdCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        if (item)
            accept();
    });
    // Pads the code to four hex digits, so 0xA1 shows as U+00A1.
    connect(grid, &QTableWidget::currentItemChanged, this, [this] {
        const QString c = current();
        code->setText(
            c.isEmpty() ? QString() : QStringLiteral("U+%1").arg(c.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper());
        cmdInsert->setEnabled(!c.isEmpty());
    });
    // Must follow the connection above, so that this first selection fills the label.
    grid->setCurrentCell(0, 0);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(code, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(bottom);
}

QString SymbolPicker::current() const
{
    // A cell past the last character in the final row has no item and gives an empty string.
    const QTableWidgetItem* item = grid->currentItem();
    return item ? item->text() : QString();
}

QString SymbolPicker::Af_Open()
{
    if (exec() != QDialog::Accepted)
        return QString();
    return current();
}
