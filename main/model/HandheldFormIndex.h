// The handheld form file's index of fields over the writer's list of block keys: the n-th key
// names block n. Keys are compared without regard to case (as GetQuestion compares headings), and
// a key that stands twice is found at its first place.
#pragma once

#include "model/IHandheldFormIndex.h"

#include <QHash>
#include <QString>

class CoreCollection;

class HandheldFormIndex : public IHandheldFormIndex {
public:
    // The index reads the list as it grows; the list must outlive it. Keys are only ever added
    // while the form is written, so a lookup reads each key once however often it is asked.
    explicit HandheldFormIndex(const CoreCollection& keys);

    int IndexOf(const QString& heading) const override;
    // The position of the field's block, or the position, "_" and a sub-number: Q5_3 of a
    // choose-many gives its block and 3; a cell of a multiple choice column group with C choices
    // gives the row's block (counted from the group's first) and the choice within the row; a
    // cell of a single choice group shown on one screen gives the group's block and the row.
    // "" when the field has no block. Failures are reported as "MFIndexedHeading" and give what
    // was found before them.
    QString MFIndexedHeading(Questionnaire& questionnaire, const QString& FieldName) const override;
    QString GetDuduviDuzirDestination(Questionnaire& questionnaire, const QString& heading) const override;

    // The first position of the key in the list ignoring case, 0 when absent; for one-off
    // lookups (a scan of the list).
    static int PositionIn(const CoreCollection& keys, const QString& key);
    // Appends the key of the next block. The form numbers its blocks in 16 bits: the key after
    // the 32 767th throws AppError(6), which ends the form.
    static void AddKey(CoreCollection& keys, const QString& key);

private:
    const CoreCollection& mKeys;
    mutable QHash<QString, int> mFirst; // case-folded key -> first position
    mutable int mRead = 0; // keys taken into mFirst
};
