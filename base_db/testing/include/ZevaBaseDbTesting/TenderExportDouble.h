#pragma once
/// \file Double of the tender service as the quantities sheets use it: records
/// the tender runs, every record address handed over (null: withdrawn) and the
/// pages asked for, and makes a page through the test's factory. With
/// TenderUiLoaded the tender plug-in counts as loaded for the scope. Attach the
/// double with AttachedService<ZevaIfGaebExport> on "ZevaDbVarsGaebExport".
/// Header-only.
#include <functional>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/GaebExportDouble.h"

namespace testkit {

class TenderExportDouble : public GaebExportDouble {
public:
    int runs = 0;
    /// Every address handed over, in order; null where records were withdrawn.
    std::vector<void*> calculationData;
    /// Every page mode asked for.
    std::vector<unsigned short> pageModes;
    /// Makes the page of a mode; none (null) without a factory.
    std::function<void*(unsigned short)> pageFactory;

    void runOutput() override { ++runs; }
    void setCalculationData(void* records) override { calculationData.push_back(records); }
    void* createAppliedMaterialsPage(unsigned short mode) override {
        pageModes.push_back(mode);
        return pageFactory ? pageFactory(mode) : nullptr;
    }
    /// The address held now (the last one handed over), null when none.
    void* heldRecords() const { return calculationData.empty() ? nullptr : calculationData.back(); }
};

/// The tender plug-in counts as loaded while the scope lives.
class TenderUiLoaded {
public:
    TenderUiLoaded() : mBefore(ZevaDbApp::loadedUiModules()) {
        QzArray<CString> loaded = mBefore;
        loaded.Add(L"ZevaGaebExportUi");
        ZevaDbApp::setLoadedUiModules(loaded);
    }
    ~TenderUiLoaded() { ZevaDbApp::setLoadedUiModules(mBefore); }
    TenderUiLoaded(const TenderUiLoaded&) = delete;
    TenderUiLoaded& operator=(const TenderUiLoaded&) = delete;

private:
    QzArray<CString> mBefore;
};

} // namespace testkit
