// The presentations of a run: one record of state and one record of template codes for every
// presentation that a window created or opened, both found by the presentation's index. The
// program's composition root (or whoever owns the presentation windows) makes one registry and
// hands it to the windows; nothing else keeps presentations.
//
// A presentation is an ordered list of at most 999 slides. Each slide has a title, a kind (table,
// chart or text), a content file that holds what it shows (written and read by SlideContent.h),
// and a template code: the slide markup it is computed from. Slots and codes are numbered from 1;
// a template code moves with its slide in every insertion, deletion and reordering.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <deque>

// The kind of a slide, by its stored code. A stored code outside these is kept as it was read and
// reported by the operations that meet it.
enum class SlideKind : int16_t {
    Table = 0,
    Chart = 1,
    Text = 2,
};

// The display modes of a presentation, by their stored codes.
namespace PresentationDisplay {
constexpr int16_t Slide = 3; // one slide beside the slide list
constexpr int16_t Titles = 4; // only the slide list
} // namespace PresentationDisplay

// One slide's place in a presentation.
struct SlideSlot {
    QString Title; // shown in the slide list
    SlideKind Kind = SlideKind::Table;
    QString ContentFile; // full path of the content file in the temporary folder
    // The content-file name the presentation file gave the slot when it was opened, written back
    // in its place so that a presentation saved unchanged keeps its bytes; never used as a file.
    QString StoredContentFile = {};

    friend bool operator==(const SlideSlot&, const SlideSlot&) = default;
};

struct PresentationState {
    static constexpr int kMaxSlides = 999;

    QString Path; // the presentation file; empty until saved or opened
    QString DataSource; // the response data the presentation was built from
    std::array<SlideSlot, kMaxSlides> Slides; // slots 1 to SlideCount are the slides in order
    int16_t CurrentSlide = 0; // the slide on view, 0 for none
    int16_t SlideCount = 0;
    // The slide whose content was last put into the slide views, 0 for none: the views are
    // written back only into that slide, so a view never overwrites another slide's content.
    int16_t LoadedSlide = 0;
    int16_t DisplayMode = PresentationDisplay::Slide;
    // Changed since it was created, opened or saved; closing asks to save only then. Not part of
    // the presentation file.
    bool Modified = false;

    // Slot n, 1 to 999; AppError(9) outside.
    SlideSlot& slide(int n);
    const SlideSlot& slide(int n) const;
};

// The template codes of one presentation, numbered 1 to 999 like its slots.
class TemplateCodeRecord {
public:
    // Code n, 1 to 999; AppError(9) outside.
    QString& operator[](int n);
    const QString& operator[](int n) const;

private:
    std::array<QString, PresentationState::kMaxSlides> mCodes;
};

class PresentationRegistry {
public:
    PresentationRegistry() = default;
    PresentationRegistry(const PresentationRegistry&) = delete;
    PresentationRegistry& operator=(const PresentationRegistry&) = delete;

    // The highest index given out, 0 before the first presentation.
    int16_t upperBound() const { return int16_t(mPresentations.size()); }
    // Adds a record to both tables, an empty presentation in the single-slide display, and gives
    // its index: the upper bound plus one. Indexes are never reused and records never removed.
    // AppError(6) when 32767 presentations were made in this run.
    int16_t addPresentation();

    // The records of index 1 to upperBound(); AppError(9) for another index (0 included: a
    // window without a presentation).
    PresentationState& Presentations(int index);
    TemplateCodeRecord& TemplateCodes(int index);

    // True while a slide list is being filled or its rows marked by the program: the window's
    // list does not react to its own clicks then.
    bool TitlesRefreshing = false;

    // Shared by every presentation of the run: whether redrawing a slide first evaluates its
    // template code against the responses again, and the percentage base of the banner tables
    // (1 of the row, 2 of the column, 3 of the total).
    bool UpdateFromDatabase = false;
    int16_t BannerPercentage = 1;

private:
    // A deque keeps every record where it is while more are added.
    std::deque<PresentationState> mPresentations;
    std::deque<TemplateCodeRecord> mTemplateCodes;
};
