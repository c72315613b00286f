// The referrers of an object by class: a wall's anchored windows, appended or
// listed afresh, and nothing for a missing object or class.
#include <gtest/gtest.h>

#include "WindowTestDrawing.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"

namespace {

struct ReferenceOfClassTest : WindowDrawing {};

TEST_F(ReferenceOfClassTest, AWallListsItsAnchoredWindowsByClass) {
    const KvDbObjectId w = wall(300, {0});
    const KvDbObjectId win1 = anchored(new QelDbWindow, KvDbObjectId(), w);
    const KvDbObjectId win2 = anchored(new QelDbWindow, KvDbObjectId(), w);
    const KvDbObjectId door = anchored(new QelDbDoor, KvDbObjectId(), w);
    KvDbObject* opened = nullptr;
    ASSERT_EQ(kvdbOpenObject(opened, w, KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    ids.append(door);
    QzDbEntityUtils::getReferenceOfClass(opened, QelDbWindow::desc(), ids, false, false);
    ASSERT_EQ(ids.length(), 3) << "appended to what was there";
    EXPECT_EQ(ids[1], win1);
    EXPECT_EQ(ids[2], win2);
    QzDbEntityUtils::getReferenceOfClass(opened, QelDbWindow::desc(), ids, true, false);
    EXPECT_EQ(ids.length(), 2);
    QzDbEntityUtils::getReferenceOfClass(opened, nullptr, ids, true, false);
    EXPECT_EQ(ids.length(), 2) << "a null class changes nothing";
    QzDbEntityUtils::getReferenceOfClass(nullptr, QelDbWindow::desc(), ids, true, false);
    EXPECT_EQ(ids.length(), 2);
    opened->close();
}

} // namespace
