#include "host/gui/GridDelegate.h"

#include "host/gui/GridModel.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

const char* const kCrLfProperty = "gridCrLf";

} // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , mModel(model)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = mModel->gridCol(index);
    const GridComboList& list = mModel->store().column(col).comboList;
    if (!list.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("gridComboEditor"));
        for (const GridComboList::Item& item : list.items())
            combo->addItem(item.label, item.value);
        return combo;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (text.contains(u'\n') || text.contains(u'\r')) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setObjectName(QStringLiteral("gridTextEditor"));
        return edit;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int col = mModel->gridCol(index);
        combo->setCurrentIndex(mModel->store().column(col).comboList.indexOfValue(text));
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        edit->setProperty(kCrLfProperty, text.contains(QLatin1String("\r\n")));
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        edit->setPlainText(plain);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        QString text = edit->toPlainText();
        if (edit->property(kCrLfProperty).toBool())
            text.replace(u'\n', QLatin1String("\r\n"));
        model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
