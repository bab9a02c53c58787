/*
 * Reads an Excel workbook into sheets of cells, choosing the format by the file's first bytes and
 * not by its extension. An .xlsx file is parsed in this process: relationships lead from the
 * package to the workbook part, and from there to the shared strings and worksheets. An .xls file
 * is read through FreeXL in a forked child, which sends the sheets or an error back through a
 * pipe; the parent keeps the time limit and rebuilds the sheets. Both ways number rows and columns
 * from 1. The FreeXL function table is shared by the process and has to be loaded before the fork.
 */
#include "files/WorkbookReader.h"

#include "files/XlsComputedCells.h"
#include "files/ZipArchive.h"
#include "host/AppError.h"
#include "host/LibraryOnFirstUse.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <freexl.h>

// ---------------------------------------------------------------------------------------------
// Sheets

void WorkbookSheet::setCell(int row, int column, const QVariant& value)
{
    // A second value for the same cell replaces the first, which addComputedCells relies on. The
    // row and column extents only grow: they are the highest numbers set so far, not counts of
    // filled rows.
    mCells.insert(key(row, column), value);
    mRows = std::max(mRows, row);
    mColumns = std::max(mColumns, column);
}

QVariant WorkbookSheet::cell(int row, int column) const
{
    return mCells.value(key(row, column));
}

// Gives an empty text for a cell that was never set, since its value is an invalid QVariant.
QString WorkbookSheet::text(int row, int column) const
{
    const QVariant value = cell(row, column);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
        // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 reads
        // "0.3", not "0.30000000000000004".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

namespace {

constexpr int kErrDamaged = ZipArchive::kErrDamaged;

// Does not return, so callers may go on as if the condition they tested had held.
[[noreturn]] void damaged(const QString& path, const QString& what)
{
    throw AppError(kErrDamaged, QStringLiteral("The workbook ") + path + QLatin1String(" is damaged: ") + what);
}

// ---------------------------------------------------------------------------------------------
// Office Open XML workbooks

// An element's name without its namespace prefix.
QString localName(const XmlNode& node)
{
    const QString name = node.name();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// The child elements of `node` whose local name is `name`.
template <typename F> void forChildren(const XmlNode& node, QLatin1String name, F&& f)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
        if (child.type() == XmlNodeType::Element && localName(child) == name)
            f(child);
}

// Gives a null node when there is no such child; callers test the result before they rely on it.
XmlNode firstChild(const XmlNode& node, QLatin1String name)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
        if (child.type() == XmlNodeType::Element && localName(child) == name)
            return child;
    return XmlNode();
}

// The value of an attribute by its local name (r:id, id in any namespace prefix).
QString attributeByLocalName(const XmlNode& node, QLatin1String name)
{
    // The plain name wins over a prefixed one. The colon belongs to the suffix compared below, so
    // a prefixed attribute matches only by its whole local name.
    if (const auto plain = node.attribute(name))
        return *plain;
    for (const QString& attribute : node.attributeNames())
        if (attribute.endsWith(QLatin1Char(':') + name))
            return node.attribute(attribute).value_or(QString());
    return QString();
}

// The document returned has a root element, so callers use documentElement() without testing it.
XmlDocument parsePart(const ZipArchive& zip, const QString& path, const QString& part)
{
    XmlDocument document;
    if (!document.loadBytes(zip.read(part), part))
        damaged(path, part + QLatin1String(" is not well-formed (") + document.parseError().reason + QLatin1Char(')'));
    if (!document.documentElement())
        damaged(path, part + QLatin1String(" is empty"));
    return document;
}

// A relationship's target as the path of a part: relative to the folder of the part that names
// it, or from the package's root when it begins with "/".
QString resolvePart(const QString& folder, const QString& target)
{
    // With the folder "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" gives "docProps/app.xml", and "/xl/styles.xml" gives "xl/styles.xml"
    // whatever the folder is. A ".." at the root is dropped, so the result cannot climb out of the
    // package.
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            !parts.isEmpty() ? parts.removeLast() : void();
        else if (piece != QLatin1String("."))
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

struct Relationship {
    QString type;
    QString target;
};

// The relationships of `part` (its .rels part), by id; none when it has no .rels part.
QHash<QString, Relationship> relationshipsOf(const ZipArchive& zip, const QString& path, const QString& part)
{
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels". An empty part stands for the
    // package itself and gives "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : part.left(slash);
    const QString rels = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QLatin1String("_rels/")
        + part.mid(slash + 1) + QLatin1String(".rels");
    QHash<QString, Relationship> found;
    if (!zip.contains(rels))
        return found;
    const XmlDocument document = parsePart(zip, path, rels);
    forChildren(document.documentElement(), QLatin1String("Relationship"), [&](const XmlNode& relation) {
        const QString target = relation.attribute(QStringLiteral("Target")).value_or(QString());
        // An external target is not a part of the package, so it is left out; a sheet that refers
        // to one is then reported as having no part.
        if (relation.attribute(QStringLiteral("TargetMode")).value_or(QString()) == QLatin1String("External"))
            return;
        found.insert(relation.attribute(QStringLiteral("Id")).value_or(QString()),
            { relation.attribute(QStringLiteral("Type")).value_or(QString()), resolvePart(folder, target) });
    });
    return found;
}

// The text of a string item (<si> or <is>): its own <t> and the <t> of its runs, without the
// phonetic runs.
QString stringItemText(const XmlNode& item)
{
    QString text;
    for (XmlNode child = item.firstChild(); child; child = child.nextSibling()) {
        if (child.type() != XmlNodeType::Element)
            continue;
        // Other elements, the phonetic runs among them, match neither name and are passed over.
        // Two runs holding "Ab" and "cd" give "Abcd".
        const QString name = localName(child);
        if (name == QLatin1String("t"))
            text += child.text();
        else if (name == QLatin1String("r"))
            forChildren(child, QLatin1String("t"), [&](const XmlNode& t) { text += t.text(); });
    }
    return text;
}

// "BC12" as column 55, row 12; false when it is no cell reference of a worksheet.
bool parseCellReference(const QString& reference, int& row, int& column)
{
    // The letters are digits of a base-26 number without a zero: for "BC", B gives 2 and C gives 2
    // * 26 + 3 = 55. Stopping after four letters keeps the sum far from overflow.
    int c = 0;
    qsizetype i = 0;
    for (; i < reference.size() && i < 4; ++i) {
        const QChar ch = reference.at(i).toUpper();
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    if (i == 0 || c > kWorkbookMaxColumn)
        return false;
    bool ok = false;
    // The rest must be a whole number, so "A1:B2" and "B$2" fail here. At most eight characters
    // may follow the letters. `row` and `column` are written only on success.
    const int r = QStringView(reference).mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kWorkbookMaxRow || i + 8 < reference.size())
        return false;
    row = r;
    column = c;
    return true;
}

void readSheetCells(const XmlDocument& document, const QStringList& sharedStrings, const QString& path,
    const QString& part, WorkbookSheet& sheet)
{
    // Row and cell references are optional in the file. A row without a number follows the
    // previous one (5, then none, is 6), and a cell without a reference takes the next column
    // (after C4 comes D4). The counters therefore have to advance for empty cells too.
    const XmlNode data = firstChild(document.documentElement(), QLatin1String("sheetData"));
    int row = 0;
    forChildren(data, QLatin1String("row"), [&](const XmlNode& rowNode) {
        const QString rowNumber = rowNode.attribute(QStringLiteral("r")).value_or(QString());
        if (rowNumber.isEmpty()) {
            ++row;
        } else {
            bool ok = false;
            row = rowNumber.toInt(&ok);
            if (!ok || row < 1 || row > kWorkbookMaxRow)
                damaged(path, part + QLatin1String(" has a row numbered \"") + rowNumber + QLatin1Char('"'));
        }
        // Only a row that was counted on, not numbered, can still be too high here.
        if (row > kWorkbookMaxRow)
            damaged(path, part + QLatin1String(" has more rows than a worksheet holds"));
        int column = 0;
        forChildren(rowNode, QLatin1String("c"), [&](const XmlNode& cellNode) {
            const QString reference = cellNode.attribute(QStringLiteral("r")).value_or(QString());
            int cellRow = row;
            if (reference.isEmpty()) {
                ++column;
            } else if (!parseCellReference(reference, cellRow, column) || cellRow != row) {
                damaged(path, part + QLatin1String(" has a cell named \"") + reference + QLatin1Char('"'));
            }
            if (column > kWorkbookMaxColumn)
                damaged(path, part + QLatin1String(" has more columns than a worksheet holds"));
            // A cell without a type is a number. Inline strings are tested first because their
            // text stands in <is> and they need no <v>, whose absence otherwise means an empty
            // cell.
            const QString type = cellNode.attribute(QStringLiteral("t")).value_or(QStringLiteral("n"));
            const XmlNode valueNode = firstChild(cellNode, QLatin1String("v"));
            const QString value = valueNode ? valueNode.text() : QString();
            QVariant cell;
            if (type == QLatin1String("inlineStr")) {
                if (const XmlNode inlineString = firstChild(cellNode, QLatin1String("is")))
                    cell = stringItemText(inlineString);
            } else if (!valueNode) {
                return; // a cell with a format and no value
            } else if (type == QLatin1String("s")) {
                bool ok = false;
                // The cell holds a position in the shared string table, counted from 0.
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= sharedStrings.size())
                    damaged(path, part + QLatin1String(" names a shared string that is missing"));
                cell = sharedStrings.at(index);
            } else if (type == QLatin1String("b")) {
                cell = value.trimmed() == QLatin1String("1");
            } else if (type == QLatin1String("n")) {
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(number))
                    damaged(
                        path, part + QLatin1String(" has a number that reads \"") + value.left(40) + QLatin1Char('"'));
                cell = number;
            } else { // str (a formula's text), e (an error), d (a date written as text)
                cell = value;
            }
            // An inline string without its <is> element leaves the value invalid, and the cell
            // stays unset.
            if (cell.isValid())
                sheet.setCell(row, column, cell);
        });
    });
}

WorkbookSheets readXlsx(const QString& path)
{
    ZipArchive zip;
    zip.openRead(path);
    QString workbookPart;
    // Relationship types are compared by their ending because the transitional and strict forms of
    // the format put different prefixes before it. Without such a relationship the customary part
    // name is tried.
    for (const Relationship& relation : relationshipsOf(zip, path, QString()))
        if (relation.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = relation.target;
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookPart))
        damaged(path, QStringLiteral("it has no workbook part (") + workbookPart + QLatin1Char(')'));
    const QHash<QString, Relationship> relations = relationshipsOf(zip, path, workbookPart);

    // Filled before any sheet is read, since cells name these strings by position. An empty item
    // is appended as well; skipping it would shift every later string by one.
    QStringList sharedStrings;
    for (const Relationship& relation : relations) {
        if (!relation.type.endsWith(QLatin1String("/sharedStrings")) || !zip.contains(relation.target))
            continue;
        const XmlDocument strings = parsePart(zip, path, relation.target);
        forChildren(strings.documentElement(), QLatin1String("si"),
            [&](const XmlNode& item) { sharedStrings.append(stringItemText(item)); });
    }

    WorkbookSheets sheets;
    const XmlDocument workbook = parsePart(zip, path, workbookPart);
    const XmlNode list = firstChild(workbook.documentElement(), QLatin1String("sheets"));
    forChildren(list, QLatin1String("sheet"), [&](const XmlNode& sheetNode) {
        const QString name = sheetNode.attribute(QStringLiteral("name")).value_or(QString());
        // The sheet list gives the order and names, and the relationship id leads to the part, so
        // part names such as "sheet1.xml" play no role in the order.
        const auto relation = relations.constFind(attributeByLocalName(sheetNode, QLatin1String("id")));
        if (relation == relations.constEnd())
            damaged(path, QStringLiteral("the sheet \"") + name + QLatin1String("\" has no part"));
        if (!relation->type.endsWith(QLatin1String("/worksheet")))
            return; // a chart sheet or a dialog sheet holds no cells
        if (!zip.contains(relation->target))
            damaged(path, QStringLiteral("the sheet \"") + name + QLatin1String("\" has no part ") + relation->target);
        auto sheet = std::make_shared<WorkbookSheet>(name);
        readSheetCells(parsePart(zip, path, relation->target), sharedStrings, path, relation->target, *sheet);
        sheets.push_back(std::move(sheet));
    });
    return sheets;
}

// ---------------------------------------------------------------------------------------------
// Binary workbooks (.xls) through FreeXL

#define QUORVEX_FREEXL_FUNCTIONS(X)                                                                                    \
    X(freexl_open)                                                                                                     \
    X(freexl_close)                                                                                                    \
    X(freexl_get_info)                                                                                                 \
    X(freexl_get_worksheet_name)                                                                                       \
    X(freexl_select_active_worksheet)                                                                                  \
    X(freexl_worksheet_dimensions)                                                                                     \
    X(freexl_get_cell_value)

// The one list of names above yields both the members here and the lookups in fillFreeXl, so the
// two cannot drift apart. decltype takes each function's type from the header without calling or
// linking to it.
struct FreeXlFunctions {
#define QUORVEX_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVEX_FREEXL_FUNCTIONS(QUORVEX_MEMBER)
#undef QUORVEX_MEMBER
};

void fillFreeXl(FreeXlFunctions& table, LibraryResolver& from)
{
#define QUORVEX_TAKE(name) from.take(table.name, #name);
    QUORVEX_FREEXL_FUNCTIONS(QUORVEX_TAKE)
#undef QUORVEX_TAKE
}

// One instance for reading and for setLegacyWorkbookLibrary, so a library set there is the one
// that freeXlFunctions asks for.
LibraryOnFirstUse<FreeXlFunctions>& freeXlLibrary()
{
    static LibraryOnFirstUse<FreeXlFunctions> library(
        QStringLiteral("freexl"), 1, QStringLiteral("library of Excel 97-2003 workbooks"), fillFreeXl);
    return library;
}

const FreeXlFunctions& freeXlFunctions()
{
    LibraryFailure failure;
    if (const FreeXlFunctions* table = freeXlLibrary().tryFunctions(failure))
        return *table;
    const QString start
        = QLatin1String("Excel 97-2003 workbooks (.xls) cannot be read: the library ") + failure.fileName;
    // An empty function name means that the library itself did not load; otherwise it loaded but
    // lacks the function named.
    if (failure.function.isEmpty())
        throw AppError(48,
            start + QLatin1String(" cannot be loaded (") + failure.reason
                + QLatin1String("). Install the package that provides it (libfreexl1)."));
    throw AppError(48, start + QLatin1String(" has no function ") + failure.function);
}

// FreeXL gives formula cells as empty and Boolean constants as numbers: the last computed result
// of each formula and the Boolean and error constants are read from the file's records and put
// in their cells. A sheet is found by its place in the sheet list, or by its name when FreeXL
// lists the sheets otherwise.
void addComputedCells(const QString& path, WorkbookSheets& sheets)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        damaged(path, file.errorString());
    QString fault;
    const auto computed = readXlsComputedCells(file.readAll(), fault);
    if (!computed)
        damaged(path, fault);
    // Equal counts pair the sheets by place, which also works when names differ. With unequal
    // counts they are paired by name, and computed cells of a sheet that FreeXL did not list are
    // dropped.
    const bool samePlaces = computed->size() == sheets.size();
    QHash<QString, WorkbookSheet*> byName;
    if (!samePlaces)
        for (const auto& sheet : sheets)
            byName.insert(sheet->name(), sheet.get());
    for (size_t index = 0; index < computed->size(); ++index) {
        const XlsSheetCells& from = (*computed)[index];
        WorkbookSheet* to = samePlaces ? sheets[index].get() : byName.value(from.name);
        if (!to)
            continue;
        for (const XlsCell& cell : from.cells)
            to->setCell(cell.row, cell.column, cell.value);
    }
}

WorkbookSheets readXls(const QString& path)
{
    const FreeXlFunctions& xl = freeXlFunctions();
    const void* handle = nullptr;
    const int opened = xl.freexl_open(QFile::encodeName(path).constData(), &handle);
    // Closes the workbook on each way out, including the exceptions thrown by damaged(). It stands
    // before the check of `opened`, so a handle set by a failed open is closed too.
    struct Closer {
        const FreeXlFunctions& xl;
        const void*& handle;
        ~Closer()
        {
            if (handle)
                xl.freexl_close(handle);
        }
    } closer { xl, handle };
    if (opened != FREEXL_OK)
        damaged(path,
            QStringLiteral("it cannot be read as an Excel 97-2003 workbook (error ") + QString::number(opened)
                + QLatin1Char(')'));
    // The cells a sheet may claim: its stated size must be in proportion to the file, so a small
    // file that claims the largest sheet is refused instead of walked cell by cell.
    const qint64 cellBudget = std::max<qint64>(1 << 20, QFileInfo(path).size() * 64);
    unsigned int count = 0;
    if (xl.freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        damaged(path, QStringLiteral("its list of sheets cannot be read"));
    WorkbookSheets sheets;
    qint64 cellsWalked = 0;
    // The index is passed on as an unsigned short; past 65535 it would wrap and read the first
    // sheets again.
    for (unsigned int index = 0; index < count && index < 65536; ++index) {
        const char* name = nullptr;
        if (xl.freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) != FREEXL_OK)
            damaged(path,
                QStringLiteral("the name of sheet ") + QString::number(index + 1) + QLatin1String(" cannot be read"));
        auto sheet = std::make_shared<WorkbookSheet>(QString::fromUtf8(name ? name : ""));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (xl.freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK
            || xl.freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            damaged(path, QStringLiteral("the sheet \"") + sheet->name() + QLatin1String("\" cannot be read"));
        // The sum runs over all sheets and is checked before the sheet is walked. A file of 100
        // KiB has a budget of 102400 * 64 = 6553600 cells, so a sheet claiming 65536 rows of 256
        // columns (16777216) is refused. The cast makes the product 64 bits wide, so it cannot
        // wrap.
        cellsWalked += qint64(rows) * columns;
        if (cellsWalked > cellBudget)
            damaged(path,
                QStringLiteral("the sheet \"") + sheet->name()
                    + QLatin1String("\" claims more cells than the file can hold"));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (xl.freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    damaged(path,
                        QStringLiteral("a cell of the sheet \"") + sheet->name() + QLatin1String("\" cannot be read"));
                QVariant cell;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    // Whole numbers are stored as double, the same type readXlsx gives, so callers
                    // and WorkbookSheet::text meet one numeric type.
                    cell = double(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // FreeXL hands dates and times over as formatted text, and they are kept as that
                // text.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
                    break;
                default:
                    break;
                }
                // Empty cells stay unset. FreeXL counts from 0, the sheet from 1.
                if (cell.isValid())
                    sheet->setCell(int(r) + 1, int(c) + 1, cell);
            }
        sheets.push_back(std::move(sheet));
    }
    // Comes last because it needs the finished sheet list and its values have to replace those
    // FreeXL gave for the same cells.
    addComputedCells(path, sheets);
    return sheets;
}

} // namespace

// Present when the program runs under a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// What a child process that read an .xls file hands back: the sheets, or the error.
QByteArray packSheets(const WorkbookSheets& sheets)
{
    // The layout is a kind byte (0), the number of sheets, and for each sheet its name, its number
    // of cells and then row, column and value of each cell. unpack reads the same fields in the
    // same order and widths, so a change here needs the same change there.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint8(0) << quint32(sheets.size());
    for (const auto& sheet : sheets) {
        out << sheet->name() << quint32(sheet->cellCount());
        sheet->forEachCell(
            [&](int row, int column, const QVariant& value) { out << qint32(row) << qint32(column) << value; });
    }
    return bytes;
}

// Kind 1 marks an error. unpack throws it again in the parent with the same number and text, so
// the caller sees it as if the file had been read in this process.
QByteArray packError(const AppError& error)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint8(1) << qint32(error.number()) << error.text();
    return bytes;
}

WorkbookSheets unpack(const QByteArray& bytes, const QString& path)
{
    QDataStream in(bytes);
    quint8 kind = 2;
    in >> kind;
    if (kind == 1) {
        qint32 number = 0;
        QString text;
        in >> number >> text;
        // An error record that is cut short falls through and ends at damaged() below, since its
        // kind is not 0.
        if (in.status() == QDataStream::Ok)
            throw AppError(number, text);
    }
    WorkbookSheets sheets;
    quint32 count = 0;
    in >> count;
    // The counts come from the data, so the stream's state is tested in each round: a count larger
    // than the data ends the loops at the first failed read instead of running to its end.
    for (quint32 i = 0; kind == 0 && i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        quint32 cells = 0;
        in >> name >> cells;
        auto sheet = std::make_shared<WorkbookSheet>(name);
        for (quint32 j = 0; j < cells && in.status() == QDataStream::Ok; ++j) {
            qint32 row = 0;
            qint32 column = 0;
            QVariant value;
            in >> row >> column >> value;
            sheet->setCell(row, column, value);
        }
        sheets.push_back(std::move(sheet));
    }
    // Bytes left over are refused as well as missing ones; the sheets are returned only when the
    // data matched the layout exactly.
    if (kind != 0 || in.status() != QDataStream::Ok || !in.atEnd())
        damaged(path, QStringLiteral("it could not be read as an Excel 97-2003 workbook"));
    return sheets;
}

// FreeXL reads past its buffers on some damaged files, so an .xls file is read in a child
// process: a file that brings the child down, or keeps it busy beyond the time limit (the child
// is then ended), is reported as damaged, and the program goes on.
WorkbookSheets readXlsApart(const QString& path, std::chrono::milliseconds timeLimit)
{
    freeXlFunctions(); // loaded here, so that a missing library is told as such
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's ends out of other programs started meanwhile. An inherited
    // write end would hold the pipe open and delay the end of data.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw AppError(Rt::ErrOutOfMemory,
            QStringLiteral("No pipe for reading the workbook: ") + QString::fromLocal8Bit(strerror(errno)));
    const pid_t child = fork();
    if (child < 0) {
        // Saved first because close() may change errno.
        const int error = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw AppError(Rt::ErrOutOfMemory,
            QStringLiteral("No process for reading the workbook: ") + QString::fromLocal8Bit(strerror(error)));
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // The child's failure is the parent's to report: no crash handler of the process (a
        // sanitizer's death callback, a fuzzer's signal handlers) acts in it.
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        for (int signal : { SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE })
            std::signal(signal, SIG_DFL);
        QByteArray bytes;
        // No exception may leave this block: it would unwind into the child's copy of the caller's
        // stack and carry on as a second program. The child leaves by _exit, which skips the exit
        // handlers and the flushing of buffers copied from the parent. Any non-zero status is
        // reported by the parent as damage.
        try {
            bytes = packSheets(readXls(path));
        } catch (const AppError& error) {
            bytes = packError(error);
        } catch (...) {
            _exit(3);
        }
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            // A pipe may take only part of the data, so the loop goes on from where the last write
            // stopped.
            const ssize_t written = write(pipeEnds[1], data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                _exit(2);
            data += written;
            left -= written;
        }
        _exit(0);
    }
    // The parent's own write end must be closed before reading; while it is open, read() would
    // never report the end of data after the child has finished.
    close(pipeEnds[1]);
    QByteArray bytes;
    char chunk[1 << 16];
    // One deadline covers the whole transfer, so a child that sends a little now and then cannot
    // extend it. The steady clock ignores changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool late = false;
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd ready { pipeEnds[0], POLLIN, 0 };
        // poll() takes its timeout as an int, so a longer wait is cut to INT_MAX and renewed by
        // the next round.
        const int polled = poll(&ready, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0)
            continue; // the deadline is checked above
        if (polled < 0)
            break;
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of data, when the child's write end is closed. An error ends the loop too;
        // what arrived is then judged by the exit status and by unpack.
        if (got <= 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    close(pipeEnds[0]);
    if (late)
        kill(child, SIGKILL);
    int status = 0;
    // The child is waited for in every case, or it would remain as a zombie. This comes after the
    // pipe was drained: a child with more data than the pipe holds blocks in write() until someone
    // reads, so waiting first could hang both.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // WIFEXITED is false for a child ended by a signal, be it a crash or the SIGKILL above.
    if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        damaged(path, QStringLiteral("it could not be read as an Excel 97-2003 workbook"));
    return unpack(bytes, path);
}

} // namespace

std::pair<QString, int> setLegacyWorkbookLibrary(const QString& name, int version)
{
    // Read before the change, so a caller can put the previous library back.
    const std::pair<QString, int> before = freeXlLibrary().library();
    freeXlLibrary().setLibrary(name, version);
    return before;
}

std::chrono::milliseconds xlsReadTimeLimit(qint64 fileSize)
{
    // Thirty seconds, plus two for each full MiB: a file of 10 MiB gets 50 seconds, one below 1
    // MiB gets 30. A negative size counts as 0.
    return std::chrono::seconds(30) + std::chrono::seconds(2 * (std::max<qint64>(fileSize, 0) >> 20));
}

WorkbookSheets readWorkbook(const QString& path)
{
    // A missing file has size 0 here and is reported by the call below, which checks that it
    // exists.
    return readWorkbook(path, xlsReadTimeLimit(QFileInfo(path).size()));
}

WorkbookSheets readWorkbook(const QString& path, std::chrono::milliseconds xlsTimeLimit)
{
    QFile file(path);
    // A missing file and one that cannot be opened get their own error numbers before the content
    // is judged.
    if (!file.exists())
        throw AppError(Rt::ErrFileNotFound, QStringLiteral("File not found: ") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Rt::ErrPathFileAccess, path + QLatin1String(": ") + file.errorString());
    const QByteArray start = file.read(8);
    file.close();
    // "PK" begins a zip archive, the container of .xlsx; the four bytes tested next begin the
    // compound file that holds an .xls workbook. Any other start, an empty file included, ends in
    // the error below.
    if (start.startsWith("PK"))
        return readXlsx(path);
    if (start.startsWith("\xD0\xCF\x11\xE0"))
        return readXlsApart(path, xlsTimeLimit);
    throw AppError(kErrDamaged,
        QStringLiteral("The file ") + path + QLatin1String(" is not a workbook (.xlsx or .xls) or it is damaged"));
}
