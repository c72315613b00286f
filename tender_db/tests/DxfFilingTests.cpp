// A drawing saved as DXF and read back keeps the tender settings, the material styles
// and the material selections field by field: what each files is compared before and
// after. None has DXF groups of its own; the DXF file carries them with their filed data.
#include <functional>
#include <string>
#include <vector>

#include "GaebTestUtil.h"
#include "ZevaBaseDbTesting/FiledFields.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvdb/KvDbDxfFiler.h"

namespace {

struct TenderDxfFilingTest : gaebtest::GaebTest {};

TEST_F(TenderDxfFilingTest, EveryClassKeepsEveryFieldThroughADxfFile) {
    struct Case {
        const char* name;
        std::function<KvDbObjectId()> make;
    };
    const std::vector<Case> cases = {
        {"settings",
         [&] {
             ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db.get());
             EXPECT_NE(vars, nullptr);
             if (vars == nullptr) return KvDbObjectId();
             QzArray<CString> owner;
             for (const wchar_t* text : {L"Bauherr", L"Straße 1", L"Ort"}) owner.Add(CString(text));
             vars->setGAOownerInfo(owner);
             vars->setAutoRefreshSelection(false);
             const KvDbObjectId id = vars->objectId();
             vars->close();
             return id;
         }},
        {"material style",
         [&] {
             ZevaDictExtMaterialStyle dict(db.get(), 0);
             auto* style = new ZevaDbExtMaterialStyle();
             JnDbExtMaterialStyleData data;
             data.setDescription(L"Mauerwerk");
             data.getMaterials() =
                 gaebtest::group(L"", {gaebtest::group(L"F", {gaebtest::position(L"p", L"1", 2, 12.5)})});
             style->setData(data);
             KvDbObjectId id;
             EXPECT_EQ(dict.addNewRecord(L"Wand", style, id), Korv::eOk);
             return id;
         }},
        {"material selection",
         [&] {
             ZevaDictExtMatSelection dict(db.get());
             auto* selection = new ZevaDbExtMatSelection();
             JnDbExtMatSelectionData tree;
             JnDbSelectionDataString layer;
             layer.setName(L"A-Wand");
             tree.getObjectSelection().getLayerArray().stringArray.Add(layer);
             selection->setData(tree);
             KvDbObjectId id;
             EXPECT_EQ(dict.addNewRecord(L"Auswahl", selection, id), Korv::eOk);
             return id;
         }},
    };
    std::vector<KvDbHandle> handles;
    std::vector<filedfields::FiledObject> before;
    for (const Case& c : cases) {
        const KvDbObjectId id = c.make();
        ASSERT_FALSE(id.isNull()) << c.name;
        handles.push_back(id.handle());
        before.push_back(filedfields::filedObject(db.get(), id.handle()));
        ASSERT_FALSE(before.back().fields.empty()) << c.name;
    }
    ASSERT_EQ(filedfields::dxfRoundTrip(db, file("tender.dxf")), Korv::eOk);
    EXPECT_TRUE(db->dxfInMessages().empty()) << "no object kept as a proxy";
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const filedfields::FiledObject back = filedfields::filedObject(db.get(), handles[i]);
        EXPECT_EQ(back.className, before[i].className) << "in the file and read back as its own class";
        EXPECT_EQ(back.fields, before[i].fields);
    }
}

// Output to a DXF file writes no groups and answers 2, so that the host keeps the object
// with its filed data; input never makes an object (52 with a message on the filer).
// The settings object: SettingsTests.
TEST_F(TenderDxfFilingTest, NoGroupsForAFileAndNoObjectFromDxfGroups) {
    ZevaDbExtMaterialStyle style;
    ZevaDbExtMatSelection selection;
    KvDbObject* objects[] = {&style, &selection};
    for (KvDbObject* object : objects) {
        SCOPED_TRACE(kv::toUtf8(object->isA()->name()));
        KvDbDxfFiler out(db.get());
        EXPECT_EQ(object->dxfOutFields(&out), Korv::eNotApplicable);
        EXPECT_TRUE(out.items().empty());
        KvDbDxfFiler in(db.get());
        EXPECT_EQ(object->dxfInFields(&in), Korv::eWrongDatabase);
        EXPECT_EQ(in.filerStatus(), Korv::eWrongDatabase);
        EXPECT_FALSE(in.errorMessage().empty());
    }
}

} // namespace
