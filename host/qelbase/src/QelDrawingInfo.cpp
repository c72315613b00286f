// The framework version record, side drawings and project stories.
#include "qelbase/QelDrawingInfo.h"

#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbProject.h"

bool QelFrameworkVersion::operator==(const QelFrameworkVersion& o) const {
    for (int i = 0; i < 4; ++i)
        if (values[i] != o.values[i]) return false;
    return text == o.text;
}

namespace qel {

Korv::ErrorStatus getFrameworkVersion(KvDbDatabase* db, QelFrameworkVersion& version) {
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* obj = nullptr;
    es = nod->getAt(frameworkVersionKey(), obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    auto* rec = KvDbXrecord::cast(obj);
    resbuf* chain = nullptr;
    es = rec ? rec->rbChain(chain) : Korv::eWrongClass;
    obj->close();
    if (es != Korv::eOk) return Korv::eFileCorrupt;
    QelFrameworkVersion read;
    int shorts = 0;
    bool textSeen = false;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 70 && shorts < 4) read.values[shorts++] = rb->resval.rint;
        else if (rb->restype == 1 && !textSeen) {
            read.text = rb->resval.rstring ? rb->resval.rstring : L"";
            textSeen = true;
        }
    }
    kvutRelRb(chain);
    if (shorts != 4 || !textSeen) return Korv::eFileCorrupt;
    version = read;
    return Korv::eOk;
}

Korv::ErrorStatus putNamedXrecord(KvDbDatabase* db, const wchar_t* key, const resbuf* chain) {
    if (db == nullptr) return Korv::eNoDrawing;
    auto* rec = new KvDbXrecord;
    Korv::ErrorStatus es = rec->setFromRbChain(chain);
    KvDbDictionary* nod = nullptr;
    if (es == Korv::eOk) es = db->getNamedObjectsDictionary(nod, KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = nod->setAt(key, rec);
        nod->close();
    }
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    return Korv::eOk;
}

Korv::ErrorStatus setFrameworkVersion(KvDbDatabase* db, const QelFrameworkVersion& version) {
    if (db == nullptr) return Korv::eNoDrawing;
    resbuf* chain = kvutBuildList(70, int(version.values[0]), 70, int(version.values[1]), 70, int(version.values[2]),
                                  70, int(version.values[3]), 1, version.text.c_str(), 0);
    const Korv::ErrorStatus es = putNamedXrecord(db, frameworkVersionKey(), chain);
    kvutRelRb(chain);
    return es;
}

int frameworkVersionOf(KvDbDatabase* db, int fallback) {
    QelFrameworkVersion v;
    return getFrameworkVersion(db, v) == Korv::eOk ? v.values[0] : fallback;
}

Korv::ErrorStatus readDrawing(const wchar_t* path, int /*flags*/, int shareMode, KvDbDatabase*& db) {
    db = nullptr;
    if (path == nullptr || *path == 0) return Korv::eBadInput;
    std::unique_ptr<KvDbDatabase> read(new KvDbDatabase(false));
    Korv::ErrorStatus es = read->readDwgFile(path, shareMode);
    if (es != Korv::eOk) return es;
    db = read.release();
    return Korv::eOk;
}

Korv::ErrorStatus projectOfDrawing(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNoDrawing;
    QelDbProject* project = nullptr;
    if (Korv::ErrorStatus es = QelProjectServices::openCurrentProject(project); es != Korv::eOk) return es;
    const wchar_t* file = nullptr;
    if (db->getFilename(file) != Korv::eOk || file == nullptr || !project->isMember(file)) return Korv::eNotFound;
    return Korv::eOk;
}

Korv::ErrorStatus getProjectStories(KvDbDatabase* db, std::vector<std::wstring>& names,
                                    std::vector<double>* elevations) {
    names.clear();
    if (elevations) elevations->clear();
    if (Korv::ErrorStatus es = projectOfDrawing(db); es != Korv::eOk) return es;
    QelDbProject* project = QelProjectServices::currentProject();
    for (int id = project->firstLevelId(); id != 0; id = project->nextLevelId(id)) {
        names.push_back(project->levelName(id));
        if (elevations) elevations->push_back(project->levelElevation(id));
    }
    return Korv::eOk;
}

} // namespace qel
