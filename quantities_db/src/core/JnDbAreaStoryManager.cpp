/// \file The story manager.
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"

#include "QzDbKeptPerDrawing.h"
#include "ZevaQntSupportFiles.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cwctype>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "qelprofile/QelGeRing.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvge/KvGeTol.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "mfcx/CFile.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelDrawingInfo.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "qelbase/QelResMgr.h"

namespace {

std::unique_ptr<JnDbAreaStoryManager> gStoryManager;

std::wstring resourceText(unsigned id) { return qnt::moduleText(id); }

bool lessNoCase(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

// Makes a drawing at `path` (null or the current drawing: the working drawing)
// available for the duration of one operation; a side drawing is read with
// others allowed to read only, and deleted at the end.
class DrawingForRead {
public:
    explicit DrawingForRead(const wchar_t* path) {
        KvDbDatabase* working = zq::workingDrawing();
        if (path == nullptr || *path == 0 || ZevaDbApp::getCurDwgPathAndName() == path) {
            mDb = working;
            mStatus = mDb ? Korv::eOk : Korv::eBadInput;
            return;
        }
        KvDbDatabase* read = nullptr;
        mStatus = qel::readDrawing(path, 0, 32, read) == Korv::eOk ? Korv::eOk : Korv::eBadInput;
        mOwned.reset(read);
        mDb = read;
    }
    KvDbDatabase* db() const { return mDb; }
    Korv::ErrorStatus status() const { return mStatus; }

private:
    std::unique_ptr<KvDbDatabase> mOwned;
    KvDbDatabase* mDb = nullptr;
    Korv::ErrorStatus mStatus = Korv::eBadInput;
};

// Makes a drawing the working drawing and restores the previous one when it
// goes out of scope (before the drawing itself is deleted).
class WorkingDrawingScope {
public:
    explicit WorkingDrawingScope(KvDbDatabase* db) : mPrevious(zq::workingDrawing()) {
        kvdbHostApplicationServices()->setWorkingDatabase(db);
    }
    ~WorkingDrawingScope() { kvdbHostApplicationServices()->setWorkingDatabase(mPrevious); }
    WorkingDrawingScope(const WorkingDrawingScope&) = delete;
    WorkingDrawingScope& operator=(const WorkingDrawingScope&) = delete;

private:
    KvDbDatabase* mPrevious;
};

void modelSpaceEntities(KvDbDatabase* db, KvDbObjectIdArray& ids, bool withXrefBlocks) {
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getRecordId(id) != Korv::eOk || id.isErased()) continue;
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
            if (id == db->modelSpaceId()) {
                for (const KvDbObjectId& e : block->entityIds()) ids.append(e);
            } else if (withXrefBlocks && block->xrefStatus() != 0 && block->xrefStatus() != 2) {
                ids.append(id);
            }
            block->close();
        }
        delete it;
    }
    table->close();
}

double snapped(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// What a story search looked for: the classes, the story band, the bounding switch.
struct StorySearch {
    std::vector<KvRxClass*> classes;
    double bottom = 0, top = 0;
    bool considerBoundSpaces = false;
    bool operator==(const StorySearch& o) const {
        return classes == o.classes && bottom == o.bottom && top == o.top &&
               considerBoundSpaces == o.considerBoundSpaces;
    }
};

// The last story searches of the working drawing with what they found. A room command
// searches before every pick, and a search walks the whole drawing once per class; while
// the contour engine keeps its results between picks (it is not dirty) a search is
// answered from here instead, unless, since it was made, an object of one of its classes
// was appended, modified, erased or un-erased (its own fields decide whether it stands
// on the band and may bound rooms), or model space is no longer the list the search saw
// grown by appends (an undo or a read replaced it).
//
// Every list kept gets a serial number of its own, never given twice in a session: a caller
// that holds a serial still answered here knows the list is the one it saw, without
// copying or comparing it.
class KeptStorySearches : public QzDbKeptPerDrawing {
public:
    /// The kept list of the search, or null; `serial` is its number (0 with none).
    const KvDbObjectIdArray* find(KvDbDatabase* db, const StorySearch& search, std::uint64_t& serial) {
        serial = 0;
        if (db != drawing() || !modelSpaceGrownOnly()) return nullptr;
        for (const Kept& k : mKept)
            if (k.search == search) {
                serial = k.serial;
                return &k.ids;
            }
        return nullptr;
    }
    /// Keeps the list found by the search; the serial it is kept under, 0 when it is not.
    std::uint64_t keep(KvDbDatabase* db, const StorySearch& search, const KvDbObjectIdArray& ids) {
        if (db != drawing() || !modelSpaceGrownOnly()) {
            watch(db);
            if (!readModelSpace(mModelSpaceCount, mModelSpaceLast)) {
                forget();
                return 0;
            }
        }
        static std::uint64_t lastSerial = 0;
        for (Kept& k : mKept)
            if (k.search == search) {
                k.ids = ids;
                k.serial = ++lastSerial;
                return k.serial;
            }
        mKept.push_back(Kept{search, ids, ++lastSerial});
        return lastSerial;
    }

private:
    struct Kept {
        StorySearch search;
        KvDbObjectIdArray ids;
        std::uint64_t serial = 0;
    };

    void dropAll() override { mKept.clear(); }
    void changed(const KvDbObject* obj) override {
        if (obj == nullptr || mKept.empty()) return;
        const KvRxClass* cls = obj->isA();
        for (const Kept& k : mKept)
            if (std::find(k.search.classes.begin(), k.search.classes.end(), cls) != k.search.classes.end()) {
                mKept.clear();
                return;
            }
    }
    bool readModelSpace(std::size_t& count, KvDbObjectId& last) const {
        KvDbBlockTableRecord* ms = nullptr;
        if (drawing() == nullptr || kvdbOpenObject(ms, drawing()->modelSpaceId(), KvDb::kForRead) != Korv::eOk)
            return false;
        const std::vector<KvDbObjectId>& entities = ms->ownedEntities();
        count = entities.size();
        last = entities.empty() ? KvDbObjectId() : entities.back();
        ms->close();
        return true;
    }
    // Model space still begins with the entities the searches saw; clears them otherwise.
    bool modelSpaceGrownOnly() {
        KvDbBlockTableRecord* ms = nullptr;
        if (drawing() == nullptr || kvdbOpenObject(ms, drawing()->modelSpaceId(), KvDb::kForRead) != Korv::eOk)
            return false;
        const std::vector<KvDbObjectId>& entities = ms->ownedEntities();
        const bool grown = entities.size() >= mModelSpaceCount &&
                           (mModelSpaceCount == 0 || entities[mModelSpaceCount - 1] == mModelSpaceLast);
        ms->close();
        if (!grown) mKept.clear();
        return grown;
    }

    std::vector<Kept> mKept;
    std::size_t mModelSpaceCount = 0;
    KvDbObjectId mModelSpaceLast;
};

KeptStorySearches& keptStorySearches() {
    static KeptStorySearches kept;
    return kept;
}

} // namespace

JnDbAreaStoryManager::~JnDbAreaStoryManager() = default;

JnDbAreaStoryManager& JnDbAreaStoryManager::instance() {
    if (!gStoryManager) gStoryManager.reset(new JnDbAreaStoryManager);
    return *gStoryManager;
}

void JnDbAreaStoryManager::killInstance() { gStoryManager.reset(); }

bool JnDbAreaStoryManager::getUseVmrStory() const {
    bool use = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        use = vars->useVmrStory();
        vars->close();
    }
    return use && qel::projectOfDrawing(zq::workingDrawing()) == Korv::eOk;
}

void JnDbAreaStoryManager::parseDummyStories(const std::wstring& text, std::vector<std::wstring>& names) {
    names.clear();
    std::wstring all = text + L"\n";
    size_t start = 0;
    for (size_t end = all.find(L'\n'); end != std::wstring::npos; start = end + 1, end = all.find(L'\n', start)) {
        std::wstring line = all.substr(start, end - start);
        while (!line.empty() && std::iswspace(line.back())) line.pop_back();
        if (line.empty() || line[0] == L';' || line[0] == L'*') continue;
        if (std::find(names.begin(), names.end(), line) == names.end()) names.push_back(line);
    }
}

Korv::ErrorStatus JnDbAreaStoryManager::readDummyStoriesFile(const wchar_t* path, std::vector<std::wstring>& names) {
    names.clear();
    std::wstring text;
    const Korv::ErrorStatus es = qnt::readTextLines(path, 0, [&text](const std::wstring& line, int, bool) {
        text += line;
        text += L'\n';
    });
    if (es != Korv::eOk) return es;
    // A carriage return left alone (a file ending in one) is no story text.
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    parseDummyStories(text, names);
    return Korv::eOk;
}

std::wstring JnDbAreaStoryManager::dummyStoriesFile(std::wstring& defaultName) {
    const CString& language = QzRegistry_::get_current_language_abreviation();
    defaultName = language.CompareNoCase(L"Deu") == 0 ? L"Trelvo_Geschoss.txt" : L"Trelvo_Stories.txt";
    return qnt::supportFilePath(L"Dummy stories file", defaultName);
}

bool JnDbAreaStoryManager::getStories(std::vector<std::wstring>& names, bool sorted) const {
    names.clear();
    bool useHost = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        useHost = vars->useVmrStory();
        vars->close();
    }
    if (useHost && qel::getProjectStories(zq::workingDrawing(), names) == Korv::eOk) return true;
    std::wstring defaultName;
    const std::wstring path = dummyStoriesFile(defaultName);
    std::vector<std::wstring> read;
    const Korv::ErrorStatus es = readDummyStoriesFile(path.c_str(), read);
    if (es == Korv::eFileNotFound) {
        std::wstring format = resourceText(4007);
        if (!format.empty()) kvutPrintf(format.c_str(), defaultName.c_str());
        names.push_back(resourceText(8200));
        return true;
    }
    names = read;
    if (sorted) std::stable_sort(names.begin(), names.end(), lessNoCase);
    if (names.empty()) names.push_back(resourceText(5001));
    return false;
}

bool JnDbAreaStoryManager::getStories(std::vector<std::wstring>& names, KvDbObjectIdArray& ids,
                                      long long& index) const {
    // The answer only tells host stories from the stories file's; the names are the list.
    (void)getStories(names, false);
    ids.setLogicalLength(0);
    for (size_t i = 0; i < names.size(); ++i) ids.append(KvDbObjectId());
    index = names.empty() ? -1 : 0;
    return index != -1;
}

std::wstring JnDbAreaStoryManager::levelOrOwnStory(const KvDbObject* object, const wchar_t* level) const {
    if (level && *level) return level;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    // Always true; an object without a story leaves the index at -1, which gives no name.
    (void)getStoryList(object, names, ids, index);
    if (index >= 0 && static_cast<size_t>(index) < names.size()) return names[static_cast<size_t>(index)];
    return std::wstring();
}

bool JnDbAreaStoryManager::getStoryList(const KvDbObject* object, std::vector<std::wstring>& names,
                                        KvDbObjectIdArray& ids, long long& index) const {
    index = -1;
    names.clear();
    ids.setLogicalLength(0);
    // Only says whether the list is empty.
    (void)getStories(names, ids, index);
    if (object == nullptr) return true;
    std::wstring story;
    // 15 only for a null object, ruled out above.
    (void)getEntityStoryName(object, story);
    auto at = std::find(names.begin(), names.end(), story);
    if (at != names.end()) {
        index = at - names.begin();
    } else if (!story.empty()) {
        names.insert(names.begin(), story);
        KvDbObjectIdArray shifted;
        shifted.append(KvDbObjectId());
        for (int i = 0; i < ids.length(); ++i) shifted.append(ids[i]);
        ids = shifted;
        index = 0;
    }
    return true;
}

void JnDbAreaStoryManager::entStoryStringArray(const KvDbObject* object, std::vector<std::wstring>& texts) {
    if (object == nullptr) return;
    if (object->isA() == ZevaDbAreaRoom::desc()) texts.push_back(static_cast<const ZevaDbAreaRoom*>(object)->level());
    else if (object->isA() == ZevaDbRoomGroup::desc())
        texts.push_back(static_cast<const ZevaDbRoomGroup*>(object)->level());
    else if (object->isA() == ZevaDbFloorArea::desc()) {
        // A floor area lies on the stories of its entries: a drawing with a floor area and no
        // rooms still has the story the floor area was drawn on. The manager only reads it.
        JnDbAreaFloorData data;
        auto* area = const_cast<ZevaDbFloorArea*>(static_cast<const ZevaDbFloorArea*>(object));
        if (JnDbAreaFloorManager::instance().getFloorData(area, data) == Korv::eOk) {
            QzArray<CString> stories;
            data.getStories(stories);
            for (INT_PTR i = 0; i < stories.GetSize(); ++i) texts.emplace_back(stories[i].GetString());
        }
    } else texts.emplace_back();
}

Korv::ErrorStatus JnDbAreaStoryManager::getEntityStoryName(const KvDbObject* object, std::wstring& text) const {
    text.clear();
    if (object == nullptr) return Korv::eNothingThere;
    if (object->isA() == ZevaDbAreaRoom::desc()) text = static_cast<const ZevaDbAreaRoom*>(object)->level();
    else if (object->isA() == ZevaDbRoomGroup::desc()) text = static_cast<const ZevaDbRoomGroup*>(object)->level();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaStoryManager::getStories(const wchar_t* path, std::vector<std::wstring>& names) const {
    names.clear();
    DrawingForRead drawing(path);
    if (drawing.status() != Korv::eOk) return Korv::eBadInput;
    KvDbObjectIdArray ids;
    modelSpaceEntities(drawing.db(), ids, true);
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        last = kvdbOpenObject(obj, ids[i], KvDb::kForRead);
        if (last != Korv::eOk) continue;
        std::vector<std::wstring> texts;
        entStoryStringArray(obj, texts);
        obj->close();
        for (const std::wstring& t : texts) {
            if (t.empty() || std::find(names.begin(), names.end(), t) != names.end()) continue;
            auto at = std::upper_bound(names.begin(), names.end(), t);
            names.insert(at, t);
        }
    }
    return last;
}

void JnDbAreaStoryManager::storyBand(double elevation, double& bottom, double& top) {
    bottom = elevation;
    top = 0.0;
    if (auto* planes = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes")) {
        bool connected = false;
        double low = elevation, high = elevation;
        planes->getConnectionElevations(nullptr, connected, low, high, false);
        top = elevation + (high - low);
    }
}

namespace {

// Where the working drawing's walls stand: from their base to their top. A dormer's walls
// stand in the roof of the storey under it and go with the dormer: they begin no storey and
// end none (their base lies on the roof, above the knee walls, wherever the dormer is put).
std::vector<std::pair<double, double>> wallSpans() {
    std::vector<std::pair<double, double>> spans;
    KvArray<KvDbObjectId> walls;
    QzDbCacheManager::instance().getObjectsOfType(QelDbWall::desc(), true, false, false, false, false, walls);
    ZevaIfDormex* const dormers = ::queryIfDormex();
    for (int i = 0; i < walls.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, walls[i], KvDb::kForRead) != Korv::eOk) continue;
        if (auto* wall = QelDbWall::cast(obj); wall != nullptr && (dormers == nullptr || !dormers->isDormerWall(obj))) {
            const double zLow = snapped(wall->location().z);
            spans.emplace_back(zLow, zLow + wall->baseHeight());
        }
        obj->close();
    }
    return spans;
}

// The top of the highest wall standing at the elevation (from at or below it to above it);
// false when none stands there.
bool topOfWallsAt(const std::vector<std::pair<double, double>>& spans, double elevation, double& highest) {
    bool cut = false;
    highest = elevation;
    for (const auto& [zLow, zHigh] : spans)
        if (!(zLow - elevation > 1e-6) && zHigh - elevation > 1e-6) {
            cut = true;
            highest = std::max(highest, zHigh);
        }
    return cut;
}

// The upper sides of the faces of the roofs in the model space of `db` that rise above
// `base`, each lifted up into a column over the face's plan: what lies in them is above
// the roof's outer surface, outside the building. A roof wholly at or below the base (a
// porch roof under an upper storey) bounds nothing there.
struct RoofColumn {
    Volumod::Body column;
    double faceTop = 0.0; // the highest point of the face under the column
};

using Loop = std::vector<Volumod::Point3d>;

// The outer loop of a face; empty for one of fewer than three points.
Loop outerLoop(const Volumod::Face& face) {
    std::vector<std::vector<Volumod::Edge*>> loops;
    Loop p;
    if (face.extractAllLoops(loops) <= 0 || loops.empty() || loops[0].size() < 3) return p;
    for (const Volumod::Edge* e : loops[0]) p.push_back(e->point());
    return p;
}

// Whether the segment a-b lies along an edge of another loop (both ends on that edge's line
// and the two overlapping): a hip, ridge or valley the roof's upper sides share.
bool sharedEdge(const Volumod::Point3d& a, const Volumod::Point3d& b, const std::vector<Loop>& loops, size_t own) {
    constexpr double kOn = 1e-6;
    const double length = a.dist(b);
    if (!(length > kOn)) return false;
    const Volumod::Vector3d u = (b - a) * (1.0 / length);
    for (size_t l = 0; l < loops.size(); ++l) {
        if (l == own) continue;
        const Loop& other = loops[l];
        for (size_t i = 0; i < other.size(); ++i) {
            const Volumod::Point3d& c = other[i];
            const Volumod::Point3d& d = other[(i + 1) % other.size()];
            const double tc = (c - a).dot(u), td = (d - a).dot(u);
            const bool onLine = (c - a - u * tc).length() < kOn && (d - a - u * td).length() < kOn;
            if (onLine && std::max(tc, td) > kOn && std::min(tc, td) < length - kOn) return true;
        }
    }
    return false;
}

// Loop `own` moved out in its face's plane (normal `n`) by `by` across each edge it shares with
// no other loop (the roof's eaves and verges), its other edges kept: each edge's line shifted,
// neighbouring lines meeting again.
Loop grownLoop(const std::vector<Loop>& loops, size_t own, const Volumod::Vector3d& n, double by) {
    const Loop& p = loops[own];
    const size_t count = p.size();
    std::vector<Volumod::Vector3d> shift(count);
    for (size_t i = 0; i < count; ++i) {
        const Volumod::Point3d& a = p[i];
        const Volumod::Point3d& b = p[(i + 1) % count];
        // The loop runs counter-clockwise about the outward normal: n x edge points inwards.
        const Volumod::Vector3d in = n.cross(b - a);
        const double length = in.length();
        shift[i] = length > 0.0 && !sharedEdge(a, b, loops, own) ? in * (-by / length) : Volumod::Vector3d(0, 0, 0);
    }
    Loop grown;
    for (size_t i = 0; i < count; ++i) {
        const size_t before = (i + count - 1) % count;
        const Volumod::Vector3d& s0 = shift[before];
        const Volumod::Vector3d& s1 = shift[i];
        // The corner where the line of the edge before, moved by s0, meets that of the edge
        // after, moved by s1 (a kept edge's line runs on past the corner).
        const Volumod::Vector3d e0 = p[i] - p[before], e1 = p[(i + 1) % count] - p[i];
        const double a0 = s0.dot(s0), a1 = s1.dot(s1), d0 = e0.dot(s1), d1 = e1.dot(s0);
        Volumod::Point3d corner = p[i] + s0 + s1;
        if (a0 > 0.0 && std::fabs(d1) > 1e-12 * e1.length() * std::sqrt(a0))
            corner = p[i] + s1 + e1 * ((a0 - s1.dot(s0)) / d1);
        else if (a0 == 0.0 && a1 > 0.0 && std::fabs(d0) > 1e-12 * e0.length() * std::sqrt(a1))
            corner = p[i] + e0 * (a1 / d0);
        grown.push_back(corner);
    }
    return grown;
}

// How far a column over a roof's upper side reaches out past its eaves and verges.
constexpr double kColumnReach = 1e-5;

// Merges loops of (nearly) one plane that share an edge, running opposite ways, into one:
// `sides` holds each loop's normal and is merged alike.
template <typename Side>
void mergeFlatNeighbours(std::vector<Loop>& loops, std::vector<Side>& sides) {
    auto same = [](const Volumod::Point3d& a, const Volumod::Point3d& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t k = 0; k < loops.size() && !merged; ++k)
            for (size_t l = k + 1; l < loops.size() && !merged; ++l) {
                if (sides[k].normal.dot(sides[l].normal) < 1.0 - 1e-12) continue;
                const Loop &a = loops[k], &b = loops[l];
                for (size_t i = 0; i < a.size() && !merged; ++i) {
                    const Volumod::Point3d &p = a[i], &q = a[(i + 1) % a.size()];
                    for (size_t j = 0; j < b.size() && !merged; ++j) {
                        if (!same(b[j], q) || !same(b[(j + 1) % b.size()], p)) continue;
                        // a up to p, b from after p round to before q, a from q on.
                        Loop joined(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                        for (size_t m = 2; m < b.size(); ++m) joined.push_back(b[(j + m) % b.size()]);
                        joined.insert(joined.end(), a.begin() + static_cast<std::ptrdiff_t>(i) + 1, a.end());
                        loops[k] = std::move(joined);
                        sides[k].top = std::max(sides[k].top, sides[l].top);
                        sides[k].lift = std::max(sides[k].lift, sides[l].lift);
                        loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(l));
                        sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(l));
                        merged = true;
                    }
                }
            }
    }
}

// Leaves out the upper sides that lie wholly over another's, in plan inside it and nowhere
// below its plane (a dormer's roof standing on the roof it opens): the column over such a side
// lies within the other's as far up as the volume reaches, so it takes nothing more away, while
// its faces, meeting the other's in the same planes, can make the modeler refuse the whole cut.
template <typename Side>
void dropCoveredSides(std::vector<Loop>& loops, std::vector<Side>& sides) {
    constexpr double kOn = 1e-6;
    auto ringOf = [](const Loop& loop) {
        KvArray<KvGePoint2d> points;
        for (const Volumod::Point3d& p : loop) points.append(KvGePoint2d(p.x, p.y));
        return QelGeRing(points);
    };
    std::vector<bool> covered(loops.size(), false);
    for (size_t k = 0; k < loops.size(); ++k) {
        const QelGeRing own = ringOf(loops[k]);
        for (size_t m = 0; m < loops.size() && !covered[k]; ++m) {
            if (m == k || covered[m]) continue;
            const Volumod::Vector3d n = sides[m].normal;
            const Volumod::Point3d& origin = loops[m][0];
            bool above = true;
            for (const Volumod::Point3d& p : loops[k]) above = above && n.dot(p - origin) > -kOn;
            covered[k] = above && own.isInside(ringOf(loops[m]), KvGeTol(kOn, kOn));
        }
    }
    for (size_t k = loops.size(); k-- > 0;)
        if (covered[k]) {
            loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(k));
            sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(k));
        }
}

std::vector<RoofColumn> spaceAboveRoofs(const std::vector<Volumod::Body>& roofFaces, const Volumod::Interval3d& volume,
                                        bool far) {
    const double base = volume.lower().z, top = volume.upper().z;
    // A column over a roof's upper side whose plumb side stood in the plane of the volume's
    // side (a roof over the outline the volume stands on) would leave the modeler two faces
    // in one plane, and the cut solid would keep both; so each column reaches a little out
    // past the roof's eaves and verges, where it stands over nothing of the volume. Along a
    // hip, ridge or valley it keeps to its face, meeting its neighbour's column there.
    constexpr double kPast = kColumnReach;
    struct Side {
        Volumod::Vector3d normal;
        double lift = 0.0, top = 0.0;
    };
    std::vector<Loop> loops;
    std::vector<Side> sides;
    for (const Volumod::Body& solid : roofFaces) {
        const Volumod::Interval3d box = solid.interval();
        if (box.isEmpty() || box.upper().z <= base + KvGeContext::gTol.equalPoint()) continue;
        // A roof beside the volume in plan bounds none of it: its columns are not built (a
        // drawing of many houses would build every roof's at every draw). The margin is well
        // past the reach of a column beyond its eaves, so a neighbour left out changes nothing
        // over the volume.
        constexpr double kBeside = 1e-3;
        if (box.upper().x < volume.lower().x - kBeside || box.lower().x > volume.upper().x + kBeside ||
            box.upper().y < volume.lower().y - kBeside || box.lower().y > volume.upper().y + kBeside)
            continue;
        // Up past the volume's top: only the upper sides look up (the sides stand plumb).
        const double lift = std::max(top - box.lower().z, 0.0) + 1.0;
        for (const Volumod::Face* face = solid.faceList(); face != nullptr; face = face->next()) {
            const Volumod::Vector3d n = face->plane().normal();
            Loop loop = n.z > 1e-6 ? outerLoop(*face) : Loop();
            if (loop.size() < 3) continue;
            loops.push_back(std::move(loop));
            sides.push_back({n, lift, box.upper().z});
        }
    }
    // Faces built far from the origin meet at their ridges and hips only within the digits
    // left there: a corner within the modeler's reach of one already seen is taken as that one,
    // so neighbouring columns share their edges exactly.
    // The faces of one plane (a roof face split into triangles) are merged then, as the
    // columns over them would meet in planes only nearly one. Near the origin both are left.
    if (far) {
        std::vector<Volumod::Point3d> corners;
        for (Loop& loop : loops)
            for (Volumod::Point3d& p : loop) {
                const auto same = std::find_if(corners.begin(), corners.end(),
                                               [&](const Volumod::Point3d& q) { return p.dist(q) < 1e-6; });
                if (same != corners.end()) p = *same;
                else corners.push_back(p);
            }
        mergeFlatNeighbours(loops, sides);
    }
    dropCoveredSides(loops, sides);
    std::vector<RoofColumn> above;
    for (size_t k = 0; k < loops.size(); ++k) {
        const Loop loop = grownLoop(loops, k, sides[k].normal, kPast);
        try {
            Volumod::Body column = Volumod::Body::extrusion(loop.data(), nullptr, static_cast<int>(loop.size()),
                                                            sides[k].normal, Volumod::Vector3d(0, 0, sides[k].lift));
            if (!column.isNull()) above.push_back({std::move(column), sides[k].top});
        } catch (...) {
            // An upper side the modeler cannot sweep bounds nothing.
        }
    }
    return above;
}

} // namespace

double JnDbAreaStoryManager::storeyTop(double elevation, double top) {
    if (!(top - elevation > 1e-6)) return top;
    // The walls a floor plan at the working elevation cuts (they reach from at or below it to
    // above it) stand on this storey; the storey ends where the highest of them ends. The
    // planes' band alone is the default storey height: a storey lower than that would
    // otherwise take the walls of the storey above that start inside the band.
    double highest = elevation;
    const bool cut = topOfWallsAt(wallSpans(), elevation, highest);
    return cut && highest < top ? highest : top;
}

namespace {
// The next storey's floor over the storey whose walls stand at the elevation: the lowest wall
// standing at or above the top of this storey's walls. False for the top storey and where no
// wall stands at the elevation (`standing` tells which, `below` whether a wall ends at or
// under the elevation).
bool nextFloor(const std::vector<std::pair<double, double>>& spans, double elevation, double& next, bool& standing,
               bool& below) {
    double ownTop = elevation;
    standing = topOfWallsAt(spans, elevation, ownTop);
    bool above = false;
    below = false;
    for (const auto& [zLow, zHigh] : spans) {
        if (standing && !(ownTop - zLow > 1e-6) && (!above || zLow < next)) {
            next = zLow;
            above = true;
        }
        below = below || !(zHigh - elevation > 1e-6);
    }
    return above;
}
} // namespace

double JnDbAreaStoryManager::nextStoreyFloor(double elevation) {
    double next = 0.0;
    bool standing = false, below = false;
    return nextFloor(wallSpans(), elevation, next, standing, below) ? next : std::numeric_limits<double>::infinity();
}

double JnDbAreaStoryManager::storeyHeight(double elevation, const KvDbObjectId& picked) {
    double next = 0.0;
    bool standing = false, below = false;
    if (nextFloor(wallSpans(), elevation, next, standing, below)) return next - elevation;
    if (!standing || !below) return 0.0;
    // The top storey: as high as the story band, or up to the top of a roof over the picked
    // object (a gross volume ends at the roof's outer surface, so it may reach the ridge).
    double bottom = 0.0, top = 0.0;
    storyBand(elevation, bottom, top);
    const double band = top - bottom > 1e-6 ? top - bottom : 0.0;
    return std::max(band, roofTopOver(picked, elevation) - elevation);
}

double JnDbAreaStoryManager::roofTopOver(const KvDbObjectId& picked, double elevation) {
    double highest = elevation;
    KvDbEntity* object = nullptr;
    if (picked.isNull() || kvdbOpenObject(object, picked, KvDb::kForRead) != Korv::eOk) return highest;
    KvDbExtents own;
    const bool placed = kvdbGetGeomExtents(object, own) == Korv::eOk;
    KvDbDatabase* db = object->database();
    object->close();
    if (!placed) return highest;
    for (const Volumod::Body& face : roofFaces(db)) {
        const Volumod::Interval3d box = face.interval();
        const bool over = !box.isEmpty() && box.upper().z - elevation > 1e-6 && box.lower().x <= own.maxPoint().x &&
                          box.upper().x >= own.minPoint().x && box.lower().y <= own.maxPoint().y &&
                          box.upper().y >= own.minPoint().y;
        if (over) highest = std::max(highest, box.upper().z);
    }
    return highest;
}

namespace {
void referencedRoofsOfTheCut(const KvDbDatabase* db, std::vector<Volumod::Body>& faces,
                             std::vector<Volumod::Body>& dormers);
} // namespace

std::vector<Volumod::Body> JnDbAreaStoryManager::roofFaces(KvDbDatabase* db) {
    std::vector<Volumod::Body> all;
    KvDbBlockTableRecord* space = nullptr;
    if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return all;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) != Korv::eOk) it = nullptr;
    for (; it != nullptr && !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getEntityId(id) != Korv::eOk) continue;
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        for (Volumod::Body& face : roofFacesOf(entity)) all.push_back(std::move(face));
        entity->close();
    }
    delete it;
    space->close();
    // The roofs the working drawing sees through its attached drawings stand over its storeys as
    // well: their faces are added, moved into the drawing.
    std::vector<Volumod::Body> dormers;
    referencedRoofsOfTheCut(db, all, dormers);
    return all;
}

std::vector<Volumod::Body> JnDbAreaStoryManager::roofFacesOf(const KvDbObject* object) {
    std::vector<Volumod::Body> faces;
    if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
        KvArray<int> edges;
        (void)roof->getPieceBodies(faces, edges); // a roof without faces gives none
        return faces;
    }
    // A roof slab is one face of a roof: its own shape, not cut by its neighbours and whole
    // over its holes (a roof window's hole does not open the building upwards).
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    Volumod::Body body;
    if (slab != nullptr && slab->getRoofBody(body, false, true, false) == Korv::eOk && !body.isNull()) {
        body.transform(Volumod::Transf3d(slab->getEcs()));
        faces.push_back(std::move(body));
        return faces;
    }
    // A composite roof is the joined faces of its roofs in one solid: its upper sides bound
    // what lies under it as those of the roof slabs it would be converted into.
    const QelDbMassElem* composite = QelDbMassElem::cast(object);
    if (composite != nullptr && zq::isComplexRoof(composite, true, false, true) &&
        composite->bodyWorld(body) == Korv::eOk && !body.isNull())
        faces.push_back(std::move(body));
    return faces;
}

namespace {

// The space a dormer encloses above its roof (world coordinates): inside its walls' outer faces
// and over the opening it cuts into the roof, up to its own roof's upper side. In plan it is
// the box, along its front wall and across it, of the walls' outline and the opening's (the
// convex hull of both for a dormer without walls); it reaches from below the opening up past
// the dormer's roof and is cut by the planes of that roof's upper faces. Empty where the
// dormer gives no opening or has no roof. Built beside the origin.
Volumod::Body dormerSpace(ZevaIfDormex& service, const KvDbObjectId& dormer) {
    KvDbObjectIdArray one;
    one.append(dormer);
    QzArray<Volumod::Body> openings;
    QzArray<bool> interrupts;
    if (!service.getDormerCutBodies(one, openings, interrupts, true) || openings.GetSize() == 0 || openings[0].isNull())
        return Volumod::Body();
    Volumod::Body cover;
    {
        QelDbMassElem* roof = nullptr;
        if (kvdbOpenObject(roof, service.getDormerRoofId(dormer), KvDb::kForRead) != Korv::eOk) return Volumod::Body();
        const Korv::ErrorStatus es = roof->bodyWorld(cover);
        roof->close();
        if (es != Korv::eOk || cover.isNull()) return Volumod::Body();
    }
    try {
        Volumod::Body opening = openings[0].copy();
        const Volumod::Vector3d home = QzDbBodyUtils::homeShift(opening);
        opening.translate(home);
        cover.translate(home);
        QzArray<Volumod::Face*> top;
        if (!service.getBodyTopFaces(cover, top) || top.GetSize() == 0) return Volumod::Body();
        std::vector<KvGePoint2d> plan;
        for (const Volumod::Face* f = opening.faceList(); f != nullptr; f = f->next()) {
            const Volumod::Edge* e = f->edgeLoop();
            for (int i = 0; i < f->edgeCount() && e != nullptr; ++i, e = e->next())
                plan.emplace_back(e->point().x, e->point().y);
        }
        QelGeProfile walls;
        if (service.getDormerWallsOutline(dormer, walls, true))
            for (int r = 0; r < walls.numRings(); ++r) {
                const QelGeRing* ring = walls.ringAt(r);
                for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
                    const KvGePoint2d p = ring->segmentAt(i)->startPoint();
                    plan.emplace_back(p.x + home.x, p.y + home.y);
                }
            }
        // The walls meet at the dormer's front corners inside its outer faces: with the front
        // wall's direction known, the plan is the box of those points along it and across it.
        KvGeVector2d along(0.0, 0.0);
        {
            KvDbObject* own = nullptr;
            KvDbObjectIdArray wallIds;
            if (kvdbOpenObject(own, dormer, KvDb::kForRead) == Korv::eOk) {
                const bool listed = service.getWallIdsOfDormer(own, wallIds) == Korv::eOk && wallIds.length() > 0;
                own->close();
                QelDbWall* front = nullptr;
                if (listed && kvdbOpenObject(front, wallIds[0], KvDb::kForRead) == Korv::eOk) {
                    const KvGeVector3d d = front->endPoint() - front->startPoint();
                    front->close();
                    if (std::hypot(d.x, d.y) > 1e-9) along = KvGeVector2d(d.x, d.y) / std::hypot(d.x, d.y);
                }
            }
        }
        if (along.x != 0.0 || along.y != 0.0) {
            const KvGeVector2d across(-along.y, along.x);
            double lowU = HUGE_VAL, highU = -HUGE_VAL, lowV = HUGE_VAL, highV = -HUGE_VAL;
            for (const KvGePoint2d& p : plan) {
                const double u = p.x * along.x + p.y * along.y, v = p.x * across.x + p.y * across.y;
                lowU = std::min(lowU, u), highU = std::max(highU, u), lowV = std::min(lowV, v),
                highV = std::max(highV, v);
            }
            if (!plan.empty()) {
                plan.clear();
                for (const double u : {lowU, highU})
                    for (const double v : {lowV, highV})
                        plan.emplace_back(u * along.x + v * across.x, u * along.y + v * across.y);
            }
        }
        const Volumod::Interval3d a = opening.interval(), b = cover.interval();
        const double low = std::min(a.lower().z, b.lower().z) - 1.0, high = std::max(a.upper().z, b.upper().z) + 1.0;
        std::vector<Volumod::Point3d> points;
        for (const KvGePoint2d& p : plan) {
            points.emplace_back(p.x, p.y, low);
            points.emplace_back(p.x, p.y, high);
        }
        Volumod::Body space = Volumod::Body::convexHull(points.data(), static_cast<int>(points.size()));
        // A section keeps what lies under the plane of an upper face.
        for (INT_PTR i = 0; i < top.GetSize() && !space.isNull(); ++i) space.section(top[i]->plane());
        if (space.isNull()) return space;
        space.translate(-home);
        return space;
    } catch (...) {
        return Volumod::Body(); // a space the modeler cannot build adds nothing
    }
}

// The roofs of the dormers of a roof, added to `into`.
void dormerRoofsOf(const KvDbObject* roof, std::set<KvDbObjectId>& into) {
    ZevaIfDormex* service = queryIfDormex();
    KvDbObjectIdArray dormers;
    if (service == nullptr || roof == nullptr ||
        !service->getDormersOfRoof(roof, dormers, false, false, false, true, QzArray<unsigned short>()))
        return;
    for (int i = 0; i < dormers.length(); ++i) {
        const KvDbObjectId own = service->getDormerRoofId(dormers[i]);
        if (!own.isNull()) into.insert(own);
    }
}

// The face solids of the roofs of a list of roof objects (in its order) and the spaces of
// their dormers. A dormer's own roof is left out: it lies over the roof's upper side, so what
// is above it is above that side too, and the space under it is given back by the dormer's
// space. Its faces meet the roof's upper side along its valleys, where the columns over the
// two would touch edge to face, which the modeler cannot take away. `read` false where one of
// the objects could not be opened.
std::vector<Volumod::Body> roofsOfTheCut(const std::vector<KvDbObjectId>& roofs, std::vector<Volumod::Body>& dormers,
                                         bool& read) {
    std::set<KvDbObjectId> dormerRoofs;
    std::vector<std::pair<KvDbObjectId, std::vector<Volumod::Body>>> faces;
    for (const KvDbObjectId& id : roofs) {
        KvDbEntity* entity = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(entity, id, KvDb::kForRead);
        if (es != Korv::eOk) {
            read = read && es == Korv::eWasErased; // an erased roof bounds nothing
            continue;
        }
        std::vector<Volumod::Body> own = JnDbAreaStoryManager::roofFacesOf(entity);
        if (!own.empty()) {
            faces.emplace_back(id, std::move(own));
            for (Volumod::Body& space : JnDbAreaStoryManager::dormerSpacesOf(entity))
                dormers.push_back(std::move(space));
            dormerRoofsOf(entity, dormerRoofs);
        }
        entity->close();
    }
    std::vector<Volumod::Body> all;
    for (auto& [id, own] : faces)
        if (dormerRoofs.count(id) == 0)
            for (Volumod::Body& face : own) all.push_back(std::move(face));
    return all;
}

// The roofs the working drawing sees through its attached drawings: their face solids and their
// dormers' spaces (the dormers' own roofs left out, as in the drawing's own) moved into the
// drawing by every reference each is seen through, added to `faces` and `dormers`. None for
// another drawing than the working one, whose references the map does not hold.
void referencedRoofsOfTheCut(const KvDbDatabase* db, std::vector<Volumod::Body>& faces,
                             std::vector<Volumod::Body>& dormers) {
    if (db == nullptr || db != kvdbHostApplicationServices()->workingDatabase()) return;
    struct Seen {
        KvDbObjectId id;
        std::vector<Volumod::Body> faces, spaces;
        const QzArray<xref*>* through;
    };
    std::vector<Seen> roofs;
    std::set<KvDbObjectId> dormerRoofs;
    for (const auto& [id, through] : *ZevaDbApp::getObjFromXRefsMap()) {
        KvDbEntity* entity = nullptr;
        if (through.GetSize() == 0 || kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        Seen one{id, JnDbAreaStoryManager::roofFacesOf(entity), {}, &through};
        if (!one.faces.empty()) {
            one.spaces = JnDbAreaStoryManager::dormerSpacesOf(entity);
            dormerRoofsOf(entity, dormerRoofs);
            roofs.push_back(std::move(one));
        }
        entity->close();
    }
    for (const Seen& roof : roofs) {
        const bool dormerRoof = dormerRoofs.count(roof.id) != 0;
        for (INT_PTR k = 0; k < roof.through->GetSize(); ++k) {
            const xref* occurrence = (*roof.through)[k];
            if (occurrence == nullptr) continue;
            const Volumod::Transf3d into(occurrence->mat);
            for (const Volumod::Body& face : roof.faces) {
                if (dormerRoof) break;
                Volumod::Body moved = face.copy();
                moved.transform(into);
                faces.push_back(std::move(moved));
            }
            for (const Volumod::Body& space : roof.spaces) {
                Volumod::Body moved = space.copy();
                moved.transform(into);
                dormers.push_back(std::move(moved));
            }
        }
    }
}

// roofsOfTheCut of every object in the drawing's model space, then of the roofs it sees through
// its attached drawings.
std::vector<Volumod::Body> roofsOfTheCut(KvDbDatabase* db, std::vector<Volumod::Body>& dormers) {
    KvDbBlockTableRecord* space = nullptr;
    if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return {};
    const KvDbObjectIdArray ids = space->entityIds();
    space->close();
    bool read = true;
    std::vector<Volumod::Body> faces = roofsOfTheCut(std::vector<KvDbObjectId>(ids.begin(), ids.end()), dormers, read);
    referencedRoofsOfTheCut(db, faces, dormers);
    return faces;
}

// The main volume up to the outer surface of the roofs over it: the gross volume is
// bounded by the building's outer faces, the roof's included. A solid under no roof, or
// wholly below the roofs, is kept as it is; a cut the modeler cannot make keeps it too. The roofs'
// face solids come in model-space order (the columns over them are united in that order).
// `refused` is set where the roofs bound the volume but the modeler could not take them away.
Volumod::Body cutNearTheOrigin(const Volumod::Body& main, const std::vector<Volumod::Body>& roofFaces,
                               const std::vector<Volumod::Body>& dormers, bool far, bool& refused) {
    const Volumod::Interval3d box = main.interval();
    // A volume that ends below the top of the roofs over it is a storey's prism of the height
    // the user gave (gross floor area times height) and is kept as given; only one that reaches
    // up to the roof's top (within the centimetre a height is given to) stands for the space up to
    // the roof and follows its outer surface.
    double roofTop = -std::numeric_limits<double>::infinity();
    std::vector<Volumod::Body> over;
    for (RoofColumn& roof : spaceAboveRoofs(roofFaces, box, far)) {
        const Volumod::Interval3d a = roof.column.interval();
        if (a.lower().z >= box.upper().z || a.upper().x <= box.lower().x || a.lower().x >= box.upper().x ||
            a.upper().y <= box.lower().y || a.lower().y >= box.upper().y)
            continue;
        // A roof beside the volume whose extents still meet the volume's (a lower roof against
        // the storey's wall, once the building is turned out of the axes) bounds none of it: the
        // space over it meets the main solid only where its column reaches past the eaves, a
        // sliver no wider than ten times that reach along the volume's sides, and united with
        // the columns of the roof over the volume it can make the whole cut fail. Where the
        // modeler cannot tell, the column is taken as before.
        const double sliver = 10.0 * kColumnReach * 2.0 *
                              ((box.upper().x - box.lower().x) + (box.upper().y - box.lower().y)) *
                              (box.upper().z - box.lower().z);
        try {
            const Volumod::Body common = main * roof.column;
            if (common.isNull() || common.volume() <= sliver) continue;
        } catch (...) {
            // The modeler cannot tell: the column is taken as before (see above).
        }
        roofTop = std::max(roofTop, roof.faceTop);
        over.push_back(std::move(roof.column));
    }
    if (over.empty() || box.upper().z < roofTop - 0.01) return main;
    // The columns over one roof's faces meet at its ridges and hips: united first, they are
    // taken away at once (taking them one by one leaves faces in one plane the second time).
    Volumod::Body above;
    for (Volumod::Body& column : over) {
        try {
            Volumod::Body both = above.isNull() ? std::move(column) : above + column;
            above = std::move(both);
        } catch (...) {
            refused = true;
        }
    }
    if (above.isNull()) {
        refused = true;
        return main;
    }
    try {
        Volumod::Body cut = main - above;
        // A dormer's space rises above the roof's outer surface and is the building's all the
        // same: what of it lies in the main volume is given back.
        for (const Volumod::Body& space : dormers) {
            try {
                Volumod::Body own = main * space;
                if (!own.isNull()) {
                    Volumod::Body with = cut + own;
                    cut = std::move(with);
                }
            } catch (...) {
                refused = true;
            }
        }
        return cut;
    } catch (...) {
        refused = true;
        return main;
    }
}

Volumod::Body cutByRoofs(const Volumod::Body& main, const std::vector<Volumod::Body>& roofFaces,
                         const std::vector<Volumod::Body>& dormers, bool* refused = nullptr) {
    if (refused != nullptr) *refused = false;
    if (main.isNull()) return main;
    const Volumod::Interval3d box = main.interval();
    if (box.isEmpty()) return main;
    // Drawings in surveyor's coordinates lie millions of metres out, where a metre keeps only
    // seven or eight of a double's digits behind it and the modeler's unions and cuts fail: the
    // bodies are cut near the origin and the result moved back.
    const Volumod::Vector3d shift = -QzDbBodyUtils::homeShift(main);
    bool failed = false;
    Volumod::Body cut;
    if (shift.x == 0.0 && shift.y == 0.0 && shift.z == 0.0) {
        cut = cutNearTheOrigin(main, roofFaces, dormers, false, failed);
    } else {
        const Volumod::Transf3d there = Volumod::Transf3d::translation(-shift);
        Volumod::Body local = main.copy();
        local.transform(there);
        std::vector<Volumod::Body> faces;
        faces.reserve(roofFaces.size());
        for (const Volumod::Body& face : roofFaces) {
            faces.push_back(face.copy());
            faces.back().transform(there);
        }
        std::vector<Volumod::Body> spaces;
        for (const Volumod::Body& space : dormers) {
            spaces.push_back(space.copy());
            spaces.back().transform(there);
        }
        cut = cutNearTheOrigin(local, faces, spaces, true, failed);
        if (failed) cut = main.copy();
        else cut.transform(Volumod::Transf3d::translation(shift));
    }
    if (refused != nullptr) *refused = failed;
    return cut;
}

// The plan extents of a roof's faces, as a cut sees them: empty for an object with none.
Volumod::Interval3d roofExtents(const KvDbObject* object) {
    Volumod::Interval3d box;
    for (const Volumod::Body& face : JnDbAreaStoryManager::roofFacesOf(object)) box.extend(face.interval());
    return box;
}

// Whether a roof with these extents may bound a volume with those in plan: within the margin a
// cut looks beside the volume for roofs, or more.
bool metInPlan(const Volumod::Interval3d& roof, const Volumod::Interval3d& volume) {
    constexpr double kBeside = 1e-2;
    return !roof.isEmpty() && !volume.isEmpty() && roof.upper().x >= volume.lower().x - kBeside &&
           roof.lower().x <= volume.upper().x + kBeside && roof.upper().y >= volume.lower().y - kBeside &&
           roof.lower().y <= volume.upper().y + kBeside;
}

// The main volumes cut by the roofs over them as they were last cut: a regeneration draws every
// volume room again, a form counts them all, and the cut (every roof's faces walked and taken
// away) is the dearest part of either. A cut is kept per drawing while its volume room's group
// and main volume stay as they were and the same solid comes in. A roof or roof slab that
// changes, comes or goes forgets the cuts of the volumes its plan extents met before or meet
// now (what a cut saw of it is known from the roofs' extents read when the first cut was kept
// and followed at each change since); the others stand, as a roof beside a volume in plan
// bounds none of it. An undo bringing an object back or taking it away forgets every cut.
class KeptRoofCuts : public QzDbKeptPerDrawing {
public:
    Volumod::Body underTheRoofs(const KvDbObjectId& group, const QelDbMassElem* member, const Volumod::Body& main,
                                bool& refused) {
        refused = false;
        KvDbDatabase* db = member->database();
        if (db != drawing()) watch(db);
        const KvDbObjectId id = member->objectId();
        const Volumod::Interval3d box = main.interval();
        const auto kept = mKept.find(id);
        if (kept != mKept.end() && kept->second.group == group && sameBox(kept->second.box, box) &&
            kept->second.faces == main.faceCount()) {
            refused = kept->second.refused;
            return kept->second.cut;
        }
        if (drawing() != nullptr && !id.isNull() && !main.isNull() && !mRoofsRead) mRoofsRead = readRoofs();
        if (drawing() == nullptr || id.isNull() || main.isNull() || !mRoofsRead) {
            std::vector<Volumod::Body> dormers;
            const std::vector<Volumod::Body> faces = roofsOfTheCut(db, dormers);
            return cutByRoofs(main, faces, dormers, &refused);
        }
        // Only the roofs whose plan extents meet the volume's are walked: a drawing of many
        // houses would otherwise build every roof's faces for every volume room it draws.
        bool read = true;
        std::vector<Volumod::Body> dormers;
        std::vector<Volumod::Body> faces = roofFacesMeeting(box, read, dormers);
        // Roofs seen through attached drawings bound the volume too; what changes in those
        // drawings is not told here, so a cut they take part in is not kept.
        const size_t own = faces.size(), ownDormers = dormers.size();
        referencedRoofsOfTheCut(db, faces, dormers);
        const bool referenced = faces.size() != own || dormers.size() != ownDormers;
        Volumod::Body cut = cutByRoofs(main, faces, dormers, &refused);
        // A cut made while a roof over it could not be read is given but not kept; nor one made
        // inside a transaction, whose abort puts back what it changed without a word.
        KvDbTransactionManager* transactions = db->transactionManager();
        if (read && !referenced && (transactions == nullptr || transactions->numActiveTransactions() == 0))
            mKept[id] = Kept{group, box, main.faceCount(), cut, refused};
        return cut;
    }

private:
    struct Kept {
        KvDbObjectId group;
        Volumod::Interval3d box;
        int faces = 0;
        Volumod::Body cut;
        bool refused = false;
    };
    static bool sameBox(const Volumod::Interval3d& a, const Volumod::Interval3d& b) {
        if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
        const Volumod::Point3d al = a.lower(), au = a.upper(), bl = b.lower(), bu = b.upper();
        return al.x == bl.x && al.y == bl.y && al.z == bl.z && au.x == bu.x && au.y == bu.y && au.z == bu.z;
    }
    // A roof, a roof slab or a composite roof; an object told changed may be closed already,
    // and whether a mass element is a composite roof is read from the object.
    static bool isRoof(const KvDbObject* obj) {
        if (obj->isKindOf(QelDbRoof::desc()) || obj->isKindOf(QelDbRoofSlab::desc())) return true;
        if (QelDbMassElem::cast(obj) == nullptr) return false;
        if (obj->isReadEnabled()) return zq::isComplexRoof(QelDbMassElem::cast(obj), true, false, true);
        QelDbMassElem* open = nullptr;
        if (kvdbOpenObject(open, obj->objectId(), KvDb::kForRead) != Korv::eOk) return false;
        const bool composite = zq::isComplexRoof(open, true, false, true);
        open->close();
        return composite;
    }
    // The face solids of the roofs of model space whose extents meet `box` in plan, in
    // model-space order, and the spaces of their dormers into `dormers`; `read` false where one
    // of them could not be opened.
    std::vector<Volumod::Body> roofFacesMeeting(const Volumod::Interval3d& box, bool& read,
                                                std::vector<Volumod::Body>& dormers) const {
        std::vector<KvDbObjectId> meeting;
        for (const KvDbObjectId& id : mOrder) {
            const auto seen = mRoofs.find(id);
            if (seen != mRoofs.end() && metInPlan(seen->second, box)) meeting.push_back(id);
        }
        return roofsOfTheCut(meeting, dormers, read);
    }
    // The extents of every roof of model space, which the cuts about to be kept see.
    bool readRoofs() {
        mRoofs.clear();
        mOrder.clear();
        KvDbBlockTableRecord* space = nullptr;
        if (drawing() == nullptr || kvdbOpenObject(space, drawing()->modelSpaceId(), KvDb::kForRead) != Korv::eOk)
            return false;
        for (const KvDbObjectId& id : space->entityIds()) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
            if (isRoof(entity)) {
                mRoofs[id] = roofExtents(entity);
                mOrder.push_back(id);
            }
            entity->close();
        }
        space->close();
        return true;
    }
    // A roof told changed: it is open while it is being erased, closed once a change is done.
    // False where it cannot be read now.
    static bool extentsNow(const KvDbObject* obj, Volumod::Interval3d& box) {
        box = Volumod::Interval3d();
        if (obj->isErased()) return true;
        if (obj->isReadEnabled()) {
            box = roofExtents(obj);
            return true;
        }
        KvDbObject* open = nullptr;
        if (kvdbOpenObject(open, obj->objectId(), KvDb::kForRead) != Korv::eOk) return false;
        box = roofExtents(open);
        open->close();
        return true;
    }
    void dropAll() override {
        mKept.clear();
        mRoofs.clear();
        mOrder.clear();
        mRoofsRead = false;
    }
    void changed(const KvDbObject* obj) override {
        // Nothing is kept before the roofs were read.
        if (obj == nullptr || !mRoofsRead) return;
        const KvDbObjectId id = obj->objectId();
        // A roof read before stays one once it cannot be told any more (an erased composite roof).
        if (!isRoof(obj) && mRoofs.find(id) == mRoofs.end()) {
            for (auto it = mKept.begin(); it != mKept.end();)
                it = it->first == id || it->second.group == id ? mKept.erase(it) : std::next(it);
            return;
        }
        Volumod::Interval3d now;
        if (!extentsNow(obj, now)) {
            dropAll();
            return;
        }
        const auto seen = mRoofs.find(id);
        const Volumod::Interval3d before = seen != mRoofs.end() ? seen->second : Volumod::Interval3d();
        for (auto it = mKept.begin(); it != mKept.end();)
            it = metInPlan(before, it->second.box) || metInPlan(now, it->second.box) ? mKept.erase(it) : std::next(it);
        // A roof appended to model space comes last in it. Its extents only grow: an aborted
        // transaction puts a roof back where it was, or un-erases it, without a word, and the
        // roofs a cut walks are picked by them.
        if (seen == mRoofs.end() && obj->ownerId() == drawing()->modelSpaceId()) mOrder.push_back(id);
        Volumod::Interval3d grown = before;
        grown.extend(now);
        mRoofs[id] = grown;
    }

    std::map<KvDbObjectId, Kept> mKept;
    std::map<KvDbObjectId, Volumod::Interval3d> mRoofs;
    std::vector<KvDbObjectId> mOrder; // the roofs of model space in its order
    bool mRoofsRead = false;
};

KeptRoofCuts& keptRoofCuts() {
    static KeptRoofCuts kept;
    return kept;
}

} // namespace

Volumod::Body JnDbAreaStoryManager::underTheRoofs(const Volumod::Body& main, KvDbDatabase* db) {
    if (main.isNull()) return main;
    std::vector<Volumod::Body> dormers;
    const std::vector<Volumod::Body> faces = roofsOfTheCut(db, dormers);
    return cutByRoofs(main, faces, dormers);
}

std::vector<Volumod::Body> JnDbAreaStoryManager::dormerSpacesOf(const KvDbObject* object) {
    std::vector<Volumod::Body> spaces;
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr || object == nullptr) return spaces;
    const QelDbMassElem* composite = QelDbMassElem::cast(object);
    if (QelDbRoof::cast(object) == nullptr && QelDbRoofSlab::cast(object) == nullptr &&
        (composite == nullptr || !zq::isComplexRoof(composite, true, false, true)))
        return spaces;
    KvDbObjectIdArray dormers;
    if (!service->getDormersOfRoof(object, dormers, false, false, false, true, QzArray<unsigned short>()))
        return spaces;
    for (int i = 0; i < dormers.length(); ++i) {
        Volumod::Body space = dormerSpace(*service, dormers[i]);
        if (!space.isNull()) spaces.push_back(std::move(space));
    }
    return spaces;
}

Volumod::Body JnDbAreaStoryManager::keptUnderTheRoofs(const KvDbObjectId& group, const QelDbMassElem* member,
                                                      const Volumod::Body& main, bool* refused) {
    bool failed = false;
    Volumod::Body cut = member == nullptr ? main : keptRoofCuts().underTheRoofs(group, member, main, failed);
    if (refused != nullptr) *refused = failed;
    return cut;
}

bool JnDbAreaStoryManager::onBand(double zLow, double zHigh, double bottom, double top, bool bottomOnly) {
    if (bottomOnly) return !(bottom - zLow > 1e-6);
    return !(top - zLow < 1e-6) && !(bottom - zHigh > -1e-6);
}

Korv::ErrorStatus JnDbAreaStoryManager::getObjectsForStory(KvDbObjectIdArray& ids, const QzArray<KvRxClass*>& classes,
                                                           const KvDbObjectId& /*storyId*/, double elevation,
                                                           bool considerBoundSpaces, std::uint64_t* keptSerial,
                                                           const KvDbObjectIdArray** keptList) const {
    ids.setLogicalLength(0);
    if (keptSerial != nullptr) *keptSerial = 0;
    if (keptList != nullptr) *keptList = nullptr;
    // With the refurbishment service, the contour settings may leave out demolished or new objects.
    bool considerRefurbish = false, ignoreDemolished = false;
    if (queryIfRefurbish() != nullptr) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            considerRefurbish = vars->considerRFBToContour();
            ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
    }
    StorySearch search;
    storyBand(elevation, search.bottom, search.top);
    const double bottom = search.bottom;
    // The storey's own walls bound the band when they are searched (a change to one of them
    // forgets a kept search); the key stays the planes' band.
    bool wallsSearched = false;
    for (INT_PTR c = 0; c < classes.GetSize(); ++c)
        wallsSearched = wallsSearched || (classes[c] != nullptr && classes[c]->isDerivedFrom(QelDbWall::desc()));
    double top = search.top;
    search.considerBoundSpaces = considerBoundSpaces;
    for (INT_PTR c = 0; c < classes.GetSize(); ++c) search.classes.push_back(classes[c]);
    // A refurbishment state is the service's to tell, and an active object cache answers
    // from its own lists: neither search is kept.
    KvDbDatabase* const db = zq::workingDrawing();
    const bool keepable = db != nullptr && !considerRefurbish && !QzDbCacheManager::instance().isActive();
    if (keepable && !QzGeContourEng::isDirty()) {
        std::uint64_t serial = 0;
        if (const KvDbObjectIdArray* kept = keptStorySearches().find(db, search, serial)) {
            if (keptSerial != nullptr) *keptSerial = serial;
            if (keptList != nullptr) *keptList = kept;
            else ids = *kept;
            return Korv::eOk;
        }
    }
    if (wallsSearched) top = storeyTop(elevation, top);
    for (INT_PTR c = 0; c < classes.GetSize(); ++c) {
        KvRxClass* cls = classes[c];
        if (cls == nullptr) continue;
        KvArray<KvDbObjectId> found;
        QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, found);
        if (considerRefurbish)
            (void)JnDbQntCalculationManager::instance().filterHostIdsByRefurbishState(ignoreDemolished, found);
        if (considerBoundSpaces)
            for (int i = found.length() - 1; i >= 0; --i)
                if (!QzGeContourEng::canBoundSpaces(found[i])) found.removeAt(i);
        for (int i = found.length() - 1; i >= 0; --i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, found[i], KvDb::kForRead) != Korv::eOk) continue; // kept unfiltered
            bool keep = true;
            if (cls->isDerivedFrom(QelsDbMember::desc())) {
                auto* member = QelsDbMember::cast(obj);
                KvGeVector3d axis = member->endPoint() - member->startPoint();
                keep = member->shapeType() == QelsDbMember::kStraight &&
                       member->memberType() == QelsDbMember::kColumn && axis.length() > 0 &&
                       axis.normal().isEqualTo(KvGeVector3d(0, 0, 1));
                if (keep) keep = onBand(member->startPoint().z, member->endPoint().z, bottom, top, false);
            } else if (auto* assembly = QelDbGridAssembly::cast(obj)) {
                if (obj->isKindOf(QelDbWindowAssembly::desc()) && !assembly->anchorId().isNull()) {
                    keep = false;
                } else {
                    const double zLow = snapped(assembly->location().z);
                    keep = onBand(zLow, zLow + assembly->height(), bottom, top, false);
                }
            } else if (auto* wall = QelDbWall::cast(obj)) {
                const double zLow = snapped(wall->location().z);
                keep = onBand(zLow, zLow + wall->baseHeight(), bottom, top, false);
            } else if (auto* vb = ZevaDbVB::cast(obj)) {
                keep = onBand(vb->location().z, vb->location().z, bottom, top, true);
            } else if (auto* curve = KvDbCurve::cast(obj); curve != nullptr && !obj->isKindOf(QelDbEntity::desc())) {
                KvGePoint3d start;
                keep = curve->getStartPoint(start) != Korv::eOk || onBand(start.z, start.z, bottom, top, true);
            } else {
                keep = onBand(0, 0, bottom, top, false);
            }
            obj->close();
            if (!keep) found.removeAt(i);
        }
        for (int i = 0; i < found.length(); ++i) ids.append(found[i]);
    }
    if (keepable) {
        const std::uint64_t serial = keptStorySearches().keep(db, search, ids);
        if (keptSerial != nullptr) *keptSerial = serial;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaStoryManager::collectOnStory(const wchar_t* path, const KvDbHandle* story,
                                                       std::wstring storyName, const QzArray<KvRxClass*>& classes,
                                                       std::vector<KvDbHandle>& handles) const {
    handles.clear();
    DrawingForRead drawing(path);
    if (drawing.status() != Korv::eOk) return Korv::eBadInput;
    WorkingDrawingScope scope(drawing.db());
    if (story != nullptr) {
        // The object behind the handle names the story by its own story text.
        KvDbObjectId storyId;
        Korv::ErrorStatus es = drawing.db()->getKvDbObjectId(storyId, false, *story);
        if (es != Korv::eOk) return es;
        KvDbObject* obj = nullptr;
        if ((es = kvdbOpenObject(obj, storyId, KvDb::kForRead)) != Korv::eOk) return es;
        // 15 only for a null object: this one is open.
        (void)getEntityStoryName(obj, storyName);
        obj->close();
    }
    KvDbObjectIdArray ids;
    modelSpaceEntities(drawing.db(), ids, false);
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        last = kvdbOpenObject(obj, ids[i], KvDb::kForRead);
        if (last != Korv::eOk) continue;
        std::wstring text;
        // 15 only for a null object: this one is open.
        (void)getEntityStoryName(obj, text);
        if (text == storyName && (classes.GetSize() == 0 || classes.contains(obj->isA())))
            handles.push_back(ids[i].handle());
        obj->close();
    }
    return last;
}

Korv::ErrorStatus JnDbAreaStoryManager::getObjectsFromDummyStory(const wchar_t* path, const std::wstring& storyName,
                                                                 const QzArray<KvRxClass*>& classes,
                                                                 std::vector<KvDbHandle>& handles) const {
    return collectOnStory(path, nullptr, storyName, classes, handles);
}

Korv::ErrorStatus JnDbAreaStoryManager::getObjectsFromStory(const wchar_t* path, const KvDbHandle& story,
                                                            const QzArray<KvRxClass*>& classes,
                                                            std::vector<KvDbHandle>& handles) const {
    return collectOnStory(path, &story, std::wstring(), classes, handles);
}

bool JnDbAreaStoryManager::isObjectTypeInList(const KvDbObjectId& id, const QzArray<KvRxClass*>& classes) const {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool in = classes.contains(obj->isA());
    obj->close();
    return in;
}

std::wstring JnDbAreaStoryManager::storyOfRoomsAt(double elevation) const {
    double bottom = 0.0, top = 0.0;
    storyBand(elevation, bottom, top);
    top = storeyTop(elevation, top);
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        const double z = room->creationElevation();
        std::wstring level = room->level();
        room->close();
        // A band without height (no planes) holds its bottom alone.
        const bool on = top > bottom ? z > bottom - 1e-6 && z < top - 1e-6 : std::fabs(z - bottom) <= 1e-6;
        if (on && !level.empty()) return level;
    }
    return std::wstring();
}

std::vector<JnDbAreaStoryManager::RoomStorey> JnDbAreaStoryManager::roomStoreys() const {
    std::vector<RoomStorey> storeys;
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        const double z = room->creationElevation();
        std::wstring level = room->level();
        room->close();
        if (level.empty()) continue;
        auto same = std::find_if(storeys.begin(), storeys.end(), [&](const RoomStorey& s) { return s.story == level; });
        if (same != storeys.end()) same->elevation = std::min(same->elevation, z);
        else storeys.push_back({z, level});
    }
    std::stable_sort(storeys.begin(), storeys.end(),
                     [](const RoomStorey& a, const RoomStorey& b) { return a.elevation < b.elevation - 1e-6; });
    for (size_t i = 1; i < storeys.size();)
        if (storeys[i].elevation - storeys[i - 1].elevation <= 1e-6)
            storeys.erase(storeys.begin() + static_cast<long>(i));
        else ++i;
    return storeys;
}

std::wstring JnDbAreaStoryManager::storyOfStorey(const std::vector<RoomStorey>& storeys, double elevation) {
    if (storeys.size() < 2) return std::wstring();
    const RoomStorey* holding = &storeys.front();
    for (const RoomStorey& s : storeys)
        if (s.elevation <= elevation + 1e-6) holding = &s;
    return holding->story;
}

double JnDbAreaStoryManager::baseElevationOf(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (!id.isNull() && kvdbOpenObject(obj, id, KvDb::kForRead) == Korv::eOk) {
        double z = 0.0;
        bool known = true;
        if (auto* geo = QelDbGeo::cast(obj)) z = geo->location().z;
        else if (auto* pline = KvDbPolyline::cast(obj)) z = pline->elevation();
        else known = false;
        obj->close();
        if (known) return z;
    }
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr ? db->elevation() : 0.0;
}
