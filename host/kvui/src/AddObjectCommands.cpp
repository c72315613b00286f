// The host's add commands of walls, structural members, stairs, slabs, roof slabs and roofs (stand-ins):
// each makes its object in memory, shows it in the property palette while it asks for its points,
// and appends it to the current space once they are given. Escape appends nothing.
#include <algorithm>
#include <cassert>
#include <cwchar>
#include <functional>
#include <memory>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"

namespace {

// The palette shows the object in creation: it asks each of its rows about it, as it does when it
// draws them.
void showInCreation(KvDbObject* object) {
    kvopm::Palette& palette = kvopm::hostPalette();
    palette.selectMemoryObjects({object});
    for (const std::wstring& row : palette.properties()) (void)palette.isEnabled(row);
}

KvGePoint3d pointOf(const ads_point p) { return KvGePoint3d(p[0], p[1], p[2]); }

// Appends the object to the current space; deleted when that fails.
void appendToSpace(KvDbDatabase* db, KvDbEntity* entity) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete entity;
        return;
    }
    KvDbObjectId id;
    if (space->appendKvDbEntity(id, entity) == Korv::eOk) entity->close();
    else delete entity;
    space->close();
}

std::wstring pointText(const KvGePoint3d& p) {
    wchar_t text[96] = {0};
    std::swprintf(text, 96, L"%g,%g,%g", p.x, p.y, p.z);
    return text;
}

// Says why the answers make no object and fails the command: nothing is made, and a script's
// run ends at the line read last.
void refuseObject(const std::wstring& message) {
    kvutPrintf(L"\n%s", message.c_str());
    kvedCommandFailed(message.c_str());
}

// `place` gives the object its geometry from its two points; false refuses them, with `why`
// when it can say more than that the points make no such object.
using PlaceByTwoPoints = std::function<bool(const KvGePoint3d&, const KvGePoint3d&, std::wstring& why)>;

// Start and end point; `noun` names the object in the refusal.
void addByTwoPoints(KvDbEntity* created, const wchar_t* noun, const PlaceByTwoPoints& place) {
    std::unique_ptr<KvDbEntity> object(created);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    showInCreation(object.get());
    ads_point start, end;
    const bool given = kvedGetPoint(nullptr, L"\nStart point: ", start) == RTNORM &&
                       kvedGetPoint(start, L"\nEnd point: ", end) == RTNORM;
    kvopm::hostPalette().select({});
    if (!given) return;
    std::wstring why;
    if (!place(pointOf(start), pointOf(end), why)) {
        refuseObject(L"No " + std::wstring(noun) + L" from " + pointText(pointOf(start)) + L" to " +
                     pointText(pointOf(end)) + L": " + (why.empty() ? L"the points do not make one." : why));
        return;
    }
    appendToSpace(db, object.release());
}

void commandWallAdd() {
    auto* wall = new QelDbWall;
    addByTwoPoints(wall, L"wall", [wall](const KvGePoint3d& s, const KvGePoint3d& e, std::wstring&) {
        return wall->set(s, e, 0.24, 2.5) == Korv::eOk;
    });
}

// The drawing's member style "Standard", filed when the drawing has none: a member is drawn,
// listed and edited through its style, so it never goes without one.
KvDbObjectId standardMemberStyle(KvDbDatabase* db) {
    KvRxClass* cls = QelsDbMemberStyle::desc();
    const QelDict styles(qelarch::styleDictionaryName(cls), cls, db);
    KvDbObjectId id = styles.getAt(L"Standard");
    if (id.isNull() && QelDbStyle::create(db, cls, L"Standard", id) != Korv::eOk) id = KvDbObjectId();
    return id;
}

void addMember(int type) {
    auto* member = new QelsDbMember;
    const wchar_t* noun = type == QelsDbMember::kColumn ? L"column" : type == QelsDbMember::kBeam ? L"beam" : L"brace";
    addByTwoPoints(member, noun, [member, type](const KvGePoint3d& s, const KvGePoint3d& e, std::wstring& why) {
        // A column stands from its foot up to its head; one upside down or lying would be
        // taken off and drawn as a column all the same.
        if (type == QelsDbMember::kColumn && !(e.z > s.z)) {
            why = L"a column's end point must lie above its start point.";
            return false;
        }
        if (member->set(s, e, type) != Korv::eOk) return false;
        const KvDbObjectId style = standardMemberStyle(kvdbHostApplicationServices()->workingDatabase());
        return style.isNull() || member->setStyleId(style) == Korv::eOk;
    });
}

void commandStairAdd() {
    auto* stair = new QelDbStair;
    addByTwoPoints(stair, L"stair", [stair](const KvGePoint3d& s, const KvGePoint3d& e, std::wstring&) {
        return stair->setStraight(s, e, 1.0, 16, 0.175) == Korv::eOk;
    });
}

// The slab commands' justification option: "Justify" (German "Ausrichtung", the option) and then
// Top, Center, Bottom or Slopeline (Oben, Mitte, Unten, Neigungslinie), any number of times
// before the first corner; then the two corners.
void addSlab(KvDbEntity* created, const std::function<bool(const KvGePoint3d&, const KvGePoint3d&)>& place) {
    std::unique_ptr<KvDbEntity> object(created);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    showInCreation(object.get());
    ads_point first, second;
    bool given = false;
    for (;;) {
        kvedInitGet(0, L"Justify Ausrichtung");
        const int rc = kvedGetPoint(nullptr, L"\nJustify or first corner: ", first);
        if (rc == RTKWORD) {
            wchar_t keyword[64] = {};
            // Any text is taken and recorded: the stand-in does not judge the keyword.
            kvedInitGet(RSG_OTHER, L"Top Center Bottom Slopeline Oben Mitte Unten Neigungslinie");
            if (kvedGetKword(L"\nJustification [Top/Center/Bottom/Slopeline]: ", keyword) != RTNORM) break;
            kvutPrintf(L"\n[slab] justification %s", keyword);
            continue;
        }
        given = rc == RTNORM && kvedGetCorner(first, L"\nOther corner: ", second) == RTNORM;
        break;
    }
    kvopm::hostPalette().select({});
    if (!given) return;
    if (!place(pointOf(first), pointOf(second))) {
        refuseObject(L"No outline from " + pointText(pointOf(first)) + L" to " + pointText(pointOf(second)) +
                     L": the corners do not make one.");
        return;
    }
    appendToSpace(db, object.release());
}

// The rectangle of two corners as a slab outline (the base's thickness stays).
template <typename T>
void commandSlabLike() {
    auto* slab = new T;
    addSlab(slab, [slab](const KvGePoint3d& a, const KvGePoint3d& b) {
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p :
             {KvGePoint2d(a.x, a.y), KvGePoint2d(b.x, a.y), KvGePoint2d(b.x, b.y), KvGePoint2d(a.x, b.y)})
            corners.append(p);
        QelGeProfile outline;
        return outline.appendRing(QelGeRing(corners)) == Korv::eOk && slab->setOutline(outline) == Korv::eOk;
    });
}

// A number with its default; Enter keeps it, Escape is false.
bool askReal(const wchar_t* prompt, double& value) {
    ads_real typed = value;
    const int rc = kvedGetReal(prompt, &typed);
    if (rc == RTNONE) return true;
    if (rc != RTNORM) return false;
    value = typed;
    return true;
}

// A hip roof over the rectangle of two corners: its plate height and the one slope of its four
// edges, asked first (Enter keeps 2.5 and 30 degrees); a slope outside (0, 89] refuses it.
void commandRoofAdd() {
    auto* roof = new QelDbRoof;
    std::unique_ptr<KvDbEntity> object(roof);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    showInCreation(roof);
    double plate = 2.5, slope = 30.0;
    ads_point first, second;
    const bool given = askReal(L"\nPlate height <2.5>: ", plate) && askReal(L"\nSlope <30>: ", slope) &&
                       kvedGetPoint(nullptr, L"\nFirst corner: ", first) == RTNORM &&
                       kvedGetCorner(first, L"\nOther corner: ", second) == RTNORM;
    kvopm::hostPalette().select({});
    if (!given) return;
    const double x0 = std::min(first[0], second[0]), x1 = std::max(first[0], second[0]);
    const double y0 = std::min(first[1], second[1]), y1 = std::max(first[1], second[1]);
    QelRoofEdge edge;
    edge.slope = slope * 3.14159265358979323846 / 180.0;
    if (roof->set({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, std::vector<QelRoofEdge>(4, edge), plate) != Korv::eOk) {
        refuseObject(L"No roof: the corners or the slope do not make one.");
        return;
    }
    appendToSpace(db, object.release());
}

const bool gAddObjectCommandsRegistered = [] {
    struct Command {
        const wchar_t* name;
        void (*run)();
    };
    static const Command commands[] = {
        {L"QELWALLADD", &commandWallAdd},
        {L"QELWALL", &commandWallAdd},
        {L"QELSCOLUMNADD", [] { addMember(QelsDbMember::kColumn); }},
        {L"QELSBEAMADD", [] { addMember(QelsDbMember::kBeam); }},
        {L"QELSBRACEADD", [] { addMember(QelsDbMember::kBrace); }},
        {L"QELSMEMBER", [] { addMember(QelsDbMember::kColumn); }},
        {L"QELSTAIRADD", &commandStairAdd},
        {L"QELSTAIR", &commandStairAdd},
        {L"QELSLABADD", &commandSlabLike<QelDbSlab>},
        {L"QELSLAB", &commandSlabLike<QelDbSlab>},
        {L"QELROOFSLABADD", &commandSlabLike<QelDbRoofSlab>},
        {L"QELROOFSLAB", &commandSlabLike<QelDbRoofSlab>},
        {L"QELROOFADD", &commandRoofAdd},
    };
    for (const Command& c : commands) {
        [[maybe_unused]] Korv::ErrorStatus es =
            KvEdCommandStack::instance().addCommand(L"QEL_ARCH_UI", c.name, c.name, KvEd::kModal, c.run);
        assert(es == Korv::eOk && "an add command is registered twice");
    }
    return true;
}();

} // namespace
