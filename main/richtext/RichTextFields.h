// The fields of the rich-text control: a field inserted at the selection, the field at the caret
// and the current one, and each field's text and values by name, over the document's field set
// (RichTextFieldSet.h). The control holds it (RichText::fields()).
//
// A field is a stretch of text with properties of its own; a hyperlink is a field of kind
// FieldHyperlink whose data is the address. Ids start at 1 and are kept by the field.
#pragma once

#include "richtext/RichTextFieldSet.h"

#include <QList>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <utility>

class RichText;
class RichTextSelectionFormats;

class RichTextFields {
public:
    static constexpr int FieldHyperlink = RichTextFieldSet::kHyperlink;

    // Works on the control's document (made before its parts) at its selection; `afterEdit` ends
    // an insertion (the caret after it, the typing format forgotten, the views told).
    RichTextFields(
        RichText& control, RichTextSelectionFormats& formats, std::function<void(const QTextCursor&)> afterEdit);

    // Replaces the selection by a new field holding the text (in the typing format) and makes it
    // the current field. Its id, or 0 for an empty text.
    int FieldInsert(const QString& text);
    // The field whose text holds the character at the caret, 0 when none.
    int FieldAtCaret() const;
    int CurrentField() const { return mSet.current(); }
    void setCurrentField(int id) { mSet.setCurrent(id); }
    // The field's first position and the position just after its last character; -1 for an
    // id no field has.
    int FieldStart(int id) const { return mSet.span(id).start; }
    int FieldEnd(int id) const { return mSet.span(id).end; }
    QString FieldText(int id) const;
    void setFieldText(int id, const QString& text) { mSet.setText(id, text); }
    QString FieldData(int id) const;
    void setFieldData(int id, const QString& data);
    int FieldKind(int id) const;
    void setFieldKind(int id, int kind);
    // The grey prompt a placeholder field carries ("Place Holder").
    QString FieldTag(int id) const;
    void setFieldTag(int id, const QString& tag);
    int FieldAttribute(int id) const;
    void setFieldAttribute(int id, int value);
    // The two switches of a field: its text may be edited, the field may be deleted.
    bool FieldEditable(int id) const;
    void setFieldEditable(int id, bool on);
    bool FieldDeletable(int id) const;
    void setFieldDeletable(int id, bool on);
    // Removes the field; its text stays as plain text, or goes with it.
    void FieldRemove(int id, bool keepText) { mSet.remove(id, keepText); }
    // Every field id in text order.
    QList<int> Fields() const { return mSet.ids(); }

private:
    RichText& mControl;
    RichTextSelectionFormats& mFormats;
    std::function<void(const QTextCursor&)> mAfterEdit;
    RichTextFieldSet mSet;
};
