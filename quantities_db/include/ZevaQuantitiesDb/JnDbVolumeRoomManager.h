#pragma once
/// \file The volume-room manager: creates, reads, writes, previews and lists
/// volume rooms (mass groups whose members carry a tag record) and keeps the
/// drawing's gross-volume evaluation lists. One implementation, reached
/// through instance().
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class CDC;
class CRect;
class KvDbDatabase;
class QelDbMassGroup;
class QzDbPropsData;

class ZEVA_QNTDB_API JnDbVolumeRoomManager {
public:
    /// The manager, made on the first call and kept until the module unloads.
    static JnDbVolumeRoomManager* instance();
    virtual ~JnDbVolumeRoomManager();

    /// A room from the contour found around `pick` on `picked` (seen through an
    /// external reference under `xrefMatrix`). `group` null makes a new one.
    /// 15 no drawing, 3 no contour, 4 a contour of one ring.
    [[nodiscard]] virtual Korv::ErrorStatus createVolumeRoom(const JnDbVolumeRoomData& data, QelDbMassGroup*& group,
                                                             const KvGePoint3d& pick, const KvDbObjectId& picked,
                                                             const KvGeMatrix3d& xrefMatrix) = 0;
    /// A room whose main volume is a polyline's prism or a mass element's body;
    /// 46 for other objects, 1 for a 3D solid, 15 without a drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createVolumeRoomFromObject(const JnDbVolumeRoomData& data,
                                                                       QelDbMassGroup*& group,
                                                                       const KvDbObjectId& object,
                                                                       const KvGeMatrix3d& matrix) = 0;
    /// Reads the group (open) into the record; 46 when its first member is no
    /// mass element (or it has none).
    [[nodiscard]] virtual Korv::ErrorStatus getVolumeRoomData(QelDbMassGroup* group, JnDbVolumeRoomData& data) = 0;
    virtual QelDbMassGroup* currentVolumeRoom() = 0;
    /// The own and attached candidates, and those of other drawing files. A group whose record
    /// cannot be read is listed under the record's defaults; the first such failure is the answer.
    [[nodiscard]] virtual Korv::ErrorStatus getVolumeEvaluation(QzArray<VolumeEvalData>& own,
                                                                QzArray<VolumeEvalData>& files, int unused) = 0;
    /// The volume rooms of the drawing's model space that pass the group test.
    virtual void getVolumeRooms(KvDbDatabase* database, KvDbObjectIdArray& ids) = 0;
    /// Whether every member opens as a volume-room element.
    virtual bool isVolumeRoomGroup(QelDbMassGroup* group) = 0;
    /// Writes the fields the record marks into the group (open for write); the
    /// record's mask is cleared.
    [[nodiscard]] virtual Korv::ErrorStatus setVolumeRoomData(QelDbMassGroup* group, JnDbVolumeRoomData& data) = 0;
    virtual void setCurrentVolumeRoom(QelDbMassGroup* group) = 0;
    virtual bool getPreviewBody(const JnDbVolumeRoomData& data, const QzDbPropsData* props, Volumod::Body& body) = 0;
    /// `background`: the colour the caller painted behind the preview.
    virtual bool drawPreview(const JnDbVolumeRoomData& data, const QzDbPropsData* props, CDC* dc, const CRect& rect,
                             const QelRmCString& name, unsigned long background = 0) = 0;
    /// A new group (open for write, in the drawing) made from the record; null
    /// without display-properties data or when it cannot be appended.
    virtual QelDbMassGroup* newVolumeRoom(const JnDbVolumeRoomData& data, const QzDbPropsData* props) = 0;
    /// The roof (or floor) projection of the picked objects into the record.
    /// 3 no objects, too few matrices or an object of another kind; 2 an
    /// empty projection; 153 a modeler exception; `kLineInNoSection` for a
    /// roof or floor line that lies in no vertical plane (a line drawn in
    /// plan has no profile to cut by).
    static constexpr Korv::ErrorStatus kLineInNoSection = Korv::eWrongItemType;
    [[nodiscard]] virtual Korv::ErrorStatus buildProjectionBody(JnDbVolumeRoomData& data, KvDbObjectIdArray ids,
                                                                bool isRoof, bool subtractCutter,
                                                                KvArray<KvGeMatrix3d> matrices) = 0;
    /// Adds the volume rooms of a drawing file (of that story; with an empty
    /// story those that have one). 3 when the file cannot be read; a group whose record cannot be
    /// read is listed under the record's defaults and the first such failure is the answer.
    [[nodiscard]] virtual Korv::ErrorStatus
    addVolumeRoomsFromDrawing(QzArray<VolumeEvalData>& list, const CString& path, const QelRmCString& story) = 0;
    /// Stores every file candidate and the selected own ones; 335 without settings.
    [[nodiscard]] virtual Korv::ErrorStatus saveVolumesForAreaEval(const QzArray<VolumeEvalData>& files,
                                                                   const QzArray<VolumeEvalData>& own) = 0;
};
