#pragma once
/// \file The named parameters of a position's quantity formula, and, for a list
/// collected from several positions, which parameters vary between them.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "mfcx/CString.h"

class ZEVA_GAEBDB_API JnDbDataParameters {
public:
    struct ZEVA_GAEBDB_API JnDbParamData {
        CString mName;
        CString mDescription;
        bool mbUndefined = false;
        double mValue = 0.0;
        bool operator==(const JnDbParamData& o) const {
            return mName == o.mName && mDescription == o.mDescription && mbUndefined == o.mbUndefined &&
                   mValue == o.mValue;
        }
    };

    const QzArray<JnDbParamData>& getParams() const { return mParams; }
    QzArray<JnDbParamData>& getParams() { return mParams; }
    const QzArray<bool>& getVaries() const { return mVaries; }
    void add(const JnDbParamData& param) { mParams.Add(param); }
    void reset() {
        mParams.RemoveAll();
        mVaries.RemoveAll();
    }

    /// Merges this list into `into`, marking parameters whose values differ.
    void colectParams(JnDbDataParameters& into) const;
    /// Takes the values of `values` that are not marked as varying.
    void setParamValues(const JnDbDataParameters& values);
    /// Takes the descriptions of the parameters of the same name.
    void setParamDescriptions(const JnDbDataParameters& other);

    /// Equal counts and, place by place, equal parameters; the varying marks are not compared.
    bool operator==(const JnDbDataParameters& o) const;
    bool operator!=(const JnDbDataParameters& o) const { return !(*this == o); }

private:
    const JnDbParamData* findByName(const CString& name, INT_PTR* at = nullptr) const;

    QzArray<JnDbParamData> mParams;
    QzArray<bool> mVaries;
};
