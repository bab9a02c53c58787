// What ReadStat's own parser reads from a .sav file: the encoding, the variables with their
// labels, formats, missing values and value labels, and every value (numbers as numbers,
// system-missing as NaN, strings as texts), for tests to compare with what was written.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <readstat.h>
#include <vector>

namespace SavTest {

// One variable as onVariable fills it; the position in SavFile::vars is the variable's position in
// the file.
struct SavVariable {
    QString name;
    bool numeric = true;
    int width = 0; // storage width of a string
    QString label;
    QString format;
    QList<double> missing; // discrete missing values (a range gives its two ends)
    bool missingRange = false;
    // The key into SavFile::labelSets; empty when the variable has no value labels.
    QString labelSet;
};

struct SavFile {
    bool ok = false;
    QString error;
    QString encoding;
    // Stays -1 when the parser never reached the metadata, so it cannot be taken for a file of 0
    // cases.
    long declaredCases = -1; // the number of cases the file says it holds
    std::vector<SavVariable> vars;
    QMap<QString, QMap<double, QString>> labelSets; // set name -> value -> label
    // The outer index is the case, the inner one the position in vars.
    std::vector<std::vector<QVariant>> rows; // double (NaN for system-missing) or QString

    // The variable names in file order.
    QStringList names() const
    {
        QStringList n;
        for (const auto& v : vars)
            n << v.name;
        return n;
    }
    // An exact comparison: unlike spssGetVarHandle, it tells letter cases apart.
    int indexOf(const QString& name) const
    {
        for (size_t i = 0; i < vars.size(); ++i)
            if (vars[i].name == name)
                return int(i);
        return -1;
    }
    // For an unknown name the -1 of indexOf becomes the largest size_t, so at() throws
    // std::out_of_range instead of reading outside the vector. value() relies on the same.
    const SavVariable& var(const QString& name) const { return vars.at(size_t(indexOf(name))); }
    QVariant value(size_t row, const QString& name) const { return rows.at(row).at(size_t(indexOf(name))); }
    QMap<double, QString> valueLabels(const QString& name) const { return labelSets.value(var(name).labelSet); }
};

namespace detail {

// The ctx of each handler is the SavFile that readSav hands to the parser; returning
// READSTAT_HANDLER_OK lets the parse go on.
inline int onMetadata(readstat_metadata_t* m, void* ctx)
{
    auto* f = static_cast<SavFile*>(ctx);
    const char* enc = readstat_get_file_encoding(m);
    f->encoding = enc ? QString::fromUtf8(enc) : QString();
    f->declaredCases = long(readstat_get_row_count(m));
    return READSTAT_HANDLER_OK;
}

// Appends in the order of the calls, which has to match the variable index that onValue uses for
// its column.
inline int onVariable(int index, readstat_variable_t* v, const char* valLabels, void* ctx)
{
    auto* f = static_cast<SavFile*>(ctx);
    SavVariable s;
    s.name = QString::fromUtf8(readstat_variable_get_name(v));
    s.numeric = readstat_variable_get_type_class(v) == READSTAT_TYPE_CLASS_NUMERIC;
    s.width = int(readstat_variable_get_storage_width(v));
    const char* label = readstat_variable_get_label(v);
    s.label = label ? QString::fromUtf8(label) : QString();
    const char* format = readstat_variable_get_format(v);
    s.format = format ? QString::fromUtf8(format) : QString();
    for (int i = 0; i < readstat_variable_get_missing_ranges_count(v); ++i) {
        const double lo = readstat_double_value(readstat_variable_get_missing_range_lo(v, i));
        const double hi = readstat_double_value(readstat_variable_get_missing_range_hi(v, i));
        s.missing << lo;
        // ReadStat gives a discrete value as a range with equal ends. Missing values 90..99 and -1
        // thus become {90, 99, -1} with missingRange set; 7, 8 and 9 become three entries without
        // it.
        if (lo != hi) {
            s.missing << hi;
            s.missingRange = true;
        }
    }
    s.labelSet = valLabels ? QString::fromUtf8(valLabels) : QString();
    f->vars.push_back(s);
    return READSTAT_HANDLER_OK;
}

// Puts one cell in place. The first value of a new case adds its row, sized by vars, so the
// variables must have been reported before any value.
inline int onValue(int obs, readstat_variable_t* v, readstat_value_t value, void* ctx)
{
    auto* f = static_cast<SavFile*>(ctx);
    if (size_t(obs) >= f->rows.size())
        f->rows.resize(size_t(obs) + 1, std::vector<QVariant>(f->vars.size()));
    QVariant cell;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* s = readstat_string_value(value);
        cell = QString::fromUtf8(s ? s : "");
    } else if (readstat_value_is_system_missing(value)) {
        cell = std::nan("");
    } else {
        cell = readstat_double_value(value);
    }
    f->rows[size_t(obs)][size_t(readstat_variable_get_index(v))] = cell;
    return READSTAT_HANDLER_OK;
}

// The first label of a set creates its map; a later label for the same number would replace the
// earlier one.
inline int onValueLabel(const char* set, readstat_value_t value, const char* label, void* ctx)
{
    auto* f = static_cast<SavFile*>(ctx);
    f->labelSets[QString::fromUtf8(set)][readstat_double_value(value)] = QString::fromUtf8(label);
    return READSTAT_HANDLER_OK;
}

} // namespace detail

// The handlers run inside readstat_parse_sav, so a local SavFile can be their context, and they
// must be set before that call. After a failure the result keeps what was read so far; check ok
// before anything else.
inline SavFile readSav(const QString& path)
{
    SavFile f;
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, detail::onMetadata);
    readstat_set_variable_handler(parser, detail::onVariable);
    readstat_set_value_handler(parser, detail::onValue);
    readstat_set_value_label_handler(parser, detail::onValueLabel);
    const readstat_error_t rc = readstat_parse_sav(parser, path.toUtf8().constData(), &f);
    readstat_parser_free(parser);
    f.ok = rc == READSTAT_OK;
    if (!f.ok)
        f.error = QString::fromUtf8(readstat_error_message(rc));
    return f;
}

} // namespace SavTest
