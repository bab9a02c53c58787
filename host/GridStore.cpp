#include "host/GridStore.h"

#include "host/Runtime.h"

#include <algorithm>

void GridStore::RowChars::reserve(qsizetype n)
{
    if (mWide)
        mUtf16.reserve(n);
    else
        mLatin1.reserve(n);
}

void GridStore::RowChars::truncate(qsizetype n)
{
    if (mWide)
        mUtf16.truncate(n);
    else
        mLatin1.truncate(n);
}

void GridStore::RowChars::clear()
{
    mLatin1 = QByteArray();
    mUtf16 = QString();
    mWide = false;
}

QString GridStore::RowChars::mid(qsizetype from, qsizetype n) const
{
    if (mWide)
        return mUtf16.mid(from, n);
    return QString::fromLatin1(QByteArrayView(mLatin1).sliced(from, n));
}

bool GridStore::RowChars::appendNarrow(QStringView text)
{
    const qsizetype at = mLatin1.size();
    mLatin1.resize(at + text.size());
    char* out = mLatin1.data() + at;
    char16_t any = 0;
    for (const QChar c : text) {
        any |= c.unicode();
        *out++ = char(c.unicode());
    }
    // A character above 0xFF has a bit above the low eight set.
    if ((any & 0xFF00) == 0)
        return true;
    mLatin1.truncate(at);
    return false;
}

void GridStore::RowChars::widen()
{
    mUtf16 = QString::fromLatin1(mLatin1);
    mLatin1 = QByteArray();
    mWide = true;
}

void GridStore::RowChars::append(QStringView text)
{
    if (!mWide && appendNarrow(text))
        return;
    if (!mWide)
        widen();
    mUtf16.append(text);
}

void GridStore::RowChars::replace(qsizetype from, qsizetype n, QStringView text)
{
    if (!mWide) {
        if (QtPrivate::isLatin1(text)) {
            mLatin1.replace(from, n, text.toLatin1());
            return;
        }
        widen();
    }
    if (text.isEmpty())
        mUtf16.remove(from, n);
    else
        mUtf16.replace(from, n, text.data(), text.size());
}

void GridStore::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols < this->cols()) {
        for (Row& row : mRows)
            truncateColumns(row, cols);
    }
    mColumns.resize(size_t(cols));
    if (rows < this->rows()) {
        mSelectedRows.erase(std::lower_bound(mSelectedRows.begin(), mSelectedRows.end(), rows), mSelectedRows.end());
    }
    mRows.resize(size_t(rows));
    clipMerges();
}

void GridStore::truncateColumns(Row& row, int cols)
{
    if (row.ends.size() > size_t(cols)) {
        row.chars.truncate(cols == 0 ? 0 : qsizetype(row.ends[size_t(cols) - 1]));
        row.ends.resize(size_t(cols));
    }
    if (row.formats) {
        row.formats->erase(row.formats->lower_bound(cols), row.formats->end());
        if (row.formats->empty())
            row.formats.reset();
    }
    if (row.data) {
        row.data->erase(row.data->lower_bound(cols), row.data->end());
        if (row.data->empty())
            row.data.reset();
    }
}

QString GridStore::text(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (size_t(col) >= r.ends.size())
        return QString();
    const uint32_t start = col == 0 ? 0 : r.ends[size_t(col) - 1];
    return r.chars.mid(qsizetype(start), qsizetype(r.ends[size_t(col)] - start));
}

qsizetype GridStore::textLength(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (size_t(col) >= r.ends.size())
        return 0;
    const uint32_t start = col == 0 ? 0 : r.ends[size_t(col) - 1];
    return qsizetype(r.ends[size_t(col)] - start);
}

void GridStore::setText(int row, int col, const QString& text)
{
    Row& r = mRows[size_t(row)];
    if (size_t(col) >= r.ends.size()) {
        if (text.isEmpty())
            return;
        if (r.ends.capacity() < mColumns.size())
            r.ends.reserve(mColumns.size());
        // A row filled afresh gets room for as many characters as the last row filled held, so
        // that filling it cell by cell does not move its texts again and again.
        if (r.chars.isEmpty() && mRowCharsHint > 0)
            r.chars.reserve(mRowCharsHint + mRowCharsHint / 8);
        r.ends.resize(size_t(col) + 1, uint32_t(r.chars.size()));
    }
    const uint32_t begin = col == 0 ? 0 : r.ends[size_t(col) - 1];
    const uint32_t end = r.ends[size_t(col)];
    const auto delta = int64_t(text.size()) - int64_t(end - begin);
    if (end == uint32_t(r.chars.size())) {
        // Filling a row from left to right only ever appends.
        r.chars.truncate(qsizetype(begin));
        r.chars.append(text);
        mRowCharsHint = std::min(r.chars.size(), kRowCharsHintLimit);
    } else {
        r.chars.replace(qsizetype(begin), qsizetype(end - begin), text);
    }
    if (delta != 0) {
        for (size_t k = size_t(col); k < r.ends.size(); ++k)
            r.ends[k] = uint32_t(int64_t(r.ends[k]) + delta);
    }
}

void GridStore::setRowTexts(int row, int firstCol, const QStringList& texts)
{
    const int last = std::min(cols() - 1, firstCol + int(texts.size()) - 1);
    Row& r = mRows[size_t(row)];
    if (firstCol == 0 && r.ends.empty()) {
        // A fresh row is built in one pass.
        qsizetype total = 0;
        for (int c = 0; c <= last; ++c)
            total += texts.at(c).size();
        r.chars.reserve(total);
        r.ends.reserve(size_t(last + 1));
        for (int c = 0; c <= last; ++c) {
            r.chars.append(texts.at(c));
            r.ends.push_back(uint32_t(r.chars.size()));
        }
        return;
    }
    for (int c = firstCol; c <= last; ++c)
        setText(row, c, texts.at(c - firstCol));
}

QString GridStore::displayText(int row, int col) const
{
    const GridComboList& list = mColumns[size_t(col)].comboList;
    if (row >= mFixedRows && list.isTranslated())
        return list.labelFor(text(row, col));
    return text(row, col);
}

bool GridStore::isTrue(const QString& text)
{
    return Rt::textEquals(text.trimmed(), QStringLiteral("True")) || Rt::valUnbounded(text) != 0;
}

QVariant GridStore::data(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (!r.data)
        return QVariant();
    const auto it = r.data->find(col);
    return it == r.data->end() ? QVariant() : it->second;
}

void GridStore::setData(int row, int col, const QVariant& value)
{
    Row& r = mRows[size_t(row)];
    if (!value.isValid()) {
        if (r.data) {
            r.data->erase(col);
            if (r.data->empty())
                r.data.reset();
        }
        return;
    }
    if (!r.data)
        r.data = std::make_unique<std::map<int, QVariant>>();
    (*r.data)[col] = value;
}

void GridStore::clearData(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        Row& r = mRows[size_t(row)];
        if (!r.data)
            continue;
        r.data->erase(r.data->lower_bound(block.col1), r.data->upper_bound(block.col2));
        if (r.data->empty())
            r.data.reset();
    }
}

const GridCellFormat* GridStore::format(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (!r.formats)
        return nullptr;
    const auto it = r.formats->find(col);
    return it == r.formats->end() ? nullptr : &it->second;
}

GridCellFormat& GridStore::editFormat(int row, int col)
{
    Row& r = mRows[size_t(row)];
    if (!r.formats)
        r.formats = std::make_unique<std::map<int, GridCellFormat>>();
    return (*r.formats)[col];
}

void GridStore::clearTexts(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        Row& r = mRows[size_t(row)];
        if (block.col1 == 0 && size_t(block.col2 + 1) >= r.ends.size()) {
            r.chars.clear();
            r.ends.clear();
            continue;
        }
        for (int col = block.col1; col <= block.col2 && size_t(col) < r.ends.size(); ++col)
            setText(row, col, QString());
    }
}

void GridStore::clearFormats(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        Row& r = mRows[size_t(row)];
        if (!r.formats)
            continue;
        r.formats->erase(r.formats->lower_bound(block.col1), r.formats->upper_bound(block.col2));
        if (r.formats->empty())
            r.formats.reset();
    }
}

void GridStore::setRowSelected(int row, bool selected)
{
    GridRowProps& p = rowProps(row);
    if (p.selected == selected)
        return;
    p.selected = selected;
    const auto it = std::lower_bound(mSelectedRows.begin(), mSelectedRows.end(), row);
    if (selected)
        mSelectedRows.insert(it, row);
    else
        mSelectedRows.erase(it);
}

void GridStore::insertRow(int at)
{
    mRows.insert(mRows.begin() + at, Row());
    for (int& r : mSelectedRows) {
        if (r >= at)
            ++r;
    }
    for (GridRect& m : mMerges) {
        if (m.row1 >= at)
            ++m.row1, ++m.row2;
        else if (m.row2 >= at)
            ++m.row2; // a row inserted inside a block widens it
    }
}

void GridStore::removeRow(int at)
{
    setRowSelected(at, false);
    mRows.erase(mRows.begin() + at);
    for (int& r : mSelectedRows) {
        if (r > at)
            --r;
    }
    for (GridRect& m : mMerges) {
        if (m.row1 > at)
            --m.row1;
        if (m.row2 >= at)
            --m.row2;
    }
    clipMerges();
}

void GridStore::reorderRows(const std::vector<int>& order)
{
    std::vector<Row> moved;
    moved.reserve(mRows.size());
    for (int from : order)
        moved.push_back(std::move(mRows[size_t(from)]));
    mRows = std::move(moved);
    mSelectedRows.clear();
    for (int r = 0; r < rows(); ++r)
        if (mRows[size_t(r)].props.selected)
            mSelectedRows.push_back(r);
    mMerges.clear();
}

void GridStore::merge(const GridRect& block)
{
    if (block.isEmpty() || (block.row1 == block.row2 && block.col1 == block.col2))
        return;
    std::erase_if(mMerges, [&](const GridRect& m) { return m.intersects(block); });
    mMerges.push_back(block);
}

GridRect GridStore::mergedRange(int row, int col) const
{
    for (const GridRect& m : mMerges) {
        if (m.contains(row, col))
            return m;
    }
    return { row, col, row, col };
}

void GridStore::clipMerges()
{
    const GridRect all { 0, 0, rows() - 1, cols() - 1 };
    for (GridRect& m : mMerges)
        m = m.intersected(all);
    std::erase_if(mMerges, [](const GridRect& m) { return m.isEmpty() || (m.row1 == m.row2 && m.col1 == m.col2); });
}
