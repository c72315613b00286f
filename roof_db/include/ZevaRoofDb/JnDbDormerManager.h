#pragma once
/// \file The dormer manager: everything that makes or changes a dormer goes through it. It reads
/// a dormer into a record, writes a record into a dormer field group by field group under the
/// record's modified mask, creates and finalises new dormers with their roof, walls and window,
/// anchors them to their master roof, builds and removes the dialog's preview objects, and keeps
/// the dormers whose grips were stretched. Its operations on the master roof (body, elevation,
/// placing the base line, the jig calculation) work on the same records: they are the dormer
/// geometry's (JnDbDormerGeometry.h).
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvbase/KvArray.h"
#include "mfcx/gdi.h"
#include "qelbase/QelRmCString.h"

class QelDbGeo;
class KvRxClass;

class ZEVA_ROOFDB_API JnDbDormerManager {
public:
    static JnDbDormerManager& instance();
    virtual ~JnDbDormerManager();
    JnDbDormerManager(const JnDbDormerManager&) = delete;
    JnDbDormerManager& operator=(const JnDbDormerManager&) = delete;

    /// A new dormer, not yet in a drawing, anchored to the record's master roof and written from
    /// the whole record; null on failure. 124 without a working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createEntity(JnDbDormerData& data, ZevaDbDormer*& dormer) = 0;
    /// Fills the record from the dormer and its elements; always 0.
    [[nodiscard]] virtual Korv::ErrorStatus getEntityData(const ZevaDbDormer*& dormer, JnDbDormerData& data,
                                                          QelDbGeo* masterRoof) = 0;
    /// Writes the modified parts of the record into the dormer (open for write) and its elements,
    /// or rebuilds the dormer when the record asks for it. 20 null dormer, 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(ZevaDbDormer*& dormer, JnDbDormerData& data, bool creating,
                                                            bool endcap) = 0;
    /// Creates the roof, walls and window of a dormer just added to the drawing (open for write).
    [[nodiscard]] virtual Korv::ErrorStatus finalizeEntity(JnDbDormerData& data, ZevaDbDormer* dormer) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDormerCalculation(JnDbDormerData& data, bool picking,
                                                                 QelDbGeo* masterRoof, bool measureEdge) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getJiglerCalculation(JnDbDormerData& data, bool picking) = 0;
    /// Draws the preview objects and removes them with the temporary dormer.
    virtual bool drawPlanPreview(const JnDbDormerData& data, ZevaDbDormer* dormer, KvArray<KvDbObject*> objects,
                                 CPaintDC& dc, CRect& rect, unsigned long background, QelRmCString& text) = 0;
    /// Builds the preview objects (left open for read in `objects`).
    [[nodiscard]] virtual Korv::ErrorStatus generateEntities(const JnDbDormerData& data, ZevaDbDormer*& dormer,
                                                             KvArray<KvDbObject*>& objects, double& ridgeHeight,
                                                             double& roofEdgeDistance, double& calculatedWidth) = 0;
    /// Anchors the dormer to the roof, roof slab or composite roof; 3 for another class.
    [[nodiscard]] virtual Korv::ErrorStatus applyDormerToRoofAnchor(ZevaDbDormer* dormer,
                                                                    const KvDbObjectId& masterRoofId) = 0;
    /// Gives the dormer's elements the master roof's roof representation (priorities service).
    virtual void applyRoofRepToDormer(const ZevaDbDormer* dormer) = 0;
    virtual void applyRoofRepToDormer(const KvDbObjectId& dormerId) = 0;
    virtual bool getBody(const QelDbGeo* object, Volumod::Body*& body) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus
    getDormerToInsertion(const QelDbGeo* masterRoof, const double& height, const KvGePoint3d& point,
                         const KvGePoint3d& secondPoint, const KvGeVector3d& direction, KvGePoint3d& result) = 0;
    virtual bool getMasterRoofElevation(const QelDbGeo* masterRoof, double& elevation) = 0;
    virtual bool isRoofSelected() = 0;
    /// Regenerates the roof, walls and window of an existing dormer; false for a null or new one.
    virtual bool updateDormerElements(ZevaDbDormer*& dormer, JnDbDormerData& data) = 0;
    /// The style of that name in the dictionary of the style class.
    virtual bool getStyleIdFromName(const KvRxClass* styleClass, const QelRmCString& name, KvDbObjectId& id) = 0;
    /// The dormers whose grips were stretched: each id once, in insertion order.
    virtual void addGripStretchedEntities(const KvArray<KvDbObjectId>& ids) = 0;
    virtual void getGripStretchedEntities(KvArray<KvDbObjectId>& ids) = 0;
    virtual void resetGripStretchedEntities() = 0;

protected:
    JnDbDormerManager();
};

/// The one implementation.
class ZEVA_ROOFDB_API JnDbDormerManagerImp : public JnDbDormerManager {
public:
    JnDbDormerManagerImp();
    ~JnDbDormerManagerImp() override;

    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbDormerData& data, ZevaDbDormer*& dormer) override;
    [[nodiscard]] Korv::ErrorStatus getEntityData(const ZevaDbDormer*& dormer, JnDbDormerData& data,
                                                  QelDbGeo* masterRoof) override;
    [[nodiscard]] Korv::ErrorStatus applyEntityData(ZevaDbDormer*& dormer, JnDbDormerData& data, bool creating,
                                                    bool endcap) override;
    [[nodiscard]] Korv::ErrorStatus finalizeEntity(JnDbDormerData& data, ZevaDbDormer* dormer) override;
    [[nodiscard]] Korv::ErrorStatus getDormerCalculation(JnDbDormerData& data, bool picking, QelDbGeo* masterRoof,
                                                         bool measureEdge) override;
    [[nodiscard]] Korv::ErrorStatus getJiglerCalculation(JnDbDormerData& data, bool picking) override;
    bool drawPlanPreview(const JnDbDormerData& data, ZevaDbDormer* dormer, KvArray<KvDbObject*> objects, CPaintDC& dc,
                         CRect& rect, unsigned long background, QelRmCString& text) override;
    [[nodiscard]] Korv::ErrorStatus generateEntities(const JnDbDormerData& data, ZevaDbDormer*& dormer,
                                                     KvArray<KvDbObject*>& objects, double& ridgeHeight,
                                                     double& roofEdgeDistance, double& calculatedWidth) override;
    [[nodiscard]] Korv::ErrorStatus applyDormerToRoofAnchor(ZevaDbDormer* dormer,
                                                            const KvDbObjectId& masterRoofId) override;
    void applyRoofRepToDormer(const ZevaDbDormer* dormer) override;
    void applyRoofRepToDormer(const KvDbObjectId& dormerId) override;
    bool getBody(const QelDbGeo* object, Volumod::Body*& body) override;
    [[nodiscard]] Korv::ErrorStatus getDormerToInsertion(const QelDbGeo* masterRoof, const double& height,
                                                         const KvGePoint3d& point, const KvGePoint3d& secondPoint,
                                                         const KvGeVector3d& direction, KvGePoint3d& result) override;
    bool getMasterRoofElevation(const QelDbGeo* masterRoof, double& elevation) override;
    bool isRoofSelected() override;
    bool updateDormerElements(ZevaDbDormer*& dormer, JnDbDormerData& data) override;
    bool getStyleIdFromName(const KvRxClass* styleClass, const QelRmCString& name, KvDbObjectId& id) override;
    void addGripStretchedEntities(const KvArray<KvDbObjectId>& ids) override;
    void getGripStretchedEntities(KvArray<KvDbObjectId>& ids) override;
    void resetGripStretchedEntities() override;

    /// The window defaults of the registry section "Dormer\\Window" (defaults "DORMER_WINDOW"),
    /// lengths in drawing units; true.
    bool initWindowDataFromReg(JnDbDormerWindowAssemblyData& windowData);

private:
    /// Lists walls an update made in the dormer, or erases them when the dormer cannot take them.
    static void keepNewWalls(ZevaDbDormer* dormer, JnDbDormerData& data, const KvArray<KvDbObjectId>& before);
    /// The cell of the dormer holding its start point, and that cell's world origin, into the record.
    void refreshCellData(const ZevaDbDormer* dormer, JnDbDormerData& data);
    /// Step 15 and step 17 of an apply on a dormer that is not new.
    [[nodiscard]] Korv::ErrorStatus updateDormerRoof(ZevaDbDormer* dormer, JnDbDormerData& data);
    void updateDormerWindow(ZevaDbDormer* dormer, JnDbDormerData& data, bool endcap);
    /// Creates the window or assembly of the record, adds it and gives the record and the
    /// dormer (when given) its id.
    [[nodiscard]] Korv::ErrorStatus createWindow(JnDbDormerData& data, ZevaDbDormer* dormer);
    /// The rebuild path of applyEntityData.
    [[nodiscard]] Korv::ErrorStatus rebuild(ZevaDbDormer*& dormer, JnDbDormerData& data);

    /// The anchor a new dormer holds, given to it once it is in a drawing.
    [[nodiscard]] Korv::ErrorStatus attachHeldAnchor(ZevaDbDormer* dormer);
    void discard(ZevaDbDormer*& dormer);

    KvArray<KvDbObjectId> mGripStretched;
    /// The window and window-assembly styles made while the preview objects were generated; only
    /// these go with the preview.
    KvArray<KvDbObjectId> mPreviewStyles;
};
