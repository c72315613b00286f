// The layer page of the options sheet: which key-style entry starts selected
// (drawing styles with the suffix, layer-file styles plainly, the entry for
// none), clearing the key style, taking a style from the layer file, the layer
// standard's default written at once and the registry values OK writes.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiLayerPage.h"
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"

namespace {

void addKeyStyle(KvDbDatabase* db, const wchar_t* name) {
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    auto* style = new QelDbLayerKeyStyle();
    KvDbObjectId id;
    ASSERT_EQ(dict.addNewRecord(name, style, id), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
    QelLayerKey key;
    ASSERT_EQ(key.setName(L"WALL"), Korv::eOk);
    ASSERT_EQ(key.setLayerName(name), Korv::eOk);
    ASSERT_EQ(style->addKey(key), Korv::eOk);
    style->close();
}

class LayerPageTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        mSavedModules = ZevaDbApp::loadedUiModules();
        QzArray<CString> modules;
        modules.Add(L"ZevaBaseUi");
        modules.Add(L"ZevaPrioritiesUi");
        ZevaDbApp::setLoadedUiModules(modules);
        mPriorities.version = 1;
        // The layer file: "Buero" and "DIN"; the catalogue: "BS1192" and "DIN276".
        writeDrawing("layers.dwg", {L"Buero", L"DIN"});
        writeDrawing("catalog.dwg", {L"DIN276", L"BS1192"});
        store(L"General", L"Catalog name", path("catalog.dwg").c_str());
        addKeyStyle(mDb.get(), L"DIN");
        setup([&](QelDbVarsDwgSetup& s) { ASSERT_EQ(s.setLayerStandardsFile(path("layers.dwg").c_str()), Korv::eOk); });
    }
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mSavedModules);
        FrameworkDialogFixture::TearDown();
    }
    void writeDrawing(const char* name, std::initializer_list<const wchar_t*> styles) {
        KvDbDatabase db(true, true);
        for (const wchar_t* style : styles) addKeyStyle(&db, style);
        ASSERT_EQ(db.saveAs(path(name).c_str()), Korv::eOk);
    }
    void setup(const std::function<void(QelDbVarsDwgSetup&)>& change) {
        QelDbVarsDwgSetup* s = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(mDb.get(), s, KvDb::kForWrite), Korv::eOk);
        change(*s);
        s->close();
    }
    CString currentKeyStyle() {
        QelDbVarsDwgSetup* s = nullptr;
        EXPECT_EQ(QelDbVarsDwgSetup::open(mDb.get(), s, KvDb::kForRead), Korv::eOk);
        if (!s) return L"<none>";
        const CString name = s->layerKeyStyleName().c_str();
        s->close();
        return name;
    }
    // Runs the sheet on its layer page.
    INT_PTR run(const std::function<void(kvui::DialogDriver&, QzUiLayerPage&)>& act) {
        QzUiOptionsPropSheet sheet(nullptr, 0, 10008);
        sheet.enableMruAndPreview(false);
        auto* page = dynamic_cast<QzUiLayerPage*>(sheet.getProperty(QzUiLayerPage::kTemplate));
        EXPECT_NE(page, nullptr);
        ui().expectDialogOfClass(L"#32770", [&](kvui::DialogDriver& d) {
            ASSERT_TRUE(d.page(2));
            act(d, *page);
        });
        return sheet.DoModal();
    }
    // The Windows form with backslashes, as the host names files.
    std::wstring path(const char* name) const {
        std::wstring p = mFiles.file(name);
        for (wchar_t& c : p)
            if (c == L'/') c = L'\\';
        return p;
    }
    // A switch's value, 0 when there is none.
    static int storedSwitch(const wchar_t* name) {
        QzRegistry_ registry(L"General", KvDb::kForRead, CString(), false);
        bool value = false;
        (void)registry.getBool(name, value, L"0");
        return value ? 1 : 0;
    }
    static void storeSwitch(const wchar_t* name, bool on) {
        QzRegistry_ registry(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setBool(name, on));
    }
    static std::wstring suffixed(const wchar_t* name) { return std::wstring(name) + zeva::ui::text(10648).GetString(); }

    testkit::TempDir mFiles{"zeva-layer-page"};
    QzArray<CString> mSavedModules;
    testkit::PrioritiesDouble mPriorities;
    testkit::AttachedService<ZevaIfPriorities> mAttached{L"ZevaDbVarsPriorities", &mPriorities};
};

TEST_F(LayerPageTest, TheStartingEntryFollowsWhereTheSetupsStyleLives) {
    const struct {
        const wchar_t* current;
        std::wstring shown;
    } cases[] = {{L"Buero", L"Buero"}, {L"DIN", suffixed(L"DIN")}, {L"", zeva::ui::text(10653).GetString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        setup([&](QelDbVarsDwgSetup& s) { ASSERT_EQ(s.setLayerKeyStyleName(c.current), Korv::eOk); });
        run([&](kvui::DialogDriver& d, QzUiLayerPage& page) {
            EXPECT_TRUE(page.layerFileValid) << page.layerFile.GetString();
            EXPECT_EQ(d.text(QzUiLayerPage::kKeyStyleCombo), c.shown);
            // The drawing's "DIN" is listed once, with the suffix; the file's own styles plainly.
            EXPECT_EQ(page.keyStyleNames.GetSize(), 3);
            d.cancel();
        });
    }
}

TEST_F(LayerPageTest, OkClearsTheKeyStyleOrTakesItFromTheLayerFile) {
    setup([&](QelDbVarsDwgSetup& s) { ASSERT_EQ(s.setLayerKeyStyleName(L"DIN"), Korv::eOk); });
    EXPECT_EQ(run([&](kvui::DialogDriver& d, QzUiLayerPage&) {
                  d.select(QzUiLayerPage::kKeyStyleCombo, zeva::ui::text(10653).GetString());
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(currentKeyStyle(), CString());
    EXPECT_FALSE(QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), mDb.get()).has(L"Buero"));
    EXPECT_EQ(run([&](kvui::DialogDriver& d, QzUiLayerPage&) {
                  d.select(QzUiLayerPage::kKeyStyleCombo, L"Buero");
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(currentKeyStyle(), CString(L"Buero")) << "imported from the layer file and made current";
    EXPECT_TRUE(QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), mDb.get()).has(L"Buero"));
}

TEST_F(LayerPageTest, AMissingStandardIsWrittenAtOnceAndOkWithoutImportKeepsIt) {
    ASSERT_EQ(stored(L"General", L"Layer standard"), CString(L"<missing>"));
    EXPECT_EQ(run([&](kvui::DialogDriver& d, QzUiLayerPage& page) {
                  EXPECT_EQ(page.standardNames.GetSize(), 2);
                  EXPECT_EQ(d.text(QzUiLayerPage::kStandardCombo), L"BS1192") << "the first catalogue standard";
                  EXPECT_FALSE(::IsWindowEnabled(d.control(QzUiLayerPage::kStandardCombo)));
                  d.cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(stored(L"General", L"Layer standard"), CString(L"BS1192")) << "written even though cancelled";
    storeSwitch(L"Layer ImportQZKeysToDefStyle", true);
    EXPECT_EQ(run([&](kvui::DialogDriver& d, QzUiLayerPage&) {
                  EXPECT_EQ(d.checked(QzUiLayerPage::kKeysToDefaultCheck), 1) << "read from the registry";
                  d.check(QzUiLayerPage::kKeysToDefaultCheck, false); // disabled: no effect on the values
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(storedSwitch(L"Layer ImportQZStyle"), 0);
    EXPECT_EQ(storedSwitch(L"Layer ImportQZKeysToDefStyle"), 1) << "kept";
    EXPECT_EQ(storedSwitch(L"Layer SetQZStyleCurrent"), 0);
    EXPECT_FALSE(QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), mDb.get()).has(L"BS1192"));
}

TEST_F(LayerPageTest, WithImportTheChosenStandardComesFromTheCatalogue) {
    EXPECT_EQ(run([&](kvui::DialogDriver& d, QzUiLayerPage&) {
                  d.check(QzUiLayerPage::kImportCheck);
                  EXPECT_TRUE(::IsWindowEnabled(d.control(QzUiLayerPage::kStandardCombo)));
                  d.select(QzUiLayerPage::kStandardCombo, L"DIN276");
                  d.check(QzUiLayerPage::kSetCurrentCheck);
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(storedSwitch(L"Layer ImportQZStyle"), 1);
    EXPECT_EQ(stored(L"General", L"Layer standard"), CString(L"DIN276"));
    EXPECT_EQ(storedSwitch(L"Layer SetQZStyleCurrent"), 1);
    EXPECT_TRUE(QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), mDb.get()).has(L"DIN276"));
}

} // namespace
