#pragma once
/// \file Display properties: an ordered list of display components (line work,
/// hatches ...) that a display representation draws with, and the override
/// records that give one object its own properties for one representation.
#include <memory>
#include <string>
#include <vector>

#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbOverride.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDispComp.h"

class KvDbDictionary;
class KvGeMatrix3d;

class KV_EXPORT QelDbDispProps : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispProps);
    QelDbDispProps();
    ~QelDbDispProps() override;

    int numComponents() const;
    /// Null outside the range; the component stays owned by the properties.
    QelDispComp* componentAt(int i) const;
    /// The first component with the name; null when none.
    QelDispComp* findComponent(const wchar_t* name) const;
    /// Takes ownership; appends at the end (index -1) or inserts before index.
    [[nodiscard]] Korv::ErrorStatus insertComponentAt(int index, QelDispComp* comp);
    [[nodiscard]] Korv::ErrorStatus appendComponent(QelDispComp* comp) { return insertComponentAt(-1, comp); }
    [[nodiscard]] Korv::ErrorStatus removeComponentAt(int index);
    const QelDispCompList& components() const { return mComps; }
    /// The audit of the component list (see QelDispCompList::audit).
    [[nodiscard]] Korv::ErrorStatus auditComponents(KvDbAuditInfo* info);

    /// Every display component in host order: the component list, then the
    /// custom blocks, then the muntins blocks; names and components side by side
    /// (the components stay owned by the properties). Kinds with components of their own may
    /// place them elsewhere in the lists.
    virtual void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const;

    /// Custom blocks, for the kinds of display properties that hold them
    /// (holdsCustomBlocks). Null outside the range.
    virtual bool holdsCustomBlocks() const { return false; }
    int numCustomBlocks() const { return mBlocks.length(); }
    QelDispComp* customBlockAt(int index) const { return mBlocks.at(index); }
    /// 8 outside the range (2 for kinds without custom blocks).
    [[nodiscard]] Korv::ErrorStatus removeCustomBlockAt(int index);
    /// Takes ownership of a block this kind accepts (acceptsCustomBlock). 3 null,
    /// 2 a kind without custom blocks, 46 a block of another class; the caller
    /// keeps what is refused.
    [[nodiscard]] Korv::ErrorStatus addCustomBlock(QelDispComp* block);
    virtual bool acceptsCustomBlock(const QelDispComp* block) const;

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// Copies the values of properties of exactly the same class (46 otherwise,
    /// 3 for null); the representation they belong to is not copied.
    [[nodiscard]] Korv::ErrorStatus copyValuesFrom(const QelDbDispProps* other);

    /// The representation the properties belong to (null until bound).
    KvDbObjectId dispRepId() const { return mRep; }
    [[nodiscard]] Korv::ErrorStatus setDispRepId(KvDbObjectId rep);
    /// Scales what is a length in drawing units by the matrix's scale factor:
    /// block insertion offsets, member block offsets, muntin sizes and hub
    /// radii, hatch spacings of user-defined hatches (register).
    [[nodiscard]] virtual Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform);
    /// Whether the object stands in for properties whose class is unknown here
    /// (always false for properties of this library's classes).
    virtual bool isAProxy() const { return false; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// The name the display-properties dialogs show: the class name unless a
    /// kind names itself.
    virtual void displayName(QelRmCString& name) const;
    /// Every component of the list to its standard values for the drawing.
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// The values that depend on the drawing a new object joins; the base has none.
    [[nodiscard]] virtual Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db);
    /// The framework versions a kind was first filed with and files now (0 unless a kind says).
    virtual short QelBirthVersion() const { return 0; }
    virtual short QelCurrentVersion() const { return 0; }
    /// The framework version read last (kinds that file one store it here).
    short qelVersion() const { return mQelVersion; }
    void setQelVersion(short version) { mQelVersion = version; }

protected:
    /// The version of the record read last (the current one for objects made here):
    /// from 3 on, kinds file their own host data after the base's.
    short filedPropsVersion() const { return mFiledVersion; }
    /// Extra component lists of derived kinds, appended to getDisplayComponents.
    virtual void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const;

private:
    QelDispCompList mComps, mBlocks;
    KvDbObjectId mRep;
    short mQelVersion = 0;
    short mFiledVersion;
};

/// Display properties of openings, doors and windows: custom opening, filler
/// and window blocks.
class KV_EXPORT QelDbDispPropsOpeningBase : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsOpeningBase);
    QelDbDispPropsOpeningBase();
    ~QelDbDispPropsOpeningBase() override;
    bool holdsCustomBlocks() const override { return true; }
    bool acceptsCustomBlock(const QelDispComp* block) const override;
    /// The opening's custom blocks switched off, and whether they respect the cut plane of the
    /// object that contains the opening (both off new).
    bool customBlocksDisabled() const { return mBlocksOff; }
    [[nodiscard]] Korv::ErrorStatus setCustomBlocksDisabled(bool off);
    bool respectsContainerCutPlane() const { return mRespectCutPlane; }
    [[nodiscard]] Korv::ErrorStatus setRespectsContainerCutPlane(bool on);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;

private:
    bool mBlocksOff = false;
    bool mRespectCutPlane = false;
};

/// Display properties of windows: the opening's custom blocks and the muntins blocks.
class KV_EXPORT QelDbDispPropsWindow : public QelDbDispPropsOpeningBase {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsWindow);
    QelDbDispPropsWindow();
    ~QelDbDispPropsWindow() override;
    int numMuntinsBlocks() const { return mMuntins.length(); }
    QelWindowMuntinsBlock* muntinsBlockAt(int index) const;
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeMuntinsBlockAt(int index);
    /// Takes ownership; 3 for null.
    [[nodiscard]] Korv::ErrorStatus addMuntinsBlock(QelWindowMuntinsBlock* block);
    /// The opening percentage shown instead of the window style's while the switch is on (off and
    /// 0 new; a percentage that is not finite gives 3), and the muntins switched off (off new).
    bool overridesOpeningPercentage() const { return mOverridePercent; }
    [[nodiscard]] Korv::ErrorStatus setOverridesOpeningPercentage(bool on);
    double openingPercentage() const { return mPercent; }
    [[nodiscard]] Korv::ErrorStatus setOpeningPercentage(double percent);
    bool muntinsDisabled() const { return mMuntinsOff; }
    [[nodiscard]] Korv::ErrorStatus setMuntinsDisabled(bool off);
    /// The window plan's alternative line components of drawing modes 2 (`set` 1) and 3 (`set`
    /// 2), three each (`k` 0 to 2); made by the constructor, visible and by layer; null outside.
    QelDispCompEnt* alternativeComponent(int set, int k) const;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mMuntins;
    QelDispCompList mAlternatives;
    bool mOverridePercent = false;
    double mPercent = 0.0;
    bool mMuntinsOff = false;
};

/// Display properties of structural members: custom member blocks.
class KV_EXPORT QelsDbDispPropsMember : public QelDbDispProps {
protected:
    /// The member record version read last (the current one for objects made here): member plan
    /// properties file their components from version 2 on.
    short filedMemberVersion() const { return mMemberVersion; }

private:
    short mMemberVersion = 2;

public:
public:
    KV_DECLARE_MEMBERS(QelsDbDispPropsMember);
    QelsDbDispPropsMember();
    ~QelsDbDispPropsMember() override;
    bool holdsCustomBlocks() const override { return true; }
    bool acceptsCustomBlock(const QelDispComp* block) const override;
    /// Custom member blocks switched off for the representation (off by default).
    bool customBlocksDisabled() const { return mBlocksOff; }
    [[nodiscard]] Korv::ErrorStatus setCustomBlocksDisabled(bool off);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mBlocksOff = false;
};

/// The plan display properties of structural members (component names carry a
/// detail suffix, " (Low Detail)" ...): a flag word and their own cut-plane elevation; and the
/// plan components: per member component i a line and a hatch component (i from 0 to
/// kMaxMemberComponents - 1; the lines visible, the hatches invisible when made) and four
/// whole-member lines (0 the outline above the cut, 1 below it, 2 the axis, 3 the custom block
/// outlines; invisible when made), all by layer.
class KV_EXPORT QelsDbDispPropsMemberPlan : public QelsDbDispPropsMember {
public:
    KV_DECLARE_MEMBERS(QelsDbDispPropsMemberPlan);
    QelsDbDispPropsMemberPlan();
    ~QelsDbDispPropsMemberPlan() override;
    /// Bits of the flag word: the true cut body is shown; the display configuration's cut
    /// plane is used instead of the elevation below.
    enum Flags : Korv::Int32 { kTrueCutBody = 1, kConfigCutPlane = 2 };
    Korv::Int32 flags() const { return mFlags; }
    /// 3 for bits other than the two above (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setFlags(Korv::Int32 flags);
    double cutPlaneElevation() const { return mElevation; }
    /// 3 for an elevation that is not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setCutPlaneElevation(double elevation);
    /// The flag word's configuration cut-plane bit as one switch.
    bool usesConfigCutPlane() const { return (mFlags & kConfigCutPlane) != 0; }
    [[nodiscard]] Korv::ErrorStatus setUsesConfigCutPlane(bool on);
    static constexpr int kMaxMemberComponents = 20;
    static constexpr int kMemberLines = 4;
    /// Null outside the ranges.
    QelDispCompEnt* componentEnt(int i) const;
    QelDispCompHatch* componentHatch(int i) const;
    QelDispCompEnt* memberLine(int k) const;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    Korv::Int32 mFlags = 0;
    double mElevation = 0.0;
    QelDispCompList mPlanComps;
};

/// The plan-sketch display properties of structural members: a switch and three values.
class KV_EXPORT QelsDbDispPropsMemberPlanSketch : public QelsDbDispPropsMemberPlan {
public:
    KV_DECLARE_MEMBERS(QelsDbDispPropsMemberPlanSketch);
    QelsDbDispPropsMemberPlanSketch();
    ~QelsDbDispPropsMemberPlanSketch() override;
    bool sketchFlag() const { return mSketchFlag; }
    [[nodiscard]] Korv::ErrorStatus setSketchFlag(bool on);
    /// The three values, index 0 to 2 (0 outside).
    double sketchValue(int index) const { return index >= 0 && index < 3 ? mValues[index] : 0.0; }
    /// 3 for another index or a value that is not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setSketchValue(int index, double value);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mSketchFlag = false;
    double mValues[3] = {0.0, 0.0, 0.0};
};

/// Further display properties that hold custom blocks (opening blocks): mass
/// elements, slabs, roofs, roof-slab plans and entity references.
#define QEL_DISP_PROPS_WITH_BLOCKS(NAME)                                                                               \
    class KV_EXPORT NAME : public QelDbDispProps {                                                                     \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
        bool holdsCustomBlocks() const override { return true; }                                                       \
    };
QEL_DISP_PROPS_WITH_BLOCKS(QelDbDispPropsSlab)
QEL_DISP_PROPS_WITH_BLOCKS(QelDbDispPropsEntRef)
#undef QEL_DISP_PROPS_WITH_BLOCKS

/// Display properties of mass elements: custom blocks, and the outline and hatch components of
/// the schematic plan (made by the constructor, visible and by layer, listed after the base's
/// components and filed after the base's data; records filed before them keep the
/// constructor's).
class KV_EXPORT QelDbDispPropsMassElem : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsMassElem);
    QelDbDispPropsMassElem();
    ~QelDbDispPropsMassElem() override;
    bool holdsCustomBlocks() const override { return true; }
    QelDispCompEnt* outlineComponent() const;
    QelDispCompHatch* hatchComponent() const;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mPlanComps;
};

/// Plan display properties of slabs. Besides the base's list they own three indexed families of
/// kFamilySize components each (indices 0 to kMaxFamilyIndex): the slab's parts
/// (QelDispCompEnt), their hatches (QelDispCompHatch) and their edges (QelDispCompEnt); and the
/// components drawn above and below the cut plane. All are made by the constructor, visible and
/// by layer; they are listed after the base's components and filed after the base's data
/// (records of base version 2 and older have none and keep the constructor's).
class KV_EXPORT QelDbDispPropsSlabPlan : public QelDbDispPropsSlab {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsSlabPlan);
    static constexpr int kMaxFamilyIndex = 20;
    static constexpr int kFamilySize = kMaxFamilyIndex + 1;
    enum Family { kParts = 0, kHatches = 1, kEdges = 2 };
    QelDbDispPropsSlabPlan();
    ~QelDbDispPropsSlabPlan() override;
    /// Null for an index outside 0..kMaxFamilyIndex or an unknown family.
    QelDispCompEnt* familyComponent(Family family, int index) const;
    QelDispCompEnt* aboveCutPlaneComponent() const;
    QelDispCompEnt* belowCutPlaneComponent() const;
    /// The slab's overhead lines and its boundary (made by the constructor like the others;
    /// records with only the 65 components above keep the constructor's two).
    QelDispCompEnt* overheadComponent() const;
    QelDispCompEnt* boundaryComponent() const;
    /// The own components to their standard values for the drawing (null: left as they are).
    void resetSlabPlanComponents(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mPlanComps;
};

/// Plan display properties of roof slabs: those of slab plans. The slab's two base features and
/// its two auxiliary body lists are drawn with edge components 4 to 7 (register).
class KV_EXPORT QelDbDispPropsRoofSlabPlan : public QelDbDispPropsSlabPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsRoofSlabPlan);
    QelDbDispPropsRoofSlabPlan();
    ~QelDbDispPropsRoofSlabPlan() override;
    QelDispCompEnt* firstBaseFeatureComponent() const { return familyComponent(kEdges, 4); }
    QelDispCompEnt* secondBaseFeatureComponent() const { return familyComponent(kEdges, 5); }
    QelDispCompEnt* firstAuxiliaryBodiesComponent() const { return familyComponent(kEdges, 6); }
    QelDispCompEnt* secondAuxiliaryBodiesComponent() const { return familyComponent(kEdges, 7); }
};

/// Model display properties of roof slabs: beside the base's list, one component per slab
/// component position (0 to 19), the two base features and two components for each auxiliary
/// body list (register).
class KV_EXPORT QelDbDispPropsRoofSlabModel : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsRoofSlabModel);
    static constexpr int kSlabComponents = 20;
    static constexpr int kAuxiliaryComponents = 2;
    QelDbDispPropsRoofSlabModel();
    ~QelDbDispPropsRoofSlabModel() override;
    /// Null outside 0 .. kSlabComponents - 1.
    QelDispCompEnt* slabComponent(int index) const;
    QelDispCompEnt* firstBaseFeatureComponent() const;
    QelDispCompEnt* secondBaseFeatureComponent() const;
    /// Null outside 0 .. kAuxiliaryComponents - 1 (the host has none for that body).
    QelDispCompEnt* firstAuxiliaryComponent(int index) const;
    QelDispCompEnt* secondAuxiliaryComponent(int index) const;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mModelComps;
};

/// Display properties of roofs: custom blocks, and the height-line component of the roof plan
/// (the first height-line component of the list; setToStandard and the database defaults add
/// one when the list has none).
class KV_EXPORT QelDbDispPropsRoof : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsRoof);
    QelDbDispPropsRoof();
    ~QelDbDispPropsRoof() override;
    bool holdsCustomBlocks() const override { return true; }
    /// Null while the list holds no height-line component.
    QelDispCompHeightLines* heightLineProps() const;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;

protected:
    /// Appends a height-line component when the list has none; 0, or the append's status.
    [[nodiscard]] Korv::ErrorStatus ensureHeightLineProps();
};

/// Display properties of a material definition: the sides the material applies
/// to, the render, cut-surface and body materials, the surface mapping and
/// three switches.
class KV_EXPORT QelDbDispPropsMaterial : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsMaterial);
    /// Side mask bits.
    enum Side { kTop = 0x1, kBottom = 0x2, kRight = 0x4, kLeft = 0x8, kFront = 0x10, kBack = 0x20 };
    enum SurfaceMappingType {
        kFaceMapping = 0,
        kPlanarMapping = 1,
        kBoxMapping = 2,
        kCylinderMapping = 3,
        kSphereMapping = 4
    };
    QelDbDispPropsMaterial();
    ~QelDbDispPropsMaterial() override;
    int sideMask() const { return mSides; }
    /// 3 for bits outside 0x3F.
    [[nodiscard]] Korv::ErrorStatus setSideMask(int mask);
    KvDbObjectId materialId() const { return mMaterial; }
    [[nodiscard]] Korv::ErrorStatus setMaterialId(KvDbObjectId id);
    SurfaceMappingType mappingType() const { return mMapping; }
    /// 3 for a value outside the enumeration.
    [[nodiscard]] Korv::ErrorStatus setMappingType(SurfaceMappingType type);
    KvDbObjectId cutSurfaceMaterialId() const { return mCutMaterial; }
    [[nodiscard]] Korv::ErrorStatus setCutSurfaceMaterialId(KvDbObjectId id);
    KvDbObjectId bodyMaterialId() const { return mBodyMaterial; }
    [[nodiscard]] Korv::ErrorStatus setBodyMaterialId(KvDbObjectId id);
    bool excludeFrom2D() const { return mExclude2D; }
    [[nodiscard]] Korv::ErrorStatus setExcludeFrom2D(bool on);
    bool displayHidden() const { return mDisplayHidden; }
    [[nodiscard]] Korv::ErrorStatus setDisplayHidden(bool on);
    bool mergeCommon() const { return mMergeCommon; }
    [[nodiscard]] Korv::ErrorStatus setMergeCommon(bool on);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mSides = 0;
    KvDbObjectId mMaterial, mCutMaterial, mBodyMaterial;
    SurfaceMappingType mMapping = kFaceMapping;
    bool mExclude2D = false, mDisplayHidden = false, mMergeCommon = false;
};

/// One record of an object's display-property overrides: the representation it
/// is for and the display properties that replace that representation's
/// defaults for the object. Records live on the object's override list
/// (QelDispPropsOverrides.h); the display properties are filed under
/// "QEL_OVERRIDES" of the object's extension dictionary. Derived record classes
/// may share the list.
class KV_EXPORT QelDbDispPropsOverride : public QelDbOverride {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsOverride);
    QelDbDispPropsOverride();
    ~QelDbDispPropsOverride() override;
    KvRxObject* clone() const override { return new QelDbDispPropsOverride(*this); }
    KvDbObjectId dispRepId() const { return mRep; }
    KvDbObjectId dispPropsId() const { return mProps; }
    [[nodiscard]] Korv::ErrorStatus setDispRepId(KvDbObjectId rep);
    [[nodiscard]] Korv::ErrorStatus setDispPropsId(KvDbObjectId props);
    /// Binds a new record to a drawing: first setDatabaseDefaults, then
    /// subSetDatabaseDefaults (3 for a null drawing).
    [[nodiscard]] Korv::ErrorStatus setDatabaseDefaults(KvDbDatabase* db);
    [[nodiscard]] virtual Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db);
    KvDbDatabase* database() const { return mDb; }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;

private:
    KvDbObjectId mRep, mProps;
    KvDbDatabase* mDb = nullptr;
};

namespace qeldisplay {
/// Gives the object (open for write) its own copy of `props` for the representation:
/// the first override record for it gets the values, else new properties are
/// stored under "QEL_OVERRIDES" and a record is appended. 3 for null arguments.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setOverride(KvDbObject* object, KvDbObjectId dispRep,
                                                      const QelDbDispProps& props);
/// The display properties of the object's first override record for the
/// representation; 22 when there is none.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getOverride(const KvDbObject* object, KvDbObjectId dispRep,
                                                      KvDbObjectId& props);
/// Removes the object's first override record for the representation (write
/// open) and erases its display properties; 22 when none.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus removeOverride(KvDbObject* object, KvDbObjectId dispRep);
} // namespace qeldisplay
