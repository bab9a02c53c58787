// A statement of the panel selections: its text with a "?" for every value and the values beside
// it in the order of their marks. Field names, field values, time thresholds and panel ids always
// travel as values, never inside the text.
#pragma once

#include <QString>
#include <QVariantList>

struct PanelStatement {
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
    // This statement followed by the other one, its values after this one's.
    PanelStatement& operator+=(const PanelStatement& other)
    {
        text += other.text;
        values += other.values;
        return *this;
    }
    PanelStatement& operator+=(const QString& more)
    {
        text += more;
        return *this;
    }
    friend bool operator==(const PanelStatement&, const PanelStatement&) = default;
};
