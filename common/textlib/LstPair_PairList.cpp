/*
 * Keeps pairs in two parallel lists, where the key and the value of a pair share one index counted
 * from 1. The lookups go through LstPair_LookupIndex, whose 0 means no match, and differ in how
 * they answer a missing key. The reader fills both lists from a text file: a heading line starts a
 * pair, and the lines after it, joined by CR LF, become its value. Code that changes one list must
 * change the other alike, or later lookups return the wrong value.
 */
#include "textlib/LstPair_PairList.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Internal.h"
#include "textlib/String_Pieces.h"
#include "textlib/TextlibInternal.h"

using textlib::kCrLf;

void LstPair_AddPair(StrList& keys, const QString& key, StrList& values, const QString& value)
{
    guarded(QStringLiteral("LstPair_AddPair"), [&] {
        Debug_Assert(Lst_Count(keys) == Lst_Count(values), QStringLiteral("LstPair_AddPair"));
        Lst_AddItem_Error(keys, key);
        Lst_AddItem_Error(values, value);
    });
}

int32_t LstPair_LookupIndex(const StrList& keys, const StrList& values, const QString& key)
{
    return guarded(QStringLiteral("LstPair_LookupIndex"), int32_t(0), [&] {
        Debug_Assert(Lst_Count(keys) == Lst_Count(values), QStringLiteral("LstPair_LookupIndex"));
        Debug_AssertNotEmpty(textlib::trimBlanks(key), QStringLiteral("LstPair_LookupIndex"));
        return Lst_FindMatch(keys, key, true, false);
    });
}

int16_t LstPair_LookupInt(const StrList& keys, const StrList& values, const QString& key)
{
    return guarded(QStringLiteral("LstPair_LookupInt"), int16_t(0), [&]() -> int16_t {
        const int32_t i = LstPair_LookupIndex(keys, values, key);
        // A missing key gives -1 without a report, so a caller cannot tell it from a stored -1.
        if (i == 0)
            return -1;
        return Rt::toInt16(Rt::val(values.at(i)));
    });
}

QString LstPair_LookupStr(const StrList& keys, const StrList& values, const QString& key)
{
    return guarded(QStringLiteral("LstPair_LookupStr"), QString(), [&] {
        const int32_t i = LstPair_LookupIndex(keys, values, key);
        if (i == 0) {
            // A missing key is reported here, since the empty result alone could also be a value
            // that is empty.
            Debug_ConditionFailure(QLatin1String("LstPair_LookupStr finding ") + key);
            return QString();
        }
        return values.at(i);
    });
}

void LstPair_Read(const QString& path, StrList& keys, StrList& values)
{
    LstPair_ReadCsm(path, QStringLiteral("^COMMENT"), QStringLiteral("^HEADING"), keys, values);
}

void LstPair_ReadCsm(
    const QString& path, const QString& commentMarker, const QString& headingMarker, StrList& keys, StrList& values)
{
    const QString name = QStringLiteral("LstPair_ReadCsm");
    // This check comes before the lists are touched, so a missing file leaves them as they were.
    if (!textlib::listFileExists(path)) {
        Debug_ConditionFailure(name + kCrLf + QLatin1String("Missing file: ") + path);
        return;
    }
    Debug_AssertNotEmpty(headingMarker, name);
    const QString heading = textlib::upperKeepingPositions(headingMarker);
    Debug_AssertNotEmpty(commentMarker, name);
    const QString comment = textlib::upperKeepingPositions(commentMarker);
    Debug_Assert(Lst_Count(keys) == 0, name);
    Debug_Assert(Lst_Count(values) == 0, name);
    keys.unload();
    values.unload();

    // If reading fails, the fallback is an empty list of lines: the loop does not run and no pairs
    // are added.
    const QStringList lines
        = guarded(name, QStringList(), [&] { return textlib::splitListLines(textlib::readListFile(path)); });
    // k indexes both lists and has to match their length, which is why they must start out empty.
    int32_t k = 0; // the current pair
    for (const QString& line : lines) {
        // A failing line is reported and the reading goes on with the next one.
        guarded(name, [&] {
            if (textlib::trimBlanks(line).isEmpty()) {
                // A blank line adds one break and the next text line brings its own, so "x", a
                // blank line and "y" give x, an empty line and y. Blank lines before the first
                // pair are dropped.
                if (k > 0)
                    values[k] += kCrLf;
                return;
            }
            // The heading test ignores control characters around the line, so the key is taken
            // from the same trimmed text: a heading line indented by a tab names the right key.
            const QString bare = textlib::trimControls(line).toString();
            // Both sides are upper-cased, so the marker matches in any case. Cutting the key at
            // heading.size() relies on that upper-casing keeping every character at its position.
            if (String_LeftMatch(textlib::upperKeepingPositions(bare), heading)) {
                ++k;
                // A heading line with nothing after the marker names the empty key.
                keys.append(textlib::trimBlanks(bare.mid(heading.size())));
                values.append(QString());
                return;
            }
            // Unlike the heading test, this one looks at the untrimmed line.
            if (String_LeftMatch(textlib::upperKeepingPositions(line), comment))
                return;
            if (k == 0) {
                // Text before the first heading is kept under an empty key as pair 1.
                k = 1;
                LstPair_AddPair(keys, QString(), values, line);
            } else if (values.at(k).isEmpty()) {
                values[k] = line;
            } else {
                values[k] += kCrLf + line;
            }
        });
    }
    // Only the last value loses its trailing blank lines; an earlier one keeps the breaks added
    // before the next heading.
    if (k > 0)
        values[k] = String_RTrimCR(values.at(k));
}
