/*
 * Keeps listing entries in a vector and turns 1-based positions into its 0-based ones, raising an
 * error outside 1 to Count().
 */
#include "CFtpFiles.h"

#include "host/AppError.h"

namespace {

constexpr int kSubscriptOutOfRange = 9;

} // namespace

CFtpFile& CFtpFiles::Add(const CFtpFile& oFtpFile, const QVariant&)
{
    mItems.push_back(oFtpFile);
    // The reference holds only until the next Add or Remove, which may move entries.
    return mItems.back();
}

const CFtpFile& CFtpFiles::Item(int32_t vntIndexKey) const
{
    if (vntIndexKey < 1 || vntIndexKey > Count())
        throw AppError(kSubscriptOutOfRange);
    return mItems[size_t(vntIndexKey - 1)];
}

void CFtpFiles::Remove(int32_t vntIndexKey)
{
    if (vntIndexKey < 1 || vntIndexKey > Count())
        throw AppError(kSubscriptOutOfRange);
    mItems.erase(mItems.begin() + (vntIndexKey - 1));
}
