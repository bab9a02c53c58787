/*
 * Supplies an SPSS export with its missing values, its number parsing, its error box and the
 * definition of numeric variables. The missing-value getters share one cache tied to the current
 * file handle, which is filled from the settings on first use. The two parsers try a quick ASCII
 * path and fall back to the runtime's parse for other forms. Defining a variable runs a fixed
 * sequence of library calls that ends at the first checked step that fails.
 */
#include "answers/SpssExportSettings.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/spss/SpssFile.h"

#include <charconv>
#include <optional>

namespace SpssExportSettings {

namespace {

// Serves both as the default and as the upper limit of the whole-number settings. The text
// settings spell the same digits as their own literal, so a change here has to be made there too.
constexpr int32_t kMissing = 99999999;

// What the current export has read so far. File handles are never reused within a run, so a
// new handle starts afresh.
struct Cache {
    int32_t handle = 0;
    // An empty optional means "not read yet", which keeps a stored 0 or an empty text from being
    // read again.
    std::optional<int32_t> chooseOne, chooseMany, fillInNumber;
    std::optional<QString> fillInText, essay;
};

Cache& cacheFor(int32_t FileHandle)
{
    // One cache serves all callers and holds one handle at a time. Alternating between two handles
    // stays correct but reads the settings again after each switch. The returned reference is to
    // this shared object, so a call with another handle resets what it refers to.
    static Cache cache;
    if (cache.handle != FileHandle)
        cache = Cache { FileHandle, {}, {}, {}, {}, {} };
    return cache;
}

int32_t number(std::optional<int32_t>& slot, const char* key)
{
    // The slot belongs to the cache, so filling it here spares the next call for this handle the
    // settings read.
    if (!slot)
        slot = AppCon_GetLong(QString::fromLatin1(key), kMissing, 0, kMissing);
    return *slot;
}

QString text(std::optional<QString>& slot, const char* key)
{
    if (!slot)
        slot = AppCon_GetStr(QString::fromLatin1(key), QStringLiteral("99999999"));
    return *slot;
}

} // namespace

int32_t chooseOneMissing(int32_t FileHandle)
{
    return number(cacheFor(FileHandle).chooseOne, "SPSS.Choose One Missing");
}

int32_t chooseManyMissing(int32_t FileHandle)
{
    return number(cacheFor(FileHandle).chooseMany, "SPSS.Choose Many Missing");
}

int32_t fillInNumberMissing(int32_t FileHandle)
{
    return number(cacheFor(FileHandle).fillInNumber, "SPSS.Fill In Number Missing");
}

QString fillInTextMissing(int32_t FileHandle)
{
    return text(cacheFor(FileHandle).fillInText, "SPSS.Fill In Text Missing");
}

QString essayMissing(int32_t FileHandle)
{
    return text(cacheFor(FileHandle).essay, "SPSS.Essay Missing");
}

void showBox(Prompter& prompts, const QString& text)
{
    prompts.message({ text, QStringLiteral("Exporting to SPSS"), PromptIcon::Critical, PromptButtons::Ok });
}

double numberOf(const QString& text)
{
    // Plain decimal numbers, by far the most common, are read directly; grouped, hexadecimal,
    // octal and "D" exponent forms take the runtime's leading-number parse.
    const QStringView t = QStringView(text).trimmed();
    char ascii[64];
    // An empty text and one of 64 or more characters skip the buffer and go to the general parse.
    if (t.size() > 0 && t.size() < qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        bool plain = true;
        for (QChar c : t) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E')) {
                plain = false;
                break;
            }
            ascii[n++] = char(u);
        }
        // std::from_chars accepts a leading "-" but no "+", so a plus sign is stepped over.
        const char* first = ascii + (n > 0 && ascii[0] == '+' ? 1 : 0);
        double value = 0;
        if (plain) {
            const auto [end, ec] = std::from_chars(first, ascii + n, value);
            // Both tests are needed: "1-2" converts without an error but stops after the 1, and
            // "1e400" is read to its end but reports a range error. Each then goes on to the
            // general parse.
            if (ec == std::errc() && end == ascii + n)
                return value;
        }
    }
    QString digits = text;
    // "1,250" leaves the quick path at its comma and is parsed here as "1250".
    digits.remove(u',');
    return Rt::val(digits);
}

bool readNumber(const QString& text, double& number)
{
    // An optional sign, digits, an optional point and digits: the usual answer, which passes the
    // numeric test whenever it holds a digit. Anything else (blanks, grouping commas, exponents,
    // &H and &O forms, no number at all) takes the general test and parse.
    const qsizetype size = text.size();
    char ascii[64];
    if (size > 0 && size < qsizetype(sizeof ascii)) {
        bool plain = true;
        bool digits = false;
        bool point = false;
        for (qsizetype i = 0; i < size && plain; ++i) {
            const char16_t u = text.at(i).unicode();
            if (u >= u'0' && u <= u'9')
                digits = true;
            else if (u == u'.' && !point)
                point = true;
            else if (!((u == u'-' || u == u'+') && i == 0))
                plain = false;
            // A character outside ASCII may be mangled by this cast, but plain is false by then
            // and the buffer is not read.
            ascii[i] = char(u);
        }
        // Without the digit test a lone "-" or "." would count as plain; such texts are left to
        // the numeric test.
        if (plain && digits) {
            const char* first = ascii + (ascii[0] == '+' ? 1 : 0);
            const auto [end, ec] = std::from_chars(first, ascii + size, number);
            if (ec == std::errc() && end == ascii + size)
                return true;
        }
    }
    if (!Rt::isNumeric(text))
        return false;
    try {
        number = numberOf(text);
    } catch (const AppError& error) {
        // Just the overflow is turned into "no number"; other errors go on to the caller.
        if (error.number() != Rt::ErrOverflow)
            throw;
        return false;
    }
    return true;
}

bool defineNumericVariable(Prompter& prompts, int32_t FileHandle, const QString& v, const QString& h,
    const QString& label, const QString& labelFailure, int32_t missing, const std::function<bool()>& valueLabels)
{
    // The name comes first because the later calls address the variable by it. The length 0 makes
    // it numeric.
    if (spssSetVarName(FileHandle, v, 0) != SpssOk) {
        showBox(prompts, QLatin1String("Unable to set Variable Name ") + v + QLatin1String(" For ") + h);
        return false;
    }
    if (spssSetVarLabel(FileHandle, v, label.left(120)) != SpssOk) {
        showBox(prompts, labelFailure);
        return false;
    }
    // No box is shown here when the callback gives false, so a callback that wants its failure
    // seen has to show it itself.
    if (!valueLabels())
        return false;
    if (spssSetVarPrintFormat(FileHandle, v, SpssFormatF, 0, 8) != SpssOk) {
        showBox(prompts, QLatin1String("Unable to format Variable  \"") + v + u'"');
        return false;
    }
    // The 1 declares a single missing value, so the two zeros after it merely fill the remaining
    // arguments.
    spssSetVarNMissingValues(FileHandle, v, 1, missing, 0, 0);
    return true;
}

} // namespace SpssExportSettings
