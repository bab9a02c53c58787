// The control's own file format (format 3), which keeps everything the control holds: the text
// with its character and paragraph formats, page breaks, tables with their ids, widths and
// spans, fields with all their values, pictures by their files (and their data where the file
// will not last), and the page. A file is the signature "QUORVEX RICHTEXT", CR LF, then an XML
// document in UTF-8 whose root <richtext> carries the format's version; see README.md. Older
// files of the suite's earlier editor begin "VELMORA TX5 FILE FORMAT" and are not this format.
#pragma once

#include "richtext/RichTextModel.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <functional>

namespace RichTextNative {

inline constexpr QLatin1String kSignature("QUORVEX RICHTEXT");
inline constexpr int kVersion = 1;

// Whether the bytes from `offset` on begin with the signature.
bool hasSignature(const QByteArray& bytes, qsizetype offset = 0);

// The picture data a native file carries for a run (empty: the file is named only).
using PictureData = std::function<QByteArray(const RtRun& run)>;

// The model as a native file; the same model always gives the same bytes.
QByteArray write(const RtDocument& model, const PictureData& pictures);

struct ReadResult {
    std::optional<RtDocument> document;
    QString error; // why there is none
};
// The document of a native file (the bytes from the signature on). A file of a later version,
// or one that is not well-formed, gives no document and the reason.
ReadResult read(const QByteArray& bytes);

} // namespace RichTextNative
