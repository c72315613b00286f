// The object-material cache: the indexed list's splits and merges, equal keys, and the
// cached objects with their names and materials; the definition cache's hash index
// against its ordered list.
#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "ZevaGaebExportDb/JnDbDataCacheDefinitions.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "GaebTestUtil.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"

namespace {

struct Item : JnFastListNode<Item> {
    int key = 0;
    int serial = 0;
    Item(int k, int s = 0) : key(k), serial(s) {}
    bool operator<(const Item& o) const { return key < o.key; }
    bool operator>(const Item& o) const { return key > o.key; }
    bool operator==(const Item& o) const { return key == o.key; }
};

// An item with a coarse compare key: four keys share one, so the walk meets both
// compare keys that decide and ties that the items' own comparison settles.
struct KeyedItem : JnFastListNode<KeyedItem> {
    int key = 0;
    int serial = 0;
    KeyedItem(int k, int s = 0) : key(k), serial(s) {}
    bool operator<(const KeyedItem& o) const { return key < o.key; }
    bool operator>(const KeyedItem& o) const { return key > o.key; }
    bool operator==(const KeyedItem& o) const { return key == o.key; }
    JnFastKey fastKey() const {
        JnFastKey k;
        k.lo = static_cast<uint64_t>(key + 1000) / 4;
        return k;
    }
};

std::vector<int> keys(const JnFastList<Item>& list) {
    std::vector<int> out;
    for (Item* i = list.first(); i != nullptr; i = i->next()) out.push_back(i->key);
    return out;
}

TEST(FastList, ThirtyInsertsSplitTheRootAndSixRemovalsMergeItBack) {
    JnFastList<Item> list;
    std::vector<Item*> items;
    for (int i = 0; i < 30; ++i) {
        items.push_back(new Item((i * 7) % 30)); // every key once, in a mixed order
        list.insert(items.back());
    }
    const JnFastListIndexNode* root = list.root();
    EXPECT_EQ(root->count, 15u);
    ASSERT_NE(root->nextNode(), nullptr);
    EXPECT_EQ(root->nextNode()->count, 15u);
    ASSERT_NE(root->parent, nullptr);
    EXPECT_EQ(root->parent->count, 2u);
    std::vector<int> expected(30);
    for (int i = 0; i < 30; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(keys(list), expected);
    EXPECT_TRUE(list.isConsistent());

    for (int k = 0; k < 6; ++k) {
        Item probe(k);
        Item* found = list.find(probe);
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(list.remove(found));
        delete found;
    }
    EXPECT_EQ(root->count, 24u) << "the second leaf merged into the root";
    EXPECT_EQ(root->nextNode(), nullptr);
    EXPECT_EQ(root->parent, nullptr) << "the top node is gone";
    EXPECT_TRUE(list.isConsistent());
    Item missing(3);
    EXPECT_EQ(list.find(missing), nullptr);
    Item stranger(40);
    EXPECT_FALSE(list.remove(&stranger));
}

TEST(FastList, SmallestFirstEqualKeysInInsertionOrderAndLargeLists) {
    JnFastList<Item> list;
    for (int i = 0; i < 100; ++i) list.insert(new Item(10 + i % 7, i));
    list.insert(new Item(1, 999));
    EXPECT_EQ(list.first()->key, 1);
    EXPECT_EQ(list.root()->firstItem, static_cast<JnFastLink*>(list.first()));
    for (const JnFastListIndexNode* n = list.root(); n != nullptr; n = n->parent)
        EXPECT_EQ(n->firstItem, static_cast<JnFastLink*>(list.first()));
    int lastSerial = -1, lastKey = 0;
    for (Item* i = list.first(); i != nullptr; i = i->next()) {
        if (i->key == lastKey) {
            EXPECT_GT(i->serial, lastSerial) << "equal keys keep their insertion order";
        }
        lastKey = i->key;
        lastSerial = i->serial;
    }
    Item probe(12);
    Item* found = list.find(probe);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->serial, 2) << "find gives the first of the equal keys";
    EXPECT_TRUE(list.isConsistent());

    // Many elements, removed in a mixed order: the index stays sound throughout.
    JnFastList<Item> big;
    std::vector<Item*> all;
    for (int i = 0; i < 5000; ++i) {
        all.push_back(new Item((i * 7919) % 5000, i));
        big.insert(all.back());
    }
    EXPECT_TRUE(big.isConsistent());
    for (size_t i = 0; i < all.size(); i += 2) {
        ASSERT_TRUE(big.remove(all[i]));
        delete all[i];
    }
    EXPECT_TRUE(big.isConsistent());
    size_t n = 0;
    for (Item* i = big.first(); i != nullptr; i = i->next()) ++n;
    EXPECT_EQ(n, 2500u);

    JnFastList<Item> empty;
    EXPECT_EQ(empty.popFront(), nullptr);
    JnFastList<Item> descending(true, 1);
    for (int k : {3, 9, 1, 9}) descending.insert(new Item(k));
    EXPECT_EQ(keys(descending), (std::vector<int>{9, 9, 3, 1}));
}

// Both orders, many equal keys, lists of a few leaves up to several levels: every
// find gives the first element of its key, and the chain keeps equal keys in the
// order they came, as a stable sorted copy does.
template <class ItemT>
void randomAgainstSortedReference() {
    std::mt19937 random(20240501);
    for (int order : {0, 1}) {
        for (int size : {40, 700, 6000}) {
            JnFastList<ItemT> list(true, order);
            std::vector<std::pair<int, int>> reference; // key, serial
            std::vector<ItemT*> live;
            auto before = [order](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                return order == 1 ? a.first > b.first : a.first < b.first;
            };
            for (int i = 0; i < size; ++i) {
                const int key = static_cast<int>(random() % static_cast<unsigned>(size / 3 + 1));
                live.push_back(new ItemT(key, i));
                list.insert(live.back());
                reference.insert(std::upper_bound(reference.begin(), reference.end(), std::make_pair(key, i), before),
                                 {key, i});
                if (i % 5 == 4) { // now and then one goes again
                    const size_t at = random() % live.size();
                    ItemT* gone = live[at];
                    ASSERT_TRUE(list.remove(gone));
                    reference.erase(
                        std::find(reference.begin(), reference.end(), std::make_pair(gone->key, gone->serial)));
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
                    delete gone;
                }
            }
            ASSERT_TRUE(list.isConsistent()) << order << " " << size;
            std::vector<std::pair<int, int>> chain;
            for (ItemT* i = list.first(); i != nullptr; i = i->next()) chain.emplace_back(i->key, i->serial);
            ASSERT_EQ(chain, reference) << order << " " << size;
            for (int key = -1; key <= size / 3 + 2; ++key) {
                ItemT probe(key);
                const ItemT* found = list.find(probe);
                const auto first = std::find_if(reference.begin(), reference.end(),
                                                [key](const std::pair<int, int>& r) { return r.first == key; });
                if (first == reference.end()) {
                    EXPECT_EQ(found, nullptr) << key;
                } else {
                    ASSERT_NE(found, nullptr) << key;
                    EXPECT_EQ(found->serial, first->second) << key;
                }
            }
        }
    }
}

TEST(FastList, RandomInsertsFindsAndRemovalsMatchASortedReference) {
    randomAgainstSortedReference<Item>();
    randomAgainstSortedReference<KeyedItem>();
}

TEST(FastList, MaterialCompareKeysAgreeWithTheKeyOrder) {
    // Sources and codes where compare keys decide, tie or saturate: empty and prefix
    // codes, codes alike in their first 15 characters, characters at and past the byte
    // range, a negative character (sorts before the code's end), sources out of range.
    const std::vector<std::pair<int, std::wstring>> cases = {{1, L""},
                                                             {1, L"a"},
                                                             {1, L"ab"},
                                                             {1, L"abc"},
                                                             {1, L"b"},
                                                             {1, L"0000000000000001"},
                                                             {1, L"0000000000000002"},
                                                             {1, L"000000000000000"},
                                                             {1, L"000000000000000123"},
                                                             {1, L"000000000000000122"},
                                                             {1, std::wstring(1, wchar_t(0xFD))},
                                                             {1, std::wstring(1, wchar_t(0xFE))},
                                                             {1, std::wstring(1, wchar_t(0xFF)) + L"b"},
                                                             {1, std::wstring(1, wchar_t(0x100)) + L"a"},
                                                             {1, std::wstring(1, wchar_t(0x1F600))},
                                                             {1, L"a" + std::wstring(1, wchar_t(-5)) + L"z"},
                                                             {1, L"a" + std::wstring(1, wchar_t(-3)) + L"a"},
                                                             {0, L"zz"},
                                                             {2, L""},
                                                             {-4, L"x"},
                                                             {-2, L"a"},
                                                             {300, L"a"},
                                                             {254, L"b"},
                                                             {255, L"a"},
                                                             {253, L"c"}};
    std::vector<JnDbMatId> ids;
    for (const auto& c : cases) {
        JnDbMatId id;
        id.setApplySrc(c.first);
        id.setCode(c.second.c_str());
        ids.push_back(id);
    }
    for (const JnDbMatId& a : ids)
        for (const JnDbMatId& b : ids) {
            const int fast = JnFastKey::compare(a.fastKey(), b.fastKey());
            if (fast != 0) {
                EXPECT_EQ(fast, a.compare(b)) << a.getCode().GetString() << " " << b.getCode().GetString();
            }
        }
    // The cache's list over them, each twice, in a mixed order: the chain is the stable
    // sorted order and a find gives the first of its key.
    JnFastList<JnDbDataCacheMaterial> list;
    std::vector<std::pair<size_t, int>> order; // case, serial
    std::vector<JnDbDataCacheMaterial*> made;
    for (int i = 0; i < 2 * static_cast<int>(ids.size()); ++i) {
        const size_t c = static_cast<size_t>(i * 7) % ids.size();
        auto* m = new JnDbDataCacheMaterial;
        m->mData.setMatId(ids[c]);
        list.insert(m);
        made.push_back(m);
        order.emplace_back(c, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&ids](const auto& a, const auto& b) { return ids[a.first] < ids[b.first]; });
    ASSERT_TRUE(list.isConsistent());
    size_t at = 0;
    for (const JnDbDataCacheMaterial* m = list.first(); m != nullptr; m = m->next(), ++at) {
        ASSERT_LT(at, order.size());
        EXPECT_EQ(m, made[static_cast<size_t>(order[at].second)]) << at;
    }
    EXPECT_EQ(at, order.size());
    for (const JnDbMatId& id : ids) {
        JnDbDataCacheMaterial probe;
        probe.mData.setMatId(id);
        const auto first = std::find_if(order.begin(), order.end(), [&](const auto& o) { return ids[o.first] == id; });
        EXPECT_EQ(list.find(probe), made[static_cast<size_t>(first->second)]);
    }
    for (JnDbDataCacheMaterial* m : made) ASSERT_TRUE(list.remove(m));
    for (JnDbDataCacheMaterial* m : made) delete m;
    EXPECT_EQ(list.first(), nullptr);
}

TEST(DefinitionCache, FindsTheFirstElementOfItsKeyAsTheOrderedListDoes) {
    // Few distinct keys, so that keys repeat; fields a key's source ignores (the object
    // kind of a room key, everything but the code of an unapplied one) vary among equal
    // keys and must not split them. Elements go in, now and then one goes again, and one
    // changes its name while out of the cache: every look-up gives the first surviving
    // element of its key in insertion order, which is where the ordered list keeps it.
    std::mt19937 random(20240502);
    auto element = [&random]() {
        auto* e = new JnDbDataCacheDefinition;
        const int source = static_cast<int>(random() % 3);
        e->mMatId.setApplySrc(source);
        e->mMatId.setCode(random() % 2 == 0 ? L"012.100" : L"012.200");
        e->mMatId.setObjectType(source == JnDbMatId::kObjectSelection ? 41 + static_cast<int>(random() % 2)
                                                                      : static_cast<int>(random() % 50));
        if (source == JnDbMatId::kRoom) {
            e->mMatId.setRoomQntType(static_cast<int>(random() % 2));
            e->mMatId.setQntId(static_cast<unsigned>(random() % 2));
            e->mMatId.setAutomatic(random() % 2 == 0);
        }
        e->mName = random() % 2 == 0 ? L"Mauerwerk" : L"Putz";
        e->mCatalogType = static_cast<int>(random() % 2);
        e->mAppliesToObjects = random() % 2 == 0;
        e->mDrawing = 1 + random() % 2;
        return e;
    };
    JnDbDataCacheDefinitions cache;
    std::vector<JnDbDataCacheDefinition*> live; // in insertion order
    auto expectFirstOfKey = [&](const JnDbDataCacheDefinition& probe) {
        const auto first =
            std::find_if(live.begin(), live.end(), [&probe](const JnDbDataCacheDefinition* e) { return *e == probe; });
        EXPECT_EQ(cache.find(probe), first == live.end() ? nullptr : *first);
    };
    for (int i = 0; i < 3000; ++i) {
        live.push_back(element());
        ASSERT_TRUE(cache.insert(live.back()));
        if (i % 4 == 3) {
            const size_t at = random() % live.size();
            JnDbDataCacheDefinition* gone = live[at];
            ASSERT_TRUE(cache.remove(gone));
            EXPECT_FALSE(cache.remove(gone)) << "no longer in the cache";
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            if (i % 8 == 7) { // renamed: it comes back last of its new key
                gone->mName = gone->mName == L"Putz" ? L"Mauerwerk" : L"Putz";
                ASSERT_TRUE(cache.insert(gone));
                live.push_back(gone);
            } else {
                delete gone;
            }
        }
        if (i % 100 == 0) {
            ASSERT_TRUE(cache.isConsistent()) << i;
        }
        std::unique_ptr<JnDbDataCacheDefinition> probe(element());
        expectFirstOfKey(*probe);
    }
    ASSERT_TRUE(cache.isConsistent());
    for (const JnDbDataCacheDefinition* e : live) expectFirstOfKey(*e);
    cache.clear();
    EXPECT_EQ(cache.first(), nullptr);
    EXPECT_EQ(cache.find(*std::unique_ptr<JnDbDataCacheDefinition>(element())), nullptr);
    EXPECT_TRUE(cache.isConsistent());
}

using CacheTest = gaebtest::GaebTest;

TEST_F(CacheTest, ObjectsMaterialsAndWallNames) {
    KvDbObjectId styleA, styleB;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"A", styleA), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"B", styleB), Korv::eOk);
    std::vector<KvDbObjectId> walls;
    for (int i = 0; i < 4; ++i) {
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, i * 2.0, 0), KvGePoint3d(5, i * 2.0, 0), 0.3, 2.5), Korv::eOk);
        ASSERT_EQ(w->setStyleId(i == 2 ? styleB : styleA), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
        w->close();
        ms->close();
        walls.push_back(id);
    }
    QzDbObjectIdManager::instance().resetIds();
    JnDbDataCacheObject::setGetName(true);
    JnDbDataCacheObjects cache;
    EXPECT_EQ(cache.getObject(KvDbObjectId()), nullptr);
    const std::wstring kind = JnDbExtCatalogsManager::getWorkWithEntityName(41);
    std::vector<std::wstring> names;
    for (const KvDbObjectId& id : walls) {
        JnDbDataCacheObject* entry = cache.getObject(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->getIsEntity());
        names.push_back(entry->getName().GetString());
    }
    EXPECT_EQ(names[0], kind + L" 1");
    EXPECT_EQ(names[1], kind + L" 2");
    EXPECT_EQ(names[2], kind + L" 1") << "a wall of another style is numbered apart";
    EXPECT_EQ(names[3], kind + L" 3");
    EXPECT_EQ(cache.getObject(walls[1]), cache.getObject(walls[1])) << "one entry per object";
    JnDbDataCacheObject* style = cache.getObject(styleB);
    ASSERT_NE(style, nullptr);
    EXPECT_FALSE(style->getIsEntity());
    EXPECT_EQ(style->getName(), L"B") << "a style is named by its record name";
    JnDbDataCacheObject::setGetName(false);

    JnDbDataCacheObject* entry = cache.getObject(walls[0]);
    JnDbExtCatalogData material;
    JnDbMatId key;
    key.setCode(L"012,331");
    key.setApplySrc(JnDbMatId::kObjectSelection);
    key.setObjectType(41);
    material.setMatId(key);
    material.setName(L"Ziegel");
    JnDbDataCacheMaterial* out = nullptr;
    EXPECT_TRUE(entry->addMaterial(material, KvDbObjectId(), &out));
    ASSERT_NE(out, nullptr);
    JnDbExtCatalogData again = material;
    again.setName(L"anders");
    JnDbDataCacheMaterial* cached = nullptr;
    EXPECT_FALSE(entry->addMaterial(again, KvDbObjectId(), &cached));
    EXPECT_EQ(cached, out);
    EXPECT_EQ(cached->mData.getName(), L"Ziegel");
    EXPECT_EQ(entry->getMaterial(key), out);

    JnDbExtCatalogsManager& m = JnDbExtCatalogsManager::instance();
    ASSERT_NE(m.objects().getObject(walls[0]), nullptr);
    EXPECT_EQ(m.endExtCatalogSesion(false), m.endExtCatalogSesion(false));
    EXPECT_NE(m.objects().objects().first(), nullptr) << "kept without clearing";
    (void)m.endExtCatalogSesion(true);
    EXPECT_EQ(m.objects().objects().first(), nullptr);
}

} // namespace
