#pragma once
/// \file The pages of the building-part quantities sheet that choose the
/// building parts: by stored selection criteria or by picking in the drawing.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

/// The selection-criteria page (1002). Its criteria editing comes with the
/// selection dialogs; here it forwards what changes to the sheet.
class KV_EXPORT JnUiBPQSelCritPage : public QzUiPropertyPage {
public:
    JnUiBPQSelCritPage();
    ~JnUiBPQSelCritPage() override;
    unsigned getHelpId() override { return 1002 + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

/// The graphic selection page (1016): building parts picked in the drawing,
/// either by kind (option 1040, with counts per building-part type) or one by
/// one (option 1041). Each mode keeps its own ids with their external-reference
/// handles and paths, so that a handle and a path always go with their id.
class KV_EXPORT JnUiBPQSelGraphPage : public QzUiPropertyPage {
public:
    JnUiBPQSelGraphPage();
    ~JnUiBPQSelGraphPage() override;
    unsigned getHelpId() override { return 1016 + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Asks the sheet (reason 1) and stays when it says so.
    BOOL OnKillActive() override;

    /// The ids of the current mode with their handles and paths; `byKind` is the
    /// mode. All empty (and `byKind` false) without option 1040.
    void pickedEntities(KvArray<KvDbObjectId>& ids, bool& byKind, QzArray<KvDbHandle>& xrefHandles,
                        QzArray<QzArray<KvDbHandle>>& xrefPaths) const;
    /// Shows a stored selection: both sets emptied, the mode set, the ids with
    /// their handles and paths taken into the set of that mode.
    void setPickedEntities(const KvArray<KvDbObjectId>& ids, bool byKind, const QzArray<KvDbHandle>& xrefHandles,
                           const QzArray<QzArray<KvDbHandle>>& xrefPaths);
    // The names the main page used so far.
    void getPickedParts(KvArray<KvDbObjectId>& ids, bool& byKind, QzArray<KvDbHandle>& xrefHandles,
                        QzArray<QzArray<KvDbHandle>>& xrefPaths) const {
        pickedEntities(ids, byKind, xrefHandles, xrefPaths);
    }
    void setPickedParts(const KvArray<KvDbObjectId>& ids, bool byKind, const QzArray<KvDbHandle>& xrefHandles,
                        const QzArray<QzArray<KvDbHandle>>& xrefPaths) {
        setPickedEntities(ids, byKind, xrefHandles, xrefPaths);
    }
    void setKeepActive(bool keep) { mKeepActive = keep; }
    bool keepActive() const { return mKeepActive; }

    void setMode(bool byKind);
    void applyMode();
    void pickByKind();
    void pickIndividually();
    void clearByKind();
    void clearIndividual();
    void clearAll();
    void showCounts();
    void showIndividualCount();
    void setCount(unsigned id, int count);
    const QzArray<int>& kindCounts() const { return mKindCounts; }

private:
    // The picked objects of one mode.
    struct PickedSet {
        KvArray<KvDbObjectId> ids;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        void clear();
    };
    PickedSet mIndividual, mByKind;
    QzArray<int> mKindCounts;
    bool mKeepActive = false;
};
