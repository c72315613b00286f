#pragma once
/// \file The prompt of "ZEVA_AREA_VIRTUAL_BOUNDARY": after Enter, a chain of
/// points whose segments become virtual room boundaries, with keywords to take
/// the last segment back and to close the chain to its first point.
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class JnUiVRBModeless;
class ZevaDbVB;

class KV_EXPORT JnUiJigPromptVRB : public QzUiJigPrompt {
public:
    /// Loads the last-used boundary settings (the layer is that of the key
    /// "VIRTBOUND") and shows the palette that edits them.
    JnUiJigPromptVRB();
    /// Deletes a pending boundary and saves the settings.
    ~JnUiJigPromptVRB() override;

    /// Waits for Enter, then draws the chain: 10 when it was closed, else 20.
    int doPrompt() override;
    int jigHandler() override { return 10; }
    void applyDataChanges() override {}
    void updatePromptKeywords(int) override {}
    /// The point loop.
    int drawBoundaries();

    JnDbVBData& boundaryData() { return mData; }
    /// The palette beside the prompt; null when it could not be made.
    JnUiVRBModeless* palette() const;
    const KvArray<KvDbObjectId>& createdIds() const { return mCreated; }

private:
    /// Adds the pending boundary to the drawing.
    bool commitBoundary();
    void refreshPending(const KvGePoint3d& start, const KvGePoint3d& end);

    JnDbVBData mData;
    ZevaDbVB* mPending = nullptr;
    KvArray<KvGePoint3d> mPoints; // user coordinates
    KvArray<KvDbObjectId> mCreated;
};
