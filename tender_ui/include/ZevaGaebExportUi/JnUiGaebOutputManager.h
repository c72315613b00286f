#pragma once
/// \file The tender output manager: unit factors of the working drawing, the table of
/// building-part kinds, the progress meter, the output run, the quantity collection and
/// merging, the quantity formulas and the small services the writers call.
#include <cstdint>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "kvwin/user.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbExtCatalogData;
class JnDbQntRoomCalculationData;
class QzProgressBar;
class QzQntEntityData;
class QzQntSubEntityData;
class QzQuantitiesData;

class KV_EXPORT JnUiGaebOutputManager {
public:
    /// The number of option rows of the building-parts range (two flag words each).
    static constexpr int kOptionRows = 22;

    JnUiGaebOutputManager();
    virtual ~JnUiGaebOutputManager();
    JnUiGaebOutputManager(const JnUiGaebOutputManager&) = delete;
    JnUiGaebOutputManager& operator=(const JnUiGaebOutputManager&) = delete;

    /// The single instance, created on first call; never null.
    static JnUiGaebOutputManager* instance();

    // ---- data of the working drawing
    /// The unit factors of the working drawing (drawing units to metres) and the kind table.
    void initOutputData();
    double lengthFactor() const { return mLengthFactor; }
    double areaFactor() const { return mAreaFactor; }
    double volumeFactor() const { return mVolumeFactor; }
    const QzArray<int>& kindCodes() const { return mKindCodes; }
    CString getObjectKindName(int kind) const;
    /// A new default record of the kind's class (the caller owns it); null for kinds without one.
    static QzQuantitiesData* createQuantityData(int kind);
    /// The option row of a kind (0..21), 22 for kinds without a row.
    static int getOptionIndex(int kind);
    /// One level of an outline number (width 1, 2 or 4; other widths as 2).
    static CString formatOutlineNumber(int number, int width);
    /// Half away from zero, in 64 bits and clamped to the 32-bit range.
    static int roundToInt(double value);
    static CString getDoorTypeText(int value);
    static CString getDoorSubTypeText(int value);
    static CString getOpeningShapeText(int shape);
    static CString getOpeningSubTypeText(int value);
    static CString getRoofSubTypeText(int value);
    CString getRefurbishClassText(const KvDbObjectId& id);
    static CString getEntityClassText(const KvDbObjectId& id);

    // ---- progress and the owner of the messages
    void beginProgress(int count);
    void stepProgress();
    void endProgress();
    QzProgressBar* progress() const { return mProgress.get(); }
    void setParentWindow(HWND window) { mParentWindow = window; }
    HWND getParentWindow() const { return mParentWindow; }

    // ---- output run
    bool runOutput();
    bool writeOutputFiles(JnUiGaebOutputSettingsData settings);
    bool writeOutputFileAs(JnUiGaebOutputSettingsData settings);
    /// The closing message: the files written, then those that could not be.
    void showResult(QzArray<CString> files, QzArray<CString> failed = QzArray<CString>());
    bool loadOutputSettings(JnUiGaebOutputSettingsData& settings);
    bool saveOutputSettings(const JnUiGaebOutputSettingsData& settings);
    /// The tender folder (registry "GAEBPath" of "Area_Eval") and the base folder put in
    /// front of a relative one; the extension by format and phase.
    static CString tenderFolder();
    static CString baseFolder();
    static CString outputExtension(const JnUiGaebOutputSettingsData& settings);
    /// The drawing's file title (no folder, no extension); empty for a drawing without a file name.
    static CString drawingFileTitle();
    /// Tender folder + title, with the base folder in front unless the folder is absolute.
    static CString pathStem(const CString& folder, const CString& base, const CString& title);

    // ---- quantity collection and merging
    int collectBuildingPartQuantities(QzArray<QzQntEntityData>& records);
    int collectRoomQuantities(JnDbQntRoomCalculationData& rooms);
    void getRoomRangeFlags(const KvDbObjectId& rangeId, unsigned short& flags);
    KvDbObjectId getBuildPartsRangeId(bool automatic);
    void getBuildPartsRangeFlags(const KvDbObjectId& rangeId, QzArray<unsigned int>& flags1,
                                 QzArray<unsigned int>& flags2);
    void collectEntityMaterials(QzArray<QzQntEntityData>& records);
    void collectRoomMaterials(JnDbQntRoomCalculationData& rooms);

    // ---- quantity formulas
    double computeMaterialQuantity(const JnDbExtCatalogData* material, const QzQuantitiesData* record, int kind,
                                   int plyIndex);
    double computeRoomMaterialQuantity(const JnDbExtCatalogData* material, const QzQuantitiesData* record,
                                       const QzQntSubEntityData* surface);
    double computeMaterialQuantityForObject(const JnDbExtCatalogData* material, const KvDbObjectId& objectId,
                                            int plyNumber);
    double computeRoomMaterialQuantityForObject(const JnDbExtCatalogData* material, const KvDbObjectId& objectId,
                                                const KvDbObjectId& ownerId);

private:
    double mLengthFactor = 0.0;
    double mAreaFactor = 0.0;
    double mVolumeFactor = 0.0;
    QzArray<int> mKindCodes;
    QzArray<CString> mKindNames;
    std::unique_ptr<QzProgressBar> mProgress;
    HWND mParentWindow = nullptr;
};
