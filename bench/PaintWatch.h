// Waiting for a window to be drawn in a benchmark: a watch on a widget's paints, and the event
// loop run until it has painted and nothing is left to do.
#pragma once

#include <memory>

class QObject;

// Notes the paints of one object (a widget's viewport) from its construction on.
class PaintWatch {
public:
    explicit PaintWatch(QObject* watched);
    ~PaintWatch();
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // Forgets the paints seen so far.
    void reset();

    // Runs the event loop until a paint was seen and nothing is left to do but wait (the event
    // dispatcher is about to block); false after a minute without.
    bool untilPaintedAndIdle();

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};
