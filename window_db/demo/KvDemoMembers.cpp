// Sample module of the main job: MEMBERSTYLES writes the parametric member styles "Kapitell",
// "Konsole", "Vieleck5", "Y_Stuetze" and "Rechteck" (0.3 x 0.2) with their standard values into
// the current drawing, converts the drawing's plain styles, draws the preview of "Konsole" into
// C:\out\member-preview.bmp (200 x 200) and copies "Konsole" through the window service into a
// new drawing saved as C:\out\member-copy.dwg. MEMBERSTYLESSHOW prints each style's member type
// and components, and the copy's member type.
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace {

const wchar_t* const kPreview = L"C:\\out\\member-preview.bmp";
const wchar_t* const kCopy = L"C:\\out\\member-copy.dwg";
constexpr const wchar_t* kStyles[] = {L"Kapitell", L"Konsole", L"Vieleck5", L"Y_Stuetze", L"Rechteck"};

QzDbStrManager& service() { return QzDbStrManager::instance(); }

const wchar_t* typeName(int type) {
    static const wchar_t* const names[] = {L"capitel", L"console", L"polygonal", L"Y", L"regular", L"free components"};
    return type >= 0 && type <= 5 ? names[type] : L"unknown";
}

QelDict memberStyles(KvDbDatabase* db) {
    return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
}

void makeStyles() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"MEMBERSTYLES: no drawing.\n");
        return;
    }
    const int types[] = {QzDbStructureStyleData::kCapitel, QzDbStructureStyleData::kConsole,
                         QzDbStructureStyleData::kPolygonal, QzDbStructureStyleData::kY,
                         QzDbStructureStyleData::kRegular};
    for (int i = 0; i < 5; ++i) {
        QzDbStrStyleData record;
        record.name = kStyles[i];
        record.memberType = types[i];
        if (types[i] == QzDbStructureStyleData::kRegular) record.regular.width = 0.3, record.regular.depth = 0.2;
        KvDbObjectId id;
        kvutPrintf(L"Style %ls written: %ls\n", kStyles[i], service().getStyleId(record, id) ? L"yes" : L"no");
    }
    kvutPrintf(L"Plain styles converted: %ls\n", Korv::korvErrorStatusText(service().convertStylesToParametric()));

    // The preview of "Konsole" on a column 3.0 high.
    QzDbStrStyleData console;
    // The demo's drawing has the style: it made it above.
    (void)service().getStyleDataByName(L"Konsole", console);
    QzDbStrData column;
    column.setType(QelsDbMember::kColumn);
    column.setStartPnt(KvGePoint3d(0, 0, 0));
    column.setHeight(3.0);
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    CDC dc;
    CBitmap bitmap;
    CRect rect(0, 0, 200, 200);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&rect, RGB(255, 255, 255));
    const bool drawn =
        service().drawStylePreview(column, console, materials, &node, &dc, &rect, RGB(255, 255, 255), L"", rep);
    const bool written = QzDbUtils::writeDCToDIB(kPreview, &dc, rect);
    dc.SelectObject(old);
    kvutPrintf(L"Preview of Konsole: drawn %ls, %ls %ls (200 x 200)\n", drawn ? L"yes" : L"no",
               written ? L"written" : L"not written", kPreview);
    kvutPrintf(L"Preview style left: %ls\n", memberStyles(db).has(L"Sfbmo383") ? L"yes" : L"no");

    // "Konsole" into a new drawing, as the style import and export copies it.
    KvDbDatabase copy;
    (void)copy.setMeasurement(db->measurement());
    (void)copy.setInsunits(db->insunits());
    KvDbObjectId target;
    Korv::ErrorStatus es = QelDbStyle::create(&copy, QelsDbMemberStyle::desc(), L"Konsole", target);
    ZevaIfWindow* window = zevaQueryService<ZevaIfWindow>(L"ZevaDbVarsWindow");
    QelsDbMemberStyle *from = nullptr, *to = nullptr;
    if (es == Korv::eOk && window != nullptr &&
        kvdbOpenObject(from, memberStyles(db).getAt(L"Konsole"), KvDb::kForRead) == Korv::eOk) {
        if (kvdbOpenObject(to, target, KvDb::kForWrite) == Korv::eOk) {
            es = window->copyFromStyle(QelsDbMemberStyle::desc(), from, to);
            to->close();
        }
        from->close();
    } else if (es == Korv::eOk) {
        es = Korv::eNotImplemented;
    }
    kvutPrintf(L"Konsole copied into a new drawing: %ls\n", Korv::korvErrorStatusText(es));
    kvutPrintf(L"Copy saved: %ls\n", Korv::korvErrorStatusText(copy.saveAs(kCopy)));
}

void printStyle(const wchar_t* name) {
    QzDbStrStyleData record;
    const Korv::ErrorStatus es = service().getStyleDataByName(name, record);
    if (es != Korv::eOk) {
        kvutPrintf(L"Style %ls: %ls\n", name, Korv::korvErrorStatusText(es));
        return;
    }
    kvutPrintf(L"Style %ls: member type %d (%ls), %d component(s)\n", name, record.memberType,
               typeName(record.memberType), static_cast<int>(record.components.GetSize()));
    for (INT_PTR i = 0; i < record.components.GetSize(); ++i) {
        const QzComponentData& c = record.components[i];
        const std::wstring start(c.start.shapeName), end(c.end.shapeName);
        kvutPrintf(L"  %ls: %.4f %ls -> %.4f %ls, %ls -> %ls\n", static_cast<const wchar_t*>(c.name),
                   std::abs(c.start.offset), c.start.relativeEnd == 0 ? L"s" : L"e", std::abs(c.end.offset),
                   c.end.relativeEnd == 0 ? L"s" : L"e", start.rfind(L"*", 0) == 0 ? L"*" : start.c_str(),
                   end.rfind(L"*", 0) == 0 ? L"*" : end.c_str());
    }
}

void showStyles() {
    for (const wchar_t* name : kStyles) printStyle(name);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbDatabase copy(false, true);
    if (copy.readDwgFile(kCopy, _SH_DENYNO) != Korv::eOk) {
        kvutPrintf(L"Copy of Konsole: the copy's drawing does not open\n");
        return;
    }
    kvdbHostApplicationServices()->setWorkingDatabase(&copy);
    QzDbStrStyleData record;
    const Korv::ErrorStatus es = service().getStyleDataByName(L"Konsole", record);
    kvdbHostApplicationServices()->setWorkingDatabase(db);
    if (es != Korv::eOk) kvutPrintf(L"Copy of Konsole: %ls\n", Korv::korvErrorStatusText(es));
    else
        kvutPrintf(L"Copy of Konsole: member type %d (%ls), %d component(s)\n", record.memberType,
                   typeName(record.memberType), static_cast<int>(record.components.GetSize()));
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOMEMBERS", L"MEMBERSTYLES", L"MEMBERSTYLES", KvEd::kModal, &makeStyles);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOMEMBERS", L"MEMBERSTYLESSHOW", L"MEMBERSTYLESSHOW", KvEd::kModal,
                                     &showStyles);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOMEMBERS"); // a group already gone is removed
    }
    return KvRx::kRetOK;
}
