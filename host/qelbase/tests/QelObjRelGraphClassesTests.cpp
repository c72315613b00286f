// Relations between classes on the object relation graph.
#include <gtest/gtest.h>

#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
// A record that refers to another object.
class Listener : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(Listener);
    KvDbObjectId target;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeSoftPointerId(target);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(Listener, QelDbObject, 0, 0, 0, nullptr, nullptr)
class Target : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(Target);
};
KV_DEFINE_MEMBERS_CREATABLE(Target, QelDbObject, 0, 0, 0, nullptr, nullptr)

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
