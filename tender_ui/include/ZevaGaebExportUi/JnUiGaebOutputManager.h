#pragma once
/// \file The tender output manager: unit factors of the working drawing, the table of
/// building-part kinds, the progress meter, the output run, the quantity collection and
/// merging, the quantity formulas and the small services the writers call.
#include <cstdint>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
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

    /// The outline a bill declares: the characters of each of its five section levels
    /// and the digits of its position numbers (one index character follows, never written).
    struct OutlineBreakdown {
        static constexpr int kLevels = 5;
        /// The whole outline number of both formats, the index character included.
        static constexpr int kMaxLength = 14;
        int levels[kLevels] = {1, 2, 2, 2, 2};
        int item = 4;
        /// The characters of the five levels together.
        int levelLength() const;
    };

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
    const QzArray<QzQntEntityType>& kindCodes() const { return mKindCodes; }
    CString getObjectKindName(QzQntEntityType kind) const;
    /// A new default record of the kind's class (the caller owns it); null for kinds without one.
    static QzQuantitiesData* createQuantityData(QzQntEntityType kind);
    /// The option row of a kind (0..21), 22 for kinds without a row.
    static int getOptionIndex(QzQntEntityType kind);
    /// One level of an outline number (width 1, 2 or 4; other widths as 2).
    static CString formatOutlineNumber(int number, int width);
    /// A section level of `width` characters: below 10^width the decimal number with
    /// leading zeros (width 1: one character of the alphabet, wrapping at 62), from there
    /// on the strings of the alphabet that hold a letter, in order, so that no two numbers
    /// collide. Width 2 numbers as formatOutlineNumber does. Empty when the number does
    /// not fit (negative, or 62^width and more for width 2 and up).
    static CString formatOutlineLevel(int number, int width);
    /// A position number of `width` digits with leading zeros; empty when it does not fit.
    static CString formatItemNumber(int number, int width);
    /// The breakdown for a bill whose largest section number at level i is largest[i]
    /// (0 for a level without sections) and whose largest position number is
    /// `largestItem`: the usual 1, 2, 2, 2, 2 and 4 when they hold the numbers, else the
    /// widths the numbers need, topped up towards the usual ones while the outline
    /// stays within `maxLength` characters. False, and `breakdown` unchanged, when no
    /// breakdown of that length holds the numbers; `overflow` (when given) then names
    /// the first part that outgrows its usual width (0 to 4 a level, 5 the positions).
    static bool chooseOutlineBreakdown(const int largest[OutlineBreakdown::kLevels], int largestItem,
                                       OutlineBreakdown& breakdown, int maxLength = OutlineBreakdown::kMaxLength,
                                       int* overflow = nullptr);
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
    /// The closing message: the files written, then a line for each bill that could not be
    /// written, naming its path and the reason ("… konnte nicht geschrieben werden: …").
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
    double computeMaterialQuantity(const JnDbExtCatalogData* material, const QzQuantitiesData* record,
                                   QzQntEntityType kind, int plyIndex);
    double computeRoomMaterialQuantity(const JnDbExtCatalogData* material, const QzQuantitiesData* record,
                                       const QzQntSubEntityData* surface);
    double computeMaterialQuantityForObject(const JnDbExtCatalogData* material, const KvDbObjectId& objectId,
                                            int plyNumber);
    double computeRoomMaterialQuantityForObject(const JnDbExtCatalogData* material, const KvDbObjectId& objectId,
                                                const KvDbObjectId& ownerId);
    /// Whether the formula of the quantity computed last could not be evaluated (its 0 is
    /// no quantity); `unknown` gets the names left in it that no keyword replaced.
    bool lastFormulaFailed(CString& unknown) const;

private:
    /// Evaluates a prepared formula and notes whether it failed, and on what names; a
    /// formula with `distrusted` names (see distrustedNames) fails on them unevaluated.
    double evaluated(CString& formula, const QzArray<CString>& keywords, const CString& distrusted);
    bool mFormulaFailed = false;
    CString mUnknownNames;
    double mLengthFactor = 0.0;
    double mAreaFactor = 0.0;
    double mVolumeFactor = 0.0;
    QzArray<QzQntEntityType> mKindCodes;
    QzArray<CString> mKindNames;
    std::unique_ptr<QzProgressBar> mProgress;
    HWND mParentWindow = nullptr;
};
