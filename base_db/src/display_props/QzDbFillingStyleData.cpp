// Window-style and reveal records.
#include "ZevaBaseDb/QzDbFillingStyleData.h"

#include <cmath>
#include <utility>

namespace {
constexpr double kRevealTol = 1e-5;
bool near(double a, double b) { return std::fabs(a - b) <= kRevealTol; }
} // namespace

bool QzSizeData::operator==(const QzSizeData& other) const {
    return width == other.width && height == other.height && rise == other.rise && leaf == other.leaf;
}

QzDbFillingStyleData::QzDbFillingStyleData() = default;
QzDbFillingStyleData::QzDbFillingStyleData(const QzDbFillingStyleData& other) { copyFrom(other); }
QzDbFillingStyleData::QzDbFillingStyleData(QzDbFillingStyleData&& other) { copyFrom(other); }
QzDbFillingStyleData& QzDbFillingStyleData::operator=(const QzDbFillingStyleData& other) {
    if (this != &other) copyFrom(other);
    return *this;
}
QzDbFillingStyleData& QzDbFillingStyleData::operator=(QzDbFillingStyleData&& other) {
    if (this != &other) copyFrom(other);
    return *this;
}
QzDbFillingStyleData::~QzDbFillingStyleData() = default;

void QzDbFillingStyleData::copyFrom(const QzDbFillingStyleData& o) {
    if (this == &o) return;
    frameType = o.frameType;
    styleName = o.styleName;
    description = o.description;
    extraText1 = o.extraText1;
    extraText2 = o.extraText2;
    profileId = o.profileId;
    shape = o.shape;
    styleLength1 = o.styleLength1;
    frameDepth = o.frameDepth;
    frameWidth = o.frameWidth;
    styleLength2 = o.styleLength2;
    styleLength3 = o.styleLength3;
    styleFlag = o.styleFlag;
    standardSizes = o.standardSizes;
    intValues = o.intValues;
    objectIds = o.objectIds;
    windowType = o.windowType;
    fillingType = o.fillingType;
    sashDepth = o.sashDepth;
}

Korv::ErrorStatus QzDbFillingStyleData::init() {
    copyFrom(QzDbFillingStyleData());
    return Korv::eOk;
}

bool QzDbFillingStyleData::rise() const { return shape == 5 || shape == 6 || shape == 7 || shape == 10; }
bool QzDbFillingStyleData::leaf() const { return fillingType == 6 || fillingType == 7 || fillingType == 8; }

void QzDbFillingStyleData::scaleBy(const double& factor) {
    for (INT_PTR i = 0; i < standardSizes.GetSize(); ++i) {
        QzSizeData& s = standardSizes[i];
        s.width *= factor;
        s.height *= factor;
        s.rise *= factor;
        s.leaf *= factor;
    }
}

bool JnDbRevealsData::operator==(const JnDbRevealsData& o) const {
    if (quoin != o.quoin || bevel != o.bevel || finish != o.finish || side != o.side) return false;
    const double mine[] = {distance1, distance2, distance3, distance4, distance5, distance6, distance7, distance8};
    const double theirs[] = {o.distance1, o.distance2, o.distance3, o.distance4,
                             o.distance5, o.distance6, o.distance7, o.distance8};
    for (int i = 0; i < 8; ++i)
        if (!near(mine[i], theirs[i])) return false;
    return useAngle == o.useAngle && near(angle, o.angle);
}

Korv::ErrorStatus JnDbRevealsData::init() {
    *this = JnDbRevealsData();
    return Korv::eOk;
}
