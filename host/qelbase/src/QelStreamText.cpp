/// \file Styled texts and display-component objects of graphics streams.
#include <cmath>

#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelStreamKorv.h"

void QelStreamKorv::pushDispComp(const KvRxObject* component) { mDispComps.push_back(component); }

void QelStreamKorv::popDispComp() {
    if (!mDispComps.empty()) mDispComps.pop_back();
}

bool QelStreamKorv::beginDisplayComponent(const KvRxObject* component, KvDbObjectId material, int /*mode*/) {
    pushDispComp(component);
    mComponentMaterials.push_back(material);
    return true;
}

void QelStreamKorv::endDisplayComponent(const KvRxObject*, KvDbObjectId) {
    popDispComp();
    if (!mComponentMaterials.empty()) mComponentMaterials.pop_back();
}

KvDbObjectId QelStreamKorv::currentComponentMaterial() const {
    return mComponentMaterials.empty() ? KvDbObjectId() : mComponentMaterials.back();
}

const KvRxObject* QelStreamKorv::currentDispComp() const { return mDispComps.empty() ? nullptr : mDispComps.back(); }

void QelStreamKorv::streamStyledText(const KvGePoint3d& position, const KvGeVector3d& normal,
                                     const KvGeVector3d& direction, const wchar_t* text, bool raw,
                                     const KvGiTextStyle& style) {
    const KvGeMatrix3d& m = currentTransform();
    streamWcsStyledText(m * position, m * normal, m * direction, text, raw, style);
}

void QelStreamKorv::streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d&, const KvGeVector3d& direction,
                                        const wchar_t* text, bool raw, const KvGiTextStyle& style) {
    const std::wstring drawn = KvGiTextStyle::drawnText(text, raw);
    streamWcsText(position, drawn.c_str(), style.textSize(), direction);
}
