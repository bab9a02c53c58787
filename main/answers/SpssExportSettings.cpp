#include "answers/SpssExportSettings.h"

#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

#include <optional>

namespace SpssExportSettings {

namespace {

constexpr int32_t kMissing = 99999999;

// What the current export has read so far. File handles are never reused within a run, so a
// new handle starts afresh.
struct Cache {
    int32_t handle = 0;
    std::optional<int32_t> chooseOne, chooseMany, fillInNumber;
    std::optional<QString> fillInText, essay;
};

Cache& cacheFor(int32_t FileHandle)
{
    static Cache cache;
    if (cache.handle != FileHandle)
        cache = Cache { FileHandle, {}, {}, {}, {}, {} };
    return cache;
}

int32_t number(std::optional<int32_t>& slot, const char* key)
{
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

void showBox(const QString& text)
{
    Prompt_Message(text, QStringLiteral("Exporting to SPSS"), PromptIcon::Critical, PromptButtons::Ok);
}

double numberOf(const QString& text)
{
    QString digits = text;
    digits.remove(u',');
    return Rt::val(digits);
}

} // namespace SpssExportSettings
