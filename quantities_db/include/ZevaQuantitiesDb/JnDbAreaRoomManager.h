#pragma once
/// \file The one entry through which the areas plug-ins and the other parts of
/// the module create, read, write and update area rooms, reach the
/// drawing-wide area switches and read the materials file. Clients name only
/// the interface and reach the single implementation through `instance()`.
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeProfile.h"

class CDC;
class CRect;
class KvDbEntity;
class KvDbObject;
class QelGeRing;
class QelStreamKorv;
class ZevaDbAreaRoom;
class ZevaDbAreaRoomStyle;
class ZevaDbDispField;
class ZevaDbGlobalAreasRecord;
namespace Volumod {
class Body;
}


/// Map from the id of a temporary copy of an object seen through an external
/// reference to the object it was copied from.
typedef std::map<KvDbObjectId, xrefIds> JnDbTempCopyMap;
/// The simpler map from a temporary copy to its source object (floor areas).
typedef std::map<KvDbObjectId, KvDbObjectId> JnDbTempIdMap;

/// What the room user interface edits of an area room style.
struct ZEVA_QNTDB_API JnDbAreaRoomStyleData {
    QelRmCString name;
    /// Stored as the style's extended description.
    QelRmCString description;
    QzArray<JnDbAreaRoomData::FreeAttr> freeAttributes;
};

class ZEVA_QNTDB_API JnDbAreaRoomManager {
public:
    /// The process-wide manager, created on first use.
    static JnDbAreaRoomManager& instance();
    virtual ~JnDbAreaRoomManager();
    JnDbAreaRoomManager(const JnDbAreaRoomManager&) = delete;
    JnDbAreaRoomManager& operator=(const JnDbAreaRoomManager&) = delete;

    // ---- creation -------------------------------------------------------------
    /// Fills `room` (a new one when null) from `data` and gives it the contour
    /// around `pickPoint` among the objects of the current story, or the closed
    /// contour of `objectId` when that is not null. 15 no working drawing,
    /// 3 no contour (the room keeps the record's fields).
    [[nodiscard]] virtual Korv::ErrorStatus createAreaRoom(const JnDbAreaRoomData& data, ZevaDbAreaRoom*& room,
                                                           const KvGePoint3d& pickPoint, const KvDbObjectId& objectId,
                                                           bool rememberCopies) = 0;
    /// The same from a ready ring whose segments carry their source objects.
    [[nodiscard]] virtual Korv::ErrorStatus createAreaRoomFromObject(const JnDbAreaRoomData& data,
                                                                     ZevaDbAreaRoom*& room, const QelGeRing& ring) = 0;
    // ---- styles ---------------------------------------------------------------
    virtual bool createStyle(const JnDbAreaRoomStyleData& data, KvDbObjectId& id) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus newStyle(const JnDbAreaRoomStyleData& data,
                                                     ZevaDbAreaRoomStyle*& style) = 0;
    // ---- reading --------------------------------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus readRoomData(const ZevaDbAreaRoom* room, JnDbAreaRoomData& data) = 0;
    /// 3 null style, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleData(const ZevaDbAreaRoomStyle* style,
                                                         JnDbAreaRoomStyleData& data) = 0;
    /// The room the user interface is creating or editing (held, not owned).
    virtual ZevaDbAreaRoom* currentRoom() = 0;
    virtual bool getAreaRoomRecordNames(QzArray<CString>& names) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getRoomHatching(bool& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getAreasDissection(bool& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getRoomAutoUpdate(bool& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getAutomaticStamp(bool& value) = 0;
    // ---- geometry services ----------------------------------------------------
    virtual bool getRoofEdgeContour(const KvGePoint2d& point, const KvDbObject* object, QelGeProfile& profile,
                                    const KvGeMatrix3d& transformation) = 0;
    virtual void getRoomContourAtPoint(const KvGePoint2d& point, QelGeProfile& profile,
                                       const bool* considerBoundSpaces) = 0;
    virtual bool moveToBottom(KvDbEntity* object) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStoryNaming(const ZevaDbAreaRoom* room, bool& toName,
                                                           bool& toNumber) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStoryNamingOfObject(const KvDbObjectId& roomId, bool& toName,
                                                                   bool& toNumber) = 0;
    /// Whether a stamp field's layer plots (true unless the stream plots and
    /// the layer does not).
    virtual bool isFieldPlottable(QelStreamKorv* stream, const ZevaDbDispField* field, const KvDbEntity* entity) = 0;
    // ---- writing --------------------------------------------------------------
    /// 3 empty name, 2 no record dictionary, 23 a record of that name exists.
    [[nodiscard]] virtual Korv::ErrorStatus addAreaRoomRecord(const CString& name) = 0;
    /// Writes the fields marked in `data` and clears its modified mask.
    [[nodiscard]] virtual Korv::ErrorStatus writeRoomData(ZevaDbAreaRoom* room, JnDbAreaRoomData& data) = 0;
    /// 3 null style, 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus setStyleData(ZevaDbAreaRoomStyle* style,
                                                         const JnDbAreaRoomStyleData& data) = 0;
    virtual void setCurrentRoom(ZevaDbAreaRoom* room) = 0;
    // ---- drawing-wide switches ------------------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus toggleRoomHatching() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus createGlobalAreasRecord() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus toggleAreasDissection() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setRoomAutoUpdate(bool value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setAutomaticStamp(bool value) = 0;
    /// The areas user interface's boundary detector (not owned).
    virtual void setBoundaryDetector(QelStreamKorv* detector) = 0;
    virtual void setFieldLayerVisibility(bool value) = 0;
    /// A new room outside any drawing filled from `data`; null when `flag` is null.
    virtual ZevaDbAreaRoom* newAreaRoom(const JnDbAreaRoomData& data, const void* flag) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getEnclosingBody(const void* enable, Volumod::Body& body) = 0;
    virtual void calculateRoomData(JnDbAreaRoomData& data) = 0;
    /// Splits the outline edge under `point` (a point of the drawing, found on the outline as the
    /// room's coordinate system places it) there; the new edge takes the room's fixed reduction.
    /// 3 no outline, no edge at the point / invalid ring after the split, 2 arc edge; the room
    /// is then unchanged.
    [[nodiscard]] virtual Korv::ErrorStatus updateFixedReduction(ZevaDbAreaRoom* room, const KvGePoint3d& point) = 0;
    // ---- free attributes ------------------------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus
    applyStyleFreeAttributes(JnDbAreaRoomData& data, QzArray<JnDbAreaRoomData::FreeAttr>& styleAttributes) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStyleFreeAttributes(const KvDbObject* object,
                                                                   QzArray<JnDbAreaRoomData::FreeAttr>& attributes) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getRoomFreeAttributes(const ZevaDbAreaRoom* room,
                                                                  QzArray<JnDbAreaRoomData::FreeAttr>& attributes) = 0;
    // ---- temporary copies of external-reference objects -----------------------
    /// Removes the dormer walls from `ids` (nothing without the roof module).
    virtual void removeRoofObjects(KvArray<KvDbObjectId>& ids) = 0;
    /// Removes the temporary copies of dormer walls from `ids`.
    virtual void removeRoofObjectsByMap(KvArray<KvDbObjectId>& ids, const JnDbTempCopyMap& copies) = 0;
    /// Builds the dormer-wall sub-areas of a room.
    virtual void updateAreaRoom(ZevaDbAreaRoom* room) = 0;
    /// A transformed copy in the working drawing of an object seen through an
    /// external reference; `copy` is null when nothing was copied. The caller
    /// erases the copy.
    virtual void createTemporaryXRefCopy(const KvDbObjectId& source, const KvGeMatrix3d& transformation,
                                         KvDbObjectId& copy) = 0;
    virtual void eraseObject(const KvArray<KvDbObjectId>& ids) = 0;
    virtual void eraseObjects(const JnDbTempCopyMap& copies) = 0;
    virtual void eraseObjects(const JnDbTempIdMap& copies) = 0;
    virtual void setTempCopyMap(JnDbTempCopyMap copies) = 0;
    virtual JnDbTempCopyMap tempCopyMap() = 0;
    // ---- display, materials and rounding --------------------------------------
    virtual void updateDissectionLayout(QzArray<KvDbObjectId> roomIds, KvGePoint3d& corner1, KvGePoint3d& corner2) = 0;
    virtual bool drawPreview(const QelGeProfile& profile, QzArray<int> highlighted, CDC& deviceContext,
                             const CRect& rectangle, std::uint32_t background) = 0;
    virtual bool readMaterials(QzArray<CString>& names, bool sorted) = 0;
    virtual bool getMaterial(const CString& key, CString& group1, CString& group2, CString& group3,
                             CString& group4) = 0;
    virtual bool getMaterialsFile(CString& path) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus roundAreaValues(int roundingType, double roundingValue, double value,
                                                            double& result, double* decimals) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus formatRoundedValue(int roundingType, double roundingValue, double value,
                                                               CString& text) = 0;

protected:
    JnDbAreaRoomManager() = default;

private:
    static QzAutoPtr<JnDbAreaRoomManager> mInstance;
};

/// Everything but the style operations and `newAreaRoom`. The operations are
/// spread over the JnDbAreaRoomManager*.cpp files by subject.
class ZEVA_QNTDB_API JnDbAreaRoomDataManagerImp : public JnDbAreaRoomManager {
public:
    Korv::ErrorStatus createAreaRoom(const JnDbAreaRoomData& data, ZevaDbAreaRoom*& room, const KvGePoint3d& pickPoint,
                                     const KvDbObjectId& objectId, bool rememberCopies) override;
    Korv::ErrorStatus createAreaRoomFromObject(const JnDbAreaRoomData& data, ZevaDbAreaRoom*& room,
                                               const QelGeRing& ring) override;
    Korv::ErrorStatus readRoomData(const ZevaDbAreaRoom* room, JnDbAreaRoomData& data) override;
    ZevaDbAreaRoom* currentRoom() override { return mCurrentRoom; }
    bool getAreaRoomRecordNames(QzArray<CString>& names) override;
    Korv::ErrorStatus getRoomHatching(bool& value) override;
    Korv::ErrorStatus getAreasDissection(bool& value) override;
    Korv::ErrorStatus getRoomAutoUpdate(bool& value) override;
    Korv::ErrorStatus getAutomaticStamp(bool& value) override;
    bool getRoofEdgeContour(const KvGePoint2d& point, const KvDbObject* object, QelGeProfile& profile,
                            const KvGeMatrix3d& transformation) override;
    void getRoomContourAtPoint(const KvGePoint2d& point, QelGeProfile& profile,
                               const bool* considerBoundSpaces) override;
    bool moveToBottom(KvDbEntity* object) override;
    Korv::ErrorStatus getStoryNaming(const ZevaDbAreaRoom* room, bool& toName, bool& toNumber) override;
    Korv::ErrorStatus getStoryNamingOfObject(const KvDbObjectId& roomId, bool& toName, bool& toNumber) override;
    bool isFieldPlottable(QelStreamKorv* stream, const ZevaDbDispField* field, const KvDbEntity* entity) override;
    Korv::ErrorStatus addAreaRoomRecord(const CString& name) override;
    Korv::ErrorStatus writeRoomData(ZevaDbAreaRoom* room, JnDbAreaRoomData& data) override;
    void setCurrentRoom(ZevaDbAreaRoom* room) override { mCurrentRoom = room; }
    Korv::ErrorStatus toggleRoomHatching() override;
    Korv::ErrorStatus createGlobalAreasRecord() override;
    Korv::ErrorStatus toggleAreasDissection() override;
    Korv::ErrorStatus setRoomAutoUpdate(bool value) override;
    Korv::ErrorStatus setAutomaticStamp(bool value) override;
    void setBoundaryDetector(QelStreamKorv* detector) override { mBoundaryDetector = detector; }
    void setFieldLayerVisibility(bool value) override;
    Korv::ErrorStatus getEnclosingBody(const void* enable, Volumod::Body& body) override;
    void calculateRoomData(JnDbAreaRoomData& data) override;
    Korv::ErrorStatus updateFixedReduction(ZevaDbAreaRoom* room, const KvGePoint3d& point) override;
    Korv::ErrorStatus applyStyleFreeAttributes(JnDbAreaRoomData& data,
                                               QzArray<JnDbAreaRoomData::FreeAttr>& styleAttributes) override;
    Korv::ErrorStatus getStyleFreeAttributes(const KvDbObject* object,
                                             QzArray<JnDbAreaRoomData::FreeAttr>& attributes) override;
    Korv::ErrorStatus getRoomFreeAttributes(const ZevaDbAreaRoom* room,
                                            QzArray<JnDbAreaRoomData::FreeAttr>& attributes) override;
    void removeRoofObjects(KvArray<KvDbObjectId>& ids) override;
    void removeRoofObjectsByMap(KvArray<KvDbObjectId>& ids, const JnDbTempCopyMap& copies) override;
    void updateAreaRoom(ZevaDbAreaRoom* room) override;
    void createTemporaryXRefCopy(const KvDbObjectId& source, const KvGeMatrix3d& transformation,
                                 KvDbObjectId& copy) override;
    void eraseObject(const KvArray<KvDbObjectId>& ids) override;
    void eraseObjects(const JnDbTempCopyMap& copies) override;
    void eraseObjects(const JnDbTempIdMap& copies) override;
    void setTempCopyMap(JnDbTempCopyMap copies) override;
    JnDbTempCopyMap tempCopyMap() override;
    void updateDissectionLayout(QzArray<KvDbObjectId> roomIds, KvGePoint3d& corner1, KvGePoint3d& corner2) override;
    bool drawPreview(const QelGeProfile& profile, QzArray<int> highlighted, CDC& deviceContext, const CRect& rectangle,
                     std::uint32_t background) override;
    bool readMaterials(QzArray<CString>& names, bool sorted) override;
    bool getMaterial(const CString& key, CString& group1, CString& group2, CString& group3, CString& group4) override;
    bool getMaterialsFile(CString& path) override;
    Korv::ErrorStatus roundAreaValues(int roundingType, double roundingValue, double value, double& result,
                                      double* decimals) override;
    Korv::ErrorStatus formatRoundedValue(int roundingType, double roundingValue, double value, CString& text) override;

    // ---- internal operations ----------------------------------------------------
    /// The global areas record "HATCHING_INFO" open in `mode`; 137 without the
    /// "QZ_GLOBAL_AREAS" dictionary, 46 for another class.
    [[nodiscard]] static Korv::ErrorStatus openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& record, KvDb::OpenMode mode);
    /// Aligns `target` with a style's list (by index; kind 1 takes the value too).
    static void mergeFreeAttributes(QzArray<JnDbAreaRoomData::FreeAttr>& target,
                                    const QzArray<JnDbAreaRoomData::FreeAttr>& style);
    [[nodiscard]] static Korv::ErrorStatus splitBodyIntoParts(const Volumod::Body& body, Volumod::Body& first);
    static bool compareNamesNoCase(const CString& a, const CString& b);

protected:
    JnDbAreaRoomDataManagerImp() = default;
    QelStreamKorv* boundaryDetector() const { return mBoundaryDetector; }

private:
    ZevaDbAreaRoom* mCurrentRoom = nullptr;
    QelStreamKorv* mBoundaryDetector = nullptr;
};

/// Rooms that go to the bottom of their block's draw order one after the other, moved
/// there as one. Each `moveToBottom` rewrites the block's whole draw order table: it puts
/// the block's framework objects, the rooms before among them, directly above the room.
/// Held back, the moves of rooms appended one after another are done at `flush` in one
/// pass that gives the table they would have given one by one. A room is held back only
/// while it is the last entity of its block; the table is made, where missing, at the
/// first room, as `moveToBottom` makes it. Until `flush`, the block only gets entities
/// appended (temporary ones may be erased again before the next room): whatever else
/// changes the block or erases a held room comes after `flush`.
class ZEVA_QNTDB_API JnDbBottomMoves {
public:
    JnDbBottomMoves() = default;
    /// Does the moves still held back.
    ~JnDbBottomMoves();
    JnDbBottomMoves(const JnDbBottomMoves&) = delete;
    JnDbBottomMoves& operator=(const JnDbBottomMoves&) = delete;

    /// The room (open, just appended) goes to the bottom: now, or with the rooms after
    /// it; false when a move done now failed.
    bool add(KvDbEntity* room);
    /// Does the moves held back; false when that failed (a held room is gone).
    bool flush();
    /// The rooms whose moves are held back, the first first.
    const std::vector<KvDbObjectId>& held() const { return mHeld; }

private:
    std::vector<KvDbObjectId> mHeld;
    KvDbObjectId mBlock;
};

/// The class `instance()` creates: adds the style operations and `newAreaRoom`.
class ZEVA_QNTDB_API JnDbAreaRoomStyleManagerImp : public JnDbAreaRoomDataManagerImp {
public:
    JnDbAreaRoomStyleManagerImp() = default;
    ~JnDbAreaRoomStyleManagerImp() override;
    bool createStyle(const JnDbAreaRoomStyleData& data, KvDbObjectId& id) override;
    Korv::ErrorStatus newStyle(const JnDbAreaRoomStyleData& data, ZevaDbAreaRoomStyle*& style) override;
    Korv::ErrorStatus getStyleData(const ZevaDbAreaRoomStyle* style, JnDbAreaRoomStyleData& data) override;
    Korv::ErrorStatus setStyleData(ZevaDbAreaRoomStyle* style, const JnDbAreaRoomStyleData& data) override;
    ZevaDbAreaRoom* newAreaRoom(const JnDbAreaRoomData& data, const void* flag) override;
};
