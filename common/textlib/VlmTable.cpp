#include "textlib/VlmTable.h"

#include "textlib/TextlibInternal.h"

#include "host/FileErrors.h"
#include "host/SaveFile.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreNumeric.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Pieces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace {

constexpr int32_t kRowStep = 4096;
constexpr int32_t kColumnStep = 64;

// The lines of a text file's bytes: a line ends at LF, and CR is dropped wherever it stands.
// Text after the last LF is a line of its own; nothing after a final LF is not.
QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        line.replace("\r", "");
        lines.append(Win1252::decode(line));
        start = end + 1;
    }
    return lines;
}

AppError openError(const QString& path, bool forWriting, QFileDevice::FileError error)
{
    if (error == QFileDevice::PermissionsError)
        return AppError(Rt::ErrPermissionDenied);
    if (forWriting && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return AppError(Rt::ErrPathNotFound);
    if (!forWriting && !QFileInfo::exists(path))
        return AppError(Rt::ErrFileNotFound);
    return AppError(Rt::ErrPathFileAccess);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path, false, file.error());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(Rt::ErrDeviceIO);
    return bytes;
}

QByteArray readDeviceFromStart(QIODevice& device)
{
    if (!device.isOpen() || !device.isReadable())
        throw AppError(Rt::ErrBadFileMode);
    if (!device.seek(0))
        throw AppError(Rt::ErrDeviceIO);
    return device.readAll();
}

// The widths of a fixed-width layout: whole numbers, half to even.
QList<int32_t> widthsOf(const CoreCollection& widths)
{
    QList<int32_t> out;
    for (const QVariant& w : widths) {
        bool ok = false;
        const double d = w.toDouble(&ok);
        if (!ok)
            throw AppError(Rt::ErrTypeMismatch);
        out.append(Rt::toInt32(d));
    }
    return out;
}

// The pieces of one line between separators. A piece that begins with the quote character runs
// to the first quote that is followed, after any blanks, by the separator or the end of the
// line; without such a quote it ends at the next separator like any other piece.
// Where a piece that begins with the quote at pos ends: after the first quote (past the opening
// one) that blanks and then the separator or the line's end follow; -1 when there is none.
// Whether a quote closes a piece depends on the quote alone, so for a one-character quote the
// search moves forward only and a line is read a bounded number of times, however many pieces
// open a quote that never closes.
class QuotedPieceEnds {
public:
    QuotedPieceEnds(const QString& line, const QString& separator, const QString& quote)
        : mLine(line)
        , mSeparator(separator)
        , mQuote(quote)
    {
    }

    qsizetype endOfPieceAt(qsizetype pos)
    {
        const qsizetype from = pos + mQuote.size();
        if (mQuote.size() != 1) {
            // Occurrences of a longer quote depend on where the search starts.
            for (qsizetype q = mLine.indexOf(mQuote, from); q >= 0; q = mLine.indexOf(mQuote, q + mQuote.size())) {
                const qsizetype end = closingEnd(q);
                if (end >= 0)
                    return end;
            }
            return -1;
        }
        if (mFound >= from)
            return closingEnd(mFound);
        if (mExhausted)
            return -1;
        for (qsizetype q = mLine.indexOf(mQuote, qMax(from, mScanned)); q >= 0; q = mLine.indexOf(mQuote, q + 1)) {
            mScanned = q + 1;
            if (closingEnd(q) >= 0) {
                mFound = q;
                return closingEnd(q);
            }
        }
        mExhausted = true;
        return -1;
    }

private:
    // The end of the piece when the quote at q closes it, else -1.
    qsizetype closingEnd(qsizetype q) const
    {
        qsizetype after = q + mQuote.size();
        while (after < mLine.size() && mLine.at(after) == u' ')
            ++after;
        if (after == mLine.size() || QStringView(mLine).mid(after).startsWith(mSeparator))
            return after;
        return -1;
    }

    const QString& mLine;
    const QString& mSeparator;
    const QString& mQuote;
    qsizetype mFound = -1; // the last closing quote found
    qsizetype mScanned = 0; // quotes before this position have been looked at
    bool mExhausted = false; // no closing quote after mScanned
};

QStringList splitLine(const QString& line, const QString& separator, const QString& quote)
{
    QStringList pieces;
    if (line.isEmpty())
        return pieces;
    if (separator.isEmpty())
        return { line };
    QuotedPieceEnds quotedEnds(line, separator, quote);
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = -1; // where the piece ends: the separator's position, or the line's end
        if (QStringView(line).mid(pos).startsWith(quote))
            end = quotedEnds.endOfPieceAt(pos);
        if (end < 0) {
            end = line.indexOf(separator, pos);
            if (end < 0)
                end = line.size();
        }
        pieces.append(line.mid(pos, end - pos));
        if (end >= line.size())
            return pieces;
        pos = end + separator.size();
        if (pos >= line.size()) {
            pieces.append(QString()); // a separator at the end leaves one empty piece
            return pieces;
        }
    }
}

void checkIndex(int32_t row, int32_t column)
{
    if (row < 0 || column < 0)
        throw AppError(Rt::ErrSubscript);
}

} // namespace

VlmTable::VlmTable()
{
    reinitialise();
}

void VlmTable::reinitialise()
{
    mRows.clear();
    mLastRow = -1;
    mLastColumn = -1;
    mStoreLastRow = kRowStep;
    mStoreLastColumn = kColumnStep;
}

QString VlmTable::Cell(int32_t row, int32_t column) const
{
    if (row > mLastRow || column > mLastColumn)
        return QString();
    checkIndex(row, column);
    const QStringList& cells = mRows[size_t(row)];
    return column < cells.size() ? cells.at(column) : QString();
}

void VlmTable::SetCell(int32_t row, int32_t column, const QString& text)
{
    checkIndex(row, column);
    if (column > mStoreLastColumn)
        mStoreLastColumn = CoreNumeric::Max(mStoreLastColumn + kColumnStep, column);
    if (row > mStoreLastRow)
        mStoreLastRow = (row / kRowStep + 1) * kRowStep;
    if (size_t(row) >= mRows.size())
        mRows.resize(size_t(row) + 1);
    QStringList& cells = mRows[size_t(row)];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = text;
    if (row > mLastRow)
        mLastRow = row;
    if (column > mLastColumn)
        mLastColumn = column;
}

void VlmTable::LoadSeperatedFile(const QString& fileName, const QString& separator)
{
    guarded(QStringLiteral("VlmTable.AddFileSeperated"), [&] {
        if (!QFileInfo(fileName).isFile())
            return;
        const QStringList lines = linesOf(readFile(fileName));
        const QString quote = textlib::quoteChar();
        int32_t row = 0;
        for (const QString& line : lines) {
            const QStringList pieces = splitLine(line, separator, quote);
            for (qsizetype k = 0; k < pieces.size(); ++k)
                SetCell(row, int32_t(k), textlib::trimBlanks(String_Unquote(pieces.at(k))));
            ++row;
        }
    });
}

void VlmTable::LoadFixedFile(const QString& fileName, const CoreCollection& widths, QIODevice* device)
{
    guarded(QStringLiteral("VlmTable.AddFileSeperated"), [&] {
        if (!QFileInfo(fileName).isFile())
            return;
        const QList<int32_t> w = widthsOf(widths);
        const QStringList lines = linesOf(device ? readDeviceFromStart(*device) : readFile(fileName));
        int32_t row = 0;
        for (const QString& line : lines) {
            if (textlib::trimBlanks(line).isEmpty())
                continue;
            qsizetype start = 0;
            for (qsizetype i = 0; i < w.size(); ++i) {
                if (w.at(i) < 0)
                    throw AppError(Rt::ErrInvalidCall);
                SetCell(
                    row, int32_t(i), textlib::trimBlanks(start < line.size() ? line.mid(start, w.at(i)) : QString()));
                start += w.at(i);
            }
            ++row;
        }
    });
}

CoreCollection VlmTable::ColumnAsCollection(int32_t column, int32_t firstRow) const
{
    CoreCollection c;
    for (int32_t row = firstRow; row <= mLastRow; ++row)
        c.Add(Cell(row, column));
    return c;
}

void VlmTable::SaveFixedFormat(const QString& fileName, const CoreCollection& widths, QIODevice* device) const
{
    const QList<int32_t> w = widthsOf(widths);
    for (int32_t width : w)
        if (width < 0)
            throw AppError(Rt::ErrInvalidCall);
    QString text;
    for (int32_t row = 0; row <= mLastRow; ++row) {
        for (qsizetype i = 0; i < w.size(); ++i)
            text += Cell(row, int32_t(i)).leftJustified(w.at(i), u' ', true);
        text += QLatin1String("\r\n");
    }
    text += QLatin1String("\r\n");
    const QByteArray bytes = Win1252::encode(text);

    if (device) {
        if (!device->isOpen() || !device->isWritable())
            throw AppError(Rt::ErrBadFileMode);
        if (!device->seek(0) || device->write(bytes) != bytes.size())
            throw AppError(Rt::ErrDeviceIO);
        return;
    }
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw openError(fileName, true, file.error());
    HostPaths::limitToFolderAccess(file, fileName); // private in the user's private folders
    FileErrors::writeAll(file, bytes); // a throw discards the temporary file
    errno = 0;
    if (!commitWhole(file))
        throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
}

void VlmTable::Sort(int32_t column)
{
    if (mLastRow >= 1)
        quickSort(column);
}

void VlmTable::quickSort(int32_t column)
{
    guarded(QStringLiteral("QuickSort"), [&] {
        if (column < 0 || column > mStoreLastColumn)
            throw AppError(Rt::ErrSubscript);
        // The sort keys are upper-cased once; rows then move as wholes through a permutation.
        const int32_t n = mLastRow + 1;
        std::vector<QString> keys(static_cast<size_t>(n));
        std::vector<int32_t> order(static_cast<size_t>(n));
        for (int32_t r = 0; r < n; ++r) {
            keys[size_t(r)] = Cell(r, column).toUpper();
            order[size_t(r)] = r;
        }
        // A merge sort of the row order: n log n whatever the order of the rows (a partition
        // sort around the middle row's text is quadratic on rows that rise and fall again), and
        // rows with equal texts keep their order.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return QString::compare(keys[size_t(a)], keys[size_t(b)], Qt::CaseSensitive) < 0;
        });
        std::vector<QStringList> sorted(static_cast<size_t>(n));
        for (int32_t pos = 0; pos < n; ++pos)
            sorted[size_t(pos)] = std::move(mRows[size_t(order[size_t(pos)])]);
        mRows = std::move(sorted);
    });
}

::XmlNode VlmTable::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("VlmTable.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode table = document.createElement(QStringLiteral("Table"));
        for (int32_t row = 0; row <= mLastRow; ++row) {
            ::XmlNode tr = table.appendChild(document.createElement(QStringLiteral("tr")));
            const QString cellName = row == 0 ? QStringLiteral("th") : QStringLiteral("td");
            for (int32_t column = 0; column <= mLastColumn; ++column)
                tr.appendChild(XML_NewTextElement(document, cellName, Cell(row, column)));
        }
        return table;
    });
}

void VlmTable::XmlLoad(const ::XmlNode& element)
{
    guarded(QStringLiteral("VlmTable.XmlLoad"), [&] {
        int32_t row = 0;
        for (const ::XmlNode& tr : element.childNodes()) {
            if (!tr.isElement())
                throw AppError(Rt::ErrTypeMismatch);
            int32_t column = 0;
            for (const ::XmlNode& cell : tr.childNodes()) {
                if (!cell.isElement())
                    throw AppError(Rt::ErrTypeMismatch);
                SetCell(row, column, cell.text());
                ++column;
            }
            ++row;
        }
    });
}

QString VlmTable::XML() const
{
    XmlDocument document = XML_NewDocument(QStringLiteral("windows-1252"));
    return XmlNode(document).xml();
}

QString VlmTable::HTML(int border) const
{
    CoreStringBuilder html;
    html.AppendLine(
        QLatin1String("<table border=") + CoreStringUtil::Quote(QString::number(border)) + QLatin1String(">"));
    for (int32_t row = 0; row <= mLastRow; ++row) {
        html.Indent();
        html.AppendLine(QStringLiteral("<tr>"));
        html.Indent();
        for (int32_t column = 0; column <= mLastColumn; ++column)
            html.AppendLine(QLatin1String("<td>") + EscapeHtml(Cell(row, column)) + QLatin1String("</td>"));
        html.Outdent();
        html.AppendLine(QStringLiteral("</tr>"));
        html.Outdent();
    }
    html.Append(QStringLiteral("</table>"));
    return html.Text();
}

int32_t VlmTable::FindRow(const QString& text, int32_t startRow, int32_t column) const
{
    for (int32_t row = startRow; row <= mLastRow; ++row)
        if (Cell(row, column) == text)
            return row;
    return -1;
}

int32_t VlmTable::FindRowTwo(
    const QString& text1, int32_t startRow, int32_t column1, const QString& text2, int32_t column2) const
{
    for (int32_t row = startRow; row <= mLastRow; ++row)
        if (Cell(row, column1) == text1 && Cell(row, column2) == text2)
            return row;
    return -1;
}

void VlmTable::AddItem(const QString& line)
{
    if (line.isEmpty())
        return;
    const int32_t row = mLastRow + 1;
    const QStringList pieces = line.split(u'\t');
    for (qsizetype k = 0; k < pieces.size(); ++k)
        SetCell(row, int32_t(k), pieces.at(k));
}
