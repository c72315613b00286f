#pragma once
/// \file The detail-component manager: implemented by the priorities plug-in, handed
/// through the UI framework to the quantities plug-in, which gives it to the
/// quantity calculation (that deletes it when handed null).
#include "mfcx/CString.h"

class KvDbEntity;

class JnDbDtlCompManager {
public:
    JnDbDtlCompManager() = default;
    JnDbDtlCompManager(const JnDbDtlCompManager&) = delete;
    JnDbDtlCompManager& operator=(const JnDbDtlCompManager&) = delete;
    virtual ~JnDbDtlCompManager() = default;

    /// The entity's detail-component name and value, lengths written with `lengthPrecision`.
    virtual void getDetailComponentTexts(const KvDbEntity* entity, CString& name, CString& value,
                                         double lengthPrecision) = 0;
};
