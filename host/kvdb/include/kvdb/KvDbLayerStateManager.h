#pragma once
// Named layer states of one drawing: the layers' properties saved under a name with a mask of
// what counts, put back later and deleted. The states live for the session with their drawing.
#include <map>
#include <string>
#include <vector>

#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

class KV_EXPORT KvDbLayerStateManager {
public:
    enum LayerStateMask : int {
        kNone = 0,
        kOn = 1,
        kFrozen = 2,
        kLocked = 4,
        kPlot = 8,
        kNewViewport = 16,
        kColor = 32,
        kLineType = 64,
        kLineWeight = 128,
        kPlotStyle = 256,
        kCurrentViewport = 512,
        kTransparency = 1024,
        kAll = 2047,
    };
    explicit KvDbLayerStateManager(KvDbDatabase* db) : mDb(db) {}

    /// Saves every layer's properties of the mask under the name (a state of that name is
    /// replaced); 3 for an empty name, the layer table's open status when it cannot be read.
    [[nodiscard]] Korv::ErrorStatus saveLayerState(const wchar_t* name, int mask,
                                                   const KvDbObjectId& viewport = KvDbObjectId());
    /// Puts the saved properties back on the layers that still exist; 15 for an unknown name.
    [[nodiscard]] Korv::ErrorStatus restoreLayerState(const wchar_t* name,
                                                      const KvDbObjectId& viewport = KvDbObjectId());
    /// 15 for an unknown name.
    [[nodiscard]] Korv::ErrorStatus deleteLayerState(const wchar_t* name);
    bool hasLayerState(const wchar_t* name) const;
    /// How often a state was restored since the drawing was made (what tests see).
    int restoreCount() const { return mRestores; }

private:
    struct Saved {
        KvDbObjectId layer;
        bool off = false, frozen = false, locked = false, plottable = true;
        int colorIndex = 7, lineWeight = -3;
        KvDbObjectId linetype;
    };
    struct State {
        int mask = 0;
        std::vector<Saved> layers;
    };
    KvDbDatabase* mDb;
    std::map<std::wstring, State> mStates;
    int mRestores = 0;
};
