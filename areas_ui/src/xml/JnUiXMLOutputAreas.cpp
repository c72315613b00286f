/// \file The floor areas after DIN 277 of the evaluated drawings, and the totals of
/// rooms, room groups, stories, floor areas and gross volumes.
#include <cmath>
#include <vector>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

const wchar_t* const kHighClass = L"H>=1,50 m";
const wchar_t* const kLowClass = L"H<1,50 m";

// The sector slot of an area category: 0 for R/a, 1 for S/b, 2 for c, -1 for none.
int slotOf(wchar_t category) {
    switch (category) {
    case L'R':
    case L'a': return 0;
    case L'S':
    case L'b': return 1;
    case L'c': return 2;
    default: return -1;
    }
}

// Stable insertion: an item goes in front of the first placed one it strictly precedes.
template <class Less>
std::vector<INT_PTR> stableOrder(INT_PTR count, Less precedes) {
    std::vector<INT_PTR> order;
    for (INT_PTR i = 0; i < count; ++i) {
        auto at = order.begin();
        while (at != order.end() && !precedes(i, *at)) ++at;
        order.insert(at, i);
    }
    return order;
}

} // namespace

void JnUiXMLOutput::addFloorAreaDwg(const wchar_t* dwgName, KvDbHandle handle, KvDbObjectId id) {
    const CString name(dwgName);
    for (INT_PTR i = 0; i < rflDwgs_.GetSize(); ++i)
        if (rflDwgs_[i].dwgName.CompareNoCase(name) == 0) return;
    JnGFA_XL_Dwgs entry;
    entry.id = id;
    entry.dwgName = name;
    entry.handle = handle;
    rflDwgs_.Add(entry);
}

bool JnUiXMLOutput::collectFloorAreas(QzArray<XmlRFLData>& rflData) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false, ids);
    KvDbObjectId floorArea;
    for (int i = ids.length() - 1; i >= 0 && floorArea.isNull(); --i)
        if (!ids[i].isNull() && !ids[i].isErased()) floorArea = ids[i];
    if (floorArea.isNull()) return false;
    addFloorAreaDwg(ZevaDbApp::getCurDwgPathAndName().GetString(), floorArea.handle(), floorArea);
    // Drawings reached from an entry are appended and processed after the ones before them.
    for (INT_PTR i = 0; i < rflDwgs_.GetSize(); ++i)
        if (!collectFloorAreasOfDwg(static_cast<int>(i), rflData)) return false;
    return true;
}

bool JnUiXMLOutput::collectFloorAreasOfDwg(int dwgIndex, QzArray<XmlRFLData>& rflData) {
    const JnGFA_XL_Dwgs entry = rflDwgs_[dwgIndex];
    std::vector<std::wstring> stories;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(stories, false);
    stories.emplace_back();
    const bool current = entry.dwgName == ZevaDbApp::getCurDwgPathAndName();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId id = entry.id;
    if (!current) {
        db = getExternalDatabase(entry.dwgName, KvDbHandle(), id);
        if (db == nullptr) return true;
        if (db->getKvDbObjectId(id, false, entry.handle) != Korv::eOk) return true;
    }
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, f);
    const double f2 = mode == 1 ? f * f : 1.0;
    ZevaDbFloorArea* area = nullptr;
    if (ZevaDbFloorArea::open(area, id, KvDb::kForRead) != Korv::eOk) return true;
    const JnDbAreaFloorData::FloorArea G = area->getGFA();
    const JnDbAreaFloorData::FloorArea C = area->getCFA();
    const JnDbAreaFloorData::FloorAreaNFA N = area->getNFA();
    area->close();
    const bool autoG = G.byDifference == 1, autoC = C.byDifference == 1, autoN = N.byDifference == 1;
    for (INT_PTR i = 0; i < G.extData.GetSize(); ++i)
        addFloorAreaDwg(G.extData[i].path.GetString(), G.extData[i].floorAreaHandle, KvDbObjectId());
    for (INT_PTR i = 0; i < C.extData.GetSize(); ++i)
        addFloorAreaDwg(C.extData[i].path.GetString(), C.extData[i].floorAreaHandle, KvDbObjectId());
    for (INT_PTR i = 0; i < N.extData.GetSize(); ++i)
        addFloorAreaDwg(N.extData[i].path.GetString(), N.extData[i].floorAreaHandle, KvDbObjectId());

    const CString noStory = zeva::areas::qntDbText(5039);
    auto matches = [&](const CString& story, const std::wstring& s) {
        return story == s.c_str() || (s.empty() && story == noStory);
    };
    auto anyOf = [&](const auto& list, const std::wstring& s, auto storyOf) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (matches(storyOf(list[i]), s)) return true;
        return false;
    };
    auto planStory = [](const JnDbFloorPlanAreaDwgData& p) { return p.story; };
    auto roomStory = [](const JnDbFloorPlanAreaDwgDataNFA& p) { return p.level; };
    std::vector<std::wstring> kept;
    for (const std::wstring& s : stories)
        if ((!autoG && anyOf(G.dwgData, s, planStory)) || (!autoC && anyOf(C.dwgData, s, planStory)) ||
            (!autoN && anyOf(N.dwgData, s, roomStory)))
            kept.push_back(s);

    const std::vector<INT_PTR> nOrder = stableOrder(N.dwgData.GetSize(), [&](INT_PTR l, INT_PTR r) {
        return QzUiUtils::stringCmp(N.dwgData[l].roomNumber, N.dwgData[r].roomNumber) < 0;
    });
    auto descending = [](const QzArray<JnDbFloorPlanAreaDwgData>& list) {
        return stableOrder(list.GetSize(), [&](INT_PTR l, INT_PTR r) {
            return std::wcscmp(list[l].name.GetString(), list[r].name.GetString()) > 0;
        });
    };
    const std::vector<INT_PTR> cOrder = descending(C.dwgData), gOrder = descending(G.dwgData);

    const CString nfaLabel = zeva::areas::text(collectionType_ == 2 ? 1894 : 1833);
    const CString cfaLabel = zeva::areas::text(1831), gfaLabel = zeva::areas::text(1832);
    for (const std::wstring& s : kept) {
        XmlRFLData data;
        data.name = s.empty() ? zeva::areas::text(8036) : CString(s.c_str());
        data.path = entry.dwgName;
        XmlFloorArea line;
        double n[3] = {0, 0, 0}, c[3] = {0, 0, 0}, g[3] = {0, 0, 0};
        // The story's sums add the lines as the file states them.
        const auto shown = [this](double v) { return statedArea(v); };
        if (!autoN) {
            for (INT_PTR i : nOrder) {
                const JnDbFloorPlanAreaDwgDataNFA& p = N.dwgData[i];
                if (!matches(p.level, s)) continue;
                line.usageType = nfaLabel;
                line.name = p.roomNumber;
                line.description = p.description;
                ZevaDbAreaRoom* room = nullptr;
                if (current && ZevaDbAreaRoom::open(room, p.roomId, KvDb::kForRead) == Korv::eOk) {
                    line.name = room->roomNumberWithStory().GetString();
                    line.description = room->descriptionWithStory().GetString();
                    room->close();
                }
                line.area = p.area * f2;
                line.sector = p.sector;
                if (slotOf(p.sector) >= 0) n[slotOf(p.sector)] += shown(line.area);
                data.floorAreas.Add(line);
            }
        }
        // A computed net area is the rooms' own figures where they account for it, as the forms
        // print it (the rooms of the drawing the floor area is read from); the construction lines
        // then state what the gross area leaves. The gross area adds the classes the file states.
        std::vector<double> statedConstruction;
        if (autoN && !autoC && !autoG) {
            statedConstruction = computedStoryConstruction(
                C.dwgData, cOrder, G.dwgData, gOrder,
                [&](const JnDbFloorPlanAreaDwgData& p) { return matches(p.story, s); },
                [](const JnDbFloorPlanAreaDwgData& p) { return slotOf(p.areaClass) >= 0; }, false, CString(s.c_str()),
                collectionType_, f2, current ? nullptr : db, areaRounding_ > 0 ? areaStep_ : areaPrecision_,
                areaRounding_);
        }
        auto plans = [&](const QzArray<JnDbFloorPlanAreaDwgData>& list, const std::vector<INT_PTR>& order,
                         const CString& label, const CString& prefix, bool automatic, double* sums,
                         const std::vector<double>* stated) {
            std::size_t next = 0;
            for (INT_PTR i : order) {
                const JnDbFloorPlanAreaDwgData& p = list[i];
                if (!matches(p.story, s)) continue;
                line.usageType = label;
                line.name = prefix + p.name;
                line.description = p.remark;
                if (!automatic) {
                    line.area = stated != nullptr && next < stated->size() ? (*stated)[next] : p.area * f2;
                    ++next;
                    line.sector = p.areaClass;
                    if (slotOf(p.areaClass) >= 0) sums[slotOf(p.areaClass)] += shown(line.area);
                } else {
                    // Plans of a computed kind do not count: the line shows no area.
                    line.area = 0.0;
                }
                data.floorAreas.Add(line);
            }
        };
        plans(C.dwgData, cOrder, cfaLabel, zeva::areas::text(8032), autoC, c,
              statedConstruction.empty() ? nullptr : &statedConstruction);
        plans(G.dwgData, gOrder, gfaLabel, zeva::areas::text(8031), autoG, g, nullptr);
        if (autoN || autoC || autoG) {
            line.description.Empty();
            if (autoN) {
                n[0] = (g[0] + g[1] + g[2]) - (c[0] + c[1] + c[2]);
                n[1] = n[2] = 0.0;
                line.name.Format(L"%s = %s - %s", nfaLabel.GetString(), gfaLabel.GetString(), cfaLabel.GetString());
                line.area = n[0];
                line.sector = L'a';
                line.usageType = nfaLabel;
            }
            if (autoC) {
                c[0] = (g[0] + g[1] + g[2]) - (n[0] + n[1] + n[2]);
                c[1] = c[2] = 0.0;
                line.name.Format(L"%s = %s - %s", cfaLabel.GetString(), gfaLabel.GetString(), nfaLabel.GetString());
                line.area = c[0];
                line.sector = L'a';
                line.usageType = cfaLabel;
            }
            if (autoG) {
                for (int k = 0; k < 3; ++k) g[k] = n[k] + c[k];
                line.name.Format(L"%s = %s + %s", gfaLabel.GetString(), cfaLabel.GetString(), nfaLabel.GetString());
                line.area = g[0] + g[1] + g[2];
                line.sector = L'-';
                line.usageType = gfaLabel;
                line.distribution.a = g[0];
                line.distribution.b = g[1];
                line.distribution.c = g[2];
            }
            data.floorAreas.Add(line);
        }
        const double T = g[0] + g[1] + g[2];
        const CString labels[3] = {nfaLabel, cfaLabel, gfaLabel};
        const double* sums[3] = {n, c, g};
        for (int t = 0; t < 3; ++t) {
            XmlTotalRFL& total = data.totals[t];
            total.name = labels[t];
            total.first.a = sums[t][0];
            total.first.b = sums[t][1];
            total.first.c = sums[t][2];
            total.second.flag = true;
            auto share = [T](double v) { return v == 0.0 || T == 0.0 ? 0.0 : v * 100.0 / T; };
            total.second.a = share(sums[t][0]);
            total.second.b = share(sums[t][1]);
            total.second.c = share(sums[t][2]);
        }
        rflData.Add(data);
    }
    return true;
}

namespace {

// What the net floor area takes of a sub-area: additions, and deductions in full that are
// no low-ceiling zone; the other deductions count for the living area alone.
bool countsInFloorArea(const XmlSubArea& sub) { return sub.area >= 0.0 || (sub.factor == 100 && !sub.livingAreaOnly); }

} // namespace

void JnUiXMLOutput::statedParts(const XmlRoomData& room, std::vector<double>& areas,
                                std::vector<std::vector<double>>& shapes) const {
    const INT_PTR count = room.subAreas.GetSize();
    areas.assign(static_cast<std::size_t>(count), 0.0);
    shapes.assign(static_cast<std::size_t>(count), {});
    std::vector<double> counted;
    std::vector<std::size_t> at;
    for (INT_PTR k = 0; k < count; ++k) {
        const XmlSubArea& sub = room.subAreas[k];
        const auto i = static_cast<std::size_t>(k);
        areas[i] = statedArea(sub.area);
        for (INT_PTR d = 0; d < sub.dissections.GetSize(); ++d)
            shapes[i].push_back(statedArea(sub.dissections[d].value));
        if (countsInFloorArea(sub)) {
            counted.push_back(sub.area);
            at.push_back(i);
        }
    }
    // To decimals every part is stated on its own, as it always was.
    if (areaRounding_ <= 0) return;
    std::vector<std::vector<double>> values;
    for (std::size_t i : at) {
        const XmlSubArea& sub = room.subAreas[static_cast<INT_PTR>(i)];
        values.emplace_back();
        for (INT_PTR d = 0; d < sub.dissections.GetSize(); ++d) values.back().push_back(sub.dissections[d].value);
    }
    const ShownRoomParts shown = shownSteppedRoomParts(counted, values, areaStep_, areaRounding_);
    for (std::size_t j = 0; j < at.size(); ++j) {
        areas[at[j]] = shown.entries[j];
        if (!shown.shapes[j].empty()) shapes[at[j]] = shown.shapes[j];
    }
}

void JnUiXMLOutput::fillStoryTotals(XmlTotalStory& totals, const QzArray<XmlRoomData>& rooms, bool byUsage) const {
    const auto shownArea = [this](double v) { return statedArea(v); };
    const bool rs = collectionType_ == 2;
    auto keyOf = [byUsage](const XmlRoomData& r) -> const CString& { return byUsage ? r.usageType : r.NFADivision; };
    auto keysOf = [&](const wchar_t* height) {
        QzArray<CString> keys;
        for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
            bool has = false;
            for (INT_PTR s = 0; s < rooms[i].subAreas.GetSize() && !has; ++s)
                has = rooms[i].subAreas[s].height == height && countsInFloorArea(rooms[i].subAreas[s]);
            if (has && !keys.contains(keyOf(rooms[i]))) keys.Add(keyOf(rooms[i]));
        }
        return keys;
    };
    // A room's shapes as the totals take them: rounded so that they add up to the room's floor
    // area rounded once, as the net floor area form prints them; in steps, as the file states
    // them (`statedParts`).
    auto shapesOf = [&](const XmlRoomData& r, const std::vector<std::vector<double>>& stated) {
        std::vector<double> values;
        double whole = 0.0;
        for (INT_PTR k = 0; k < r.subAreas.GetSize(); ++k) {
            if (!countsInFloorArea(r.subAreas[k])) continue;
            for (INT_PTR d = 0; d < r.subAreas[k].dissections.GetSize(); ++d) {
                values.push_back(areaRounding_ > 0 ? stated[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)]
                                                   : r.subAreas[k].dissections[d].value);
                whole += values.back();
            }
        }
        if (areaRounding_ > 0) return values;
        return shownCellParts(values, whole, areaPrecision_, areaRounding_);
    };
    // The sum of one key and sector, the room's reduction applied once per sum.
    auto sum = [&](const CString& key, wchar_t sector, const wchar_t* height) {
        double total = 0.0;
        for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
            const XmlRoomData& r = rooms[i];
            if (keyOf(r) != key || r.sector != sector) continue;
            std::vector<double> areas;
            std::vector<std::vector<double>> stated;
            statedParts(r, areas, stated);
            const std::vector<double> shapes = sumDissections_ ? shapesOf(r, stated) : std::vector<double>();
            std::size_t next = 0;
            double s = 0.0;
            bool whole = true;
            for (INT_PTR k = 0; k < r.subAreas.GetSize(); ++k) {
                const XmlSubArea& sub = r.subAreas[k];
                if (!countsInFloorArea(sub)) continue;
                const bool taken = height == nullptr || sub.height == height;
                whole = whole && taken;
                if (sumDissections_) {
                    for (INT_PTR d = 0; d < sub.dissections.GetSize(); ++d, ++next)
                        if (taken) s += shapes[next];
                } else if (taken) {
                    // Each part as the file states it.
                    s += areas[static_cast<std::size_t>(k)];
                }
            }
            // In steps a room taken whole takes off the reduction it states, so that its sum is
            // its stated total (the stamp's figure), in a height class's line too.
            if (areaRounding_ > 0 && whole) s -= r.realAreaTotal.c;
            else
                s = std::fabs(r.propReduction) > 0.000001 ? s - shownArea(s * r.propReduction / 100.0)
                                                          : s - shownArea(r.areaReduction);
            total += s;
        }
        return total;
    };
    auto entry = [&](const CString& key, const wchar_t* height) {
        XmlTotalSectors e;
        e.name = key;
        if (rs) {
            e.a = sum(key, L'R', height);
            e.b = sum(key, L'S', height);
        } else {
            e.a = sum(key, L'a', height);
            e.b = sum(key, L'b', height);
            e.c = sum(key, L'c', height);
        }
        return e;
    };
    totals = XmlTotalStory();
    const QzArray<CString> high = keysOf(kHighClass), low = keysOf(kLowClass);
    for (INT_PTR i = 0; i < high.GetSize(); ++i) totals.highEntries.Add(entry(high[i], kHighClass));
    for (INT_PTR i = 0; i < low.GetSize(); ++i) totals.lowEntries.Add(entry(low[i], kLowClass));
    QzArray<CString> all = high;
    for (INT_PTR i = 0; i < low.GetSize(); ++i)
        if (!all.contains(low[i])) all.Add(low[i]);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const XmlTotalSectors e = entry(all[i], nullptr);
        totals.sumEntries.Add(e);
        totals.total.a += e.a;
        totals.total.b += e.b;
        totals.total.c += e.c;
    }
    totals.total.name = zeva::areas::text(byUsage ? 8012 : (rs ? 8075 : 8019));
}

void JnUiXMLOutput::computeTotals(QzArray<XmlRoomData>& rooms, QzArray<XmlGroupData>& groups,
                                  QzArray<XmlRFLData>& rflData, QzArray<XmlGRVData>& grvData) {
    // Each figure counts as the file states it (to its precision, half away from zero), so
    // that every total is the sum of the stated figures it adds.
    const auto shownArea = [this](double v) { return statedArea(v); };
    const auto shownLength = [this](double v) { return QzDbUtils::shownValue(v, static_cast<int>(lengthPrecision_)); };
    // 1. Each room's areas.
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        XmlRoomData& r = rooms[i];
        double U = 0.0, L = 0.0, whole = 0.0;
        for (INT_PTR s = 0; s < r.subAreas.GetSize(); ++s) {
            const XmlSubArea& sub = r.subAreas[s];
            if (countsInFloorArea(sub)) U += shownArea(sub.area), whole += sub.area;
            // A counted share is taken of the area as stated, not rounded again after the
            // factor: two zones of 9.87 counted half take 9.87 off, not 2 x 4.94.
            const double share = sub.area < 0.0 && sub.factor == 0 ? 1.0 : sub.factor / 100.0;
            L += (areaRounding_ > 0 ? sub.area : shownArea(sub.area)) * share;
        }
        const double wholeLiving = L;
        L = shownArea(L);
        // Rounded to steps, the room's areas are its whole areas rounded once, as the room stamp,
        // the net floor area form and the living-area forms state them; so are its reduced
        // areas, and the reduction is what the rounded figures leave between them.
        if (areaRounding_ > 0) {
            U = shownArea(whole);
            const bool proportional = std::fabs(r.propReduction) > 0.00001;
            const double cut = proportional ? whole * r.propReduction / 100.0 : r.areaReduction;
            const double livingCut = proportional ? wholeLiving * r.propReduction / 100.0 : r.livingAreaReduction;
            r.areaReduction = shownSteppedReduction(whole, cut, areaStep_, areaRounding_);
            r.livingAreaReduction = shownSteppedReduction(wholeLiving, livingCut, areaStep_, areaRounding_);
        } else if (std::fabs(r.propReduction) > 0.00001) {
            r.areaReduction = shownArea(U * r.propReduction / 100.0);
            r.livingAreaReduction = shownArea(L * r.propReduction / 100.0);
        }
        r.unfinishedAreaTotal = XmlTotalSectors{L"Unfinished Area", U, U, 0.0};
        r.realAreaTotal = XmlTotalSectors{L"Real Area", U, U - r.areaReduction, r.areaReduction};
        r.livingAreaTotal = XmlTotalSectors{L"Living Area", L, L - r.livingAreaReduction, r.livingAreaReduction};
    }
    auto addRoom = [&shownLength](XmlTotalAreas& t, const XmlRoomData& room) {
        t.perimeter += shownLength(room.perimeter);
        t.livingArea += room.livingAreaTotal;
        t.realArea += room.realAreaTotal;
        t.unfinishedArea += room.unfinishedAreaTotal;
        tallyRoomType(t.usageTypes, XmlTotalRoomType{room.usageType, room.livingAreaTotal.b, 1});
        tallyRoomType(t.roomTypes, XmlTotalRoomType{room.roomType, room.livingAreaTotal.b, 1});
    };
    auto addTotals = [](XmlTotalAreas& into, const XmlTotalAreas& t) {
        into.perimeter += t.perimeter;
        into.realArea += t.realArea;
        into.livingArea += t.livingArea;
        into.unfinishedArea += t.unfinishedArea;
        for (INT_PTR k = 0; k < t.usageTypes.GetSize(); ++k) tallyRoomType(into.usageTypes, t.usageTypes[k]);
        for (INT_PTR k = 0; k < t.roomTypes.GetSize(); ++k) tallyRoomType(into.roomTypes, t.roomTypes[k]);
    };
    // 2. Room groups.
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        XmlGroupData& G = groups[i];
        XmlTotalAreas T;
        for (INT_PTR m = 0; m < G.rooms.GetSize(); ++m) {
            XmlRoomData room;
            if (findRoom(G.rooms[m], room, true)) addRoom(T, room);
        }
        G.totals = T;
        if (G.isGlobalReduction) {
            G.totals.realArea.b = shownArea(G.area);
            G.totals.realArea.c = T.realArea.a - G.totals.realArea.b;
            G.totals.livingArea.b = shownArea(G.livingArea);
            G.totals.livingArea.c = T.livingArea.a - G.totals.livingArea.b;
            addTotals(globalReductionTotals_, G.totals);
        } else {
            addTotals(roomTotals_, G.totals);
        }
    }
    // 3. The rooms chosen directly.
    XmlTotalAreas R;
    for (INT_PTR i = 0; i < roomRefs_.GetSize(); ++i) {
        XmlRoomData room;
        if (findRoom(roomRefs_[i], room, false)) addRoom(R, room);
    }
    notAttachedTotals_ = R;
    addTotals(roomTotals_, R);
    // 4. Stories, and all stories together.
    for (INT_PTR i = 0; i < stories_.GetSize(); ++i) {
        const QzArray<XmlRoomData> own = selectStoryRooms(stories_[i], rooms);
        fillStoryTotals(stories_[i].areaTypeTotals, own, true);
        fillStoryTotals(stories_[i].nfaDivisionTotals, own, false);
    }
    fillStoryTotals(areaTypeTotals_, rooms, true);
    fillStoryTotals(nfaDivisionTotals_, rooms, false);
    // 5. Floor areas over all stories and drawings.
    // The areas add the stories' stated sums; the shares are those of the building's gross
    // area, not the stories' shares added.
    for (XmlTotalRFL& total : rflTotals_) total = XmlTotalRFL();
    for (INT_PTR i = 0; i < rflData.GetSize(); ++i)
        for (int t = 0; t < 3; ++t) {
            XmlTotalRFL story = rflData[i].totals[t];
            story.first.a = shownArea(story.first.a);
            story.first.b = shownArea(story.first.b);
            story.first.c = shownArea(story.first.c);
            rflTotals_[t] += story;
        }
    const XmlDistribution& gross = rflTotals_[2].first;
    const double building = gross.a + gross.b + gross.c;
    auto share = [building](double v) { return v == 0.0 || building == 0.0 ? 0.0 : v * 100.0 / building; };
    for (XmlTotalRFL& total : rflTotals_) {
        total.second.a = share(total.first.a);
        total.second.b = share(total.first.b);
        total.second.c = share(total.first.c);
    }
    // 6. Gross volumes.
    grvTotal_ = XmlTotalSectors();
    grvTotal_.name = L"Sum All Storyes";
    const auto shownVolume = [this](double v) { return QzDbUtils::shownValue(v, static_cast<int>(volumePrecision_)); };
    for (INT_PTR i = 0; i < grvData.GetSize(); ++i) {
        XmlTotalSectors volume = grvData[i].total;
        volume.a = shownVolume(volume.a);
        volume.b = shownVolume(volume.b);
        volume.c = shownVolume(volume.c);
        grvTotal_ += volume;
    }
}
