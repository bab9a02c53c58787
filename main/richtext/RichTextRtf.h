// The control's RTF: a reader and a writer of our own for the part of RTF the program writes and
// the files users bring hold: the font and colour tables; bold, italic, underline, strike-through,
// size, colour and font of text (\b \i \ul \strike \fs \cf \f \plain); paragraphs (\pard \par
// \line \tab \page, \pagebb), their alignment and indents (\ql \qc \qr \qj \li \ri \fi \tx);
// characters by Windows-1252 code (\'hh) and by Unicode value (\uN with \ucN); HYPERLINK fields;
// tables (\trowd \cellx \intbl \cell \row); PNG and JPEG pictures; the page (\paperw \paperh
// \margl \margr \margt \margb). Other control words are passed over, and so are the groups of
// other destinations ({\* ...}, \stylesheet, \info, headers, objects). Reading is linear in the
// input: every byte is looked at once, groups are skipped by counting braces, and "\binN" data
// is stepped over. Groups nested more than 256 deep are read as the text of the group around
// them (reported once through Debug_Log), so memory stays proportional to the file however it
// nests.
#pragma once

#include "richtext/RichTextModel.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace RichTextRtf {

// Whether the bytes (after leading blanks) begin as RTF: "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// The document in the bytes; no value when they do not begin as RTF. Pictures come with their
// data and an empty file name.
std::optional<RtDocument> read(const QByteArray& bytes);

// The encoded bytes of a picture run (PNG or JPEG; `png` tells which), empty when it has none.
using PictureBytes = std::function<QByteArray(const RtRun& run, bool* png)>;

// A picture run as a writer puts it out: its bytes, whether they are PNG, the picture's own size
// in pixels and its size in the document in units (the run's, else the picture's own).
struct RunPicture {
    QByteArray data;
    bool png = true;
    QSize pixels;
    double width = 0;
    double height = 0;
};
// None when the run has no bytes or they are no picture.
std::optional<RunPicture> runPicture(const RtRun& run, const PictureBytes& pictures);

// The model as RTF, in Windows-1252 with characters outside it as \uN. `defaultFamily` is font 0,
// the family of text without one of its own. The same model always gives the same bytes.
QByteArray write(const RtDocument& model, const QString& defaultFamily, const PictureBytes& pictures);

} // namespace RichTextRtf
