// The fill-in tab's rules without its window: the kinds of a text field with their bounds, the
// texts forced into the bound boxes, the boxes' colours and the validation code a bound edit
// gives; the input-type change; the piping placeholders a numeric bound may take from earlier
// answers; and the field a tab row stands for.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class IQuestion;
class Questionnaire;
class TextResponse;

enum class FieldKind { Numeric, Textual, Other };

// Numeric for the field codes "F" and "N", textual for "T", other for any other code.
FieldKind FieldBounds_Kind(const TextResponse& field);

// The text put into a textual field's bound box in place of the one typed: "0" for a minimum
// that is no number or below 0, "255" for a maximum that is no number or above 255. Nothing for
// any other kind or a text within the limits.
std::optional<QString> FieldBounds_Forced(FieldKind kind, bool maximum, const QString& typed);

// The validation code of a field with these bounds: "range" for a numeric field whose bounds are
// both given and not both "0"; "chrmin" for any other field whose minimum is a number above 0
// (a minimum that is no number, such as a piping placeholder, is not above 0); else "".
QString FieldBounds_Validation(FieldKind kind, const QString& minimum, const QString& maximum);

// The colours of the two bound boxes (0x00BBGGRR), the same as the field's own view shows.
struct FieldBoundsColors {
    int32_t minimum = 0;
    int32_t maximum = 0;
};
FieldBoundsColors FieldBounds_Colors(FieldKind kind, const QString& minimum, const QString& maximum);

// A bound box edited: the text the box shows afterwards (the forced text or the one typed),
// stored into the field's Minimum or Maximum, the validation code set and the colours of both
// boxes. `otherBox` is the text of the other bound box.
struct FieldBoundsEdit {
    QString shown;
    bool forced = false;
    FieldBoundsColors colors;
};
FieldBoundsEdit FieldBounds_Apply(TextResponse& field, bool maximum, const QString& typed, const QString& otherBox);

// A row of the input-type list chosen (its key and shown text). An empty key (a category row)
// changes nothing and gives false. The key "AutoDropdown" gives the field the type "text" and
// the list of the shown name, bounds kept. Any other key gives the field the questionnaire's
// type of that name ("text" when there is none) and no list; a numeric field becoming textual
// gets the bounds "0" and "255", a textual one becoming numeric "0" and "0", both without a
// validation code. Errors (a questionnaire without input types) go to the caller.
bool FieldBounds_ChangeType(
    TextResponse& field, Questionnaire& questionnaire, const QString& key, const QString& shownText);

// The placeholders of earlier numeric answers a bound of the question `currentHeading` may
// pipe: "%" + XmlHeading + "_" + field position + "%" for each numeric field of each fill-in
// question before it, in document order. In the scanner-panel RDC variant the question's own
// numeric fields before position `currentChoice` follow.
QStringList FieldBounds_Placeholders(
    Questionnaire& questionnaire, const QString& currentHeading, int32_t currentChoice, bool rdcVariant);

// The field a fill-in tab row stands for: field `choice` of a fill-in question, else the specify
// field of choice `choice`. AppError when there is no such field.
std::shared_ptr<TextResponse> FieldBounds_Field(IQuestion& question, int32_t choice);

// The fill-in tab's plain edits of a field: its alignment, preselected text and required flag.
void FieldBounds_SetAlignment(TextResponse& field, const QString& alignment);
void FieldBounds_SetPreselection(TextResponse& field, const QString& text);
void FieldBounds_SetRequired(TextResponse& field, bool required);
// The field's bounds as stored.
QString FieldBounds_Minimum(const TextResponse& field);
QString FieldBounds_Maximum(const TextResponse& field);
