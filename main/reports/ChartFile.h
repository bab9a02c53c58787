// The chart file: a chart slide's content file (a whole chart) and the chart format file (".chf",
// the format painter's "ChartFormat.cht"), which is the same without the data. Both start with
// the 23-byte slide-file header "VELMORA CHARTFX3 FORMAT", so a chart slide saved on its own is
// still recognised as a slide file; an XML document of the chart follows, always written the same
// way for the same chart (see README.md beside this file for the elements).
//
// Charts saved by the suite's earlier chart component carry the same header followed by that
// component's own bytes; they are refused, never guessed at.
#pragma once

#include "reports/ChartModel.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What a chart file holds, by the codes the slide files and menus use.
enum class ChartFileContent : int {
    Chart = 3, // data and format
    Format = 4, // the format only
};

// What a chart slide saved on its own (the clipboard's slide file) carries beside its chart: the
// slide's title and its template code, so that pasting it gives the same slide.
struct ChartSlideFacts {
    QString title;
    QString templateCode;

    friend bool operator==(const ChartSlideFacts&, const ChartSlideFacts&) = default;
};

struct ChartFileRead {
    // The chart read: with the file's data, or with none when the file holds only a format.
    std::optional<ChartModel> chart;
    // The slide's title and template code, when the file is a chart slide saved on its own.
    std::optional<ChartSlideFacts> slide;
    // Why the file was refused, in a user's words; empty when it was read.
    QString problem;
};

// The bytes of the file.
QByteArray ChartFile_Bytes(const ChartModel& chart, ChartFileContent content);
// The bytes of a chart slide saved on its own: the whole chart, then its slide's title and
// template code.
QByteArray ChartFile_SlideBytes(const ChartModel& chart, const ChartSlideFacts& slide);
// Reads a chart file's bytes. Linear in their length: each element of the document is visited
// once, and no count stored in the file makes room before the data it counts is there.
ChartFileRead ChartFile_Read(const QByteArray& bytes);
