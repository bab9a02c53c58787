#include "textlib/MatrixText.h"

#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/String_Escape.h"
#include "textlib/TextlibInternal.h"

using textlib::kCrLf;

namespace {

// The rows of a matrix text; an empty text is one empty row, a final CR LF one more empty row.
QStringList matrixRows(const QString& text)
{
    return text.split(kCrLf);
}

QStringList matrixCells(const QString& row)
{
    return row.split(u'\t');
}

// Variant comparison as the table procedures need it: "is a greater than b", where an empty
// value stands for 0 beside a number and for "" beside a text.
bool variantGreater(const QVariant& a, const QVariant& b)
{
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText || bText) {
        if (aText && bText)
            return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) > 0;
        if (aText)
            return b.isValid() || !a.toString().isEmpty();
        // a is a number or empty, b a text: a number is less than any text, and empty is "".
        return false;
    }
    return a.toDouble() > b.toDouble();
}

struct CaretCode {
    char16_t character;
    char16_t letter;
};

// The single characters and their code letters; CR LF as a pair is "^p", handled apart.
constexpr CaretCode kCaretCodes[] = {
    { u'^', u'^' },
    { u'\n', u'l' },
    { u'\r', u'c' },
    { u'"', u'q' },
    { u'\t', u't' },
    { 0x2013, u'=' },
    { 0x2014, u'+' },
};

QString caretEncode(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
            out += QLatin1String("^p");
            ++i;
            continue;
        }
        bool coded = false;
        for (const CaretCode& code : kCaretCodes) {
            if (code.character == c) {
                out += u'^';
                out += QChar(code.letter);
                coded = true;
                break;
            }
        }
        if (!coded)
            out += QChar(c);
    }
    return out;
}

QString caretDecode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'^' || i + 1 >= n) {
            out += c;
            continue;
        }
        const char16_t letter = text.at(i + 1).unicode();
        if (letter == u'p') {
            out += kCrLf;
            ++i;
            continue;
        }
        bool decoded = false;
        for (const CaretCode& code : kCaretCodes) {
            if (code.letter == letter) {
                out += QChar(code.character);
                decoded = true;
                break;
            }
        }
        if (decoded)
            ++i;
        else
            out += c; // no code: the caret stays and the next character is read as usual
    }
    return out;
}

} // namespace

MatrixArray::MatrixArray(int32_t rows, int32_t columns, const QVariant& fill)
    : mRows(rows < 0 ? 0 : rows)
    , mColumns(columns < 0 ? 0 : columns)
    , mFill(fill)
{
    if (qint64(mRows) * mColumns > kMaxCells)
        throw tooLarge(mRows, mColumns);
    mCells.resize(mRows);
}

AppError MatrixArray::tooLarge(qint64 rows, qint64 columns)
{
    return AppError(Rt::ErrOutOfMemory,
        QStringLiteral("A table of %1 and %2 has more than the %3 cells a table can hold")
            .arg(CountedText(rows, u"row", u"rows"), CountedText(columns, u"column", u"columns"))
            .arg(kMaxCells));
}

qsizetype MatrixArray::index(int32_t row, int32_t column) const
{
    if (row < 1 || row > mRows || column < 1 || column > mColumns)
        throw AppError(Rt::ErrSubscript);
    return column - 1;
}

const QVariant& MatrixArray::at(int32_t row, int32_t column) const
{
    const qsizetype c = index(row, column);
    const QVector<QVariant>& cells = mCells.at(row - 1);
    return c < cells.size() ? cells.at(c) : mFill;
}

QVariant& MatrixArray::operator()(int32_t row, int32_t column)
{
    const qsizetype c = index(row, column);
    QVector<QVariant>& cells = mCells[row - 1];
    if (c >= cells.size())
        cells.resize(c + 1, mFill);
    return cells[c];
}

void MatStr_GetMatrix(const QString& text, MatrixArray& array, const QString& kind)
{
    guarded(QStringLiteral("MatStr_GetMatrix"), [&] {
        array = MatrixArray();
        // The size is known from the text before any row is split, so an absurd one is refused
        // before anything is made for it.
        const qsizetype firstRowEnd = text.indexOf(kCrLf);
        const qsizetype tabs = QStringView(text).left(firstRowEnd < 0 ? text.size() : firstRowEnd).count(u'\t');
        const qint64 rowCount = qint64(text.count(kCrLf)) + 1;
        if (rowCount * (tabs + 1) > MatrixArray::kMaxCells)
            throw MatrixArray::tooLarge(rowCount, tabs + 1);
        const QStringList rows = matrixRows(text);
        const int32_t columns = int32_t(matrixCells(rows.first()).size());
        const bool asText = kind == QLatin1String("STRING");
        // A cell a row lacks reads as the empty text, or as the number of an empty cell.
        const QVariant missing = asText ? QVariant(QString()) : QVariant(Rt::val(QString()));
        // Filled aside: a cell whose number is beyond the range of a double (the overflow error,
        // reported) leaves the array empty, never holding a 0 in that cell's place.
        MatrixArray filled(int32_t(rows.size()), columns, missing);
        for (int32_t r = 1; r <= filled.rows(); ++r) {
            const QStringList cells = matrixCells(rows.at(r - 1));
            const int32_t present = int32_t(qMin<qsizetype>(cells.size(), columns));
            for (int32_t c = 1; c <= present; ++c) {
                const QString& cell = cells.at(c - 1);
                filled(r, c) = asText ? QVariant(cell) : QVariant(Rt::val(cell));
            }
        }
        array = std::move(filled);
    });
}

int32_t MatStr_ColumnCount(const QString& text)
{
    const qsizetype cr = text.indexOf(u'\r');
    return int32_t(QStringView(text).left(cr < 0 ? text.size() : cr).count(u'\t') + 1);
}

int32_t MatStr_RowCount(const QString& text)
{
    return int32_t(text.count(u'\r') + 1);
}

QVariant MatAry_Max(const MatrixArray& array)
{
    QVariant kept;
    for (int32_t r = 1; r <= array.rows(); ++r) {
        for (int32_t c = 1; c <= array.columns(); ++c) {
            if (variantGreater(array.at(r, c), kept))
                kept = array.at(r, c);
        }
    }
    return kept;
}

QString CaretStr_Translate(const QString& text, int reverse)
{
    if (text.isEmpty())
        return QString();
    return reverse != 0 ? caretDecode(text) : caretEncode(text);
}

QString CaretStr_Encode(const QString& text)
{
    return CaretStr_Translate(text, 0);
}

QString CaretStr_Decode(const QString& text)
{
    return CaretStr_Translate(text, 1);
}

QString RTFStr_PageHeader()
{
    return QStringLiteral(
        "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}"
        "\\deftab1134\\margl-1\\margt-1\\margr-1\\margb-1\\plain \\f0 \\fs48 \\b \\pard\\qc \\sl480 ");
}

QString RTFStr_Page(const QString& title, const QString& body, int size)
{
    const QString name = QStringLiteral("RTFStr_Page");
    Debug_Assert(size < 256 && size > 3, name);
    return guarded(name, QString(), [&] {
        const int16_t halfPoints = Rt::toInt16(double(Rt::toInt16(size)) * 2);
        return RTFStr_PageHeader() + String_ToRTF(title) + QLatin1String("\\par ") + QLatin1String("\\plain \\f0 \\fs")
            + QString::number(halfPoints) + QLatin1String("\\pard\\li283 \\sl480 \\tx283 \\tx283\\tx283 \\tx283 \\par ")
            + String_ToRTF(body) + QLatin1String("\\par }");
    });
}

QString TSVStr_FromCSVStr(const QString& text)
{
    QString out = text;
    bool inQuotes = false;
    for (QChar& c : out) {
        if (!inQuotes) {
            if (c == u',')
                c = u'\t';
            else if (c == u'"')
                inQuotes = true;
        } else {
            if (c == u'\t')
                c = u' ';
            else if (c == u'"')
                inQuotes = false;
        }
    }
    return out;
}

QString String_MatrixToRTF(const QString& text)
{
    return guarded(QStringLiteral("String_MatrixToRTF"), QString(), [&] {
        const QStringList rows = matrixRows(text);
        const int16_t width = Rt::toInt16(9360.0 / double(matrixCells(rows.first()).size()));
        QString out;
        for (const QString& row : rows) {
            const QStringList cells = matrixCells(row);
            out += QLatin1String("\\trowd\\trgaph70\\trleft0");
            for (qsizetype j = 1; j <= cells.size(); ++j)
                out += QLatin1String("\\cellx") + QString::number(Rt::toInt16(double(j) * width));
            out += QLatin1String("\\pard\\widctlpar\\intbl\\pard\\intbl");
            for (const QString& cell : cells)
                out += u' ' + String_RTFText(cell) + QLatin1String("\\cell");
            out += QLatin1String("\\intbl\\row\\pard");
        }
        return out;
    });
}
