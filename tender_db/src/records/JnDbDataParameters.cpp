/// \file Formula parameters: collecting from several positions and handing values back.
#include "ZevaGaebExportDb/JnDbDataParameters.h"

const JnDbDataParameters::JnDbParamData* JnDbDataParameters::findByName(const CString& name, INT_PTR* at) const {
    for (INT_PTR i = 0; i < mParams.GetSize(); ++i) {
        if (mParams[i].mName == name) {
            if (at) *at = i;
            return &mParams[i];
        }
    }
    return nullptr;
}

void JnDbDataParameters::colectParams(JnDbDataParameters& into) const {
    for (INT_PTR i = 0; i < mParams.GetSize(); ++i) {
        const JnDbParamData& p = mParams[i];
        INT_PTR at = -1;
        if (const JnDbParamData* found = into.findByName(p.mName, &at)) {
            if (found->mbUndefined != p.mbUndefined || found->mValue != p.mValue) {
                if (at < into.mVaries.GetSize()) into.mVaries[at] = true;
            }
        } else {
            into.mParams.Add(p);
            into.mVaries.Add(false);
        }
    }
}

void JnDbDataParameters::setParamValues(const JnDbDataParameters& values) {
    for (INT_PTR i = 0; i < mParams.GetSize(); ++i) {
        INT_PTR at = -1;
        const JnDbParamData* found = values.findByName(mParams[i].mName, &at);
        if (found == nullptr) continue;
        if (at < values.mVaries.GetSize() && values.mVaries[at]) continue;
        mParams[i] = *found;
    }
}

void JnDbDataParameters::setParamDescriptions(const JnDbDataParameters& other) {
    for (INT_PTR i = 0; i < mParams.GetSize(); ++i)
        if (const JnDbParamData* found = other.findByName(mParams[i].mName))
            mParams[i].mDescription = found->mDescription;
}

bool JnDbDataParameters::operator==(const JnDbDataParameters& o) const {
    if (this == &o) return true;
    if (mParams.GetSize() != o.mParams.GetSize()) return false;
    for (INT_PTR i = 0; i < mParams.GetSize(); ++i)
        if (!(mParams[i] == o.mParams[i])) return false;
    return true;
}
