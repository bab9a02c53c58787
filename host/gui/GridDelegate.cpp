/*
 * Supplies the editors for a grid's cells and draws the frames inside them. The view calls
 * createEditor, then setEditorData to fill the editor, and setModelData to store the result; the
 * later two recognise the kind of editor by its class, object name or dynamic properties set
 * earlier. Edits pass through the GridModel: it may refuse to start one, and it judges the shown
 * text before the text or list value is stored.
 */
#include "host/gui/GridDelegate.h"

#include "host/gui/GridColor.h"
#include "host/gui/GridModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Set on a multi-line editor when the cell's text had CR LF line ends, so that setModelData can
// put them back.
const char* const kCrLfProperty = "gridCrLf";
// Set on a drop-down that offers the edit's own list rather than the column's.
const char* const kEditListProperty = "gridEditList";

// As an edit's own list, "..." asks for a text field with a button, and "|..." for a button beside
// text that cannot be typed in.
const QString kButtonList = QStringLiteral("...");
const QString kButtonOnlyList = QStringLiteral("|...");

} // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , mModel(model)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = mModel->gridRow(index);
    const int col = mModel->gridCol(index);
    // A refused edit opens no editor; the view then stays as it was.
    if (!mModel->startEdit(row, col))
        return nullptr;
    const GridComboList& own = mModel->editList();
    if (own.text() == kButtonList || own.text() == kButtonOnlyList)
        return buttonEditor(parent, index, own.text() == kButtonList);
    // The edit's own list goes before the column's, which serves just when the own one is empty.
    const GridComboList& list = own.isEmpty() ? mModel->store().column(col).comboList : own;
    if (!list.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("gridComboEditor"));
        // Remembered on the editor because setEditorData and setModelData treat labels and values
        // differently for the two kinds of list.
        combo->setProperty(kEditListProperty, !own.isEmpty());
        for (const GridComboList::Item& item : list.items())
            combo->addItem(item.label, item.value);
        return combo;
    }
    const QString text = index.data(Qt::EditRole).toString();
    // A QLineEdit holds a single line, so a text with line breaks gets a multi-line editor.
    if (text.contains(u'\n') || text.contains(u'\r')) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setObjectName(QStringLiteral("gridTextEditor"));
        return edit;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit is set when above 0; otherwise the line edit keeps its own default.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && mModel->editMaxLength() > 0)
        line->setMaxLength(mModel->editMaxLength());
    return editor;
}

QWidget* GridDelegate::buttonEditor(QWidget* parent, const QModelIndex& index, bool typed) const
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("gridButtonEditor"));
    // Without a filled background the cell painted underneath would show through the container.
    box->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* line = new QLineEdit(box);
    line->setObjectName(QStringLiteral("gridButtonText"));
    line->setReadOnly(!typed);
    line->setFrame(false);
    auto* button = new QToolButton(box);
    button->setObjectName(QStringLiteral("gridCellButton"));
    button->setText(QStringLiteral("..."));
    layout->addWidget(line, 1);
    layout->addWidget(button);
    // The view gives focus to the container, which passes it on to the text field.
    box->setFocusProxy(line);
    // A plain QModelIndex is not meant to be kept. The persistent one follows its cell when rows
    // or columns move and turns invalid when the cell is removed, which is tested before the click
    // and again after it.
    const QPersistentModelIndex cell(index);
    GridModel* model = mModel;
    // With the box as context, the connection ends when the editor is destroyed.
    QObject::connect(button, &QToolButton::clicked, box, [model, cell, line] {
        if (!cell.isValid())
            return;
        model->clickCellButton(model->gridRow(cell), model->gridCol(cell));
        // The click's handler may have written the cell: the editor shows what it holds now,
        // so that closing the editor does not put the old text back.
        if (cell.isValid())
            line->setText(cell.data(Qt::EditRole).toString());
    });
    return box;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // A text that the list lacks gives index -1: the drop-down shows no choice, and setModelData
    // then leaves the cell as it is.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The column's list stores values, an edit's own list stores labels.
        if (combo->property(kEditListProperty).toBool())
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        else
            combo->setCurrentIndex(mModel->store().column(mModel->gridCol(index)).comboList.indexOfValue(text));
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        edit->setProperty(kCrLfProperty, text.contains(QLatin1String("\r\n")));
        QString plain = text;
        // The pairs have to go first: replacing lone CRs before them would turn each CR LF into
        // two line breaks.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        edit->setPlainText(plain);
        return;
    }
    if (editor->objectName() == QLatin1String("gridButtonEditor")) {
        if (auto* line = editor->findChild<QLineEdit*>(QStringLiteral("gridButtonText")))
            line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With nothing chosen there is no value to store, so the cell keeps its text.
        if (combo->currentIndex() < 0)
            return;
        const QString value = combo->currentData().toString();
        // The model judges the label the user sees, while setEditValue gets the item's value. For
        // an item labelled Yes with value 1, a column's list then stores 1 in the cell and an
        // edit's own list stores Yes.
        if (!accepted(index, combo->currentText()))
            return;
        mModel->setEditValue(value);
        model->setData(index, combo->property(kEditListProperty).toBool() ? combo->currentText() : value, Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        QString text = edit->toPlainText();
        // toPlainText separates lines with LF alone, so each one becomes CR LF again if the cell
        // had such line ends.
        if (edit->property(kCrLfProperty).toBool())
            text.replace(u'\n', QLatin1String("\r\n"));
        if (!accepted(index, text))
            return;
        mModel->setEditValue(text);
        model->setData(index, text, Qt::EditRole);
        return;
    }
    if (editor->objectName() == QLatin1String("gridButtonEditor")) {
        auto* line = editor->findChild<QLineEdit*>(QStringLiteral("gridButtonText"));
        // A cell with the button alone takes no typed text.
        if (!line || line->isReadOnly() || !accepted(index, line->text()))
            return;
        mModel->setEditValue(line->text());
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (!accepted(index, line->text()))
            return;
        mModel->setEditValue(line->text());
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Turns the index into grid coordinates and asks the model. On false the callers return before
// setEditValue and setData, so the cell stays unchanged.
bool GridDelegate::accepted(const QModelIndex& index, const QString& shownText) const
{
    return mModel->acceptEdit(mModel->gridRow(index), mModel->gridCol(index), shownText);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cell is painted first, so that its background does not cover the frame.
    QStyledItemDelegate::paint(painter, option, index);
    const GridCellFormat* f = mModel->store().format(mModel->gridRow(index), mModel->gridCol(index));
    // The width is tested too, because a QPen of width 0 still draws a line one pixel wide.
    if (!f || !f->isSet(GridCellFormat::Border) || f->borderWidth <= 0)
        return;
    // The frame lies inside the cell, so the neighbours' grid lines stay whole.
    const int w = f->borderWidth;
    painter->save();
    QPen pen(GridColor::toQColor(f->borderColor));
    pen.setWidth(w);
    // Mitred joins keep the corners of a thick frame square.
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on the line it draws, so the rectangle shrinks by half the width on each
    // side: a 4 pixel frame is inset by 2 and covers the outer 4 pixels of the cell.
    const QRectF r = QRectF(option.rect).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    painter->drawRect(r);
    // The painter is shared with the cells drawn next, which must not inherit this pen.
    painter->restore();
}
