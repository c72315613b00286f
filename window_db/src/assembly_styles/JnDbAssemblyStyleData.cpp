/// \file The parametric assembly style records: modified bits, defaults, the clamping of
/// infill heights and parapets, and the names of infill types.
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"

#include <cmath>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {

// The object kinds of doors and windows in the object-kind catalogue.
constexpr QzDbDefinesManager::Object kDoorKind = 42;
constexpr QzDbDefinesManager::Object kWindowKind = QzDbDefinesManager::kWindow;

double fromMetres(double metres) {
    QzDbUtils::transfFromMetersInDWGUnit(metres);
    return metres;
}

double minimumInfillHeight() {
    double m = 0;
    // Always 0: a value that is no number falls back to the default.
    (void)JnDbAssemblyStyleManager::getStyleInfillMinimumHeight(m);
    return m;
}

} // namespace

// ---- frame and mullion ----

JnDbAssemblyStyleEdgeData::JnDbAssemblyStyleEdgeData() : JnDbBitFlag(3) {}
JnDbAssemblyStyleEdgeData::~JnDbAssemblyStyleEdgeData() = default;

void JnDbAssemblyStyleEdgeData::setEnabled(bool on) {
    setModified(0, true);
    mEnabled = on;
}

void JnDbAssemblyStyleEdgeData::setWidth(double width) {
    setModified(1, true);
    mWidth = width;
}

void JnDbAssemblyStyleEdgeData::setDepth(double depth) {
    setModified(2, true);
    mDepth = depth;
}

void JnDbAssemblyStyleEdgeData::validateData(bool fromSizes) {
    if (fromSizes) {
        mEnabled = std::fabs(mWidth) > 1e-6 || std::fabs(mDepth) > 1e-6;
    } else if (!mEnabled) {
        mWidth = 0;
        mDepth = 0;
    }
}

// ---- infill ----

JnDbAssemblyStyleInfillData::JnDbAssemblyStyleInfillData() : JnDbBitFlag(6) {}
JnDbAssemblyStyleInfillData::~JnDbAssemblyStyleInfillData() = default;

void JnDbAssemblyStyleInfillData::setType(Type type) {
    setModified(0, true);
    mType = type;
}

void JnDbAssemblyStyleInfillData::setType() {
    KvRxClass* cls = QzDbUtils::getClass(mStyle, false);
    if (cls == nullptr) return;
    if (cls->isDerivedFrom(QelDbDoorStyle::desc())) setType(kDoor);
    else if (cls->isDerivedFrom(QelDbWindowStyle::desc())) setType(kWindow);
}

bool JnDbAssemblyStyleInfillData::matchStyleToType() {
    if (mType != kDoor && mType != kWindow) return true;
    KvRxClass* cls = QzDbUtils::getClass(mStyle, false);
    KvRxClass* wanted = mType == kDoor ? QelDbDoorStyle::desc() : QelDbWindowStyle::desc();
    if (cls != nullptr && cls->isDerivedFrom(wanted)) return true;
    const KvDbObjectId standard = getStandardInfillId(mType);
    if (standard.isNull()) return false;
    setStyle(standard);
    return true;
}

void JnDbAssemblyStyleInfillData::setWidth(double width) {
    setModified(1, true);
    mWidth = width;
}

void JnDbAssemblyStyleInfillData::setStyle(const KvDbObjectId& style) {
    setModified(5, true);
    mStyle = style;
}

void JnDbAssemblyStyleInfillData::setHeightParameter(HeightParameter parameter) {
    setModified(4, true);
    mHeightParameter = parameter;
}

Korv::ErrorStatus JnDbAssemblyStyleInfillData::setHeight(double height, const JnDbAssemblyStyleData& style) {
    return setHeightParapet(height, style.getHeight(), style.getFrame().getWidth(), style.getMullion().getWidth(),
                            true);
}

Korv::ErrorStatus JnDbAssemblyStyleInfillData::setParapet(double parapet, const JnDbAssemblyStyleData& style) {
    return setHeightParapet(parapet, style.getHeight(), style.getFrame().getWidth(), style.getMullion().getWidth(),
                            false);
}

Korv::ErrorStatus JnDbAssemblyStyleInfillData::setHeightParapet(double value, double total, double, double,
                                                                bool isHeight) {
    double m = 0;
    Korv::ErrorStatus status = JnDbAssemblyStyleManager::getStyleInfillMinimumHeight(m);
    const double lower = isHeight ? m : 0.0;
    const double upper = isHeight ? total : total - m;
    int c1 = QzDbGeometryUtils::compareDouble(value, lower, 0);
    int c2 = QzDbGeometryUtils::compareDouble(value, upper, 0);
    if (c1 < 0) {
        value = lower;
        c1 = 0;
        status = Korv::eBadInput;
    } else if (c2 > 0) {
        value = upper;
        c2 = 0;
        status = Korv::eDataMissing;
    }
    if (isHeight) {
        mHeight = value;
        mParapet = c2 == 0 ? 0.0 : total - mHeight;
    } else {
        mParapet = value;
        mHeight = c1 == 0 ? total : total - mParapet;
    }
    setModified(2, true);
    setModified(3, true);
    return status;
}

void JnDbAssemblyStyleInfillData::setToStandard(Type type, const JnDbAssemblyStyleData& style) {
    mType = type;
    mIndex = -1;
    mWidth = fromMetres(1.1);
    mHeightParameter = kHeight;
    if (type == kDoor) {
        (void)setParapet(0.0, style);
        mStyle = getStandardInfillId(kDoor);
    } else if (type == kWindow) {
        (void)setParapet(fromMetres(0.75), style);
        mStyle = getStandardInfillId(kWindow);
    } else {
        (void)setParapet(fromMetres(0.75), style);
        mStyle = KvDbObjectId();
    }
}

const wchar_t* JnDbAssemblyStyleInfillData::getNameFromType() const {
    if (mType == kDoor) return QzDbDefinesManager::instance().objectName(kDoorKind);
    if (mType == kWindow) return QzDbDefinesManager::instance().objectName(kWindowKind);
    return nullptr;
}

int JnDbAssemblyStyleInfillData::getTypeFromName(const wchar_t* name) {
    if (name == nullptr) return -1;
    const wchar_t* door = QzDbDefinesManager::instance().objectName(kDoorKind);
    const wchar_t* window = QzDbDefinesManager::instance().objectName(kWindowKind);
    if (door != nullptr && std::wcscmp(name, door) == 0) return kDoor;
    if (window != nullptr && std::wcscmp(name, window) == 0) return kWindow;
    return -1;
}

KvDbObjectId JnDbAssemblyStyleInfillData::getStandardInfillId(Type type) {
    if (type == kDoor) {
        QelDictDoorStyle doors;
        if (doors.openDictionary() != Korv::eOk) return KvDbObjectId();
        return doors.getAt(qelarch::standardStyleName());
    }
    if (type == kWindow) {
        QelDictWindowStyle windows;
        if (windows.openDictionary() != Korv::eOk) return KvDbObjectId();
        return windows.getAt(qelarch::standardStyleName());
    }
    return KvDbObjectId();
}

// ---- style ----

JnDbAssemblyStyleData::JnDbAssemblyStyleData() : JnDbBitFlag(6) {}
JnDbAssemblyStyleData::~JnDbAssemblyStyleData() = default;

void JnDbAssemblyStyleData::setType(Type type) {
    setModified(0, true);
    mType = type;
}

void JnDbAssemblyStyleData::setGridType(GridType type) {
    setModified(1, true);
    mGridType = type;
}

void JnDbAssemblyStyleData::setName(const wchar_t* name) {
    if (name == nullptr) return;
    setModified(2, true);
    mName = name;
}

void JnDbAssemblyStyleData::setDescription(const wchar_t* description) {
    if (description == nullptr) return;
    setModified(3, true);
    mDescription = description;
}

void JnDbAssemblyStyleData::setWidth(double width) {
    setModified(5, true);
    mWidth = width;
}

Korv::ErrorStatus JnDbAssemblyStyleData::setHeight(double height) {
    const double m = minimumInfillHeight();
    setModified(4, true);
    if (QzDbGeometryUtils::compareDouble(height, m, 0) < 0) {
        mHeight = m;
        return Korv::eBadInput;
    }
    mHeight = height;
    return Korv::eOk;
}

void JnDbAssemblyStyleData::getHeight(bool& fromInfills, double& height) const {
    fromInfills = true;
    height = 0;
    for (INT_PTR i = 0; i < mInfills.GetSize() && fromInfills; ++i) {
        const JnDbAssemblyStyleInfillData& infill = mInfills[i];
        if (infill.getType() == JnDbAssemblyStyleInfillData::kNone) continue;
        fromInfills = infill.getType() == JnDbAssemblyStyleInfillData::kWindow && infill.getParapet() > 1e-6;
        height = std::max(height, infill.getHeight());
    }
    if (!fromInfills) height = mHeight;
}

bool JnDbAssemblyStyleData::isModified() const {
    if (!isAllModified(false) || !mFrame.isAllModified(false) || !mMullion.isAllModified(false)) return true;
    for (INT_PTR i = 0; i < mInfills.GetSize(); ++i)
        if (!mInfills[i].isAllModified(false)) return true;
    return false;
}

void JnDbAssemblyStyleData::setAllModified(bool value) {
    JnDbBitFlag::setAllModified(value);
    mFrame.setAllModified(value);
    mMullion.setAllModified(value);
    for (INT_PTR i = 0; i < mInfills.GetSize(); ++i) mInfills[i].setAllModified(value);
}

void JnDbAssemblyStyleData::setToStandard() {
    mType = kParametric;
    mGridType = kGridCustom;
    mHeight = fromMetres(2.01);
    for (JnDbAssemblyStyleEdgeData* edge : {&mFrame, &mMullion}) {
        edge->setWidth(fromMetres(0.06));
        edge->setDepth(fromMetres(0.06));
        edge->validateData(true);
    }
    mInfills.SetSize(3);
    for (int i = 0; i < 3; ++i) mInfills[i].setToStandard(static_cast<JnDbAssemblyStyleInfillData::Type>(i), *this);
}

void JnDbAssemblyStyleData::getCustomShapeProfileName(const wchar_t* styleName, CString& out) {
    out.Empty();
    if (styleName == nullptr) return;
    out.Format(L"%s(%s)", zw::moduleText(8382).c_str(), styleName);
}
