// The plug-in loaded through the dynamic linker: what it registers, which
// modules it needs, the guard of its commands and its context menu.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/QzUiAreasReactor.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbEntities.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvwin/user.h"
#include "kvcore/KvEdSysVars.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "qelbase/QelCore.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "volumod/Body.h"

namespace {

std::wstring areasText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaAreasUi", id);
    return s.GetString();
}

std::wstring baseUiText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaBaseUi", id);
    return s.GetString();
}

void setVar(const wchar_t* name, const wchar_t* text) {
    resbuf rb = {};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(text);
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}


class AreasUiLoadingTest : public areastest::AreasHostTest {
protected:
    void TearDown() override {
        setVar(L"REFEDITNAME", L"");
        setDrawingComparison(false);
        AreasHostTest::TearDown();
    }
    // The drawing comparison is a state of the current document.
    static void setDrawingComparison(bool on) {
        if (QelDwgCompareState* state =
                QelCore::dwgCompareService()->stateFor(KvApDocManager::instance().curDocument()))
            state->setActive(on);
    }
    JnUiCmdAreas* cmd() {
        ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdAreas*>(app->cmdObjects().front());
    }
    int count(const std::wstring& what) const {
        const std::wstring t = transcript();
        int n = 0;
        for (size_t p = t.find(what); p != std::wstring::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }
};

TEST_F(AreasUiLoadingTest, RegistersItsCommandsAndAnnouncesItself) {
    ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(cmd(), nullptr);
    EXPECT_EQ(cmd()->commandEntries().size(), 24u);
    EXPECT_TRUE(ZevaDbApp::isLoadedAreasUi());
    EXPECT_TRUE(ZevaDbApp::isLoadedPlanesUi()) << "the planes plug-in it requires announces itself";

    const QelCmdEntry* options = cmd()->commandEntry(17005);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->globalName, L"ZEVA_AREA_OPTIONS");
    EXPECT_EQ(options->localName, areasText(17005));
    const QelCmdEntry* hatch = cmd()->commandEntry(1000);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->globalName, L"ZEVA_ROOM_GROUP_HATCH");
    EXPECT_EQ(hatch->flags, 2);
    EXPECT_EQ(cmd()->commandEntry(7018), nullptr);

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaAreasUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    EXPECT_EQ(info.commands().size(), 24u) << "both names of every command for demand loading";

    // The reactor hears the host's editor events through the framework.
    const auto& listed = ZevaUiAppBase::getApp()->editorReactor()->reactors();
    EXPECT_NE(std::find(listed.begin(), listed.end(), app->reactor()), listed.end());
    std::vector<KvRxClass*> classes;
    EXPECT_EQ(cmd()->getHandledClasses(classes), 0);
    EXPECT_EQ(classes.front(), ZevaDbAreaRoom::desc());
}

TEST_F(AreasUiLoadingTest, RequiredModulesWithAndWithoutTheGuiService) {
    ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
    ASSERT_NE(app, nullptr);
    const wchar_t* nine[] = {L"ZevaBaseDb",       L"QelBase80",    L"QelCore80",     L"ZevaQuantitiesDb", L"ZevaBaseUi",
                             L"ZevaPrioritiesUi", L"ZevaPlanesUi", L"QelRoomBookDb", L"QelRoomBookUi"};
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    QelRmCStringArray without;
    app->getRequiredModules(without);
    ASSERT_EQ(without.GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(without[i].GetString(), nine[i]);

    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    QelRmCStringArray with;
    app->getRequiredModules(with);
    ASSERT_EQ(with.GetSize(), 10);
    EXPECT_STREQ(with[3].GetString(), L"QelGuiBase80");
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");
}

TEST_F(AreasUiLoadingTest, GuardedCommandsPrintOnlyTheReferenceEditMessage) {
    setVar(L"REFEDITNAME", L"Haus");
    setDrawingComparison(true);
    const std::wstring refedit = baseUiText(10620);
    const std::wstring compare = baseUiText(10665);
    ASSERT_FALSE(refedit.empty());
    ASSERT_FALSE(compare.empty());
    // A guarded command fails: a script ends at its line with the message.
    const auto refused = [this](const std::string& command, const std::wstring& message) {
        std::wstring said;
        EXPECT_TRUE(runFailingCommand(command + "\n", 1, kv::fromUtf8(command), message, &said)) << kv::toUtf8(said);
    };
    refused("ZEVA_AREA_ROOM", refedit);
    refused("ZEVA_AREA_GROUP", refedit);
    EXPECT_EQ(count(refedit), 2);
    EXPECT_EQ(count(compare), 0);
    EXPECT_EQ(count(areasText(1007)), 0) << "the room prompt does not start";

    // Without the reference edit the comparison refuses; the unguarded command runs.
    setVar(L"REFEDITNAME", L"");
    refused("ZEVA_AREA_ROOM", compare);
    EXPECT_EQ(count(compare), 1);
    run("ZEVA_AREA_HBO\n\n");
    EXPECT_EQ(count(compare), 1);
}

TEST_F(AreasUiLoadingTest, ContextMenuOnlyForAreaRooms) {
    ASSERT_NE(cmd(), nullptr);
    auto* room = new ZevaDbAreaRoom;
    const KvDbObjectId roomId = testkit::addEntity(db, room);
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId wallId = testkit::addEntity(db, wall);
    KvDbObjectIdArray rooms, walls;
    rooms.append(roomId);
    walls.append(wallId);
    const CString context = QelUiCmd::objectContextKey();
    HMENU menu = cmd()->getContextMenu(context, rooms);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), 32771u);
    DestroyMenu(menu);
    EXPECT_EQ(cmd()->getContextMenu(context, walls), nullptr);
    setVar(L"REFEDITNAME", L"Haus");
    EXPECT_EQ(cmd()->getContextMenu(context, rooms), nullptr);
    setVar(L"REFEDITNAME", L"");
    EXPECT_FALSE(cmd()->onMenuCommand(40000));
}

TEST_F(AreasUiLoadingTest, FrameworkModifyRefusesRoomsWithAGroupAndOffersItsMenuForRoomsOnly) {
    // The areas plug-in announced itself: the framework's modify command exists.
    ASSERT_TRUE(KvEdCommandStack::instance().lookupCmd(L"ZEVA_MODIFY"));
    ZevaUiAppBase* framework = ZevaUiAppBase::getApp();
    ASSERT_NE(framework, nullptr);
    ASSERT_FALSE(framework->cmdObjects().empty());
    JnUiCmdBase* base = dynamic_cast<JnUiCmdBase*>(framework->cmdObjects().front());
    ASSERT_NE(base, nullptr);

    const KvDbObjectId room1 = testkit::addEntity(db, new ZevaDbAreaRoom);
    const KvDbObjectId room2 = testkit::addEntity(db, new ZevaDbAreaRoom);
    const KvDbObjectId group = testkit::addEntity(db, new ZevaDbRoomGroup);
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const std::wstring mixed = baseUiText(10424);
    ASSERT_FALSE(mixed.empty());

    // Two rooms and a group are two classes: message 10424, and a script ends there.
    kvcore::setPickFirst({room1, room2, group});
    EXPECT_TRUE(runFailingCommand("ZEVA_MODIFY\n", 1, L"ZEVA_MODIFY", mixed));
    EXPECT_EQ(count(mixed), 1) << kv::toUtf8(transcript());
    // Rooms alone are one class and go on to the areas plug-in without the message:
    // its room sheet opens for both.
    kvcore::setPickFirst({room1, room2});
    bool sheet = false;
    ui().expectDialog({L"ZevaAreasUi", 11070}, [&sheet](kvui::DialogDriver& d) {
        sheet = true;
        d.cancel();
    });
    run("ZEVA_MODIFY\n");
    EXPECT_EQ(count(mixed), 1);
    EXPECT_TRUE(sheet);

    // The framework's item is offered for area rooms (and their groups) and runs the command.
    const CString context = QelUiCmd::objectContextKey();
    KvDbObjectIdArray roomsAndGroup, withLine;
    for (const KvDbObjectId& id : {room1, room2, group}) roomsAndGroup.append(id);
    for (const KvDbObjectId& id : {room1, room2, line}) withLine.append(id);
    HMENU menu = base->getContextMenu(context, roomsAndGroup);
    ASSERT_NE(menu, nullptr);
    DestroyMenu(menu);
    bool offered = false;
    ui().expectMenu([&offered](HMENU popup) -> UINT {
        for (int pos = 0; pos < GetMenuItemCount(popup); ++pos)
            offered = offered || GetMenuItemID(popup, pos) == static_cast<UINT>(JnUiCmdBase::kModifyMenuItem);
        return offered ? static_cast<UINT>(JnUiCmdBase::kModifyMenuItem) : 0;
    });
    EXPECT_EQ(qel::runObjectContextMenu(roomsAndGroup), static_cast<UINT>(JnUiCmdBase::kModifyMenuItem));
    EXPECT_TRUE(offered);
    EXPECT_EQ(count(mixed), 2) << "the item ran the modify command over the right-clicked objects";

    // A line among the rooms: no framework item, and no plug-in offers anything.
    EXPECT_EQ(base->getContextMenu(context, withLine), nullptr);
    EXPECT_EQ(qel::runObjectContextMenu(withLine), 0u);
}

TEST_F(AreasUiLoadingTest, ExceptionsOfAHandlerArePrintedByKind) {
    struct Case {
        std::function<void()> body;
        unsigned message;
        const wchar_t* detail;
    } cases[] = {
        {[] { throw Volumod::eBooleanFailed; }, 10417, L"boolesche Operation fehlgeschlagen"},
        {[] { throw Korv::eInvalidIndex; }, 10418, QelResMgr::statusText(Korv::eInvalidIndex)},
        {[] { throw std::runtime_error("x"); }, 10419, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(JnUiCmdAreas::runCaught(c.body));
        CString expected = areasText(c.message).c_str();
        if (c.detail != nullptr) expected.Format(areasText(c.message).c_str(), c.detail);
        EXPECT_NE(transcript().find(expected.GetString()), std::wstring::npos) << c.message;
    }
    EXPECT_TRUE(JnUiCmdAreas::runCaught([] {}));
}

TEST_F(AreasUiLoadingTest, StoppingTakesReactorAndDetectorBack) {
    // Loaded by request, the framework stays when the plug-in goes.
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    ZevaUiAppBase* framework = ZevaUiAppBase::getApp();
    ASSERT_NE(framework, nullptr);
    ASSERT_TRUE(unloadModule(L"ZevaAreasUi"));
    ASSERT_EQ(ZevaUiAppBase::getApp(), framework);
    EXPECT_TRUE(framework->editorReactor()->reactors().empty());
    EXPECT_TRUE(framework->docMgrReactor()->reactors().empty());
    EXPECT_FALSE(ZevaDbApp::isLoadedAreasUi());
    EXPECT_FALSE(KvEdCommandStack::instance().lookupCmd(L"ZEVA_AREA_ROOM"));
}

} // namespace
