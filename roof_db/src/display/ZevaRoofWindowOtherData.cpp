/// \file The other-data records of opening and roof-window display properties.
#include <cmath>
#include <cstdint>

#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"

namespace {
// The roof-window display properties of either kind (null for anything else).
QelDbDispPropsWindow* roofWindowProps(QelDbDispProps* props) {
    if (ZevaDbDispPropsRoofWindow::cast(props) != nullptr || ZevaDbDispPropsRoofWindowSection::cast(props) != nullptr)
        return static_cast<QelDbDispPropsWindow*>(props);
    return nullptr;
}
// A percentage as the record keeps it: truncated toward zero, the low 8 bits of the integer.
uint8_t wholePercent(double percent) {
    if (!std::isfinite(percent)) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(std::trunc(percent)) & 0xFF);
}
} // namespace

QzDbAbstractNodeData* ZevaDbDispPropsOpeningBaseOther::clone() const {
    auto* copy = new ZevaDbDispPropsOpeningBaseOther;
    copy->copyFrom(this);
    return copy;
}

void ZevaDbDispPropsOpeningBaseOther::clear() {
    QzDbAbstractOtherData::clear();
    mRespectCutPlane = false;
}

void ZevaDbDispPropsOpeningBaseOther::copyFrom(const QzDbAbstractOtherData* other) {
    QzDbAbstractOtherData::copyFrom(other);
    if (const auto* o = dynamic_cast<const ZevaDbDispPropsOpeningBaseOther*>(other)) {
        (void)setDisableCustomBlocks(o->disableCustomBlocks());
        mRespectCutPlane = o->mRespectCutPlane;
    }
}

void ZevaDbDispPropsOpeningBaseOther::getData(QelDbDispProps* props) {
    const QelDbDispPropsOpeningBase* opening = QelDbDispPropsOpeningBase::cast(props);
    if (opening == nullptr) return;
    (void)setDisableCustomBlocks(opening->customBlocksDisabled());
    mRespectCutPlane = opening->respectsContainerCutPlane();
}

void ZevaDbDispPropsOpeningBaseOther::applyData(QelDbDispProps*& props) const {
    QelDbDispPropsOpeningBase* opening = QelDbDispPropsOpeningBase::cast(props);
    if (opening == nullptr) return;
    (void)opening->setCustomBlocksDisabled(disableCustomBlocks());
    (void)opening->setRespectsContainerCutPlane(mRespectCutPlane);
}

Korv::ErrorStatus ZevaDbDispPropsOpeningBaseOther::setRespectContainerCutPlane(const bool& on) {
    mRespectCutPlane = on;
    return Korv::eOk;
}

QzDbAbstractNodeData* ZevaDbDispPropsRoofWindowOther::clone() const {
    auto* copy = new ZevaDbDispPropsRoofWindowOther;
    copy->copyFrom(this);
    return copy;
}

void ZevaDbDispPropsRoofWindowOther::clear() {
    ZevaDbDispPropsOpeningBaseOther::clear();
    mOverridePercent = false;
    mPercent = 0;
    mDisableMuntins = false;
}

void ZevaDbDispPropsRoofWindowOther::copyFrom(const QzDbAbstractOtherData* other) {
    ZevaDbDispPropsOpeningBaseOther::copyFrom(other);
    if (const auto* o = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(other)) {
        mOverridePercent = o->mOverridePercent;
        mPercent = o->mPercent;
        mDisableMuntins = o->mDisableMuntins;
    }
}

void ZevaDbDispPropsRoofWindowOther::getData(QelDbDispProps* props) {
    if (props == nullptr) return;
    ZevaDbDispPropsOpeningBaseOther::getData(props);
    if (const QelDbDispPropsWindow* window = roofWindowProps(props)) {
        mOverridePercent = window->overridesOpeningPercentage();
        mPercent = wholePercent(window->openingPercentage());
        mDisableMuntins = window->muntinsDisabled();
    }
}

void ZevaDbDispPropsRoofWindowOther::applyData(QelDbDispProps*& props) const {
    ZevaDbDispPropsOpeningBaseOther::applyData(props);
    if (QelDbDispPropsWindow* window = roofWindowProps(props)) {
        (void)window->setOverridesOpeningPercentage(mOverridePercent);
        (void)window->setOpeningPercentage(static_cast<double>(mPercent));
        (void)window->setMuntinsDisabled(mDisableMuntins);
    }
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowOther::setOverrideOpeningPercent(const bool& on) {
    mOverridePercent = on;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispPropsRoofWindowOther::setOpeningPctOverride(const uint8_t& percent) {
    mPercent = percent;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispPropsRoofWindowOther::setDisableMuntins(const bool& on) {
    mDisableMuntins = on;
    return Korv::eOk;
}
