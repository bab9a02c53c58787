// The presentation file (".pre"): a presentation's record, its 999 template codes and the bytes
// of its slides' content files in one file.
//
//   23 bytes   "VELMORA PRE5 FILEFORMAT"
//   string     Path (the path the file was saved to; not used when read)
//   string     DataSource
//   999 slots  string Title, int16 Kind (0 table, 1 chart, 2 text), string content-file name
//   int16      CurrentSlide, SlideCount, LoadedSlide, DisplayMode (3 one slide, 4 titles)
//   999 codes  string
//   blocks     SlideCount times an int32 length and that many bytes: the slide's content file
//
// Integers are little-endian; a string is a 16-bit count of bytes and the text in Windows-1252.
// An empty presentation takes 8,027 bytes. A reader stops after the last block.
//
// Writing checks everything before a byte is written. A character outside Windows-1252 is
// written as a character reference in a template code (the markup reader decodes it) and as
// "?" in a title or the data source (the result names them). A template code of more than 65,535
// bytes is written with the values of its lookups replaced by "No answers", which the next
// update computes again; any other string that long refuses the save.
//
// Reading checks every count against what the file holds: SlideCount 0 to 999, CurrentSlide 0 to
// SlideCount, Kind 0 to 2 for every slide, DisplayMode 3 or 4, every length within the bytes
// left. Writing what was read gives the bytes read, up to the last block.
#pragma once

#include "reports/PresentationRegistry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

class QIODevice;

inline constexpr char kPresentationHeader[] = "VELMORA PRE5 FILEFORMAT";
inline constexpr char kPresentationHeaderPrevious[] = "VELMORA PRE3 FILEFORMAT";

// A presentation as the file holds it. The slots' content-file names are those of the file
// (StoredContentFile); `blocks` holds slide 1 to SlideCount's content.
struct PresentationFileContent {
    PresentationState state;
    TemplateCodeRecord codes;
    std::vector<QByteArray> blocks;
};

enum class PresentationFileStatus {
    Read,
    EarlierVersion, // "VELMORA PRE3 FILEFORMAT"
    NotAPresentation, // any other header
    Damaged, // the right header, the rest not as the layout says
};

struct PresentationFileRead {
    PresentationFileStatus status = PresentationFileStatus::NotAPresentation;
    QString problem; // what is wrong with a damaged file
};

// Reads the file from the device's position (nothing is kept on any failure but the status).
PresentationFileRead PresentationFile_Read(QIODevice& in, PresentationFileContent& out);
PresentationFileRead PresentationFile_Read(const QByteArray& bytes, PresentationFileContent& out);

struct PresentationFileEncoded {
    bool ok = false;
    QByteArray bytes;
    QString problem; // why the save is refused
    QList<int> titlesReplaced; // slides whose title lost characters to "?"
    bool dataSourceReplaced = false;
    QList<int> codesShortened; // slides whose lookups were written as "No answers"
};

// The whole file, or the reason it cannot be written.
PresentationFileEncoded PresentationFile_Encode(const PresentationFileContent& content);
