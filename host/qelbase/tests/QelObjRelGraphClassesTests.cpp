// Relations between classes on the object relation graph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelMsgObject.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
// A record that refers to another object; listeners are referrers of their own class.
class Referrer : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(Referrer);
    KvDbObjectId target;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeSoftPointerId(target);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(Referrer, QelDbObject, 0, 0, 0, nullptr, nullptr)
class Listener : public Referrer {
public:
    KV_DECLARE_MEMBERS(Listener);
};
KV_DEFINE_MEMBERS_CREATABLE(Listener, Referrer, 0, 0, 0, nullptr, nullptr)
class Target : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(Target);
};
KV_DEFINE_MEMBERS_CREATABLE(Target, QelDbObject, 0, 0, 0, nullptr, nullptr)
// A listener by derivation, and an object that refers without listening.
class SubListener : public Listener {
public:
    KV_DECLARE_MEMBERS(SubListener);
};
KV_DEFINE_MEMBERS_CREATABLE(SubListener, Listener, 0, 0, 0, nullptr, nullptr)
class Bystander : public Referrer {
public:
    KV_DECLARE_MEMBERS(Bystander);
};
KV_DEFINE_MEMBERS_CREATABLE(Bystander, Referrer, 0, 0, 0, nullptr, nullptr)

std::vector<std::pair<KvDbObjectId, int>> gTold;
void tell(const KvDbObjectId& listener, const KvDbObjectId&, int flags) { gTold.emplace_back(listener, flags); }

KvDbObjectId file(KvDbDatabase& db, const wchar_t* key, KvDbObject* obj) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(key, obj, id), Korv::eOk);
    obj->close();
    nod->close();
    return id;
}
} // namespace

TEST(QelObjRelGraphClassesTest, RelatedObjectsHearOfChangesWhileTheRelationStands) {
    qelbase::initFrameworkClasses();
    Referrer::rxInit();
    Listener::rxInit();
    Target::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    KvDbObjectId target = file(db, L"T", new Target);
    auto* l = new Listener;
    l->target = target;
    KvDbObjectId listener = file(db, L"L", l);
    file(db, L"OTHER", new Listener);

    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    QelObjRelGraph::setRelationHandler(Listener::desc(), &tell);
    gTold.clear();
    EXPECT_EQ(graph->notifyRelated(target), 0) << "no relation yet";
    EXPECT_EQ(graph->addClassRelation(nullptr, Target::desc(), 3), Korv::eBadInput);
    ASSERT_EQ(graph->addClassRelation(Listener::desc(), Target::desc(), 3), Korv::eOk);
    ASSERT_EQ(graph->addClassRelation(Listener::desc(), Target::desc(), 0), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(Listener::desc(), Target::desc()), 3);
    EXPECT_EQ(graph->notifyRelated(target), 1);
    ASSERT_EQ(gTold.size(), 1u);
    EXPECT_EQ(gTold[0].first, listener);
    EXPECT_EQ(gTold[0].second, 3);
    graph->suspend();
    EXPECT_EQ(graph->notifyRelated(target), 0);
    graph->resume();

    ASSERT_EQ(graph->removeClassRelation(Listener::desc(), Target::desc(), 0), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(Listener::desc(), Target::desc()), 3) << "one addition left";
    ASSERT_EQ(graph->removeClassRelation(Listener::desc(), Target::desc(), 3), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(Listener::desc(), Target::desc()), -1);
    EXPECT_EQ(graph->removeClassRelation(Listener::desc(), Target::desc(), 3), Korv::eKeyAbsent);
    EXPECT_EQ(graph->notifyRelated(target), 0);
    QelObjRelGraph::setRelationHandler(Listener::desc(), nullptr);
}

// Only the listening classes are searched for referrers: the listeners told are
// those getReferrers finds, less the objects of other classes, in creation order.
TEST(QelObjRelGraphClassesTest, ListenersAreToldInCreationOrderAmongOtherReferrers) {
    qelbase::initFrameworkClasses();
    Referrer::rxInit();
    Listener::rxInit();
    Target::rxInit();
    SubListener::rxInit();
    Bystander::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    const KvDbObjectId target = file(db, L"T", new Target), other = file(db, L"U", new Target);
    struct Case {
        const wchar_t* key;
        int kind; // 0 listener, 1 derived listener, 2 bystander
        bool refersToTarget;
    };
    const Case cases[] = {{L"A", 2, true}, {L"B", 0, true},  {L"C", 1, false}, {L"D", 1, true},
                          {L"E", 2, true}, {L"F", 0, false}, {L"G", 0, true},  {L"H", 0, true}};
    std::vector<KvDbObjectId> referrers, listeners;
    for (const Case& c : cases) {
        Referrer* obj = c.kind == 0   ? new Listener
                        : c.kind == 1 ? static_cast<Referrer*>(new SubListener)
                                      : new Bystander;
        obj->target = c.refersToTarget ? target : other;
        const KvDbObjectId id = file(db, c.key, obj);
        if (c.refersToTarget) referrers.push_back(id);
        if (c.refersToTarget && c.kind != 2) listeners.push_back(id);
    }
    // An erased listener is told nothing.
    KvDbObject* erased = nullptr;
    ASSERT_EQ(kvdbOpenObject(erased, listeners.back(), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();
    referrers.pop_back();
    listeners.pop_back();

    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    KvDbObjectIdArray found;
    ASSERT_EQ(graph->getReferrers(target, found), Korv::eOk);
    std::vector<KvDbObjectId> all;
    for (int i = 0; i < found.length(); ++i) all.push_back(found[i]);
    EXPECT_EQ(all, referrers);

    QelObjRelGraph::setRelationHandler(Listener::desc(), &tell);
    ASSERT_EQ(graph->addClassRelation(Listener::desc(), Target::desc(), 1), Korv::eOk);
    gTold.clear();
    EXPECT_EQ(graph->notifyRelated(target), static_cast<int>(listeners.size()));
    std::vector<KvDbObjectId> told;
    for (const auto& t : gTold) told.push_back(t.first);
    EXPECT_EQ(told, listeners) << "the bystanders refer too but do not listen";
    ASSERT_EQ(graph->removeClassRelation(Listener::desc(), Target::desc(), 1), Korv::eOk);
    QelObjRelGraph::setRelationHandler(Listener::desc(), nullptr);
}

// The listeners of a change are found from the index also while referrers of other
// classes changed since are not filed yet; a question about every referrer then finds
// those as well.
TEST(QelObjRelGraphClassesTest, ListenersAreFoundWhileOtherReferrersChangedSinceWait) {
    qelbase::initFrameworkClasses();
    Referrer::rxInit();
    Listener::rxInit();
    Target::rxInit();
    Bystander::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    const KvDbObjectId target = file(db, L"T", new Target), other = file(db, L"U", new Target);
    std::vector<KvDbObjectId> objects; // bystander, listener, bystander, listener
    for (int i = 0; i < 4; ++i) {
        Referrer* obj = i % 2 == 0 ? static_cast<Referrer*>(new Bystander) : new Listener;
        obj->target = other;
        objects.push_back(file(db, std::to_wstring(i).c_str(), obj));
    }
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    QelObjRelGraph::setRelationHandler(Listener::desc(), &tell);
    ASSERT_EQ(graph->addClassRelation(Listener::desc(), Target::desc(), 1), Korv::eOk);
    std::vector<bool> toTarget(objects.size(), false);
    auto aim = [&](size_t i, bool atTarget) {
        Referrer* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, objects[i], KvDb::kForWrite), Korv::eOk);
        obj->assertWriteEnabled();
        obj->target = atTarget ? target : other;
        obj->close();
        toTarget[i] = atTarget;
    };
    const struct {
        const char* what;
        std::vector<std::pair<size_t, bool>> aims;
        bool everyReferrer; // also ask for every referrer afterwards
    } steps[] = {
        {"first question", {}, false},
        {"a bystander turns to the target", {{0, true}}, false},
        {"a listener turns to it", {{1, true}}, false},
        {"the other bystander too, then every referrer", {{2, true}}, true},
        {"a bystander turns away, a listener to it", {{0, false}, {3, true}}, false},
        {"a listener turns away, then every referrer", {{1, false}}, true},
    };
    for (const auto& step : steps) {
        for (const auto& a : step.aims) aim(a.first, a.second);
        std::vector<KvDbObjectId> listeners, referrers;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (toTarget[i]) referrers.push_back(objects[i]);
            if (toTarget[i] && i % 2 == 1) listeners.push_back(objects[i]);
        }
        gTold.clear();
        EXPECT_EQ(graph->notifyRelated(target), static_cast<int>(listeners.size())) << step.what;
        std::vector<KvDbObjectId> told;
        for (const auto& t : gTold) told.push_back(t.first);
        EXPECT_EQ(told, listeners) << step.what;
        if (!step.everyReferrer) continue;
        KvDbObjectIdArray found;
        ASSERT_EQ(graph->getReferrers(target, found), Korv::eOk);
        EXPECT_EQ(std::vector<KvDbObjectId>(found.begin(), found.end()), referrers) << step.what;
    }
    ASSERT_EQ(graph->removeClassRelation(Listener::desc(), Target::desc(), 1), Korv::eOk);
    QelObjRelGraph::setRelationHandler(Listener::desc(), nullptr);
}

namespace {
std::vector<std::pair<const KvRxClass*, int>> gWatched;
void watched(const KvDbObject* changed, int event, int instance, int& result) {
    EXPECT_EQ(instance, 0);
    EXPECT_EQ(result, 0);
    gWatched.emplace_back(changed->isA(), event);
}
} // namespace

TEST(QelObjRelGraphClassesTest, AWatchedClassReportsEveryAppendModificationAndErasureToItsWatcher) {
    qelbase::initFrameworkClasses();
    Referrer::rxInit();
    Listener::rxInit();
    Target::rxInit();
    SubListener::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->watchClass(nullptr, Referrer::desc()), Korv::eBadInput);
    EXPECT_EQ(graph->unwatchClass(Target::desc(), Referrer::desc()), Korv::eKeyAbsent);
    QelObjRelGraph::setWatchMessage(Referrer::desc(), &watched);
    ASSERT_EQ(graph->watchClass(Target::desc(), Referrer::desc()), Korv::eOk);
    ASSERT_EQ(graph->watchClass(Listener::desc(), Referrer::desc()), Korv::eOk);
    ASSERT_EQ(graph->watchClass(Listener::desc(), Referrer::desc()), Korv::eOk); // counted, reported once
    EXPECT_EQ(graph->classWatchCount(Listener::desc()), 2);
    gWatched.clear();

    const KvDbObjectId target = file(db, L"T", new Target); // nothing refers to it
    (void)file(db, L"S", new SubListener);                  // a derived class is not reported
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, target, KvDb::kForWrite), Korv::eOk);
    o->assertWriteEnabled();
    o->close();
    graph->suspend();
    ASSERT_EQ(kvdbOpenObject(o, target, KvDb::kForWrite), Korv::eOk);
    o->assertWriteEnabled();
    o->close(); // not while suspended
    graph->resume();
    ASSERT_EQ(kvdbOpenObject(o, target, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->erase(), Korv::eOk);
    o->close();
    using Event = std::pair<const KvRxClass*, int>;
    EXPECT_EQ(gWatched, (std::vector<Event>{{Target::desc(), QelObjRelGraph::kWatchAppended},
                                            {Target::desc(), QelObjRelGraph::kWatchModified},
                                            {Target::desc(), QelObjRelGraph::kWatchErased}}));

    gWatched.clear();
    ASSERT_EQ(graph->unwatchClass(Listener::desc(), Referrer::desc()), Korv::eOk);
    (void)file(db, L"L", new Listener);
    EXPECT_EQ(gWatched.size(), 1u) << "one watch is left";
    ASSERT_EQ(graph->unwatchClass(Listener::desc(), Referrer::desc()), Korv::eOk);
    gWatched.clear();
    (void)file(db, L"L2", new Listener);
    EXPECT_TRUE(gWatched.empty());
    QelObjRelGraph::setWatchMessage(Referrer::desc(), nullptr);
}

namespace {
// A message object that keeps what it is told, and whether the object was open for write.
struct KeepingMsgObject : QelMsgObject {
    std::vector<std::pair<const KvRxClass*, int>> told;
    bool writable = true;
    void onMessage(const KvDbObject* object, int code) override {
        told.emplace_back(object->isA(), code);
        writable = writable && object->isWriteEnabled();
    }
};
bool gInCommand = false;
bool inCommand() { return gInCommand; }
} // namespace

TEST(QelObjRelGraphClassesTest, MessageObjectsHearOfAppendedObjectsOfTheirClassWhileSwitchedOn) {
    qelbase::initFrameworkClasses();
    Referrer::rxInit();
    Listener::rxInit();
    Target::rxInit();
    SubListener::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    auto msg = std::make_unique<KeepingMsgObject>();
    EXPECT_EQ(graph->addMsgObject(nullptr, msg.get(), true), Korv::eBadInput);
    EXPECT_EQ(graph->removeMsgObject(Target::desc(), msg.get()), Korv::eKeyAbsent);
    ASSERT_EQ(graph->addMsgObject(Target::desc(), msg.get(), true), Korv::eOk);
    ASSERT_EQ(graph->addMsgObject(Listener::desc(), msg.get(), false), Korv::eOk);
    QelObjRelGraph::setCommandQuery(&inCommand);

    (void)file(db, L"T1", new Target);
    gInCommand = true;
    (void)file(db, L"T2", new Target);
    (void)file(db, L"L1", new Listener);    // switched off
    (void)file(db, L"S1", new SubListener); // exact classes only
    gInCommand = false;
    using Event = std::pair<const KvRxClass*, int>;
    EXPECT_EQ(msg->told, (std::vector<Event>{{Target::desc(), 1}, {Target::desc(), 5}}));
    EXPECT_TRUE(msg->writable) << "an appended object is reported while it is open for write";

    msg->told.clear();
    ASSERT_EQ(graph->addMsgObject(Listener::desc(), msg.get(), true), Korv::eOk) << "switched on again";
    graph->suspend();
    (void)file(db, L"L2", new Listener);
    graph->resume();
    (void)file(db, L"L3", new Listener);
    ASSERT_EQ(graph->removeMsgObject(Target::desc(), msg.get()), Korv::eOk);
    (void)file(db, L"T3", new Target);
    EXPECT_EQ(msg->told, (std::vector<Event>{{Listener::desc(), 1}})) << "not while suspended, nor once removed";

    // A destroyed message object is gone from the graph: later appends reach nobody.
    msg.reset();
    EXPECT_FALSE(graph->hasMsgObject(Listener::desc(), nullptr));
    EXPECT_EQ(graph->notifyMsgObjects(nullptr), 0);
    (void)file(db, L"L4", new Listener);
    QelObjRelGraph::setCommandQuery(nullptr);
}
