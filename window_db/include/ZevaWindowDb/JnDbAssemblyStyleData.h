#pragma once
/// \file The parametric description of a window or door assembly style: whether the style is
/// parametric, its grid type, up to three side-by-side infills (door, window or empty slot, with
/// width, height, parapet and style), frame and mullion, name, description and overall size.
/// Each record keeps one modified bit per field. Lengths are in drawing units; the defaults are
/// given in metres and converted. The conversion into and out of the nested-grid record and the
/// marker on the host style are members of the style record as well.
#include "ZevaBaseDb/JnDbBitFlag.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaWindowDb/QzDbAssembliesStyleData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbAssemblyStyleData;

/// A frame or mullion: bits 0 enabled, 1 width, 2 depth.
class ZEVA_WINDOWDB_API JnDbAssemblyStyleEdgeData : public JnDbBitFlag {
public:
    JnDbAssemblyStyleEdgeData();
    JnDbAssemblyStyleEdgeData(const JnDbAssemblyStyleEdgeData& other) = default;
    JnDbAssemblyStyleEdgeData& operator=(const JnDbAssemblyStyleEdgeData& other) = default;
    virtual ~JnDbAssemblyStyleEdgeData();

    bool& getEnabled() { return mEnabled; }
    const bool& getEnabled() const { return mEnabled; }
    double& getWidth() { return mWidth; }
    const double& getWidth() const { return mWidth; }
    double& getDepth() { return mDepth; }
    const double& getDepth() const { return mDepth; }
    void setEnabled(bool on);
    void setWidth(double width);
    void setDepth(double depth);
    /// fromSizes: enabled when width or depth is not 0 (1e-6); otherwise a disabled edge gets
    /// width and depth 0. No bits change.
    void validateData(bool fromSizes);

private:
    bool mEnabled = false;
    double mWidth = 0;
    double mDepth = 0;
};

/// One infill: bits 0 type, 1 width, 2 height, 3 parapet, 4 height parameter, 5 style.
class ZEVA_WINDOWDB_API JnDbAssemblyStyleInfillData : public JnDbBitFlag {
public:
    enum Type { kDoor = 0, kWindow = 1, kNone = 2 };
    enum HeightParameter { kHeight = 0, kParapet = 1 };

    JnDbAssemblyStyleInfillData();
    JnDbAssemblyStyleInfillData(const JnDbAssemblyStyleInfillData& other) = default;
    JnDbAssemblyStyleInfillData& operator=(const JnDbAssemblyStyleInfillData& other) = default;
    virtual ~JnDbAssemblyStyleInfillData();

    Type& getType() { return mType; }
    const Type& getType() const { return mType; }
    double& getWidth() { return mWidth; }
    const double& getWidth() const { return mWidth; }
    double& getHeight() { return mHeight; }
    const double& getHeight() const { return mHeight; }
    double& getParapet() { return mParapet; }
    const double& getParapet() const { return mParapet; }
    KvDbObjectId& getStyle() { return mStyle; }
    const KvDbObjectId& getStyle() const { return mStyle; }
    HeightParameter& getHeightParameter() { return mHeightParameter; }
    const HeightParameter& getHeightParameter() const { return mHeightParameter; }
    int& getIndex() { return mIndex; }
    const int& getIndex() const { return mIndex; }

    void setType(Type type);
    /// The type from the class of the stored style (door style: kDoor, window style: kWindow);
    /// any other class, or none, leaves it.
    void setType();
    /// A door or window whose style is missing or of the other kind takes the standard style of
    /// its kind, so that the type reads back from the style. False when the drawing has no such
    /// standard style; an empty slot keeps its style and answers true.
    bool matchStyleToType();
    void setWidth(double width);
    void setStyle(const KvDbObjectId& style);
    void setHeightParameter(HeightParameter parameter);
    void setIndex(int index) { mIndex = index; }
    /// The height between the minimum infill height and the style's height; the parapet follows
    /// (height + parapet = style height). 3 below the minimum (stored), 335 above the style's
    /// height (stored), else 0. Sets bits 2 and 3.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height, const JnDbAssemblyStyleData& style);
    /// The parapet between 0 and the style's height less the minimum; the height follows. 3 below
    /// 0, 335 above, else 0. Sets bits 2 and 3.
    [[nodiscard]] Korv::ErrorStatus setParapet(double parapet, const JnDbAssemblyStyleData& style);
    /// The defaults of a slot: width 1.1 m, index −1, height parameter kHeight; a door on parapet
    /// 0 with the standard door style, a window on 0.75 m with the standard window style, an
    /// empty slot on 0.75 m without style.
    void setToStandard(Type type, const JnDbAssemblyStyleData& style);
    /// The display name of the type's object kind (door, window); null for an empty slot.
    const wchar_t* getNameFromType() const;
    /// kDoor or kWindow for their display names (case counts); −1 for null or any other text.
    static int getTypeFromName(const wchar_t* name);
    /// The standard door or window style of the working drawing; null for other types or without one.
    static KvDbObjectId getStandardInfillId(Type type);

private:
    [[nodiscard]] Korv::ErrorStatus setHeightParapet(double value, double total, double frameWidth, double mullionWidth,
                                                     bool isHeight);
    Type mType = kNone;
    double mWidth = 0;
    double mHeight = 0;
    double mParapet = 0;
    KvDbObjectId mStyle;
    HeightParameter mHeightParameter = kHeight;
    int mIndex = 0;
};

/// The style: bits 0 type, 1 grid type, 2 name, 3 description, 4 height, 5 width.
class ZEVA_WINDOWDB_API JnDbAssemblyStyleData : public JnDbBitFlag {
public:
    enum Type { kStandard = 0, kParametric = 1 };
    enum GridType { kGridStandard = 0, kGridCustom = 1 };
    using Infills = QzArray<JnDbAssemblyStyleInfillData>;

    JnDbAssemblyStyleData();
    JnDbAssemblyStyleData(const JnDbAssemblyStyleData& other) = default;
    JnDbAssemblyStyleData& operator=(const JnDbAssemblyStyleData& other) = default;
    virtual ~JnDbAssemblyStyleData();

    Type& getType() { return mType; }
    const Type& getType() const { return mType; }
    GridType& getGridType() { return mGridType; }
    const GridType& getGridType() const { return mGridType; }
    Infills& getInfills() { return mInfills; }
    const Infills& getInfills() const { return mInfills; }
    JnDbAssemblyStyleEdgeData& getFrame() { return mFrame; }
    const JnDbAssemblyStyleEdgeData& getFrame() const { return mFrame; }
    JnDbAssemblyStyleEdgeData& getMullion() { return mMullion; }
    const JnDbAssemblyStyleEdgeData& getMullion() const { return mMullion; }
    CString& getName() { return mName; }
    const CString& getName() const { return mName; }
    CString& getDescription() { return mDescription; }
    const CString& getDescription() const { return mDescription; }
    double& getWidth() { return mWidth; }
    const double& getWidth() const { return mWidth; }
    double& getHeight() { return mHeight; }
    const double& getHeight() const { return mHeight; }

    void setType(Type type);
    void setGridType(GridType type);
    void setInfills(Infills infills) { mInfills = infills; }
    void setFrame(JnDbAssemblyStyleEdgeData frame) { mFrame = frame; }
    void setMullion(JnDbAssemblyStyleEdgeData mullion) { mMullion = mullion; }
    /// Null texts are ignored (no bit set).
    void setName(const wchar_t* name);
    void setDescription(const wchar_t* description);
    void setWidth(double width);
    /// At least the minimum infill height: a lower value stores the minimum and answers 3.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);
    /// Whether the infills decide the height (every used slot a window on a parapet, or none
    /// used) and that height: the tallest infill, else the style's height.
    void getHeight(bool& fromInfills, double& height) const;

    /// Whether any bit of the style, its frame, mullion or infills is set.
    bool isModified() const;
    using JnDbBitFlag::isModified;
    void setAllModified(bool value) override;
    /// Parametric, custom grid, height 2.01 m, frame and mullion 0.06 × 0.06 m enabled, and three
    /// slots: a door, a window and an empty slot. Name, description and width stay.
    void setToStandard();
    /// "<text 8382>(<style name>)"; empty for a null name.
    static void getCustomShapeProfileName(const wchar_t* styleName, CString& out);

    /// Forward conversion: lays this record out as the nested grid of `record` (read from the
    /// style named like this record, or from its template), reusing what the record holds. The
    /// empty slots leave the infill list (each used infill keeps its slot index) and the width
    /// becomes the sum of the used widths; the marker is written on the host style first. 3 for
    /// fewer than one or more than three used infills, a record that is not parametric or an
    /// unknown grid type; 335 without the style dictionary; the lookup's status without a style
    /// of this name; the marker's or the outline's status.
    [[nodiscard]] Korv::ErrorStatus setDataToWindowAssemblyStyleData(QzDbAssembliesStyleData& record);
    /// Reverse conversion: fills this record from the nested grid of the style named like
    /// `record`. A style without a readable marker gives the defaults with its name, description
    /// and size and 0. 335 without the style dictionary, the lookup's status without the style.
    [[nodiscard]] Korv::ErrorStatus getDataFromWindowAssemblyStyleData(const QzDbAssembliesStyleData& record);
    /// Sorts manual edges ascending by offset (a selection sort: not stable, 1e-6 equality).
    static void sortManualEdgeArray(
        QzArray<QzDbAssembliesStyleData::QzDbCompSetData::QzDbAssDivision::QzDbGridDivManEdgeDef>& edges);

private:
    friend class JnDbAssemblyStyleDataAccess;
    using Grid = QzDbAssembliesStyleData::QzDbGridAssemblyDefData;
    Korv::ErrorStatus setDataToWindowAssemblyStyleData_GridTypeStandard(QzDbAssembliesStyleData& record,
                                                                        unsigned short& next);
    Korv::ErrorStatus setDataToWindowAssemblyStyleData_GridTypeCustom(QzDbAssembliesStyleData& record,
                                                                      unsigned short& next);
    bool setDataToWindowAssemblyStyleData_CheckSubGridStandard(QzDbAssembliesStyleData& record, int a,
                                                               unsigned short& next);
    bool setDataToWindowAssemblyStyleData_CheckSubGridCustom(QzDbAssembliesStyleData& record, int a,
                                                             unsigned short& next);
    bool getDataFromWindowAssemblyStyleData_CheckSubGridStandard(const QzDbAssembliesStyleData& record, int a,
                                                                 const Grid& grid);
    bool getDataFromWindowAssemblyStyleData_CheckSubGridCustom(const QzDbAssembliesStyleData& record, int a);
    unsigned short getMaxIdAvailable(const QzDbAssembliesStyleData& record) const;
    /// Writes the marker xrecord on the style (its whole content replaced). The status of the
    /// second lookup when it cannot be made, 335 when an item cannot be written (the items before
    /// it are stored), else the status of storing.
    Korv::ErrorStatus setQzStyleData(const KvDbObjectId& style, const Infills& emptySlots);
    /// Reads the marker into this record and the empty-slot list. The lookup's status without a
    /// marker (nothing changed), the load's status (the type is parametric then), 335 for a missing,
    /// mistyped or damaged item (counts beyond the three slots or negative, slot indexes outside
    /// them, unknown codes); a marker that fails applies nothing.
    Korv::ErrorStatus getQzStyleData(const KvDbObjectId& style, Infills& emptySlots);
    /// The outline profile definition of a custom-shaped style, named after this record.
    Korv::ErrorStatus setCustomShape(QzDbAssembliesStyleData& record);

    Type mType = kStandard;
    GridType mGridType = kGridStandard;
    Infills mInfills;
    JnDbAssemblyStyleEdgeData mFrame;
    JnDbAssemblyStyleEdgeData mMullion;
    CString mName;
    CString mDescription;
    double mWidth = 0;
    double mHeight = 0;
};
