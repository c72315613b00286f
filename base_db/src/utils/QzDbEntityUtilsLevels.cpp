// Levels of a project for a drawing, and side drawings read and saved through
// the framework's services or the drawing manager.
#include <sys/stat.h>

#include <algorithm>

#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDbProject.h"

namespace {

// The levels the file lies on, in project order; false when it is not part of the project.
template <class Visit>
bool walkLevels(const QelDbProject* project, const QelRmCString& file, Visit visit) {
    try {
        if (!project || !project->isMember(file.GetString(), true)) return false;
        const QelDbProjectElement* element = project->findElement(file.GetString());
        if (!element) return true;
        for (int level = project->firstLevelOf(element); level != 0; level = project->nextLevelId(level))
            if (project->isOnLevel(element, level)) visit(level);
    } catch (...) {
        // The project services failed: what was collected so far stands.
    }
    return true;
}

// Whether the file is there; `readOnly` tells whether it may not be written.
bool probeFile(const QelRmCString& path, bool* readOnly = nullptr) {
    struct stat st;
    std::string native = kv::WinPath::toNative(path.GetString());
    if (::stat(native.c_str(), &st) != 0) return false;
    if (readOnly) *readOnly = (st.st_mode & S_IWUSR) == 0;
    return true;
}

} // namespace

Korv::ErrorStatus QzDbEntityUtils::getLevel(QelDbProject* project, const QelRmCString& file, QzArray<CString>& names,
                                            QzArray<double>& elevations) {
    bool member = walkLevels(project, file, [&](int level) {
        names.Add(CString(project->levelName(level).c_str()));
        elevations.Add(project->levelElevation(level));
    });
    if (!member) return Korv::eNotApplicable;
    return names.GetSize() > 0 ? Korv::eOk : Korv::eNotApplicable;
}

Korv::ErrorStatus QzDbEntityUtils::getLevel(QelDbProject* project, const QelRmCString& file, QelRmCStringArray& names) {
    names.RemoveAll();
    bool member = walkLevels(project, file, [&](int level) { names.append(project->levelName(level).c_str()); });
    return member && names.GetSize() > 0 ? Korv::eOk : Korv::eNotApplicable;
}

Korv::ErrorStatus QzDbEntityUtils::getLevel(KvDbDatabase* db, QelRmCStringArray& names) {
    names.RemoveAll();
    if (!db) return Korv::eBadInput;
    const wchar_t* fileName = nullptr;
    Korv::ErrorStatus es = db->getFilename(fileName);
    if (es != Korv::eOk) return es;
    QelRmCString file(fileName != nullptr ? fileName : L"");
    // A drawing opened from an automatic-save file lies on the levels of the drawing it
    // was saved from.
    QelRmCString upper(file);
    upper.MakeUpper();
    if (upper.Find(L".SV$") >= 0) file = db->originalFileName().c_str();
    QelDbProject* project = nullptr;
    es = QelProjectServices::openCurrentProject(project);
    if (es != Korv::eOk) return es;
    return getLevel(project, file, names);
}

Korv::ErrorStatus QzDbEntityUtils::getLevel(KvDbDatabase* db, QelRmCString& name) {
    QelRmCStringArray names;
    Korv::ErrorStatus es = getLevel(db, names);
    name.Empty();
    if (es != Korv::eOk) return es;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i > 0) name += L"_";
        name += names[i];
    }
    return Korv::eOk;
}

double QzDbEntityUtils::minimumElevation(QelDbProject* project, const QelRmCString& file) {
    double lowest = 1000000.0;
    if (!walkLevels(project, file, [&](int level) { lowest = std::min(lowest, project->levelElevation(level)); }))
        return 0.0;
    return lowest;
}

void QzDbEntityUtils::getProjFileName(QelDbProject* project, const QelRmCString& file, QelRmCString& projectFile) {
    if (!project || !project->isMember(file.GetString(), true)) return;
    const QelDbProjectElement* element = project->findElement(file.GetString());
    if (element) projectFile = element->fileName.c_str();
}

bool QzDbEntityUtils::fileConnected(QelDbProject* project, const QelRmCString& file) {
    if (!project || !project->isMember(file.GetString(), true)) return false;
    const QelDbProjectElement* element = project->findElement(file.GetString());
    return element && project->firstLevelOf(element) != 0;
}

bool QzDbEntityUtils::readDrawingFromFile(const QelRmCString& path, KvDbDatabase*& db, bool updateLegacyEntries,
                                          int shareMode) {
    db = nullptr;
    if (path.IsEmpty()) return false;
    if (QelAppServices::available()) {
        bool reject = false;
        if (!QelAppServices::readDrawing(path.GetString(), db, reject, shareMode) || reject) {
            delete db;
            db = nullptr;
        }
    }
    if (!db) {
        JnDbDwgManager* manager = ZevaDbApp::getDwgManager();
        if (!manager) return false;
        int mode = shareMode == 16 ? 2 : (shareMode == 64 ? 3 : 1);
        if (!manager->readDrawing(path, db, mode)) db = nullptr;
    }
    if (db && updateLegacyEntries) {
        if (ZevaIfPriorities* priorities = queryIfPriorities()) {
            // Entries that keep their old names are still readable; the rename is best effort.
            (void)priorities->renameDictEntries(db);
        }
    }
    return db != nullptr;
}

bool QzDbEntityUtils::saveDrawingToFile(const QelRmCString& path, KvDbDatabase* db) {
    if (path.IsEmpty() || !db) return false;
    if (QelAppServices::available()) {
        if (QelAppServices::saveDrawing(db, path.GetString()) == Korv::eOk) return true;
        bool readOnly = false;
        if (!probeFile(path, &readOnly) || readOnly) return false;
    }
    JnDbDwgManager* manager = ZevaDbApp::getDwgManager();
    return manager && manager->saveDrawingAs(path, db);
}
