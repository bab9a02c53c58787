// The fields of a document: stretches of text whose characters carry the field's id and values
// as properties of their format (RichTextProperties.h), so a field moves with its text through
// every edit and copy. A hyperlink field carries Qt's link as well, so views show and follow it.
// The set also keeps which field is the current one.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QTextDocument;

class RichTextFieldSet {
public:
    // The kind of a hyperlink field, whose data is the address.
    static constexpr int kHyperlink = 1;

    explicit RichTextFieldSet(QTextDocument& document)
        : mDocument(document)
    {
    }

    // The field's first position and the position just after its last character; -1 both for
    // an id no field has.
    struct Span {
        int start = -1;
        int end = -1;
    };
    Span span(int id) const;
    // Every field id in text order.
    QList<int> ids() const;
    // A value of the field (a property of RichTextProperties); null for an id no field has.
    QVariant property(int id, int key) const;
    // Sets the value on every character of the field; a field of the hyperlink kind links to its
    // data, a field that leaves that kind loses its link.
    void setProperty(int id, int key, const QVariant& value);
    // The field's text replaced, in the format of its first character; control characters become
    // spaces.
    void setText(int id, const QString& text);
    // Removes the field; its text stays as plain text (each stretch keeping its own look), or
    // goes with it.
    void remove(int id, bool keepText);

    int current() const { return mCurrent; }
    void setCurrent(int id) { mCurrent = id; }

private:
    QTextDocument& mDocument;
    int mCurrent = 0;
};
