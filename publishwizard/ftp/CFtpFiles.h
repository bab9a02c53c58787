// The ordered entries of a remote directory listing. Entries have no keys: two entries of the
// same name are both kept, and entries are reached by their 1-based position.
#pragma once

#include "CFtpFile.h"

#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class CFtpFiles {
public:
    // Appends the entry; the key is accepted and not kept.
    CFtpFile& Add(const CFtpFile& oFtpFile, const QVariant& vKey = QVariant());
    // The entry at a 1-based position; raises error 9 outside the list.
    const CFtpFile& Item(int32_t vntIndexKey) const;
    int32_t Count() const { return int32_t(mItems.size()); }
    // Removes the entry at a 1-based position; raises error 9 outside the list.
    void Remove(int32_t vntIndexKey);

    // Visits the entries in order.
    std::vector<CFtpFile>::const_iterator begin() const { return mItems.begin(); }
    std::vector<CFtpFile>::const_iterator end() const { return mItems.end(); }

private:
    std::vector<CFtpFile> mItems;
};
