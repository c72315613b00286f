#pragma once
/// \file The bracket of the module's batch changes around the drawing's relation graph.
#include "qelbase/QelObjRelGraph.h"

class KvDbDatabase;

namespace zq {
// Suspends the drawing's relation graph for a batch of changes unless it is
// suspended already, and resumes it at the end.
class GraphBracket {
public:
    explicit GraphBracket(KvDbDatabase* db) : mGraph(QelObjRelGraph::graphOf(db)) {
        if (mGraph != nullptr && !mGraph->isSuspended()) mGraph->suspend();
        else mGraph = nullptr;
    }
    ~GraphBracket() {
        if (mGraph != nullptr) mGraph->resume();
    }
    GraphBracket(const GraphBracket&) = delete;
    GraphBracket& operator=(const GraphBracket&) = delete;

private:
    QelObjRelGraph* mGraph;
};
} // namespace zq
