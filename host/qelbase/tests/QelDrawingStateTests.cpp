// The per-drawing state object (marking objects modified with undo recording) and the
// framework's run switch.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "qelbase/QelDrawingState.h"

TEST(QelDrawingStateTest, MarkingRecordsUndoOnlyWhileActive) {
    KvDbDatabase db;
    db.setUndoRecording(true);
    QelDrawingState* state = QelDrawingState::of(&db);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(QelDrawingState::of(&db), state) << "one per drawing";
    EXPECT_FALSE(state->isActive());

    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* record = new KvDbXrecord;
    KvDbObjectId id;
    ASSERT_EQ(nod->setAt(L"MARKED", record, id), Korv::eOk);
    record->close();
    nod->close();

    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(state->markModified(object), Korv::eBadInput) << "open for read only";
    ASSERT_EQ(object->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(state->markModified(object), Korv::eNotApplicable) << "inactive: nothing done";
    object->close();
    EXPECT_TRUE(state->marked().empty());

    state->activate();
    ASSERT_EQ(db.beginUndoGroup(L"MARK"), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(state->markModified(object), Korv::eOk);
    object->close();
    ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
    ASSERT_EQ(state->marked().size(), 1u);
    EXPECT_EQ(state->marked()[0], id);
    EXPECT_EQ(db.numUndoGroups(), 1) << "the mark is recorded for undo";
    EXPECT_EQ(state->markModified(nullptr), Korv::eBadInput);
}

TEST(QelDrawingStateTest, RunSwitchRecordsEveryChange) {
    QelDrawingState::clearRunSwitchHistory();
    QelDrawingState::setRunSwitch(true);
    EXPECT_TRUE(QelDrawingState::runSwitch());
    QelDrawingState::setRunSwitch(false);
    EXPECT_FALSE(QelDrawingState::runSwitch());
    EXPECT_EQ(QelDrawingState::runSwitchHistory(), (std::vector<bool>{true, false}));
    EXPECT_EQ(QelDrawingState::of(nullptr), nullptr) << "no working drawing";
}
