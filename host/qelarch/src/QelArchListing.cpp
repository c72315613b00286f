// What the host's LIST tells of the building objects beside their box: the style's name, a
// wall's baseline, width, height and length, an opening's size and place in its wall, a mass
// element's, mass group's, roof's or curtain wall's volume.
#include <cwchar>
#include <string>
#include <vector>

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostHooks.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"

namespace {

std::wstring figure(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value == 0.0 ? 0.0 : value); // no "-0.00"
    return text;
}

std::wstring place(const KvGePoint3d& p) {
    return L"(" + figure(p.x) + L", " + figure(p.y) + L", " + figure(p.z) + L")";
}

// The name a style has in its dictionary; empty when it has none there.
std::wstring styleName(const KvDbObjectId& style) {
    std::wstring name;
    KvDbObject* record = nullptr;
    if (style.isNull() || kvdbOpenObject(record, style, KvDb::kForRead) != Korv::eOk) return name;
    const KvDbObjectId owner = record->ownerId();
    record->close();
    KvDbDictionary* dictionary = nullptr;
    if (kvdbOpenObject(dictionary, owner, KvDb::kForRead) != Korv::eOk) return name;
    if (dictionary->nameAt(style, name) != Korv::eOk) name.clear();
    dictionary->close();
    return name;
}

} // namespace

namespace qelarch {

void listBuildingObject(const KvDbEntity* entity, std::vector<std::wstring>& lines) {
    if (const QelDbGeo* geo = QelDbGeo::cast(entity)) {
        const std::wstring style = styleName(geo->styleId());
        if (!style.empty()) lines.push_back(L"style \"" + style + L"\"");
    }
    if (const QelDbWall* wall = QelDbWall::cast(entity)) {
        lines.push_back(L"start " + place(wall->startPoint()));
        lines.push_back(L"end " + place(wall->endPoint()));
        if (wall->bulge() != 0.0) lines.push_back(L"bulge " + figure(wall->bulge()));
        lines.push_back(L"length " + figure(wall->length()));
        lines.push_back(L"width " + figure(wall->width()));
        lines.push_back(L"height " + figure(wall->baseHeight()));
    } else if (const QelDbOpeningBase* opening = QelDbOpeningBase::cast(entity)) {
        lines.push_back(L"width " + figure(opening->width()));
        lines.push_back(L"height " + figure(opening->height()));
        if (!opening->wallId().isNull()) {
            lines.push_back(L"offset " + figure(opening->offset()));
            lines.push_back(L"sill " + figure(opening->sill()));
        }
    } else if (QelDbMassElem::cast(entity) != nullptr || QelDbMassGroup::cast(entity) != nullptr ||
               QelDbRoof::cast(entity) != nullptr || QelDbRoofSlab::cast(entity) != nullptr ||
               QelDbCurtainWallLayout::cast(entity) != nullptr) {
        // A group's body is its members' sum, less what it subtracts; a roof's its faces', a roof
        // slab's its outline's, each less the openings of what stands on it; a curtain wall's its
        // bands' and members'.
        Volumod::Body body;
        if (QelDbGeo::cast(entity)->bodyLocal(body) == Korv::eOk && !body.isNull())
            lines.push_back(L"volume " + figure(body.volume()));
    }
}

} // namespace qelarch
