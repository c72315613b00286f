// Display-component data records: copies of host display components, read from
// and written back into them.
#include "ZevaBaseDb/QzDispCompData.h"

#include <cmath>
#include <cwchar>

#include "qeldisplay/QelDispComp.h"

#include "OwnedText.h"

namespace {

using zeva::display_props::copyText;
using zeva::display_props::replaceText;

// Keeps the last failure of the setters that count.
struct Outcome {
    Korv::ErrorStatus es = Korv::eOk;
    void count(Korv::ErrorStatus s) {
        if (s != Korv::eOk) es = s;
    }
};

CString label(UINT id, const wchar_t* fallback) {
    QelRmCString text;
    // Without the resource module the module's own English labels stand in.
    if (!text.loadString(L"ZevaBaseDb", id) || text.IsEmpty()) return CString(fallback);
    return text;
}

} // namespace

// ---- base -------------------------------------------------------------------------------

QzDispCompData::QzDispCompData(const wchar_t* name) : QzDispCompData(name, kDispComp) {}
QzDispCompData::QzDispCompData(const wchar_t* name, Type type) : mName(copyText(name)), mType(type) {}
QzDispCompData::QzDispCompData(const QzDispCompData& other)
    : mName(copyText(other.mName)), mFlag1(other.mFlag1), mFlag2(other.mFlag2), mType(kDispComp) {}
QzDispCompData::~QzDispCompData() { delete[] mName; }

void QzDispCompData::setName(const wchar_t* name) { replaceText(mName, name); }

QzDispCompData* QzDispCompData::clone() const {
    auto* c = new QzDispCompData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompData::setDispComp(QelDispComp& comp) const {
    // The two flags are written but never reported.
    (void)comp.setIsByStyle(mFlag1);
    (void)comp.setIsLocked(mFlag2);
    return Korv::eOk;
}

QzDispCompData& QzDispCompData::operator=(const QelDispComp& comp) {
    mFlag1 = comp.isByStyle();
    mFlag2 = comp.isLocked();
    return *this;
}

QzDispCompData& QzDispCompData::operator=(const QzDispCompData& other) {
    if (this == &other) return *this;
    setName(other.mName);
    mFlag1 = other.mFlag1;
    mFlag2 = other.mFlag2;
    mType = other.mType;
    return *this;
}

// ---- entity -----------------------------------------------------------------------------

KvCmColor QzDispCompEntData::byBlock() {
    KvCmColor c;
    c.setByBlock();
    return c;
}

QzDispCompEntData::QzDispCompEntData(const wchar_t* name) : QzDispCompData(name, kDispCompEnt) {}
QzDispCompEntData::QzDispCompEntData(const wchar_t* name, Type type) : QzDispCompData(name, type) {}
QzDispCompEntData::QzDispCompEntData(const QzDispCompEntData& other) : QzDispCompData(other) {
    setType(kDispCompEnt);
    copyEnt(other);
}

void QzDispCompEntData::copyEnt(const QzDispCompEntData& o) {
    layer = o.layer;
    colorIndex = o.colorIndex;
    color = o.color;
    linetype = o.linetype;
    visible = o.visible;
    lineweight = o.lineweight;
    linetypeScale = o.linetypeScale;
    byMaterialAllowed = o.byMaterialAllowed;
    byMaterial = o.byMaterial;
}

QzDispCompData* QzDispCompEntData::clone() const {
    auto* c = new QzDispCompEntData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompEntData::setDispComp(QelDispCompEnt& comp) const {
    Outcome out;
    out.count(QzDispCompData::setDispComp(static_cast<QelDispComp&>(comp)));
    (void)comp.setIsVisible(visible);
    out.count(comp.setLayerId(layer));
    out.count(comp.setColorIndex(colorIndex));
    out.count(comp.setColor(color));
    out.count(comp.setLinetypeId(linetype));
    out.count(comp.setLineWeight(lineweight));
    out.count(comp.setLinetypeScale(linetypeScale));
    (void)comp.setIsByMaterialAllowed(byMaterialAllowed);
    (void)comp.setIsByMaterial(byMaterial);
    return out.es;
}

QzDispCompEntData& QzDispCompEntData::operator=(const QelDispCompEnt& comp) {
    QzDispCompData::operator=(static_cast<const QelDispComp&>(comp));
    layer = comp.layerId();
    colorIndex = static_cast<unsigned short>(comp.colorIndex());
    color = comp.color();
    linetype = comp.linetypeId();
    visible = comp.isVisible();
    lineweight = comp.lineWeight();
    linetypeScale = comp.linetypeScale();
    byMaterialAllowed = comp.isByMaterialAllowed();
    byMaterial = comp.isByMaterial();
    return *this;
}

QzDispCompEntData& QzDispCompEntData::operator=(const QzDispCompEntData& other) {
    if (this == &other) return *this;
    QzDispCompData::operator=(static_cast<const QzDispCompData&>(other));
    copyEnt(other);
    return *this;
}

bool QzDispCompEntData::operator==(const QzDispCompEntData& o) const {
    return layer == o.layer && colorIndex == o.colorIndex && color == o.color && linetype == o.linetype &&
           visible == o.visible && lineweight == o.lineweight && byMaterialAllowed == o.byMaterialAllowed &&
           byMaterial == o.byMaterial && std::fabs(linetypeScale - o.linetypeScale) <= 1e-6;
}

// ---- hatch ------------------------------------------------------------------------------

CString QzDispCompHatchData::solidFillLabel() { return label(5042, L"SOLIDFILL"); }
CString QzDispCompHatchData::userDefinedLabel() { return label(5224, L"User defined"); }
CString QzDispCompHatchData::userDefinedDoubleLabel() { return label(5225, L"User defined double"); }

QzDispCompHatchData::QzDispCompHatchData(const wchar_t* name) : QzDispCompEntData(name, kDispCompHatch) {}
QzDispCompHatchData::QzDispCompHatchData(const QzDispCompHatchData& other) : QzDispCompEntData(other) { *this = other; }

QzDispCompData* QzDispCompHatchData::clone() const {
    auto* c = new QzDispCompHatchData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompHatchData::setDispComp(QelDispCompHatch& comp) const {
    Outcome out;
    out.count(QzDispCompEntData::setDispComp(static_cast<QelDispCompEnt&>(comp)));
    const CString& p = patternName;
    if (p == solidFillLabel()) {
        (void)comp.setPatternName(p.GetString());
        (void)comp.setPatternType(3);
        (void)comp.setIsPatternDouble(doubleHatch);
    } else if (p == userDefinedLabel() || p == userDefinedDoubleLabel()) {
        (void)comp.setPatternName(p.GetString());
        out.count(comp.setPatternType(0));
        (void)comp.setIsPatternDouble(p == userDefinedDoubleLabel());
    } else {
        if (comp.patternName() != p.GetString() || p == L"ANSI31") {
            out.count(comp.setPatternType(patternType));
            out.count(comp.setPatternName(p.GetString()));
        } else {
            out.count(comp.setPatternType(patternType));
        }
        (void)comp.setIsPatternDouble(doubleHatch);
    }
    (void)comp.setIsOrientedToObject(hatchSwitch);
    out.count(comp.setPatternScale(scale));
    out.count(comp.setPatternAngle(angle));
    out.count(comp.setPatternSpacing(spacing));
    return out.es;
}

QzDispCompHatchData& QzDispCompHatchData::operator=(const QelDispCompHatch& comp) {
    QzDispCompEntData::operator=(static_cast<const QelDispCompEnt&>(comp));
    patternType = comp.patternType();
    patternName = patternType == 3 ? solidFillLabel() : CString(comp.patternName().c_str());
    doubleHatch = comp.isPatternDouble();
    hatchSwitch = comp.isOrientedToObject();
    scale = comp.patternScale();
    angle = comp.patternAngle();
    spacing = comp.patternSpacing();
    return *this;
}

QzDispCompHatchData& QzDispCompHatchData::operator=(const QzDispCompHatchData& o) {
    if (this == &o) return *this;
    QzDispCompEntData::operator=(static_cast<const QzDispCompEntData&>(o));
    patternType = o.patternType;
    patternName = o.patternName;
    scale = o.scale;
    angle = o.angle;
    hatchSwitch = o.hatchSwitch;
    spacing = o.spacing;
    doubleHatch = o.doubleHatch;
    return *this;
}

// ---- custom opening blocks --------------------------------------------------------------

QzDispCompCustomOpeningBlockData::QzDispCompCustomOpeningBlockData(const wchar_t* name)
    : QzDispCompEntData(name, kCustomOpeningBlock) {}
QzDispCompCustomOpeningBlockData::QzDispCompCustomOpeningBlockData(const wchar_t* name, Type type)
    : QzDispCompEntData(name, type) {}
QzDispCompCustomOpeningBlockData::QzDispCompCustomOpeningBlockData(const QzDispCompCustomOpeningBlockData& other)
    : QzDispCompEntData(other) {
    *this = other;
    setType(kCustomOpeningBlock);
}

QzDispCompData* QzDispCompCustomOpeningBlockData::clone() const {
    auto* c = new QzDispCompCustomOpeningBlockData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompCustomOpeningBlockData::setDispComp(QelCustomOpeningBlock& comp) const {
    Outcome out;
    out.count(QzDispCompEntData::setDispComp(static_cast<QelDispCompEnt&>(comp)));
    out.count(comp.setBlockId(block));
    out.count(comp.setMirrorInX(flags[0]));
    out.count(comp.setMirrorInY(flags[1]));
    out.count(comp.setScaleToWidth(flags[2]));
    out.count(comp.setScaleToHeight(flags[3]));
    out.count(comp.setScaleToDepth(flags[4]));
    out.count(comp.setLockAspectRatio(flags[5]));
    out.count(comp.setIsFramePart(flags[6]));
    out.count(comp.setInsertionPointX(values[0]));
    out.count(comp.setInsertionPointY(values[1]));
    out.count(comp.setInsertionPointZ(values[2]));
    out.count(comp.setInsertionOffset(vector));
    return out.es;
}

QzDispCompCustomOpeningBlockData& QzDispCompCustomOpeningBlockData::operator=(const QelCustomOpeningBlock& c) {
    QzDispCompEntData::operator=(static_cast<const QelDispCompEnt&>(c));
    block = c.blockId();
    flags[0] = c.mirrorInX();
    flags[1] = c.mirrorInY();
    flags[2] = c.scaleToWidth();
    flags[3] = c.scaleToHeight();
    flags[4] = c.scaleToDepth();
    flags[5] = c.lockAspectRatio();
    flags[6] = c.isFramePart();
    values[0] = c.insertionPointX();
    values[1] = c.insertionPointY();
    values[2] = c.insertionPointZ();
    vector = c.insertionOffset();
    return *this;
}

QzDispCompCustomOpeningBlockData&
QzDispCompCustomOpeningBlockData::operator=(const QzDispCompCustomOpeningBlockData& o) {
    if (this == &o) return *this;
    QzDispCompEntData::operator=(static_cast<const QzDispCompEntData&>(o));
    block = o.block;
    for (int i = 0; i < 7; ++i) flags[i] = o.flags[i];
    for (int i = 0; i < 3; ++i) values[i] = o.values[i];
    vector = o.vector;
    return *this;
}

QzDispCompCustomOpenFillerBlockData::QzDispCompCustomOpenFillerBlockData(const wchar_t* name)
    : QzDispCompCustomOpeningBlockData(name, kCustomOpenFillerBlock) {}
QzDispCompCustomOpenFillerBlockData::QzDispCompCustomOpenFillerBlockData(
    const QzDispCompCustomOpenFillerBlockData& other)
    : QzDispCompCustomOpeningBlockData(other) {
    *this = other;
}

QzDispCompData* QzDispCompCustomOpenFillerBlockData::clone() const {
    auto* c = new QzDispCompCustomOpenFillerBlockData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompCustomOpenFillerBlockData::setDispComp(QelCustomOpenFillerBlock& comp) const {
    Outcome out;
    out.count(QzDispCompCustomOpeningBlockData::setDispComp(static_cast<QelCustomOpeningBlock&>(comp)));
    out.count(comp.setFillerPosition(fillerValue));
    return out.es;
}

QzDispCompCustomOpenFillerBlockData& QzDispCompCustomOpenFillerBlockData::operator=(const QelCustomOpenFillerBlock& c) {
    QzDispCompCustomOpeningBlockData::operator=(static_cast<const QelCustomOpeningBlock&>(c));
    fillerValue = c.fillerPosition();
    return *this;
}

QzDispCompCustomOpenFillerBlockData&
QzDispCompCustomOpenFillerBlockData::operator=(const QzDispCompCustomOpenFillerBlockData& o) {
    if (this == &o) return *this;
    QzDispCompCustomOpeningBlockData::operator=(static_cast<const QzDispCompCustomOpeningBlockData&>(o));
    fillerValue = o.fillerValue;
    return *this;
}

QzDispCompCustomWindowBlockData::QzDispCompCustomWindowBlockData(const wchar_t* name)
    : QzDispCompCustomOpeningBlockData(name, kCustomWindowBlock) {}
QzDispCompCustomWindowBlockData::QzDispCompCustomWindowBlockData(const QzDispCompCustomWindowBlockData& other)
    : QzDispCompCustomOpeningBlockData(other) {
    *this = other;
}

QzDispCompData* QzDispCompCustomWindowBlockData::clone() const {
    auto* c = new QzDispCompCustomWindowBlockData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompCustomWindowBlockData::setDispComp(QelCustomWindowBlock& comp) const {
    Outcome out;
    out.count(QzDispCompCustomOpeningBlockData::setDispComp(static_cast<QelCustomOpeningBlock&>(comp)));
    out.count(comp.setWindowPart(windowValue));
    out.count(comp.setIsSashPart(windowFlag));
    out.count(comp.setPaneMode(placementMode));
    out.count(comp.setPaneNumber(static_cast<int8_t>(placementCount)));
    return out.es;
}

QzDispCompCustomWindowBlockData& QzDispCompCustomWindowBlockData::operator=(const QelCustomWindowBlock& c) {
    QzDispCompCustomOpeningBlockData::operator=(static_cast<const QelCustomOpeningBlock&>(c));
    windowValue = c.windowPart();
    windowFlag = c.isSashPart();
    placementMode = c.paneMode();
    placementCount = static_cast<unsigned char>(c.paneNumber());
    return *this;
}

QzDispCompCustomWindowBlockData& QzDispCompCustomWindowBlockData::operator=(const QzDispCompCustomWindowBlockData& o) {
    if (this == &o) return *this;
    QzDispCompCustomOpeningBlockData::operator=(static_cast<const QzDispCompCustomOpeningBlockData&>(o));
    windowValue = o.windowValue;
    windowFlag = o.windowFlag;
    placementMode = o.placementMode;
    placementCount = o.placementCount;
    return *this;
}

// ---- muntins ----------------------------------------------------------------------------

QzDispCompWindowMuntinsBlockData::QzDispCompWindowMuntinsBlockData(const wchar_t* name)
    : QzDispCompEntData(name, kWindowMuntinsBlock) {}
QzDispCompWindowMuntinsBlockData::QzDispCompWindowMuntinsBlockData(const QzDispCompWindowMuntinsBlockData& other)
    : QzDispCompEntData(other) {
    *this = other;
}
QzDispCompWindowMuntinsBlockData::~QzDispCompWindowMuntinsBlockData() { delete[] mBlockName; }

void QzDispCompWindowMuntinsBlockData::setBlockName(const wchar_t* name) { replaceText(mBlockName, name); }

QzDispCompData* QzDispCompWindowMuntinsBlockData::clone() const {
    auto* c = new QzDispCompWindowMuntinsBlockData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompWindowMuntinsBlockData::setDispComp(QelWindowMuntinsBlock& comp) const {
    Outcome out;
    out.count(QzDispCompEntData::setDispComp(static_cast<QelDispCompEnt&>(comp)));
    // Field by field in the block's order; drawings already hold this layout.
    out.count(comp.setPattern(patternMode));
    out.count(comp.setLightsHigh(topPanePattern));
    out.count(comp.setLightsWide(litesPattern));
    out.count(comp.setHubStyle(hubStyle));
    out.count(comp.setPatternCount(patternCount));
    out.count(comp.setLitesCountA(litesCountA));
    out.count(comp.setLitesCountB(litesCountB));
    out.count(comp.setTopPaneCount(topPaneCount));
    out.count(comp.setMuntinWidth(muntinWidth));
    out.count(comp.setMuntinDepth(muntinDepth));
    out.count(comp.setIsConvertedToBlock(firstOption));
    out.count(comp.setIsShownInPlan(secondOption));
    out.count(comp.setBlockName(mBlockName ? mBlockName : L""));
    out.count(comp.setHubRadius(muntinRadius));
    return out.es;
}

QzDispCompWindowMuntinsBlockData& QzDispCompWindowMuntinsBlockData::operator=(const QelWindowMuntinsBlock& c) {
    QzDispCompEntData::operator=(static_cast<const QelDispCompEnt&>(c));
    patternMode = c.pattern();
    topPanePattern = c.lightsHigh();
    litesPattern = c.lightsWide();
    hubStyle = c.hubStyle();
    patternCount = c.patternCount();
    litesCountA = c.litesCountA();
    litesCountB = c.litesCountB();
    topPaneCount = c.topPaneCount();
    muntinWidth = c.muntinWidth();
    muntinDepth = c.muntinDepth();
    firstOption = c.isConvertedToBlock();
    secondOption = c.isShownInPlan();
    setBlockName(c.blockName().c_str());
    muntinRadius = c.hubRadius();
    return *this;
}

QzDispCompWindowMuntinsBlockData&
QzDispCompWindowMuntinsBlockData::operator=(const QzDispCompWindowMuntinsBlockData& o) {
    if (this == &o) return *this;
    QzDispCompEntData::operator=(static_cast<const QzDispCompEntData&>(o));
    patternMode = o.patternMode;
    topPanePattern = o.topPanePattern;
    litesPattern = o.litesPattern;
    hubStyle = o.hubStyle;
    patternCount = o.patternCount;
    litesCountA = o.litesCountA;
    litesCountB = o.litesCountB;
    topPaneCount = o.topPaneCount;
    muntinWidth = o.muntinWidth;
    muntinDepth = o.muntinDepth;
    firstOption = o.firstOption;
    secondOption = o.secondOption;
    setBlockName(o.mBlockName);
    muntinRadius = o.muntinRadius;
    return *this;
}

// ---- member blocks ----------------------------------------------------------------------

QzDispCompCustomMemberBlockData::QzDispCompCustomMemberBlockData(const wchar_t* name)
    : QzDispCompEntData(name, kCustomMemberBlock) {}
QzDispCompCustomMemberBlockData::QzDispCompCustomMemberBlockData(const QzDispCompCustomMemberBlockData& other)
    : QzDispCompEntData(other) {
    *this = other;
}

QzDispCompData* QzDispCompCustomMemberBlockData::clone() const {
    auto* c = new QzDispCompCustomMemberBlockData();
    *c = *this;
    return c;
}

Korv::ErrorStatus QzDispCompCustomMemberBlockData::setDispComp(QelCustomMemberBlock& comp) const {
    Outcome out;
    out.count(QzDispCompEntData::setDispComp(static_cast<QelDispCompEnt&>(comp)));
    out.count(comp.setBlockId(block));
    out.count(comp.setMirrorInX(flags[0]));
    out.count(comp.setMirrorInY(flags[1]));
    out.count(comp.setScaleToFit(flags[2]));
    out.count(comp.setLockAspectRatio(flags[3]));
    out.count(comp.setNodeIndex(intValue));
    out.count(comp.setStartOffset(reals[0]));
    out.count(comp.setEndOffset(reals[1]));
    out.count(comp.setRotation(reals[2]));
    out.count(comp.setJustification(enumValue));
    out.count(comp.setInsertionOffset(vector));
    return out.es;
}

QzDispCompCustomMemberBlockData& QzDispCompCustomMemberBlockData::operator=(const QelCustomMemberBlock& c) {
    QzDispCompEntData::operator=(static_cast<const QelDispCompEnt&>(c));
    block = c.blockId();
    flags[0] = c.mirrorInX();
    flags[1] = c.mirrorInY();
    flags[2] = c.scaleToFit();
    flags[3] = c.lockAspectRatio();
    intValue = c.nodeIndex();
    reals[0] = c.startOffset();
    reals[1] = c.endOffset();
    reals[2] = c.rotation();
    enumValue = c.justification();
    vector = c.insertionOffset();
    return *this;
}

QzDispCompCustomMemberBlockData& QzDispCompCustomMemberBlockData::operator=(const QzDispCompCustomMemberBlockData& o) {
    if (this == &o) return *this;
    QzDispCompEntData::operator=(static_cast<const QzDispCompEntData&>(o));
    block = o.block;
    for (int i = 0; i < 4; ++i) flags[i] = o.flags[i];
    intValue = o.intValue;
    for (int i = 0; i < 3; ++i) reals[i] = o.reals[i];
    enumValue = o.enumValue;
    vector = o.vector;
    return *this;
}
