/// \file The totals of a room group: area, living area, unfinished area and
/// perimeter of its members, found in the drawing, its external references or
/// other drawing files, with the group's global reduction. Every object is
/// counted once per computation, so groups that contain themselves (directly,
/// through other groups or through drawing files) end. A drawing file is read
/// once per computation, however many members it holds, and read afresh by the
/// next one. What LIST prints of a group.
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

using SubRoom = JnDbAreaRoomGroupData::SubRoom;
using Totals = ZevaDbRoomGroup::Totals;

namespace {

long long gFileReads = 0;

struct Context {
    // The objects already counted in one computation: (drawing, handle), the
    // drawing numbered by its key (FollowedFile::keyOf), so that a member does
    // not compare paths.
    struct Hash {
        size_t operator()(const std::pair<int, unsigned long long>& k) const {
            return std::hash<unsigned long long>()(k.second * 31u + static_cast<unsigned long long>(k.first));
        }
    };
    std::unordered_set<std::pair<int, unsigned long long>, Hash> seen;
    std::map<std::wstring, int> drawingByText, drawingByKey;
    zq::SideDrawings files; // the drawing files read in this computation
    ~Context() { gFileReads += files.reads(); }

    int drawingNumber(const std::wstring& drawing) {
        auto known = drawingByText.find(drawing);
        if (known != drawingByText.end()) return known->second;
        const int number =
            drawingByKey.emplace(zq::FollowedFile::keyOf(drawing), int(drawingByKey.size())).first->second;
        drawingByText.emplace(drawing, number);
        return number;
    }
};

bool firstTime(Context& ctx, const std::wstring& drawing, const KvDbHandle& handle) {
    return ctx.seen.insert({ctx.drawingNumber(drawing), static_cast<unsigned long long>(handle)}).second;
}

void computeTotals(Context& ctx, const ZevaDbRoomGroup* group, const std::wstring& drawingPath, Totals& t,
                   QzArray<SubRoom>* members);

// Adds one object: a group with its totals computed anew (its own reduction),
// a room with this group's reduction.
void addObject(Context& ctx, const KvDbObjectId& id, const std::wstring& drawing, const ZevaDbRoomGroup* owner,
               const std::wstring& memberPath, Totals& t) {
    if (id.isNull()) return;
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) == Korv::eOk) {
        if (firstTime(ctx, drawing, group->handle())) {
            Totals sub;
            computeTotals(ctx, group, memberPath, sub, nullptr);
            t.area += sub.area;
            t.livingArea += sub.livingArea;
            t.unfinishedArea += sub.unfinishedArea;
            t.perimeter += sub.perimeter;
        }
        group->close();
        return;
    }
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return;
    if (firstTime(ctx, drawing, room->handle())) {
        if (owner->isGlobalReduction()) {
            t.area += room->areaByGlobalReduction(owner->globalReduction());
            t.livingArea += room->livingAreaByGlobalReduction(owner->globalReduction());
        } else {
            t.area += room->area();
            t.livingArea += room->livingArea();
        }
        t.unfinishedArea += room->unfinishedArea();
        t.perimeter += room->perimeter();
    }
    room->close();
}

void addFromXRef(Context& ctx, const SubRoom& m, const ZevaDbRoomGroup* owner, Totals& t) {
    const std::wstring path = zq::xrefDrawingPath(m.xrefId);
    if (path.empty()) return;
    const zq::SideDrawing& side = ctx.files.get(path, _SH_DENYNO);
    if (side.status() != Korv::eOk) return;
    // Each insertion of a reference shows its own rooms.
    const std::wstring drawing = path + L"|" + std::to_wstring(static_cast<unsigned long long>(m.xrefHandle));
    addObject(ctx, side.idOf(m.handle), drawing, owner, path, t);
}

// The totals of a group's members. With `members` each member's not-found
// flag is written there (the group's own list).
void computeTotals(Context& ctx, const ZevaDbRoomGroup* group, const std::wstring& drawingPath, Totals& t,
                   QzArray<SubRoom>* members) {
    const QzArray<SubRoom>& list = group->subRooms();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const SubRoom& m = list[i];
        if (members != nullptr) (*members)[i].xrefMissing = false;
        KvDbObjectId id;
        std::wstring drawing, memberPath;
        if (!m.xrefName.IsEmpty()) {
            const zq::SideDrawing& side = ctx.files.get(m.xrefName.GetString(), _SH_DENYWR);
            if (side.status() != Korv::eOk) {
                if (members != nullptr) (*members)[i].xrefMissing = true;
                continue;
            }
            drawing = memberPath = m.xrefName.GetString();
            id = side.idOf(m.handle);
        } else if (drawingPath.empty()) {
            if (!m.xrefId.isNull()) {
                addFromXRef(ctx, m, group, t);
                continue;
            }
            id = m.roomId;
        } else {
            const zq::SideDrawing& side = ctx.files.get(drawingPath, _SH_DENYWR);
            if (side.status() != Korv::eOk) {
                if (members != nullptr) (*members)[i].xrefMissing = true;
                continue;
            }
            if (!m.xrefId.isNull()) {
                addFromXRef(ctx, m, group, t);
                continue;
            }
            drawing = memberPath = drawingPath;
            id = side.idOf(m.handle);
        }
        addObject(ctx, id, drawing, group, memberPath, t);
    }
}

} // namespace

long long ZevaDbRoomGroup::fileReads() { return gFileReads; }

void ZevaDbRoomGroup::updateData() {
    assertWriteEnabled();
    std::wstring story;
    if (JnDbAreaStoryManager::instance().getEntityStoryName(this, story) != Korv::eOk) story.clear();
    mLevel = JnDbAreaStoryManager::instance().levelOrOwnStory(this, story.c_str());

    Context ctx;
    (void)firstTime(ctx, std::wstring(), handle());
    Totals t;
    computeTotals(ctx, this, std::wstring(), t, &mSubRooms);
    mArea = t.area;
    mLivingArea = t.livingArea;
    mUnfinishedArea = t.unfinishedArea;
    mPerimeter = t.perimeter;

    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        SubRoom& m = mSubRooms[i];
        m.xrefMissing = false;
        KvDbObjectId id = m.roomId;
        if (!m.xrefName.IsEmpty()) {
            const zq::SideDrawing& side = ctx.files.get(m.xrefName.GetString(), _SH_DENYWR);
            if (side.status() != Korv::eOk) {
                m.xrefMissing = true;
                continue;
            }
            id = side.idOf(m.handle);
        }
        ZevaDbRoomGroup* group = nullptr;
        if (open(group, id, KvDb::kForRead) == Korv::eOk) {
            m.area = group->livingArea();
            group->close();
            continue;
        }
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) continue;
        m.area = mIsGlobalReduction ? room->livingAreaByGlobalReduction(mGlobalReduction) : room->livingArea();
        room->close();
    }
}

void ZevaDbRoomGroup::list(std::vector<std::wstring>& lines) const {
    QelDbGeo::list(lines);
    lines.push_back(listText(L"number", roomGroupNumber().GetString()));
    lines.push_back(listText(L"name", description().GetString()));
    lines.push_back(listText(L"storey", level()));
    // The members as the group holds them, each by its number (a member of another drawing
    // with that drawing's name).
    std::wstring members;
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& rooms = subRooms();
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        if (!members.empty()) members += L", ";
        members += rooms[i].number.GetString();
        if (!rooms[i].xrefName.IsEmpty()) members += L" (" + std::wstring(rooms[i].xrefName.GetString()) + L")";
    }
    lines.push_back(L"members " + std::to_wstring(rooms.GetSize()) + (members.empty() ? L"" : L": " + members));
    lines.push_back(listFigure(L"area", area()));
    lines.push_back(listFigure(L"living area", livingArea()));
    lines.push_back(listFigure(L"perimeter", perimeter()));
}
