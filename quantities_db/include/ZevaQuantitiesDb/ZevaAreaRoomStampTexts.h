#pragma once
/// \file The texts of an area room stamp and of its sub-area stamps: which
/// fields a stamp has, how their values are converted and written (units,
/// rounding, labels, suffixes). The plan representation measures and draws
/// what these functions produce.
#include <functional>
#include <vector>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class ZevaDbAreaRoom;

namespace zq {

/// The drawing's settings the stamps read, taken once per drawing pass.
struct ZEVA_QNTDB_API RoomStampSettings {
    int lengthPrecision = 2;
    /// 0 without area rounding, else the rounding type (1 down, 2 up, 3 half up).
    int roundingType = 0;
    /// The rounding step when rounding, else the area precision.
    double stepOrPrecision = 2.0;
    int collectionType = 2;
    /// Reads the settings object of the drawing (null: the working drawing);
    /// false when there is none.
    bool read(KvDbDatabase* db = nullptr);
};

/// How lengths and areas of the drawing become stamp numbers.
struct ZEVA_QNTDB_API StampUnits {
    bool imperial = false;
    /// Drawing unit to metres, or to inches in an imperial drawing.
    double lengthFactor = 1.0;
    /// Writes an imperial value: a length in inches (area false) or an area in
    /// square feet (area true); an imperial drawing gets the framework's
    /// feet-and-inches and square-feet texts. Without one the value is written
    /// with `imperialPrecision` decimals.
    std::function<CString(double value, bool area)> imperialFormatter;
    int imperialPrecision = 2;
    /// The units of the drawing (null: the working drawing); a metre drawing
    /// without a known unit keeps factor 1.
    static StampUnits ofDrawing(KvDbDatabase* db = nullptr);
    /// The area in square metres, or in square feet in an imperial drawing
    /// (square inches are divided by 144).
    double areaValue(double drawingArea) const;
    double lengthValue(double drawingLength) const;
};

/// One field of a stamp: the field's index (the display component it uses)
/// and its text.
struct StampFieldText {
    int index = 0;
    CString text;
};

/// A label prefix as stamps show it: "@" becomes the module's text `textId`,
/// any other label that is not empty is followed by one blank.
ZEVA_QNTDB_API CString stampLabel(const CString& label, unsigned textId);
/// A suffix as stamps show it: every "$" becomes a blank.
ZEVA_QNTDB_API CString stampSuffix(const CString& raw);

/// Builds the stamp texts of the rooms of one drawing pass. The labels and
/// suffixes are read on first need (only stamps that show areas need them).
class ZEVA_QNTDB_API RoomStampTexts {
public:
    RoomStampTexts(const RoomStampSettings& settings, const StampUnits& units);

    /// An area (square drawing units) written with the drawing's rounding.
    CString area(double drawingArea) const;
    /// A length (drawing units) written with the length precision.
    CString length(double drawingLength) const;
    enum class AreaKind { kLiving, kArea, kUnfinished };
    /// One of a room's areas: to a precision the sum of its parts as shown.
    CString roomArea(const ZevaDbAreaRoom& room, AreaKind kind) const;

    /// The fields of the room stamp in measuring order. `freeFields` is the
    /// number of free-attribute fields of the display properties: attributes
    /// beyond it have no field and are not shown.
    void roomFields(const ZevaDbAreaRoom& room, bool storyToNumber, bool storyToName, int freeFields,
                    std::vector<StampFieldText>& out);
    /// The fields of the stamp of sub-area `index` (nothing for an index
    /// outside the room's sub-areas).
    void subAreaFields(const ZevaDbAreaRoom& room, int index, std::vector<StampFieldText>& out);

    const RoomStampSettings& settings() const { return mSettings; }
    const StampUnits& units() const { return mUnits; }

private:
    void readLabels();
    bool showsValues(const ZevaDbAreaRoom& room) const;

    RoomStampSettings mSettings;
    StampUnits mUnits;
    bool mLabelsRead = false;
    CString mLiving, mArea, mUnfinished, mPerimeter, mSector, mTlff, mTluf, mFloorFinish;
    CString mAreaSuffix, mPerimeterSuffix;
};

} // namespace zq
