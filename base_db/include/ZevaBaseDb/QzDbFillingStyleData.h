#pragma once
/// \file Plain records of window (filling) styles and of the reveals of an
/// opening, with their defaults, copies, comparison and scaling. They carry
/// values between host styles, the xrecord "REVEALS_DATA" and the dialogs that
/// edit them; what the values mean there belongs to those users.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

/// One standard size of a window style, in drawing units. `rise` counts only
/// for shapes with a rise, `leaf` only for types with a leaf.
struct ZEVA_BASEDB_API QzSizeData {
    double width = 0.0;
    double height = 0.0;
    double rise = 0.0;
    double leaf = 0.0;
    bool operator==(const QzSizeData& other) const;
};

/// The settings of a window style as the system's dialogs edit them.
class ZEVA_BASEDB_API QzDbFillingStyleData {
public:
    /// Frame types (texts: string list 26 of the object-kind catalogue).
    enum FrameType : int { kFrameType0 = 0, kFrameType1 = 1, kFrameType2 = 2 };

    /// Every field takes its `init` value at once.
    QzDbFillingStyleData();
    QzDbFillingStyleData(const QzDbFillingStyleData& other);
    QzDbFillingStyleData(QzDbFillingStyleData&& other);
    QzDbFillingStyleData& operator=(const QzDbFillingStyleData& other);
    QzDbFillingStyleData& operator=(QzDbFillingStyleData&& other);
    ~QzDbFillingStyleData();

    /// Copies every field, texts and lists included.
    void copyFrom(const QzDbFillingStyleData& other);
    /// Resets every field to its default; always 0.
    [[nodiscard]] Korv::ErrorStatus init();
    /// Whether the shape has a rise (shapes 5, 6, 7 and 10).
    bool rise() const;
    /// Whether the type has a leaf (filling types 6, 7 and 8).
    bool leaf() const;
    /// Multiplies every standard size's width, height, rise and leaf.
    void scaleBy(const double& factor);

    int frameType = 1;
    CString styleName;
    CString description;
    CString extraText1;
    CString extraText2;
    KvDbObjectId profileId;
    int shape = 0;
    double styleLength1 = 0.0;
    double frameDepth = 0.0;
    double frameWidth = 0.0;
    double styleLength2 = 0.0;
    double styleLength3 = 0.0;
    bool styleFlag = false;
    QzArray<QzSizeData> standardSizes;
    KvArray<int> intValues;
    KvArray<KvDbObjectId> objectIds;
    int windowType = 1;
    int fillingType = 1;
    /// The sash depth of the host window style (0: not carried).
    double sashDepth = 0.0;
};

/// The reveals of an opening: shapes, side, dimensions and angle.
class ZEVA_BASEDB_API JnDbRevealsData {
public:
    enum RevealQuoin : int { kQuoin0 = 0, kQuoin1 = 1, kQuoin2 = 2 };
    enum RevealBevel : int { kBevel0 = 0, kBevel1 = 1, kBevel2 = 2 };
    enum RevealFinish : int { kFinish0 = 0, kFinish1 = 1, kFinish2 = 2 };
    enum RevealSide : int { kSide0 = 0, kSide1 = 1, kSide2 = 2 };

    /// Equal when the shapes and side match, the distances and the angle differ
    /// by at most 1e-5 and the angle switch matches.
    bool operator==(const JnDbRevealsData& other) const;
    bool operator!=(const JnDbRevealsData& other) const { return !(*this == other); }
    /// Sets the defaults (side 1, angle 45, the rest 0 or false); always 0.
    [[nodiscard]] Korv::ErrorStatus init();

    // Every field starts at its `init` value, so a record is never read unset.
    RevealQuoin quoin = kQuoin0;
    RevealBevel bevel = kBevel0;
    RevealFinish finish = kFinish0;
    RevealSide side = kSide1;
    double distance1 = 0.0;
    double distance2 = 0.0;
    double distance3 = 0.0;
    double distance4 = 0.0;
    double distance5 = 0.0;
    double distance6 = 0.0;
    double distance7 = 0.0;
    double distance8 = 0.0;
    double angle = 45.0;
    bool useAngle = false;
};
