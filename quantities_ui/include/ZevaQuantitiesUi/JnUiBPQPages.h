#pragma once
/// \file The pages of the building-part quantities sheet that choose the
/// building parts: by stored selection criteria or by picking in the drawing.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

/// The selection-criteria page (1002): edits a named take-off selection in
/// four check lists (stories, layers, building-part types, refurbishment
/// classes) with a chooser of the drawing's selections; the criteria of one
/// building-part type are edited in the selection-criteria dialog.
class KV_EXPORT JnUiBPQSelCritPage : public QzUiPropertyPage {
public:
    /// The building-part rows: row r is code r up to 18, code r + 1 from row 19 on.
    static constexpr int kBuildPartRows = 21;
    static int codeOfRow(int row) { return row <= 18 ? row : row + 1; }
    static int rowOfCode(int code) { return code <= 18 ? code : code == 19 ? -1 : code - 1; }

    JnUiBPQSelCritPage();
    ~JnUiBPQSelCritPage() override;
    unsigned getHelpId() override { return 1002 + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Stays when the save prompt is cancelled.
    BOOL OnKillActive() override;

    /// The save prompt; false means stay (the edits are kept).
    bool querySaveChanges();
    void selectSelection(const CString& name);
    void reloadSelection();
    /// Stores the edited selection under the chooser's name; returns that name.
    CString storeSelection();
    void getEditedSelection(JnDbSelectionData& record);
    const JnDbSelectionData& editedSelection() const { return mSelection; }
    void fillLists();
    static void getBuildPartNames(QzArray<CString>& names);
    static void getRefurbishClassNames(QzArray<CString>& names);
    QzArray<int> tickedBuildParts() const;
    void updateStoriesFromChecks();
    void updateLayersFromChecks();
    void updateBuildPartsFromChecks();
    void updateRefurbishClassesFromChecks();
    void applyCheckAll(unsigned listId, unsigned buttonId);
    void rescanSelections();

    /// Reads the stored selection of that name and shows it; nothing when none is found.
    void loadSelection(const CString& name);
    void showStories();
    void showLayers();
    void showBuildParts();
    void showRefurbishClasses();
    void updateAllButton(unsigned listId);

private:
    /// False when the drawing did not take it (said, and the page keeps its edits).
    bool storeUnder(const CString& name, const CString& description);
    void editCriteria();

    JnDbSelectionData mSelection;
    QzArray<CString> mStories, mLayers;
    bool mListsFilled = false;
    // Set while a chooser switch asks to save, so that Yes stores under the old name.
    bool mSwitching = false;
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
