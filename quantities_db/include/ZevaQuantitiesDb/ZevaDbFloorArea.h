#pragma once
/// \file The floor area of a story after DIN 277: its gross, construction and
/// net floor area lists, the rooms of the net area sorted into usage-type and
/// division categories, its style and the insertion point of its table.
#include <map>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

class KvDbIdMapping;
class ZevaDbAreaRoom;
class KvDbDxfFiler;

class ZEVA_QNTDB_API ZevaDbFloorArea : public QelDbGeo {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbFloorArea);
    ZevaDbFloorArea();
    ~ZevaDbFloorArea() override;

    static constexpr short kBirthVersion = 20;
    static constexpr short kCurrentVersion = 80;
    /// The own data version the floor area files.
    static constexpr short kDataVersion = 9;

    /// Opens `id` as a floor area: 16 null id, 46 another class (a proxy
    /// included); `out` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbFloorArea*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// The same through the transaction manager of the id's drawing (3 without one).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbFloorArea*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                     bool openErased = false);

    /// Recalculation of a dirty floor area (counted, as for rooms).
    [[nodiscard]] Korv::ErrorStatus updateDirtyFloorArea();
    static int recalculations;
    /// Appends the rooms of a category key to `ids`; a key without entry adds
    /// nothing and is not entered.
    void getRoomsOnCategory(const CString& category, KvArray<KvDbObjectId>& ids) const;
    void setRoomsOnCategory(const CString& category, const KvArray<KvDbObjectId>& ids);
    int categoryCount() const {
        assertReadEnabled();
        return static_cast<int>(mRoomsOnCategory.size());
    }

    // Field access (ZevaDbFloorAreaAccess.cpp): getters need read access, setters write access.
    const JnDbAreaFloorData::FloorArea& getGFA() const;
    const JnDbAreaFloorData::FloorArea& getCFA() const;
    const JnDbAreaFloorData::FloorAreaNFA& getNFA() const;
    const KvGePoint2d& startPoint() const;
    /// Store a copy whose entries all count in the sum.
    void setGFA(const JnDbAreaFloorData::FloorArea& v);
    void setCFA(const JnDbAreaFloorData::FloorArea& v);
    /// Replaces the net area list and sorts its rooms into the category map.
    void setNFA(const JnDbAreaFloorData::FloorAreaNFA& v);
    void setStartPoint(const KvGePoint2d& v);
    /// The stories on which the hatches are hidden (no open mode asked).
    void getHideHatchesOnStories(KvArray<KvDbObjectId>& ids) const { ids = mHideHatches; }
    void setHideHatchesOnStories(const KvArray<KvDbObjectId>& ids) { mHideHatches = ids; }
    /// The stored style when it still opens, else the standard floor-area style of the working drawing.
    KvDbObjectId styleId() const;
    /// 16 null id, 34 not a floor-area style; the same id changes nothing.
    [[nodiscard]] Korv::ErrorStatus setStyleId(const KvDbObjectId& id);
    /// The floor-area style class when the stored style is one, else null.
    KvRxClass* styleClass() const;
    /// "FLOORAREA".
    virtual const wchar_t* getLayerKey(QelRmCString& key) const;
    bool layerKey(std::wstring& key) const override;
    /// Text 8071 of the module's resources.
    static std::wstring displayName();

    /// LIST's lines of the floor area: the gross, construction and net floor area, each the sum
    /// of its stored classes (ZevaDbFloorAreaCalc.cpp).
    void list(std::vector<std::wstring>& lines) const override;

    // ---- totals after DIN 277 (stored values only, nothing is opened) ----------
    void areaGFA(double& a, double& b, double& c) const;
    void areaCFA(double& a, double& b, double& c) const;
    void areaNFA(double& a, double& b, double& c) const;
    void areaGFA_2016(double& r, double& s) const;
    void areaCFA_2016(double& r, double& s) const;
    void areaNFA_2016(double& r, double& s) const;
    /// The three totals by class (a, b, c or R, S) as the lists print them: each entry
    /// rounded half away from zero to `decimals`, then added.
    void shownAreas(int decimals, bool rules2016, double gross[3], double construction[3], double net[3]) const;

    // ---- recomputation (opens rooms and other drawing files) ---------------------
    /// Adds a list's areas to a, b, c (outlines when `useProfiles`), following
    /// its external drawings; entries are negated by their sign unless `construction`.
    void computeArea(bool construction, const JnDbAreaFloorData::FloorArea& list, double& a, double& b, double& c,
                     bool useProfiles) const;
    void computeArea_2016(bool construction, const JnDbAreaFloorData::FloorArea& list, double& r, double& s,
                          bool useProfiles) const;
    void computeAreaNFA(double& a, double& b, double& c) const;
    void computeAreaNFA_2016(double& r, double& s) const;
    static void computeAreaForXRefRoom(JnDbFloorPlanAreaDwgDataNFA entry, double& a, double& b, double& c);
    static void computeAreaForXRefRoom_2016(JnDbFloorPlanAreaDwgDataNFA entry, double& r, double& s);
    /// Rebuild the outlines of the entries (CFA: also their areas).
    void setProfileGFA();
    void setProfileCFA();
    /// Append the standard usage-type ("_UT") and division ("_DV") keys.
    static void getStandardUsageType(QzArray<CString>& keys);
    static void getStandardNFADivision(QzArray<CString>& keys);
    /// Whether the lists follow the 2016 rules ('R', 'S'): the rule set read
    /// from the file until the lists are set again (room entries read from a
    /// file carry no class yet), else judged by the first room entry, the first
    /// construction entry or the first gross entry; with no entries, true.
    bool uses2016Rules() const;

    // ---- keeping the stored values current (ZevaDbFloorAreaUpdate.cpp) -----------------
    /// Full recalculation from outlines, rooms and other drawing files.
    void updateData();
    /// Refreshes every room entry from its room (entries of rooms of another rule set go); true.
    bool updateDwgDataNFA();
    /// One room entry from its room inside an external reference; `remove` when that room
    /// belongs to another rule set.
    void updateDwgDataNFAFromXRef(JnDbFloorPlanAreaDwgDataNFA& entry, bool& remove) const;
    /// Recomputes the external entries of the net area; true.
    bool updateExtDataNFA();
    /// Re-resolves the ids of objects inside external references. Entries of a
    /// reference that is not resolved stay until it resolves again; entries whose
    /// object is gone from a resolved reference are removed.
    void updateXRefIds();
    /// Removes the entries and parts of erased external-reference blocks.
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erasedBlocks);
    /// Removes the entries and parts seen through one reference (handle and nested path).
    void deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);
    /// A related object was modified (kind 1) or is being erased (kind 2).
    void message(const KvDbObject* related, int kind);
    /// The texts, class, reductions and area of a room entry from its room. With
    /// `clearUnfixed` a room without fixed reduction also empties the entry's
    /// per-edge reductions and sub-areas.
    static void fillRoomEntry(const ZevaDbAreaRoom* room, JnDbFloorPlanAreaDwgDataNFA& entry, bool clearUnfixed);

    // ---- life cycle and filing ----------------------------------------------------
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    /// The objects the floor area refers to: its style (first), then every
    /// object, reference block and part of its entries.
    void getReferencedObjects(KvArray<KvDbObjectId>& ids) const;
    /// Whether a clone of the given context may bring this floor area into
    /// `target`: plain copies and object lists never; an explode only into a
    /// drawing without a floor area (else text 4012 goes to the command line).
    static bool mayDeepClone(int context, KvDbDatabase* target);
    /// Copies only where mayDeepClone allows (else `clone` stays null, status 0).
    [[nodiscard]] Korv::ErrorStatus subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                 bool primary) const override;

private:
    void restoreXRefIds();
    bool updateDwgData(JnDbAreaFloorData::FloorArea& list);
    bool updateExtData(bool& construction, JnDbAreaFloorData::FloorArea& list);
    // The rule set read from the file (-1 none, 0 earlier, 1 the 2016 rules),
    // kept until the lists are set again.
    int mFiledRules = -1;
    std::map<std::wstring, KvArray<KvDbObjectId>> mRoomsOnCategory;
    JnDbAreaFloorData::FloorArea mGFA, mCFA;
    JnDbAreaFloorData::FloorAreaNFA mNFA;
    KvGePoint2d mStartPoint;
    KvArray<KvDbObjectId> mHideHatches;
    KvDbObjectId mStyleId;
};
