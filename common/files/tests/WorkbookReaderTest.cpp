// Workbooks read for their cells: the parts of an .xlsx file found through its relationships,
// the sheets in the workbook's order, shared and inline strings, numbers and Booleans; the
// formula results and Booleans of .xls files written by LibreOffice; a damaged file reported and
// giving nothing; the zip archive's own limits.
#include "files/WorkbookReader.h"
#include "files/XlsComputedCells.h"
#include "files/ZipArchive.h"
#include "host/AppError.h"
#include "testsupport/OfficePackageCheck.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

namespace {

using Parts = std::map<QString, QByteArray>;

// The common beginning of the relationship types; "/officeDocument", "/worksheet" or
// "/sharedStrings" is added where a relationship is written.
const char* kRelsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A small workbook: two sheets listed in an order other than their parts' names, a workbook part
// that is not at the usual place, prefixed elements in one sheet.
Parts workbookParts()
{
    Parts parts;
    parts[QStringLiteral("[Content_Types].xml")]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/book/wb.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "</Types>";
    // The package's own relationships are what leads to book/wb.xml. A reader that expects the
    // workbook at a fixed place finds nothing in this file.
    parts[QStringLiteral("_rels/.rels")]
        = QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"")
        + kRelsType + "/officeDocument\" Target=\"book/wb.xml\"/></Relationships>";
    // One sheet's target is relative to the folder of the workbook part, the other starts with "/"
    // and counts from the package's root. Both forms have to lead to a part under book/sheets.
    parts[QStringLiteral("book/_rels/wb.xml.rels")]
        = QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"a\" Type=\"")
        + kRelsType + "/worksheet\" Target=\"sheets/sheet1.xml\"/><Relationship Id=\"b\" Type=\"" + kRelsType
        + "/worksheet\" Target=\"/book/sheets/sheet2.xml\"/><Relationship Id=\"s\" Type=\"" + kRelsType
        + "/sharedStrings\" Target=\"strings.xml\"/></Relationships>";
    // The list names relationship b before a, so sheet2.xml is the first sheet and sheet1.xml the
    // second. Neither the part names nor the sheetId values give this order.
    parts[QStringLiteral("book/wb.xml")]
        = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
          "<sheet name=\"Zweite &amp; letzte\" sheetId=\"2\" r:id=\"b\"/>"
          "<sheet name=\"First\" sheetId=\"1\" r:id=\"a\"/></sheets></workbook>";
    // Cells refer to these entries by position, from 0: "Name", "Runs" and "007". The second is
    // split into two formatted runs and carries a phonetic text that is no part of the value.
    parts[QStringLiteral("book/strings.xml")]
        = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<si><t>Name</t></si>"
          "<si><r><t>Ru</t></r><r><rPr><b/></rPr><t>ns</t></r><rPh><t>ignored</t></rPh></si>"
          "<si><t>007</t></si></sst>";
    // Row 2 is left out and the last row has no number, so it becomes row 4, and its three cells
    // without references become A4, B4 and C4. F3 holds a text that merely looks like a formula.
    parts[QStringLiteral("book/sheets/sheet1.xml")]
        = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
          "<row r=\"3\"><c r=\"A3\"><v>42</v></c><c r=\"C3\" t=\"s\"><v>2</v></c><c r=\"D3\" t=\"b\"><v>1</v></c>"
          "<c r=\"E3\" s=\"1\"/><c r=\"F3\" t=\"inlineStr\"><is><t>=1+1</t></is></c></row>"
          "<row><c><v>-0.5</v></c><c t=\"e\"><v>#DIV/0!</v></c><c t=\"str\"><f>A1</f><v>Name</v></c></row>"
          "</sheetData></worksheet>";
    // XFD is the last column a sheet can have: X, F and D count 24, 6 and 4, so 24 * 676 + 6 * 26
    // + 4 = 16384. The "x:" prefix requires elements to be recognised by their local name.
    parts[QStringLiteral("book/sheets/sheet2.xml")]
        = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
          "<x:row r=\"2\"><x:c r=\"XFD2\" t=\"b\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>";
    return parts;
}

// Files go straight into the test root, so a second call with the same name replaces the first
// file. Callers that reuse a name must have taken what they need from the file by then.
QString writeZip(const QString& name, const Parts& parts)
{
    const QString path = TestEnv::root() + QLatin1Char('/') + name;
    ZipArchive zip;
    zip.create(path);
    for (const auto& [part, bytes] : parts)
        zip.add(part, bytes);
    // The path is handed out after the commit, when the archive is complete and can be opened by a
    // reader.
    zip.commit();
    return path;
}

// A file that cannot be opened fails the test but does not stop it; the result is then empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(WorkbookReader, ReadsTheSheetsInWorkbookOrderWithTheirCells)
{
    const QString path = writeZip(QStringLiteral("book.xlsx"), workbookParts());
    const WorkbookSheets sheets = readWorkbook(path);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]->name(), QStringLiteral("Zweite & letzte"));
    EXPECT_EQ(sheets[1]->name(), QStringLiteral("First"));

    const WorkbookSheet& second = *sheets[0];
    // One cell in row 2 gives a row count of 2: the counts are the highest row and column in use,
    // not the number of filled ones.
    EXPECT_EQ(second.rowCount(), 2);
    EXPECT_EQ(second.columnCount(), kWorkbookMaxColumn);
    EXPECT_EQ(second.cell(2, kWorkbookMaxColumn), QVariant(false));
    EXPECT_EQ(second.cellCount(), 1);

    const WorkbookSheet& first = *sheets[1];
    // An invalid QVariant stands for a cell without a value, whose text is empty.
    struct Case {
        int row, column;
        QVariant value;
        const char* text;
    };
    const Case cases[] = {
        { 1, 1, QStringLiteral("Name"), "Name" },
        { 1, 2, QStringLiteral("Runs"), "Runs" }, // runs joined, the phonetic run left out
        { 2, 1, QVariant(), "" },
        { 3, 1, 42.0, "42" },
        { 3, 3, QStringLiteral("007"), "007" }, // a text stays text
        { 3, 4, true, "TRUE" },
        { 3, 5, QVariant(), "" }, // formatted, no value
        { 3, 6, QStringLiteral("=1+1"), "=1+1" },
        { 4, 1, -0.5, "-0.5" }, // a row and cells without their numbers follow the ones before
        { 4, 2, QStringLiteral("#DIV/0!"), "#DIV/0!" },
        { 4, 3, QStringLiteral("Name"), "Name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(first.cell(c.row, c.column), c.value);
        EXPECT_EQ(first.text(c.row, c.column), QString::fromUtf8(c.text));
    }
    // Row 4 comes from the row without a number, column 6 from F3; the widest and the last row
    // need not be the same.
    EXPECT_EQ(first.rowCount(), 4);
    EXPECT_EQ(first.columnCount(), 6);
}

TEST(WorkbookReader, ADamagedFileIsReportedAndGivesNothing)
{
    const QByteArray good = fileBytes(writeZip(QStringLiteral("good.xlsx"), workbookParts()));
    // The bytes come from a function because the variants share one file name: each is written,
    // read back and used while its own case runs.
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        int error;
    };
    // A null array removes the part, anything else replaces it. The test is for null and not for
    // empty, so that a part of no bytes could still be put in.
    const auto withPart = [](const QString& part, const QByteArray& bytes) {
        Parts parts = workbookParts();
        if (bytes.isNull())
            parts.erase(part);
        else
            parts[part] = bytes;
        return fileBytes(writeZip(QStringLiteral("variant.xlsx"), parts));
    };
    // The files fail at different depths: no archive at all, an archive without its end, and sound
    // archives in which one part is damaged or missing. The 30 bytes of "zip header only" are the
    // fixed length of a zip entry's local header, so a check of the first bytes alone would accept
    // them.
    const Case cases[] = {
        { "no zip", [] { return QByteArray("Name,Age\r\nAnn,42\r\n"); }, ZipArchive::kErrDamaged },
        { "cut off", [&] { return good.left(good.size() / 2); }, ZipArchive::kErrDamaged },
        { "zip header only", [&] { return good.left(30); }, ZipArchive::kErrDamaged },
        { "empty", [] { return QByteArray(); }, ZipArchive::kErrDamaged },
        { "ole header, no workbook",
            [] { return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'); },
            ZipArchive::kErrDamaged },
        { "sheet part not well-formed",
            [&] { return withPart(QStringLiteral("book/sheets/sheet1.xml"), "<worksheet><sheetData><row>"); },
            ZipArchive::kErrDamaged },
        { "sheet part missing", [&] { return withPart(QStringLiteral("book/sheets/sheet2.xml"), QByteArray()); },
            ZipArchive::kErrDamaged },
        { "shared string missing",
            [&] {
                // With a single string left, index 0 is still valid, while the first sheet also
                // asks for 1 and 2.
                return withPart(QStringLiteral("book/strings.xml"),
                    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>x</t></si></sst>");
            },
            ZipArchive::kErrDamaged },
        { "cell outside the sheet",
            [&] {
                // XFE is column 16385, one past the last, XFD.
                return withPart(QStringLiteral("book/sheets/sheet2.xml"),
                    "<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>");
            },
            ZipArchive::kErrDamaged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnv::root() + QLatin1String("/damaged.xlsx");
        TestEnv::writeBytes(path, c.bytes());
        // Declared outside the try block so that it can be looked at after the exception. The
        // throw comes before the assignment, so the list has to be as empty as it was.
        WorkbookSheets sheets;
        try {
            sheets = readWorkbook(path);
            ADD_FAILURE() << "read without a report";
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), c.error) << error.text().toStdString();
            EXPECT_FALSE(error.text().isEmpty());
        }
        EXPECT_TRUE(sheets.empty());
    }
}

namespace {

const QString kFormulasXls = QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/formulas.xls");
const QString kMembersXls = QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/members.xls");

struct CellCase {
    int row, column;
    QVariant value;
    QString text;
};

void expectCells(const WorkbookSheet& sheet, std::initializer_list<CellCase> cases)
{
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << sheet.name().toStdString() << " " << c.row << "," << c.column);
        const QVariant value = sheet.cell(c.row, c.column);
        EXPECT_EQ(value.typeId(), c.value.typeId()) << value.typeName();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(sheet.text(c.row, c.column), c.text);
    }
}

} // namespace

TEST(WorkbookReader, AnXlsFileGivesTheResultsOfItsFormulasAsTheXlsxReaderDoes)
{
    // Written by LibreOffice Calc (a flat OpenDocument file of formulas converted with
    // soffice --convert-to xls): the workbook stream in regular sectors, two texts longer than
    // one record (one of them in two bytes a character), a formula on the second sheet.
    const WorkbookSheets sheets = readWorkbook(kFormulasXls);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]->name(), QStringLiteral("Formulas"));
    EXPECT_EQ(sheets[1]->name(), QStringLiteral("Second"));
    // 12 characters 700 times make 8400 bytes, and 11 characters 400 times make 4400 characters or
    // 8800 bytes, since the euro sign does not fit the one-byte form. Both exceed the 8224 bytes
    // that a record of this format can hold, so the text has to be put together from two records.
    const QString lorem = QStringLiteral("Lorem ipsum ").repeated(700);
    const QString counting = QStringLiteral("Z\u00e4hlung \u20ac; ").repeated(400);
    // Row 10 expects an empty text and row 13 no value at all. The two look the same as text, so
    // the type check in expectCells is what tells them apart. Row 12 shows a formula that depends
    // on another: 3 * 2.5 = 7.5.
    expectCells(*sheets[0],
        {
            { 1, 1, QStringLiteral("case"), QStringLiteral("case") }, // what FreeXL reads stays
            { 2, 2, 3.0, QStringLiteral("3") }, // =1+2
            { 3, 2, true, QStringLiteral("TRUE") }, // =1=1
            { 4, 2, true, QStringLiteral("TRUE") }, // =TRUE()
            { 5, 2, false, QStringLiteral("FALSE") }, // =FALSE()
            { 6, 2, QStringLiteral("ab"), QStringLiteral("ab") }, // ="a"&"b"
            { 7, 2, lorem, lorem }, // 8400 characters, one byte each: a STRING and a CONTINUE
            { 8, 2, counting, counting }, // 4400 characters, two bytes each
            { 9, 2, QStringLiteral("#DIV/0!"), QStringLiteral("#DIV/0!") }, // =1/0
            { 10, 2, QString(QLatin1String("")), QString() }, // ="" gives an empty text
            { 11, 2, 5.0, QStringLiteral("5") }, // a constant
            { 12, 2, 7.5, QStringLiteral("7.5") }, // =B2*2.5
            { 13, 2, QVariant(), QString() },
        });
    // Row 13 was asked for above but holds nothing, so it does not count.
    EXPECT_EQ(sheets[0]->rowCount(), 12);
    EXPECT_EQ(sheets[0]->columnCount(), 2);
    expectCells(*sheets[1],
        {
            { 1, 1, 1.0, QStringLiteral("1") }, { 2, 2, 42.0, QStringLiteral("42") }, // =2*21
        });

    // A small workbook stream (in the mini stream) of a list: text formulas, and the Boolean
    // constants that LibreOffice writes as such (BOOLERR records), which FreeXL gives as 1 and 0.
    const WorkbookSheets members = readWorkbook(kMembersXls);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->name(), QStringLiteral("Members"));
    // The Booleans in column 3 would fail the type check if they were left as the numbers 1 and 0.
    expectCells(*members[0],
        {
            { 1, 2, QStringLiteral("Email"), QStringLiteral("Email") },
            { 2, 2, QStringLiteral("ann@example.org"), QStringLiteral("ann@example.org") },
            { 2, 3, true, QStringLiteral("TRUE") },
            { 3, 2, QStringLiteral("bob@example.org"), QStringLiteral("bob@example.org") },
            { 3, 3, false, QStringLiteral("FALSE") },
        });
}

TEST(WorkbookReader, AnXlsFileAndAnXlsxFileOfTheSameSheetsReadAlike)
{
    // LibreOffice saved the same sheets in both formats: every cell the same value of the same
    // type, formula results, Booleans, errors and empty texts included.
    for (const char* name : { "formulas", "members" }) {
        SCOPED_TRACE(name);
        const QString base = QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/") + QLatin1String(name);
        const WorkbookSheets xls = readWorkbook(base + QLatin1String(".xls"));
        const WorkbookSheets xlsx = readWorkbook(base + QLatin1String(".xlsx"));
        ASSERT_EQ(xls.size(), xlsx.size());
        for (size_t i = 0; i < xls.size(); ++i) {
            EXPECT_EQ(xls[i]->name(), xlsx[i]->name());
            // The loop below visits the cells of the .xlsx sheet. Equal counts are needed as well,
            // or a cell found in the .xls sheet alone would go unnoticed.
            EXPECT_EQ(xls[i]->cellCount(), xlsx[i]->cellCount());
            xlsx[i]->forEachCell([&](int row, int column, const QVariant& value) {
                SCOPED_TRACE(testing::Message() << xlsx[i]->name().toStdString() << " " << row << "," << column);
                EXPECT_EQ(xls[i]->cell(row, column).typeId(), value.typeId());
                EXPECT_EQ(xls[i]->cell(row, column), value);
            });
        }
    }
}

namespace {

// Puts the number together from single bytes, so neither the host's byte order nor the alignment
// matters. The bytes are read as unsigned, as a signed char from 0x80 up would spill ones into the
// higher bits. The caller makes sure that four bytes follow the position.
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

// Overwrites four bytes, lowest first, and leaves the size as it is: 0x00fffff0 becomes f0 ff ff
// 00. A QByteArray that shares its data is detached by the write, so other copies keep their
// content.
void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// Where the directory entry of the "Workbook" stream begins.
qsizetype workbookEntry(const QByteArray& file)
{
    // Names in a compound file are UTF-16, so each letter is followed by a zero byte; the length
    // 16 is given because the text would otherwise end at the first of them. The name opens its
    // 128-byte entry, and the callers count from here: 68 for the left sibling, 116 for the first
    // sector, 120 for the size.
    const qsizetype at = file.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    EXPECT_GT(at, 0);
    return at;
}

// Where the first record of that type (and, when given, size) lies in the file.
qsizetype recordAt(const QByteArray& file, quint16 type, int size)
{
    // A record starts with its type and its body size, two bytes each, lowest first: type 0x0085
    // with size 15 is 85 00 0f 00. The search runs over the raw file and knows nothing of record
    // borders, so the size also helps to hit the right record.
    const char head[4] = { char(type & 0xff), char(type >> 8), char(size & 0xff), char(size >> 8) };
    const qsizetype at = file.indexOf(QByteArray(head, 4));
    EXPECT_GT(at, 0);
    return at;
}

} // namespace

TEST(WorkbookReader, AnXlsFileWithDamagedOrHostileStructuresIsRefused)
{
    const QByteArray formulas = TestEnv::readBytes(kFormulasXls); // 512-byte sectors; the stream from sector 2
    const QByteArray members = TestEnv::readBytes(kMembersXls); // the stream in the mini stream
    // The cases that bend the stream's chain write to the FAT entry of sector 2, so the stream has
    // to start there.
    ASSERT_EQ(le32(formulas, workbookEntry(formulas) + 116), 2u);
    // Offset 76 of the header names the first FAT sector, offset 60 the first sector of the mini
    // FAT. The header fills the first 512 bytes, so sector n starts at (n + 1) * 512.
    const qsizetype fat = (qsizetype(le32(formulas, 76)) + 1) * 512;
    const qsizetype miniFat = (qsizetype(le32(members, 60)) + 1) * 512;
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* fault;
    };
    // Takes its bytes by value: the change is made to a copy, and the fixtures stay whole for the
    // other cases.
    const auto changed = [](QByteArray bytes, const std::function<void(QByteArray&)>& change) {
        change(bytes);
        return bytes;
    };
    // Each file has one structure bent. Entry 2 of the FAT, 4 * 2 bytes in, is set to 2 for a loop
    // or to a number far past the end. A size of 4000 stays under the 4096 bytes from which a
    // stream lies in regular sectors, so that case still goes through the mini stream. Offset 14
    // is the last letter of "Workbook".
    const Case cases[] = {
        { "no compound file", [] { return QByteArray("Name,Email\r\n"); }, "no compound file" },
        { "header only", [&] { return formulas.left(512); }, "FAT sectors" },
        { "cut in half", [&] { return formulas.left(formulas.size() / 2); }, "" },
        { "sector size that does not exist", [&] { return changed(formulas, [](QByteArray& b) { b[30] = 20; }); },
            "sector size" },
        { "more FAT sectors than the file holds",
            [&] { return changed(formulas, [](QByteArray& b) { put32(b, 44, 0x7fffffff); }); }, "FAT sectors" },
        { "the stream's chain loops",
            [&] { return changed(formulas, [&](QByteArray& b) { put32(b, fat + 4 * 2, 2); }); }, "loops" },
        { "the stream's chain leaves the file",
            [&] { return changed(formulas, [&](QByteArray& b) { put32(b, fat + 4 * 2, 0x00fffff0); }); },
            "outside the file" },
        { "the stream larger than the file",
            [&] { return changed(formulas, [&](QByteArray& b) { put32(b, workbookEntry(b) + 120, 0x7fffffff); }); },
            "larger than the file" },
        { "the directory tree loops",
            [&] {
                return changed(formulas, [&](QByteArray& b) {
                    // A 512-byte directory sector holds four entries of 128 bytes, so this is the
                    // entry's own number as long as it lies in the directory's first sector. As
                    // its own left sibling, it makes a search of the tree go round for ever unless
                    // visited entries are noticed.
                    const quint32 self = quint32((workbookEntry(b) % 512) / 128);
                    put32(b, workbookEntry(b) + 68, self);
                });
            },
            "loop" },
        { "no workbook stream",
            [&] { return changed(formulas, [&](QByteArray& b) { b[workbookEntry(b) + 14] = 'c'; }); },
            "no workbook stream" },
        { "the mini stream's chain loops",
            [&] { return changed(members, [&](QByteArray& b) { put32(b, miniFat, 0); }); }, "loops" },
        { "the small stream larger than the mini stream",
            [&] { return changed(members, [&](QByteArray& b) { put32(b, workbookEntry(b) + 120, 4000); }); },
            "mini stream" },
        { "the sheet list points past the stream",
            [&] { return changed(members, [&](QByteArray& b) { put32(b, recordAt(b, 0x0085, 15) + 4, 0x00ffffff); }); },
            "sheet list" },
        { "two sheets at one place",
            [&] {
                return changed(formulas, [&](QByteArray& b) {
                    // The sizes pick the sheets: a body has 4 bytes of position, 2 of flags, 2
                    // before the name and the name itself, so "Second" gives 14 and "Formulas" 16.
                    // The position comes right after the 4-byte record head.
                    const qsizetype second = recordAt(b, 0x0085, 14);
                    put32(b, second + 4, le32(b, recordAt(b, 0x0085, 16) + 4));
                });
            },
            "another sheet" },
        { "a text result longer than its records",
            [&] { return changed(members, [&](QByteArray& b) { b[recordAt(b, 0x0207, 18) + 4] = char(200); }); },
            "text result is cut short" },
        { "a formula record too short",
            [&] { return changed(members, [&](QByteArray& b) { b[recordAt(b, 0x0006, 44) + 2] = 12; }); },
            "formula record is cut short" },
        { "protected by a password",
            [&] { return changed(members, [&](QByteArray& b) { b[recordAt(b, 0x00e1, 2)] = 0x2f; }); }, "password" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built once, so that the cell reader and the whole workbook reader get the same damaged
        // bytes.
        const QByteArray bytes = c.bytes();
        QString fault;
        const auto cells = readXlsComputedCells(bytes, fault);
        EXPECT_FALSE(cells.has_value());
        EXPECT_FALSE(fault.isEmpty());
        EXPECT_TRUE(fault.contains(QLatin1String(c.fault))) << fault.toStdString();

        // Through the reader: reported as damaged, whatever FreeXL makes of the file.
        const QString path = TestEnv::root() + QLatin1String("/hostile.xls");
        TestEnv::writeBytes(path, bytes);
        try {
            readWorkbook(path);
            ADD_FAILURE() << "read without a report";
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), ZipArchive::kErrDamaged) << error.text().toStdString();
        }
    }

    // The fixtures themselves are read whole.
    QString fault;
    // Shows that the refusals above come from the changes made and not from the fixtures.
    EXPECT_TRUE(readXlsComputedCells(formulas, fault).has_value()) << fault.toStdString();
    EXPECT_TRUE(readXlsComputedCells(members, fault).has_value()) << fault.toStdString();
}

namespace {

// Needs both bytes to be there already: it overwrites and does not extend.
void put16(QByteArray& bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

// The size field has 16 bits, so a body may not exceed 65535 bytes. An empty body gives the bare
// head: type 0x000A becomes 0a 00 00 00.
QByteArray record(quint16 type, const QByteArray& body)
{
    QByteArray bytes(4, '\0');
    put16(bytes, 0, type);
    put16(bytes, 2, quint16(body.size()));
    return bytes + body;
}

// Lists 16-bit fields as they lie in a record body: { 1, 2, 15 } becomes 01 00 02 00 0f 00, which
// a cell record starts with as row, column and format, rows and columns counted from 0.
QByteArray le(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 value : values) {
        bytes.append(char(value & 0xff));
        bytes.append(char(value >> 8));
    }
    return bytes;
}

// An Excel 5.0/95 workbook stream: one sheet "Blätter" (Windows-1252), a formula whose text
// result is continued in a second record, a formula giving FALSE, and the error constant #N/A.
QByteArray excel95Stream()
{
    const QByteArray bof = le({ 0x0500, 0x0005, 0, 0 });
    // The length byte is a literal of its own, because in one literal the B would be read as a
    // further hex digit of "\x07". The seven letters take one byte each.
    QByteArray sheetName = QByteArray("\x07") + "Bl\xe4tter";
    const QByteArray globalsHead = record(0x0809, bof);
    // The sheet record has to hold the place where the sheet begins, which is known before the
    // record is built: 12 bytes of opening record, 4 + 6 + 8 for the sheet record and 4 for the
    // closing one make 34. The check below compares this with the real size.
    const qsizetype globalsSize = globalsHead.size() + 4 + 6 + sheetName.size() + 4;
    QByteArray boundSheet(4, '\0');
    put32(boundSheet, 0, quint32(globalsSize));
    boundSheet += QByteArray(2, '\0') + sheetName;
    // Two ff bytes at the end mark a result that is no number, and the first byte gives its kind:
    // 0 for a text, which follows in a record of its own.
    const QByteArray result = QByteArray(6, '\0') + QByteArray("\xff\xff", 2);
    const QByteArray formulaTail = le({ 0, 0, 0, 0 }); // flags, chn, no tokens
    QByteArray stream = globalsHead + record(0x0085, boundSheet) + record(0x000A, {});
    EXPECT_EQ(stream.size(), globalsSize);
    stream += record(0x0809, le({ 0x0500, 0x0010, 0, 0 }));
    stream += record(0x0006, le({ 0, 0, 15 }) + result + formulaTail); // A1, a text
    // Announces 8 characters but holds 4; the next record supplies the other four.
    stream += record(0x0207, le({ 8 }) + "Gr\xfc\xdf");
    stream += record(0x003C, "e \x80!x"); // "e €!" and a byte too many, left alone
    // Kind 1 is a Boolean, whose value is the third byte, here 0 for FALSE.
    stream += record(0x0006, le({ 1, 2, 15 }) + QByteArray("\x01\0\0\0\0\0\xff\xff", 8) + formulaTail); // C2
    // The first byte is the error code, the second says that it is an error and not a Boolean.
    stream += record(0x0205, le({ 2, 0, 15 }) + QByteArray("\x2a\x01", 2)); // A3
    stream += record(0x000A, {});
    // Padded to 5000 bytes, past the 4096 below which a stream would belong in the mini stream
    // that compoundFile does not build.
    return stream + QByteArray(5000 - stream.size(), '\0'); // a stream of regular sectors
}

// A compound file of one stream, laid out as FAT sectors, DIFAT sectors (when there are more
// than 109 FAT sectors), the directory, the stream.
QByteArray compoundFile(const QString& name, const QByteArray& stream, int sectorShift, int fatSectors)
{
    const int sectorSize = 1 << sectorShift;
    // The last four bytes of a DIFAT sector link to the next one, so a 512-byte sector lists 127
    // FAT sectors and not 128.
    const int perDifat = sectorSize / 4 - 1;
    // Rounded up: of 300 FAT sectors the header lists 109, and the other 191 need (191 + 126) /
    // 127 = 2 sectors.
    const int difatSectors = fatSectors > 109 ? (fatSectors - 109 + perDifat - 1) / perDifat : 0;
    const int directory = fatSectors + difatSectors;
    const int streamSectors = int((stream.size() + sectorSize - 1) / sectorSize);
    const int total = directory + 1 + streamSectors;
    // The FAT needs an entry for each sector of the file. In the largest case 300 * 128 entries
    // face 313 sectors, so most stay free and the file stays small.
    EXPECT_LE(total, fatSectors * sectorSize / 4);
    QByteArray file((qsizetype(total) + 1) * sectorSize, '\0');
    // The header takes up one whole sector, with 4096-byte sectors too, hence the + 1.
    const auto sector = [&](int n) { return (qsizetype(n) + 1) * sectorSize; };
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(file, 24, 0x3e);
    put16(file, 26, sectorShift == 9 ? 3 : 4);
    put16(file, 28, 0xfffe);
    put16(file, 30, quint16(sectorShift));
    put16(file, 32, 6);
    put32(file, 44, quint32(fatSectors));
    put32(file, 48, quint32(directory));
    put32(file, 56, 4096);
    put32(file, 60, 0xfffffffe);
    put32(file, 68, difatSectors ? quint32(fatSectors) : 0xfffffffe);
    put32(file, 72, quint32(difatSectors));
    // The FAT sectors are numbered from 0 at the front of the file, so the list is 0, 1, 2 and so
    // on; 0xffffffff marks an unused place.
    for (int i = 0; i < 109; ++i)
        put32(file, 76 + 4 * i, i < fatSectors ? quint32(i) : 0xffffffff);
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < perDifat; ++i) {
            // Goes on where the header's list ends. With 300 FAT sectors the second DIFAT sector
            // starts at 109 + 127 = 236 and its place 63 holds the last one, 299.
            const int fat = 109 + d * perDifat + i;
            put32(file, sector(fatSectors + d) + 4 * i, fat < fatSectors ? quint32(fat) : 0xffffffff);
        }
        put32(file, sector(fatSectors + d) + 4 * perDifat,
            d + 1 < difatSectors ? quint32(fatSectors + d + 1) : 0xfffffffe);
    }
    // Finds the entry by division, which works because FAT sector k is sector k of the file. Entry
    // 303 of 512-byte sectors is place 47 in FAT sector 2.
    const auto setFat
        = [&](int n, quint32 next) { put32(file, sector(n / (sectorSize / 4)) + 4 * (n % (sectorSize / 4)), next); };
    // Marks the FAT and DIFAT sectors as such and the rest as free. This has to come before the
    // chains of the directory and the stream, whose entries it would otherwise wipe out.
    for (int n = 0; n < fatSectors * sectorSize / 4; ++n)
        setFat(n, n < fatSectors ? 0xfffffffd : n < directory ? 0xfffffffc : 0xffffffff);
    setFat(directory, 0xfffffffe);
    // The stream's sectors lie one after the other, each pointing to the next, the last marked
    // 0xfffffffe as the end of the chain.
    for (int n = 0; n < streamSectors; ++n)
        setFat(directory + 1 + n, n + 1 < streamSectors ? quint32(directory + 2 + n) : 0xfffffffe);
    // The length field counts bytes with the closing zero, so "Book" gives 10. It lies at offset
    // 64, so a name may have at most 31 characters. Both sibling links are set to none: the tree
    // is the root with one child.
    const auto entry = [&](int index, const QString& entryName, int type, quint32 child, quint32 start, quint32 size) {
        const qsizetype at = sector(directory) + 128 * index;
        for (qsizetype i = 0; i < entryName.size(); ++i)
            put16(file, at + 2 * i, entryName.at(i).unicode());
        put16(file, at + 64, quint16(2 * entryName.size() + 2));
        file[at + 66] = char(type);
        put32(file, at + 68, 0xffffffff);
        put32(file, at + 72, 0xffffffff);
        put32(file, at + 76, child);
        put32(file, at + 116, start);
        put32(file, at + 120, size);
    };
    // The root would hold the mini stream; there is none, so its chain is empty and its size 0.
    entry(0, QStringLiteral("Root Entry"), 5, 1, 0xfffffffe, 0);
    entry(1, name, 2, 0xffffffff, quint32(directory + 1), quint32(stream.size()));
    file.replace(sector(directory + 1), stream.size(), stream);
    return file;
}

} // namespace

TEST(WorkbookReader, TheComputedCellsOfExcel95AndOfLargeOrWideSectoredFiles)
{
    struct Case {
        const char* name;
        int sectorShift;
        int fatSectors;
    };
    // 512-byte sectors, 4096-byte sectors, and more FAT sectors than the header lists (a file of
    // more than 7 MB has them), whose places are in two DIFAT sectors.
    const Case cases[] = { { "small sectors", 9, 1 }, { "large sectors", 12, 1 }, { "DIFAT", 9, 300 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString fault;
        const auto sheets = readXlsComputedCells(
            compoundFile(QStringLiteral("Book"), excel95Stream(), c.sectorShift, c.fatSectors), fault);
        ASSERT_TRUE(sheets.has_value()) << fault.toStdString();
        ASSERT_EQ(sheets->size(), 1u);
        EXPECT_EQ(sheets->at(0).name, QStringLiteral("Bl\u00e4tter"));
        const std::vector<XlsCell>& cells = sheets->at(0).cells;
        // Three cells come from five records, as the text and its continuation belong to the first
        // formula. Rows and columns count from 0 in the records and from 1 here.
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0].row, 1);
        EXPECT_EQ(cells[0].column, 1);
        EXPECT_EQ(cells[0].value, QVariant(QStringLiteral("Gr\u00fc\u00dfe \u20ac!")));
        EXPECT_EQ(cells[1].row, 2);
        EXPECT_EQ(cells[1].column, 3);
        EXPECT_EQ(cells[1].value, QVariant(false));
        EXPECT_EQ(cells[2].row, 3);
        EXPECT_EQ(cells[2].column, 1);
        EXPECT_EQ(cells[2].value, QVariant(QStringLiteral("#N/A")));
    }

    // The first DIFAT sector chained to itself instead of to the second.
    QByteArray looping = compoundFile(QStringLiteral("Book"), excel95Stream(), 9, 300);
    // Offset 68 of the header names the first DIFAT sector. Its link to the next is in its last
    // four bytes, at 508, and is pointed back at the sector itself.
    const quint32 firstDifat = le32(looping, 68);
    put32(looping, (qsizetype(firstDifat) + 1) * 512 + 508, firstDifat);
    QString fault;
    EXPECT_FALSE(readXlsComputedCells(looping, fault).has_value());
    EXPECT_TRUE(fault.contains(QLatin1String("DIFAT sectors runs outside the file or loops"))) << fault.toStdString();
}

TEST(WorkbookReader, AnXlsFileThatBringsTheReaderDownIsReportedAsDamaged)
{
    // A file on which the .xls library writes outside its buffers (which AddressSanitizer stops):
    // read apart from the program, which goes on.
    try {
        // A build without AddressSanitizer may get through the overrun unnoticed, so a missing
        // report counts as a failure only in a build with it.
        readWorkbook(QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/overrun.xls"));
#if defined(__SANITIZE_ADDRESS__)
        ADD_FAILURE() << "read without a report";
#endif
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), ZipArchive::kErrDamaged) << error.text().toStdString();
    }

    // Returns the name and version in use until now, which are put back at the end so that later
    // tests find the real library.
    const auto before = setLegacyWorkbookLibrary(QStringLiteral("quorvex-no-such-xls"), 3);
    try {
        readWorkbook(QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/overrun.xls"));
        ADD_FAILURE() << "read without the library";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.text().contains(QLatin1String("libquorvex-no-such-xls.so.3"))) << error.text().toStdString();
    }
    setLegacyWorkbookLibrary(before.first, before.second);
}

TEST(WorkbookReader, AnXlsFileNotReadInTimeIsReportedAsDamagedAndItsReaderEnded)
{
    // A library that never finishes opening the file, as FreeXL may on a hostile one.
    const QString pidFile = TestEnv::freshDir(QStringLiteral("slow-xls")) + QStringLiteral("/reader.pid");
    TestEnv::ScopedEnv pidName("QUORVEX_SLOW_XLS_PID", pidFile);
    const auto before = setLegacyWorkbookLibrary(QStringLiteral(QUORVEX_SLOW_XLS_LIBRARY), 1);
    try {
        // The limit of one second keeps the test short, since the library never answers.
        readWorkbook(QStringLiteral(QUORVEX_TEST_DATA_DIR "/workbooks/overrun.xls"), std::chrono::milliseconds(1000));
        ADD_FAILURE() << "read without a report";
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), ZipArchive::kErrDamaged) << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(QLatin1String("could not be read as an Excel 97-2003 workbook")))
            << error.text().toStdString();
    }
    // Put back before the assertion below, which ends the test at once when it fails.
    setLegacyWorkbookLibrary(before.first, before.second);
    // The reader was ended and waited for: no such process any more, not even a finished one.
    const pid_t reader = pid_t(TestEnv::readBytes(pidFile).toLong());
    // Also guards the call of kill: a number of 0, as an empty file would give, addresses the
    // test's own process group.
    ASSERT_GT(reader, 0) << "the reader did not start";
    errno = 0;
    // Signal 0 sends nothing and just asks whether the process exists. One that has ended but was
    // not waited for still counts as existing, so ESRCH shows that both were done.
    EXPECT_EQ(kill(reader, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(WorkbookReader, TheOfficePackageCheckFindsEveryKindOfFault)
{
    // The unchanged package has no faults, so those found below come from the change.
    EXPECT_EQ(TestEnv::officePackageFaults(writeZip(QStringLiteral("sound.xlsx"), workbookParts())), QStringList());
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        const char* fault;
    };
    // The picture has no content type because the package gives defaults for "rels" and "xml"
    // alone.
    const Case cases[] = {
        { "listed part missing", [](Parts& p) { p.erase(QStringLiteral("book/wb.xml")); }, "lists /book/wb.xml" },
        { "target missing", [](Parts& p) { p.erase(QStringLiteral("book/strings.xml")); },
            "the target strings.xml is missing" },
        { "not well-formed", [](Parts& p) { p[QStringLiteral("book/strings.xml")] = "<sst><si></sst>"; },
            "book/strings.xml is not well-formed" },
        { "no content type", [](Parts& p) { p[QStringLiteral("book/media/a.png")] = "png"; },
            "book/media/a.png has no content type" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts = workbookParts();
        c.change(parts);
        const QStringList faults = TestEnv::officePackageFaults(writeZip(QStringLiteral("faulty.xlsx"), parts));
        ASSERT_FALSE(faults.isEmpty());
        // One change can cause several faults: without book/wb.xml a relationship loses its target
        // as well. The expected one is therefore looked for among all of them.
        EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QLatin1String(c.fault)))
            << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ZipArchive, RefusesAPartLargerThanAskedForATwiceAddedNameAndAMissingLibrary)
{
    const QString path = writeZip(QStringLiteral("big.zip"), { { QStringLiteral("a.txt"), QByteArray(100000, 'a') } });
    ZipArchive zip;
    zip.openRead(path);
    EXPECT_EQ(zip.entryNames(), QStringList { QStringLiteral("a.txt") });
    EXPECT_EQ(zip.read(QStringLiteral("a.txt")).size(), 100000);
    // The limit is one byte below the part's size of 100000, the closest value that must be
    // refused.
    EXPECT_THROW(zip.read(QStringLiteral("a.txt"), 99999), AppError);
    EXPECT_THROW(zip.read(QStringLiteral("b.txt")), AppError);

    ZipArchive writer;
    writer.create(TestEnv::root() + QLatin1String("/twice.zip"));
    writer.add(QStringLiteral("a"), "1");
    EXPECT_THROW(writer.add(QStringLiteral("a"), "2"), AppError);

    // The library is set for the class, not for one archive, so the former one has to be put back.
    // The file opened here was read without trouble above, which leaves the library as the cause
    // of the failure.
    const auto before = ZipArchive::setZipLibrary(QStringLiteral("quorvex-no-such-zip"), 9);
    try {
        ZipArchive missing;
        missing.openRead(path);
        ADD_FAILURE() << "opened without the library";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.text().contains(QLatin1String("libquorvex-no-such-zip.so.9"))) << error.text().toStdString();
    }
    ZipArchive::setZipLibrary(before.first, before.second);
}
