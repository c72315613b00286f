#pragma once
// The room export's one implementation: the driver (JnDbExportManagerImp.cpp), the
// log (JnDbExportLog.cpp), the marker and removal (JnDbExportMarker.cpp), rooms and
// groups (JnDbExportRooms.cpp), boundaries (JnDbExportBoundary.cpp), property sets
// (JnDbExportPropSets.cpp), materials (JnDbExportMaterials.cpp), display
// (JnDbExportDisplay.cpp) and visibility and layers (JnDbExportLayers.cpp).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class KvDbAttribute;
class KvDbDatabase;
class KvDbDatabaseReactor;
class ZevaDbDispFieldText;
class KvDbEntity;
class KvDbObject;
class KvRxClass;
class KvRxObject;
class QelDbDispProps;
class QelDbSpace;
class QelGeProfile;
class ZevaDbAreaRoom;
class ZevaGeSegment2d;
template <class T>
class QzArray;

namespace jnexport {
/// An object seen through a path of block references (outermost first); the path is
/// empty for an object of the current drawing.
struct XrefKey {
    KvDbObjectId id;
    std::vector<KvDbObjectId> path;
    bool operator<(const XrefKey& o) const {
        if (id != o.id) return id < o.id;
        return path < o.path;
    }
    bool operator==(const XrefKey& o) const { return id == o.id && path == o.path; }
};

/// A handle as the log writes it: lowercase hexadecimal of its 64-bit value.
ZEVA_QNTDB_API std::wstring hex(const KvDbHandle& handle);
/// The number of a number text: the run of decimal digits that ends it once everything
/// after its last digit is dropped (0 without digits; beyond 32 bits 2147483647).
ZEVA_QNTDB_API int numberOf(const wchar_t* text);
/// The module text of the id.
std::wstring text(unsigned id);
/// The objects of exactly the class in model space, layouts and blocks of the working drawing.
ZEVA_QNTDB_API KvArray<KvDbObjectId> objectsOf(KvRxClass* cls);
/// The material names of one run (emptied when the log starts).
ZEVA_QNTDB_API std::set<std::wstring>& generatedMaterials();
ZEVA_QNTDB_API std::set<std::wstring>& missingMaterials();
/// "\n" and the local date and time as the log writes them.
std::wstring logDateTimeLine();
/// Sets the working drawing's export status (nothing without settings).
void setExportStatus(unsigned short status);
/// Erases the object (nothing when it does not open for write).
void eraseObject(KvDbObjectId id);
/// The classes that can carry the marker and that the removal erases.
const std::vector<KvRxClass*>& markedClasses();
bool isLinework(const KvRxClass* cls);
/// The room hatching switch of the global areas record (true without it) and the
/// group hatching switch (false without it).
ZEVA_QNTDB_API bool isRoomHatchingOn();
ZEVA_QNTDB_API bool isGroupHatchingOn();
/// The text style "<font without extension>_<n>" of the font, type, height and width
/// factor: the first of n = 1, 2, ... that matches, else a new one with the first free
/// n; null when none can be made.
ZEVA_QNTDB_API KvDbObjectId getTextStyle(KvDbDatabase* db, const wchar_t* font, int type, double height,
                                         double widthFactor);
/// The turn about Z of an object's coordinate system.
double rotationOf(const KvDbObject* object);
} // namespace jnexport

class ZEVA_QNTDB_API JnDbExportManagerImp : public JnDbExportManager {
public:
    using XrefKey = jnexport::XrefKey;
    /// Statuses of a conversion besides the host's.
    static constexpr int kDeclined = 180;
    static constexpr int kContentDiffers = 261;
    static constexpr int kNoStyleDictionary = 335;
    static constexpr int kNotMade = 337;
    static constexpr int kAreaDiffers = 20097;

    JnDbExportManagerImp();
    ~JnDbExportManagerImp() override;

    void prepareExport(JnDbExportState* state) override;
    int32_t exportAreas(JnDbExportOptions* options) override;
    void setSourceObjectsVisibility(const int32_t* mode) override;
    void removeExportedObjects(JnDbExportOptions* options) override;
    void unlockLayers(const uint8_t* unlock) override;
    void setProgressMeter(QzProgressMeter* meter) override { mMeter = meter; }
    QzProgressMeter* progressMeter() const override { return mMeter; }
    void showMissingMaterials(uint64_t parentWindow) override;

    // ---- rooms, groups and styles ----
    int exportAreaRoom(KvDbObjectId roomId);
    int exportRoomGroup(KvDbObjectId groupId);
    int exportAreaRoomStyle(KvDbObjectId styleId);
    int exportRoomGroupStyle(KvDbObjectId styleId);
    void copyEntityProperties(const KvDbEntity* source, KvDbEntity* target);
    void copyDisplayOverrides(const KvDbObject* source, KvDbObject* target);
    void splitSpace(KvDbObjectId roomId, KvDbObjectId spaceId, KvArray<KvDbObjectId>& extra);

    // ---- boundaries ----
    Korv::ErrorStatus exportSpaceBoundary(const ZevaDbAreaRoom* room, QelDbSpace* space);
    int exportSegment(KvDbObjectId roomId, const ZevaGeSegment2d& segment, KvDbObjectId& curve);
    int exportVirtualBoundary(KvDbObjectId boundaryId);
    void collectBoundingObjects(const KvArray<KvDbObjectId>& rooms);
    void registerBoundSpaceApp();

    // ---- marker, earlier results, removal ----
    bool isExported(KvDbObjectId id) const;
    void writeExportMarker(KvDbObjectId source, KvDbObject* target, std::vector<XrefKey> keys);
    bool readExportSource(KvDbObjectId id, KvDbObjectId& source) const;
    bool readExportXrefSources(const KvDbObject* object, std::vector<XrefKey>& keys) const;
    bool findExported(KvDbObjectId source, KvDbObjectId& out, KvRxClass* cls) const;
    XrefKey makeXrefKey(KvDbObjectId id, const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) const;
    void collectExportedObjects();
    void removeStamps(KvRxClass* sourceClass);
    void removeDisplayOverrides();
    void deleteSourceObjects();

    // ---- property sets ----
    Korv::ErrorStatus readSpaceExConfig();
    Korv::ErrorStatus exportProperties(KvDbObjectId target, const CString& number, const CString& name);
    Korv::ErrorStatus ensurePropertySetDefinition(KvDbObjectId target, KvDbObjectId& def);
    Korv::ErrorStatus setNumberProperties(KvDbObjectId target, KvDbObjectId def, const CString& number);
    Korv::ErrorStatus openPropertySetsDictionary(KvDbObjectId target, KvDbObject*& dictionary);

    // ---- materials ----
    void assignCatalogMaterial(KvDbObject* space, const CString& name);
    void assignDrawingMaterial(KvDbObject* space, const CString& name, const CString& catalog);
    void reportMissingMaterials(uintptr_t parentWindow);
    void parseMaterialList(const CString& list, KvArray<KvDbObjectId>& ids);
    void setSpaceSurfaceMaterialStyle(KvDbObject* space, KvDbObjectId style);

    // ---- display ----
    void mapDisplayRepresentations();
    void copyDisplayProperties(KvDbObjectId source, KvDbObjectId target);
    void getPlanDisplayProps(const KvRxObject* object, QelDbDispProps*& props);

    // ---- stamps ----
    struct Frame {
        KvGePoint3d lo, hi;
    };
    void collectStampFrames(const KvArray<KvDbObjectId>& rooms, const KvArray<KvDbObjectId>& groups);
    void createStamp(KvDbObjectId source, KvDbObjectId target);
    KvDbObjectId createStampDefinition(bool forSpaces);
    KvDbAttribute* createStampAttribute(const ZevaDbDispFieldText* field, const std::wstring& property);
    const std::map<KvDbObjectId, Frame>& stampFrames() const { return mStampFrames; }

    // ---- visibility and layers ----
    void mapLayer(KvRxClass* sourceClass, KvRxClass* targetClass, KvDbObjectId& layer);

    /// The overlapping automatic rooms at different elevations (pairs listed once each).
    void collectOverlappingRooms(const KvArray<KvDbObjectId>& rooms);

    /// Naming of property sets and stamps (module texts, then the configuration file).
    std::wstring spaceSetName, spaceNumberProperty, spaceAutoProperty, spaceAreasNumberProperty;
    std::wstring zoneSetName, zoneNumberProperty, zoneAutoProperty, zoneAreasNumberProperty;
    std::wstring spaceStampName, spaceStampDescription, zoneStampName, zoneStampDescription;

    /// The option `display` of the run.
    uint32_t displayOption() const { return mOptions.display; }
    /// The last run's overlapping rooms (tests read them).
    const KvArray<KvDbObjectId>& overlappingRooms() const { return mOverlapping; }
    const std::map<KvDbObjectId, KvArray<KvDbObjectId>>& exportedBySource() const { return mExportedBySource; }

private:
    // Members per export (cleared at its end).
    std::map<KvDbObjectId, KvArray<KvDbObjectId>> mExportedBySource;
    std::map<XrefKey, std::vector<XrefKey>> mExportedByXrefSource;
    JnDbExportOptions mOptions;
    std::set<XrefKey> mAttached;
    KvArray<KvDbObjectId> mSourceRepIds, mTargetRepIds;
    KvDbObjectId mSpaceLayerId, mZoneLayerId;
    std::map<KvDbObjectId, KvArray<KvDbObjectId>> mBoundingObjects;
    KvArray<KvDbObjectId> mOverlapping;
    std::map<KvDbObjectId, Frame> mStampFrames;
    // Layers to lock again, per drawing.
    std::map<KvDbDatabase*, KvArray<KvDbObjectId>> mRelockLayers;
    QzProgressMeter* mMeter = nullptr;

    void clearRunState();
    // Makes (or finds) the target of a conversion; 337 when it cannot be made.
    int findOrMake(KvDbObjectId source, KvRxClass* targetClass, KvDbObjectId owner, KvDbObjectId& target);
    // The bounding object of an edge (key K) for the room.
    void boundingObjectOf(KvDbObjectId roomId, KvDbDatabase* roomDb, XrefKey& key, const ZevaGeSegment2d* segment,
                          bool useBoundingList);
    // The list of layers to lock again of a drawing, watched so that it goes with the drawing.
    KvArray<KvDbObjectId>& relockList(KvDbDatabase* db);
    void closeDrawing(const KvDbDatabase* db);
    std::unique_ptr<KvDbDatabaseReactor> mDrawingWatch;
    friend class JnDbExportDrawingWatch;
};
