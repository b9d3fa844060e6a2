#pragma once
// The graph's data without a window (tests, harnesses, benchmarks): owns the curves and
// counters and adapts them for the engine.

#include "link/GrapheDonnees.h"

#include <memory>

class GrapheSimple : public GrapheDonnees {
public:
    GrapheSimple();
    ~GrapheSimple() override;

private:
    std::unique_ptr<TdonneesGraphe> donnees; // the curves are about 1 MB each: on the heap
    GrapheSimple(std::unique_ptr<TdonneesGraphe> d);
};
