// The priority pages of the style sheets, driven through the UI driver: which style kinds get
// which page, the priority's range, the umbrella combo and the sheet queries.
#include <functional>

#include "PrioritiesUiTestSupport.h"
#include "kvbase/strings.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesUi/JnUiStylePages.h"
#include "kvdb/KvDbObject.h"
#include "kvui/HostSheets.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"

namespace {

class StylePagesTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, cls, name, id), Korv::eOk);
        return id;
    }
    static ZevaIfPriorities* service() { return queryIfPriorities(); }
    // Opens the style's sheet; the handler acts on it.
    void editStyle(const KvDbObjectId& id, std::function<void(kvui::DialogDriver&)> handler) {
        ui().expectDialogWithCaption(L"Stil", std::move(handler));
        (void)kvui::StyleManager::editStyle(id);
    }
};

template <class Page>
bool isA(CPropertyPage* page) {
    return dynamic_cast<Page*>(page) != nullptr;
}

TEST_F(StylePagesTest, EachStyleKindGetsItsPageByExactClassAndAReadOnlySheetGetsNone) {
    struct Row {
        KvRxClass* cls;
        bool (*expected)(CPropertyPage*);
    };
    const Row rows[] = {{QelDbMassElemStyle::desc(), &isA<JnUiMassElemStylePage>},
                        {QelDbRoofSlabStyle::desc(), &isA<JnUiRoofSlabStylePage>},
                        {QelDbSlabStyle::desc(), &isA<JnUiSlabStylePage>},
                        {QelDbStairStyle::desc(), &isA<JnUiStairStylePage>},
                        {QelsDbMemberStyle::desc(), &isA<JnUiStructStylePage>},
                        {QelDbWallStyle::desc(), &isA<JnUiWallStylePage>},
                        {QelDbLayeredWallStyle::desc(), nullptr}};
    int n = 0;
    for (const Row& row : rows) {
        const KvDbObjectId id = style(row.cls, (L"S" + std::to_wstring(++n)).c_str());
        QelUiObjectSheet sheet(QelUiObjectSheet::kStyle, id, L"Stil");
        sheet.collectPages();
        if (row.expected == nullptr) {
            EXPECT_EQ(sheet.GetPageCount(), 0) << "a derived style class is another kind";
            continue;
        }
        ASSERT_EQ(sheet.GetPageCount(), 1) << row.cls->name();
        EXPECT_TRUE(row.expected(sheet.GetPage(0))) << row.cls->name();

        QelUiObjectSheet readOnly(QelUiObjectSheet::kStyle, id, L"Stil");
        readOnly.setReadOnly(true);
        readOnly.collectPages();
        EXPECT_EQ(readOnly.GetPageCount(), 0) << row.cls->name();
    }
}

TEST_F(StylePagesTest, TheWallPageTakesZeroToTenThousandAndRefusesTheRestWithoutWriting) {
    const KvDbObjectId wall = style(QelDbWallStyle::desc(), L"Aussenwand");
    const unsigned short before = service()->objPriority(wall);
    struct Row {
        const wchar_t* typed;
        bool accepted;
    };
    for (const Row& row :
         {Row{L"10001", false}, Row{L"-1", false}, Row{L"12a", false}, Row{L"10000", true}, Row{L"0", true}}) {
        SCOPED_TRACE(kv::toUtf8(row.typed));
        bool refused = false;
        editStyle(wall, [&](kvui::DialogDriver& d) {
            if (!row.accepted) {
                ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                    refused = true;
                    return IDOK;
                });
            }
            d.type(1003, row.typed).ok();
            if (!row.accepted) d.cancel();
        });
        EXPECT_EQ(refused, !row.accepted);
        if (row.accepted) {
            EXPECT_EQ(service()->objPriority(wall), static_cast<unsigned short>(std::stoi(row.typed)));
        } else {
            EXPECT_EQ(service()->objPriority(wall), before) << "nothing written";
        }
    }
}

TEST_F(StylePagesTest, TheUmbrellaComboShowsTheFlagAtIndexZeroAndWritesTheChoice) {
    const KvDbObjectId slab = style(QelDbSlabStyle::desc(), L"Decke");
    ASSERT_EQ(service()->setHasUmbrella(slab, true), Korv::eOk);
    ASSERT_EQ(service()->setObjPriority(slab, 700), Korv::eOk);
    editStyle(slab, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.edit(12181).text(), L"700");
        EXPECT_EQ(::SendMessageW(d.control(12182), CB_GETCURSEL, 0, 0), 0) << "index 0: the umbrella is set";
        EXPECT_EQ(d.combo(12182).text(), text(8003));
        d.select(12182, 1).ok();
    });
    EXPECT_FALSE(service()->hasUmbrella(slab));
    EXPECT_EQ(service()->objPriority(slab), 700);
}

TEST_F(StylePagesTest, AWallPageReadsAnObjectOfADerivedStyleClassButNoOtherClass) {
    const KvDbObjectId layered = style(QelDbLayeredWallStyle::desc(), L"Mehrschalig");
    const KvDbObjectId stair = style(QelDbStairStyle::desc(), L"Treppe");
    ASSERT_EQ(service()->setObjPriority(layered, 420), Korv::eOk);
    ASSERT_EQ(service()->setObjPriority(stair, 77), Korv::eOk);
    JnUiWallStylePage page(app());
    {
        KvDbObjectPointer<KvDbObject> other(stair, KvDb::kForRead);
        page.readFromObject(other.object());
    }
    EXPECT_EQ(page.priority(), 0) << "another class is not read";
    KvDbObjectPointer<KvDbObject> object(layered, KvDb::kForRead);
    page.readFromObject(object.object());
    EXPECT_EQ(page.priority(), 420);
}

TEST_F(StylePagesTest, WithoutThePrioritiesServiceThePagesShowTheirStartValuesAndWriteNothing) {
    const KvDbObjectId wall = style(QelDbWallStyle::desc(), L"Aussenwand");
    ASSERT_EQ(service()->setObjPriority(wall, 300), Korv::eOk);
    // The service goes before any page looked it up (each test runs in a process of its own).
    KvRxClass* vars = ZevaDbVarsPriorities::desc();
    KvRxObject* saved = vars->delX(ZevaIfPriorities::desc());
    ASSERT_NE(saved, nullptr);
    editStyle(wall, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.edit(1003).text(), L"0");
        d.type(1003, L"55").ok();
    });
    (void)vars->addX(ZevaIfPriorities::desc(), saved);
    EXPECT_EQ(service()->objPriority(wall), 300);
}

} // namespace
