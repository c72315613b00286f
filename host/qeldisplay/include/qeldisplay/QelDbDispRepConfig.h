#pragma once
/// \file Display representation sets (which representation draws each class)
/// and configurations (which set is used for which view direction, and the cut
/// plane of plan representations).
#include <string>
#include <utility>
#include <vector>

#include "kvge/KvGeVector3d.h"
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbDispRepSet : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepSet);
    QelDbDispRepSet();
    ~QelDbDispRepSet() override;
    const std::wstring& name() const { return mName; }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    const std::vector<KvDbObjectId>& dispReps() const { return mReps; }
    bool isDisplayed(KvDbObjectId rep) const;
    [[nodiscard]] Korv::ErrorStatus addDispRep(KvDbObjectId rep);
    [[nodiscard]] Korv::ErrorStatus removeDispRep(KvDbObjectId rep);
    int numDispReps() const { return static_cast<int>(mReps.size()); }
    /// Null outside the range.
    KvDbObjectId dispRepAt(int index) const;
    /// Whether the set holds the representation, and at which index (-1 when not).
    bool containsDispRep(KvDbObjectId rep, int& index) const;
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeDispRepAt(int index);
    /// Replaces the whole list (null ids are kept as they come).
    [[nodiscard]] Korv::ErrorStatus setDispReps(const std::vector<KvDbObjectId>& reps);
    /// The representations of the set whose class works with the object class or one of its
    /// parents, in set order (representations that do not open are left out).
    KvDbObjectIdArray dispRepsWorkingWith(const KvRxClass* objectClass) const;
    /// The representation of the set that draws objects of the class: of those
    /// whose class works with the object class the nearest parent class wins, and
    /// of equally near ones the last in set order. Null id when none.
    KvDbObjectId dispRepFor(const KvRxClass* objectClass) const;
    /// The set's description (empty by default).
    const std::wstring& description() const { return mDescription; }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);
    /// The set's four drawing switches (all off by default): hidden edges drawn, cut lines
    /// drawn in model views, face hatching shown, surface hatching shown (register).
    enum Switch { kHiddenEdges = 0, kCutLines = 1, kFaceHatching = 2, kSurfaceHatching = 3 };
    bool switchOn(Switch which) const;
    /// 7 for a value outside the enumeration.
    [[nodiscard]] Korv::ErrorStatus setSwitch(Switch which, bool on);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName;
    std::vector<KvDbObjectId> mReps;
    std::wstring mDescription;
    bool mSwitches[4] = {false, false, false, false};
};

class KV_EXPORT QelDbDispRepConfig : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepConfig);
    /// View direction codes: 0 top (0,0,1), 1 bottom, 2 left (-1,0,0), 3 right,
    /// 4 front (0,-1,0), 5 back; -1 any other direction.
    static int viewDirectionCode(const KvGeVector3d& dir);
    QelDbDispRepConfig();
    ~QelDbDispRepConfig() override;
    const std::wstring& name() const { return mName; }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    /// The set assigned to the view direction's code, else the default set. When
    /// `viewDir` is null, `currentViewDir` decides (register).
    KvDbObjectId getDisplayRepSet(const KvGeVector3d& viewDir, const KvGeVector3d& currentViewDir) const;
    /// The set for a view direction with a second vector: the first decides
    /// unless it is the zero vector, then the second (register); the default
    /// set for a direction without an entry. 16 when that leaves no set.
    [[nodiscard]] Korv::ErrorStatus getDisplayRepSet(const KvGeVector3d& viewDir, const KvGeVector3d& second,
                                                     KvDbObjectId& set) const;
    /// Whether the configuration names more than one set over its direction
    /// entries and default set (register); false gives every view one set.
    bool isViewDirectionDependent() const;
    /// The framework's test whether a representation is the configuration's
    /// own: one of the sets it names (direction entries and default set) holds it.
    bool usesDispRep(KvDbObjectId rep) const;
    /// The direction entries in the order they were set: the unit direction of
    /// each entry's code and its set. 8 outside the range.
    int numViewDirections() const { return static_cast<int>(mViews.size()); }
    [[nodiscard]] Korv::ErrorStatus getViewDirection(int index, KvGeVector3d& dir, KvDbObjectId& set) const;
    /// The unit direction of a view direction code (zero vector for an unknown code).
    static KvGeVector3d directionOfCode(int code);
    [[nodiscard]] Korv::ErrorStatus setViewSet(int code, KvDbObjectId set);
    /// Removes the direction entry at the position (7 outside the range).
    [[nodiscard]] Korv::ErrorStatus removeViewDirectionAt(int index);
    /// The configuration's description (empty by default).
    const std::wstring& description() const { return mDescription; }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);
    /// The display limits of plan representations above and below the object's base
    /// (drawing units; 0 by default).
    double upperDisplayLimit() const { return mUpper; }
    double lowerDisplayLimit() const { return mLower; }
    [[nodiscard]] Korv::ErrorStatus setUpperDisplayLimit(double value);
    [[nodiscard]] Korv::ErrorStatus setLowerDisplayLimit(double value);
    KvDbObjectId viewSet(int code) const;
    KvDbObjectId defaultSet() const { return mDefault; }
    [[nodiscard]] Korv::ErrorStatus setDefaultSet(KvDbObjectId set);
    /// Height of the cut plane of plan representations (drawing units above the
    /// object's base; default 1.0).
    double cutPlaneHeight() const { return mCut; }
    [[nodiscard]] Korv::ErrorStatus setCutPlaneHeight(double h);

    /// The fixed view: with the switch on, every view shows the set of the
    /// fixed view code (0 to 5, as viewDirectionCode); the code 6 (kAnyView)
    /// shows the fixed display set in every view whatever the switch (register).
    static constexpr int kAnyView = 6;
    bool isFixedView() const { return mFixedView; }
    [[nodiscard]] Korv::ErrorStatus setFixedView(bool on);
    int fixedViewCode() const { return mFixedCode; }
    /// 8 outside 0 to 6.
    [[nodiscard]] Korv::ErrorStatus setFixedViewCode(int code);
    KvDbObjectId fixedDisplaySet() const { return mFixedSet; }
    [[nodiscard]] Korv::ErrorStatus setFixedDisplaySet(KvDbObjectId set);
    /// The set a view direction shows and the unit direction of the entry that
    /// named it (the zero vector when the default or the fixed set answered).
    /// 16 when that leaves no set.
    [[nodiscard]] Korv::ErrorStatus getDisplayRepSetOfView(const KvGeVector3d& viewDir, KvDbObjectId& set,
                                                           KvGeVector3d& entryDir) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName;
    std::vector<std::pair<int, KvDbObjectId>> mViews;
    KvDbObjectId mDefault;
    double mCut = 1.0;
    bool mFixedView = false;
    int mFixedCode = 0;
    KvDbObjectId mFixedSet;
    std::wstring mDescription;
    double mUpper = 0.0, mLower = 0.0;
};
