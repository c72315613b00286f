#pragma once
/// \file Styles of building objects and the style dictionaries of a drawing.
///
/// A style is a record filed by name in its class's style dictionary of the
/// named-objects dictionary ("QEL_WALL_STYLES" ...). It has components, each
/// with a stable 16-bit index, a name and a material definition; objects of the
/// style take their component materials from it unless a material override of
/// the object replaces one.
#include <string>
#include <vector>

#include "kvge/KvGeVector2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelMaterialComponents.h"
#include "qelprofile/QelGeProfile.h"

class QelDbGeo;
class QelRmCStringArray;
class QelScaleInfo;

class KV_EXPORT QelDbStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbStyle);
    QelDbStyle();
    ~QelDbStyle() override;

    int numComponents() const { return static_cast<int>(mComps.components().size()); }
    /// Appends a component; returns its index (1, 2, ... never reused).
    int addComponent(const wchar_t* name, KvDbObjectId material = KvDbObjectId());
    /// The components' indexes, names and materials, in order.
    [[nodiscard]] Korv::ErrorStatus getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                          KvDbObjectIdArray& materials) const;
    /// Sets the material of each listed component index. 3 when the arrays differ
    /// in length or an index names no component (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setMaterialComponents(const KvArray<int>& indices,
                                                          const KvDbObjectIdArray& materials);
    /// The material of the component of that index (null when there is none).
    KvDbObjectId componentMaterial(int index) const;
    /// Sets one component's material; 3 when the index names no component.
    [[nodiscard]] Korv::ErrorStatus setComponentMaterial(int index, KvDbObjectId material);
    /// The final step after a style's content was rewritten: nothing is derived from it in
    /// the stand-in, so it only asks for the style to be open for write (45 otherwise).
    [[nodiscard]] virtual Korv::ErrorStatus update();

    // The style-copy protocol of the framework's style import and export: prepare the target,
    // copy what is particular to the style's class, complete the copy.
    /// 45 for a style not open for write; nothing else to prepare in the stand-in.
    [[nodiscard]] virtual Korv::ErrorStatus prepareCopy();
    /// Copies the components with their materials from a style of the same class (open for
    /// read); ids of another drawing are kept as they are. 3 for null, 46 for another class,
    /// 45 when this style is not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus copyStyleContentFrom(const QelDbStyle* source);
    /// Nothing to complete in the stand-in: 0 for a source and a target, 3 otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus completeCopy(const QelDbStyle* source);

    /// Files a new style of `styleClass` (a QelDbStyle class with a style
    /// dictionary) under the name in `db`. 124 null drawing, 46 a class without
    /// a style dictionary, 24 empty name, 23 taken name.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, KvRxClass* styleClass, const wchar_t* name,
                                                  KvDbObjectId& id);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    /// Removes the component of that index (open for write); false when there is none.
    bool removeComponentEntry(int index);

private:
    QelMaterialComponents mComps;
    int mNextIndex = 1;
};

#define QELARCH_DECLARE_STYLE(NAME)                                                                                    \
    class KV_EXPORT NAME : public QelDbStyle {                                                                         \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
    };
QELARCH_DECLARE_STYLE(QelDbCurtainWallLayoutStyle)
QELARCH_DECLARE_STYLE(QelDbCurtainWallUnitStyle)
QELARCH_DECLARE_STYLE(QelDbMassElemStyle)
QELARCH_DECLARE_STYLE(QelDbStairStyle)
QELARCH_DECLARE_STYLE(QelDbSpaceStyle)
QELARCH_DECLARE_STYLE(QelDb2dSectionStyle)
QELARCH_DECLARE_STYLE(QelDbZoneStyle)
QELARCH_DECLARE_STYLE(QelDbPolygonStyle)
#undef QELARCH_DECLARE_STYLE

/// A schedule-table style: its title and the host class names its tables list (empty: none
/// named). Styles filed before they had either read with an empty title and list.
class KV_EXPORT QelDbScheduleTableStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbScheduleTableStyle);
    QelDbScheduleTableStyle();
    ~QelDbScheduleTableStyle() override;
    const std::wstring& title() const {
        assertReadEnabled();
        return mTitle;
    }
    [[nodiscard]] Korv::ErrorStatus setTitle(const wchar_t* title);
    const std::vector<std::wstring>& appliesTo() const {
        assertReadEnabled();
        return mAppliesTo;
    }
    [[nodiscard]] Korv::ErrorStatus setAppliesTo(const std::vector<std::wstring>& classNames);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mTitle;
    std::vector<std::wstring> mAppliesTo;
};

/// Which node of a member an end-shape sits at: a node index counted from the
/// member's start or from its end.
struct KV_EXPORT QelsMemberNodeId {
    enum RelativeEnd { kFromStart = 0, kFromEnd = 1 };
    Korv::UInt16 index = 0;
    RelativeEnd relativeEnd = kFromStart;
};

/// One end of a member-style component: the node shape it takes there (a shape
/// definition, null when absent), where that shape sits off the member's axis,
/// a switch, two values and the member node it belongs to. A new end-shape has
/// the values a system-made one gets: switch off, first value 0, second 1.
class KV_EXPORT QelsMemberEndShape {
public:
    bool flag() const { return mFlag; }
    void setFlag(bool flag) { mFlag = flag; }
    double firstReal() const { return mFirstReal; }
    double secondReal() const { return mSecondReal; }
    /// 3 for a value that is not finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setFirstReal(double value);
    [[nodiscard]] Korv::ErrorStatus setSecondReal(double value);
    /// Off the member's axis, in the member's x/y and drawing units.
    const KvGeVector2d& offset() const { return mOffset; }
    /// 3 for an offset that is not finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setOffset(const KvGeVector2d& offset);
    KvDbObjectId nodeShape() const { return mNodeShape; }
    void setNodeShape(KvDbObjectId shape) { mNodeShape = shape; }
    const QelsMemberNodeId& nodeId() const { return mNode; }
    /// 3 for a relative end other than 0 or 1 (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setNodeId(Korv::UInt16 index, int relativeEnd);

private:
    friend class QelsDbMemberStyle;
    bool mFlag = false;
    double mFirstReal = 0.0, mSecondReal = 1.0;
    KvGeVector2d mOffset;
    KvDbObjectId mNodeShape;
    QelsMemberNodeId mNode;
};

/// A member node shape: the cross-section an end-shape takes, one profile per
/// detail level 0 to 2, filed by name in "QELS_MEMBER_NODE_SHAPE".
class KV_EXPORT QelsDbMemberNodeShape : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelsDbMemberNodeShape);
    QelsDbMemberNodeShape();
    ~QelsDbMemberNodeShape() override;
    static const wchar_t* dictionaryKey() { return L"QELS_MEMBER_NODE_SHAPE"; }
    static constexpr int kLevels = 3;
    /// The profile of the level; 3 (profile emptied) outside 0 to 2.
    [[nodiscard]] Korv::ErrorStatus getProfile(int level, QelGeProfile& profile) const;
    /// 3 outside 0 to 2 (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setProfile(int level, const QelGeProfile& profile);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelGeProfile mProfiles[kLevels];
};

/// One component of a member style: a start and an end end-shape. The start's
/// node shape gives the component's cross-section.
struct KV_EXPORT QelsMemberComponent {
    int index = 0;
    /// A number and a value the style's maker keeps with the component.
    Korv::UInt16 componentNumber = 1;
    Korv::Int32 value = 0;
    /// 0 the start end-shape, 1 the end end-shape.
    QelsMemberEndShape ends[2];
    /// How far the component starts after the member's start and ends before its
    /// end, in drawing units (0: the member's whole length).
    double startOffset = 0.0, endOffset = 0.0;
    /// The node shape of end-shape `which`; null when absent or `which` is not 0 or 1.
    KvDbObjectId shapeEntry(int which) const {
        return which == 0 || which == 1 ? ends[which].nodeShape() : KvDbObjectId();
    }
};

/// A structural-member style: its components, each with its material (as every
/// style) and two end-shapes.
class KV_EXPORT QelsDbMemberStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelsDbMemberStyle);
    QelsDbMemberStyle();
    ~QelsDbMemberStyle() override;
    /// Appends a component with its two shape entries (either may be null); its index.
    int addMemberComponent(const wchar_t* name, KvDbObjectId firstShape, KvDbObjectId secondShape,
                           KvDbObjectId material = KvDbObjectId());
    int numMemberComponents() const {
        assertReadEnabled();
        return static_cast<int>(mMemberComps.size());
    }
    /// The component at the position, null beyond the list.
    const QelsMemberComponent* memberComponent(int position) const;
    /// Sets the start and end offsets of the component at the position. 8 beyond
    /// the list, 3 for an offset that is not finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setMemberComponentOffsets(int position, double startOffset, double endOffset);
    /// Sets the offset of end-shape `which` (0 or 1) of the component at the
    /// position. 8 beyond the list or for another end, 3 for an offset that is not
    /// finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setMemberShapeOffset(int position, int which, const KvGeVector2d& offset);
    /// Replaces end-shape `which` (0 start, 1 end) of the component at the position.
    /// 8 beyond the list or for another end (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setMemberEndShape(int position, int which, const QelsMemberEndShape& shape);
    /// Sets the component number and value of the component at the position; 8 beyond the list.
    [[nodiscard]] Korv::ErrorStatus setMemberComponentNumber(int position, Korv::UInt16 number, Korv::Int32 value);
    /// Removes the component at the position with its material entry; 8 beyond the list.
    [[nodiscard]] Korv::ErrorStatus removeMemberComponentAt(int position);
    /// The material of the component at the position (null beyond the list).
    KvDbObjectId memberComponentMaterial(int position) const;
    /// 8 beyond the list.
    [[nodiscard]] Korv::ErrorStatus setMemberComponentMaterial(int position, KvDbObjectId material);
    /// The drawing's default member style: the one filed as "Standard" (null without one).
    static KvDbObjectId defaultStyleId(KvDbDatabase* db);
    /// Also the member components with their end-shapes.
    [[nodiscard]] Korv::ErrorStatus copyStyleContentFrom(const QelDbStyle* source) override;
    /// Multiplies each component's start and end offsets and its end-shapes' 2D
    /// offsets by the factor (the end-shapes' two values are no lengths).
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// The first component's cross-section: the profile of its first shape entry for
    /// the plan detail (a node shape's level 2 or a profile definition's plan profile),
    /// in the member's x/y. False without one.
    bool crossSection(QelGeProfile& profile) const;
    /// The same for end-shape `which` (0 or 1) of the component at the position (its 2D
    /// offset not applied). False without one.
    bool endProfile(int position, int which, QelGeProfile& profile) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<QelsMemberComponent> mMemberComps;
};

#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"

/// A style of architecture dimensions. Its count property (1 by default) is the
/// number of dimension chains the style lays out; filed with the style.
class KV_EXPORT QelDbDimensionStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbDimensionStyle);
    QelDbDimensionStyle();
    ~QelDbDimensionStyle() override;
    int count() const {
        assertReadEnabled();
        return mCount;
    }
    /// 3 for a count below 1.
    [[nodiscard]] Korv::ErrorStatus setCount(int count);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mCount = 1;
};

namespace qelarch {
/// One style dictionary: its key in the named-objects dictionary and the class
/// of its records.
struct StyleDictionary {
    const wchar_t* name;
    const wchar_t* recordClassName;
};
/// The 21 style dictionaries (styles, material and profile definitions,
/// multi-view block definitions).
KV_EXPORT const std::vector<StyleDictionary>& styleDictionaries();
/// The style dictionary of a record class (or of its nearest parent that has
/// one); null when there is none.
KV_EXPORT const wchar_t* styleDictionaryName(const KvRxClass* recordClass);
/// The material components an object is drawn with: its own list when it has one, else its
/// style's components, each with the material of the object's material override for that
/// component where the override is in force. Empty lists when there are neither (also for a
/// style that cannot be opened); 3 for a null object.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawnMaterialComponents(const QelDbGeo* object, KvArray<int>& indices,
                                                                  QelRmCStringArray& names,
                                                                  KvDbObjectIdArray& materials);
} // namespace qelarch
