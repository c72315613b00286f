#pragma once
// Fixture of the shadow plug-in's dialog tests: the plug-in loaded, a fresh working drawing with
// the layers "Shadow" and "ShadowLines", named plot styles.
#include <functional>
#include <memory>
#include <string>

#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "testkit/HostFixture.h"

struct ShadowUiTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaShadowUi"));
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        KvDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
        for (const wchar_t* name : {L"Shadow", L"ShadowLines"}) {
            auto* layer = new KvDbLayerTableRecord;
            ASSERT_EQ(layer->setName(name), Korv::eOk);
            ASSERT_EQ(layers->add(layer), Korv::eOk);
            layer->close();
        }
        layers->close();
        setPlotStyleMode(0);
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    static void setPlotStyleMode(short mode) {
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = mode;
        ASSERT_EQ(kvedSetVar(L"PSTYLEMODE", &value), RTNORM);
    }
    std::wstring currentLayer() const {
        KvDbLayerTableRecord* layer = nullptr;
        if (kvdbOpenObject(layer, db->clayer(), KvDb::kForRead) != Korv::eOk) return L"";
        std::wstring name;
        (void)layer->getName(name);
        layer->close();
        return name;
    }
};
