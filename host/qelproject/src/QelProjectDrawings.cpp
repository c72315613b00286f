// What the project services tell about one drawing; the length-unit factor.
#include "qelproject/QelProjectDrawings.h"

#include <cmath>

#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelDrawingInfo.h"

namespace qelproject {

namespace {
Korv::ErrorStatus memberCheck(const QelDbProject* project, const wchar_t* path) {
    if (project == nullptr) return Korv::eBadInput;
    return isDrawingOfProject(project, path) ? Korv::eOk : Korv::eNotFound;
}

std::wstring stemOf(const std::wstring& path) {
    std::wstring name = kv::WinPath::fileNameOf(path);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}
} // namespace

QelDbProject* currentProject() {
    QelDbProject* project = nullptr;
    return QelProjectServices::openCurrentProject(project) == Korv::eOk ? project : nullptr;
}

bool isDrawingOfProject(const QelDbProject* project, const wchar_t* path) {
    return project != nullptr && path != nullptr && *path != 0 && project->isMember(path);
}

Korv::ErrorStatus drawingLabel(const QelDbProject* project, const wchar_t* path, std::wstring& label) {
    label.clear();
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    const QelDbProjectElement* element = project->findElement(path);
    label = element != nullptr && !element->label.empty() ? element->label : stemOf(path);
    return Korv::eOk;
}

Korv::ErrorStatus drawingLevelNames(const QelDbProject* project, const wchar_t* path,
                                    std::vector<std::wstring>& names) {
    names.clear();
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    const QelDbProjectElement* element = project->findElement(path);
    for (int id = project->firstLevelId(); id != 0; id = project->nextLevelId(id))
        if (project->isOnLevel(element, id)) names.push_back(project->levelName(id));
    return Korv::eOk;
}

Korv::ErrorStatus drawingLevelName(const QelDbProject* project, const wchar_t* path, std::wstring& name) {
    name.clear();
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    if (const int level = project->firstLevelOf(project->findElement(path)); level != 0)
        name = project->levelName(level);
    return Korv::eOk;
}

Korv::ErrorStatus drawingSectionNames(const QelDbProject* project, const wchar_t* path,
                                      std::vector<std::wstring>& names) {
    names.clear();
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    if (const QelDbProjectElement* element = project->findElement(path))
        for (int id : element->sectionIds) names.push_back(project->sectionName(id));
    return Korv::eOk;
}

Korv::ErrorStatus levelsWithElevations(const QelDbProject* project, const wchar_t* path,
                                       std::vector<std::wstring>& names, std::vector<double>& elevations) {
    names.clear();
    elevations.clear();
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    for (int id = project->firstLevelId(); id != 0; id = project->nextLevelId(id)) {
        names.push_back(project->levelName(id));
        elevations.push_back(project->levelElevation(id));
    }
    return Korv::eOk;
}

Korv::ErrorStatus drawingElevation(const QelDbProject* project, const wchar_t* path, double& elevation) {
    elevation = 0.0;
    if (Korv::ErrorStatus es = memberCheck(project, path); es != Korv::eOk) return es;
    if (const QelDbProjectElement* element = project->findElement(path)) elevation = element->elevation;
    return Korv::eOk;
}

double lengthUnitFactor(KvDbDatabase* db) {
    if (db == nullptr) return 1.0;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) == Korv::eOk) {
        KvDbObject* obj = nullptr;
        const Korv::ErrorStatus es = nod->getAt(lengthUnitFactorKey(), obj, KvDb::kForRead);
        nod->close();
        if (es == Korv::eOk) {
            double stored = 0.0;
            resbuf* chain = nullptr;
            if (auto* rec = KvDbXrecord::cast(obj); rec != nullptr && rec->rbChain(chain) == Korv::eOk) {
                for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
                    if (rb->restype == 40) {
                        stored = rb->resval.rreal;
                        break;
                    }
                kvutRelRb(chain);
            }
            obj->close();
            if (stored > 0.0 && std::isfinite(stored)) return stored;
        }
    }
    return 1.0;
}

Korv::ErrorStatus setLengthUnitFactor(KvDbDatabase* db, double factor) {
    if (db == nullptr) return Korv::eNoDrawing;
    if (!(factor > 0.0) || !std::isfinite(factor)) return Korv::eBadInput;
    resbuf* chain = kvutBuildList(40, factor, 0);
    const Korv::ErrorStatus es = qel::putNamedXrecord(db, lengthUnitFactorKey(), chain);
    kvutRelRb(chain);
    return es;
}

} // namespace qelproject
