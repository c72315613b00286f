#pragma once
/// \file Double of the tender-export plug-in's user-interface services, handed to the
/// tender service (ZevaIfGaebExport::setUiInterface): counts the calls it answers and its
/// own destruction. Header-only.
#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"

namespace testkit {

class GaebUiDouble : public ZevaIfDbGaeDbUiInterface {
public:
    /// `destroyed` (optional) is incremented when the double goes.
    explicit GaebUiDouble(int* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~GaebUiDouble() override {
        if (mDestroyed) ++*mDestroyed;
    }
    int runs = 0;
    void* page = nullptr;
    CString roomPageText = L"page";

    void runOutput() override { ++runs; }
    void setAppliedMaterialsPage(void* p) override { page = p; }
    void* createAppliedMaterialsPage(unsigned short mode) override { return mode == 2 || mode == 3 ? this : nullptr; }
    Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId&, unsigned short, int, QzArray<CString>&,
                                            QzArray<CString>&) override {
        return Korv::eOk;
    }
    Korv::ErrorStatus getRoomPropertySetData(void*, void*, void*, void*) override { return Korv::eOk; }
    CString getRoomPageText() override { return roomPageText; }

private:
    int* mDestroyed;
};

} // namespace testkit
