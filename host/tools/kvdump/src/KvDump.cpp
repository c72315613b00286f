// Canonical dump of a drawing. Object fields are taken through a filer that
// writes every item as text, so whatever an object files shows up.
#include "kvdump/KvDump.h"

#include <cstdio>
#include <cwchar>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSummaryInfo.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

namespace {

std::wstring quote(const std::wstring& s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'\r': out += L"\\r"; break;
        case L'\n': out += L"\\n"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (c < 0x20) {
                wchar_t buf[8];
                swprintf(buf, 8, L"\\x%02X", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + L"\"";
}

std::wstring num(double d) {
    wchar_t buf[64];
    swprintf(buf, 64, L"%.17g", d == 0 ? 0.0 : d);
    return buf;
}

std::wstring hid(const KvDbObjectId& id) {
    if (id.isNull()) return L"0";
    return id.handle().ascii() + (id.isErased() ? L"(erased)" : L"");
}

// Writes every filed item as a token.
class DumpFiler : public KvDbDwgFiler {
public:
    std::wstring out;
    KvDb::FilerType filerType() const override { return KvDb::kFileFiler; }
    void tok(const std::wstring& t) { out += L" " + t; }
#define KV_NR(NAME, TYPE)                                                                                              \
    Korv::ErrorStatus read##NAME(TYPE) override { return Korv::eNotApplicable; }
    KV_NR(Bool, bool*)
    KV_NR(Boolean, Korv::Boolean*)
    KV_NR(Int8, Korv::Int8*)
    KV_NR(UInt8, Korv::UInt8*)
    KV_NR(Int16, Korv::Int16*)
    KV_NR(UInt16, Korv::UInt16*)
    KV_NR(Int32, Korv::Int32*)
    KV_NR(UInt32, Korv::UInt32*)
    KV_NR(Int64, Korv::Int64*)
    KV_NR(UInt64, Korv::UInt64*)
    KV_NR(Double, double*)
    KV_NR(String, wchar_t**)
    KV_NR(String, std::wstring&)
    KV_NR(BChunk, ads_binary*)
    KV_NR(KvDbHandle, KvDbHandle*)
    KV_NR(SoftPointerId, KvDbSoftPointerId*)
    KV_NR(HardPointerId, KvDbHardPointerId*)
    KV_NR(SoftOwnershipId, KvDbSoftOwnershipId*)
    KV_NR(HardOwnershipId, KvDbHardOwnershipId*)
    KV_NR(Point2d, KvGePoint2d*)
    KV_NR(Point3d, KvGePoint3d*)
    KV_NR(Vector2d, KvGeVector2d*)
    KV_NR(Vector3d, KvGeVector3d*)
    KV_NR(Scale3d, KvGeScale3d*)
#undef KV_NR
    Korv::ErrorStatus readBytes(void*, uint64_t) override { return Korv::eNotApplicable; }
    Korv::ErrorStatus writeBool(bool v) override {
        tok(v ? L"b:1" : L"b:0");
        return Korv::eOk;
    }
    Korv::ErrorStatus writeBoolean(Korv::Boolean v) override {
        tok(L"B:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeInt8(Korv::Int8 v) override {
        tok(L"i8:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeUInt8(Korv::UInt8 v) override {
        tok(L"u8:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeInt16(Korv::Int16 v) override {
        tok(L"i16:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeUInt16(Korv::UInt16 v) override {
        tok(L"u16:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeInt32(Korv::Int32 v) override {
        tok(L"i32:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeUInt32(Korv::UInt32 v) override {
        tok(L"u32:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeInt64(Korv::Int64 v) override {
        tok(L"i64:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeUInt64(Korv::UInt64 v) override {
        tok(L"u64:" + std::to_wstring(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeDouble(double v) override {
        tok(L"d:" + num(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeString(const wchar_t* v) override {
        tok(L"s:" + quote(v ? v : L""));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeBChunk(const ads_binary& v) override {
        tok(L"bin:" + std::to_wstring(v.clen));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeBytes(const void*, uint64_t n) override {
        tok(L"bytes:" + std::to_wstring(n));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeKvDbHandle(const KvDbHandle& v) override {
        tok(L"h:" + v.ascii());
        return Korv::eOk;
    }
    Korv::ErrorStatus writeSoftPointerId(const KvDbSoftPointerId& v) override {
        tok(L"sp:" + hid(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeHardPointerId(const KvDbHardPointerId& v) override {
        tok(L"hp:" + hid(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeSoftOwnershipId(const KvDbSoftOwnershipId& v) override {
        tok(L"so:" + hid(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeHardOwnershipId(const KvDbHardOwnershipId& v) override {
        tok(L"ho:" + hid(v));
        return Korv::eOk;
    }
    Korv::ErrorStatus writePoint2d(const KvGePoint2d& v) override {
        tok(L"p2:" + num(v.x) + L"," + num(v.y));
        return Korv::eOk;
    }
    Korv::ErrorStatus writePoint3d(const KvGePoint3d& v) override {
        tok(L"p3:" + num(v.x) + L"," + num(v.y) + L"," + num(v.z));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeVector2d(const KvGeVector2d& v) override {
        tok(L"v2:" + num(v.x) + L"," + num(v.y));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeVector3d(const KvGeVector3d& v) override {
        tok(L"v3:" + num(v.x) + L"," + num(v.y) + L"," + num(v.z));
        return Korv::eOk;
    }
    Korv::ErrorStatus writeScale3d(const KvGeScale3d& v) override {
        tok(L"sc:" + num(v.sx) + L"," + num(v.sy) + L"," + num(v.sz));
        return Korv::eOk;
    }
};

std::wstring itemText(const resbuf* rb) {
    std::wstring t = std::to_wstring(rb->restype) + L"=";
    switch (kvdbGroupCodeType(rb->restype)) {
    case RTSHORT: return t + std::to_wstring(rb->resval.rint);
    case RTLONG: return t + std::to_wstring(rb->resval.rlong);
    case RTINT64: return t + std::to_wstring(rb->resval.mnInt64);
    case RTREAL: return t + num(rb->resval.rreal);
    case RT3DPOINT:
        return t + num(rb->resval.rpoint[0]) + L"," + num(rb->resval.rpoint[1]) + L"," + num(rb->resval.rpoint[2]);
    case RTSTR: return t + quote(rb->resval.rstring ? rb->resval.rstring : L"");
    case RTENAME: {
        KvDbObjectId id;
        (void)kvdbGetObjectId(id, rb->resval.rlname); // a zero or unknown name gives the null id, which means none
        return t + L"id:" + hid(id);
    }
    case RTBINARY: return t + L"bin:" + std::to_wstring(rb->resval.rbinary.clen);
    default: return t + L"?";
    }
}

void summaryLine(std::wstring& out, const wchar_t* name, wchar_t* text) {
    if (text) out += std::wstring(L"summary ") + name + L" " + quote(text) + L"\n";
    kvutDelString(text);
}

} // namespace

namespace kvdump {

std::wstring dumpDatabase(KvDbDatabase* db) {
    std::wstring out = L"KVDUMP 1\n";
    if (!db) return out + L"no drawing\n";
    out += L"file-version " + std::to_wstring(static_cast<int>(db->originalFileVersion())) + L"\n";
    out += L"header measurement=" + std::to_wstring(db->measurement()) + L" insunits=" +
           std::to_wstring(db->insunits()) + L" lunits=" + std::to_wstring(db->lunits()) + L" luprec=" +
           std::to_wstring(db->luprec()) + L" codepage=" + std::to_wstring(db->dwgCodePage()) + L" handseed=" +
           db->handseed().ascii() + L" clayer=" + hid(db->clayer()) + L" textstyle=" + hid(db->textstyle()) + L"\n";
    out += L"tables block=" + hid(db->blockTableId()) + L" layer=" + hid(db->layerTableId()) + L" linetype=" +
           hid(db->linetypeTableId()) + L" style=" + hid(db->textStyleTableId()) + L" regapp=" +
           hid(db->regAppTableId()) + L" nod=" + hid(db->namedObjectsDictionaryId()) + L"\n";
    for (const auto& v : db->headerVars()) out += L"header-var " + v.first + L"=" + quote(v.second) + L"\n";
    KvDbDatabaseSummaryInfo* info = nullptr;
    if (kvdbGetSummaryInfo(db, info) == Korv::eOk) {
        wchar_t* t = nullptr;
        (void)info->getTitle(t);
        summaryLine(out, L"title", t); // a missing text leaves it empty
        (void)info->getSubject(t);
        summaryLine(out, L"subject", t); // a missing text leaves it empty
        (void)info->getAuthor(t);
        summaryLine(out, L"author", t); // a missing text leaves it empty
        (void)info->getKeywords(t);
        summaryLine(out, L"keywords", t); // a missing text leaves it empty
        (void)info->getComments(t);
        summaryLine(out, L"comments", t); // a missing text leaves it empty
        (void)info->getLastSavedBy(t);
        summaryLine(out, L"lastSavedBy", t); // a missing text leaves it empty
        (void)info->getRevisionNumber(t);
        summaryLine(out, L"revision", t); // a missing text leaves it empty
        (void)info->getHyperlinkBase(t);
        summaryLine(out, L"hyperlinkBase", t); // a missing text leaves it empty
        for (int i = 0; i < info->numCustomInfo(); ++i) {
            wchar_t *k = nullptr, *v = nullptr;
            (void)info->getCustomSummaryInfo(i, k, v); // a missing text leaves it empty
            out += L"summary custom " + quote(k) + L"=" + quote(v) + L"\n";
            kvutDelString(k);
            kvutDelString(v);
        }
        delete info;
    }
    for (const KvDbObjectId& id : db->allObjectIds()) {
        if (id.isErased()) continue;
        KvDbObject* obj = nullptr;
        // An object still open for write is looked at through a notify open.
        Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead);
        if (es == Korv::eNeedsReadOpen) es = kvdbOpenObject(obj, id, KvDb::kForNotify);
        bool opened = es == Korv::eOk;
        if (!opened) {
            out += L"object " + id.handle().ascii() + L" (cannot open)\n";
            continue;
        }
        out += L"object " + id.handle().ascii() + L" " + obj->filedClassName() + L" owner=" + hid(obj->ownerId());
        if (!obj->extensionDictionary().isNull()) out += L" xdict=" + hid(obj->extensionDictionary());
        KvDbObjectIdArray rs = obj->getPersistentReactors();
        for (const KvDbObjectId& r : rs) out += L" reactor=" + hid(r);
        out += L"\n";
        if (resbuf* xd = obj->xData()) {
            out += L"  xdata";
            for (const resbuf* p = xd; p; p = p->rbnext) out += L" " + itemText(p);
            out += L"\n";
            kvutRelRb(xd);
        }
        const KvDbProxyData* proxy = nullptr;
        if (auto* p = KvDbProxyObject::cast(obj)) proxy = &p->proxyData();
        else if (auto* pe = KvDbProxyEntity::cast(obj)) proxy = &pe->proxyData();
        if (proxy) {
            out += L"  proxy class=" + proxy->className + L" reason=" + std::to_wstring(proxy->reason) + L" bytes=" +
                   std::to_wstring(proxy->data.size()) + L"\n";
        } else {
            DumpFiler f;
            (void)obj->dwgOutFields(&f); // the dump shows what was written, complete or not
            out += L"  fields" + f.out + L"\n";
        }
        obj->close();
    }
    return out;
}

std::wstring dumpFile(const wchar_t* fileName, int* status) {
    KvDbDatabase db(false, true);
    Korv::ErrorStatus es = kvdbIsDxfFileName(fileName) ? db.dxfIn(fileName) : db.readDwgFile(fileName, _SH_DENYNO);
    if (status) *status = es;
    if (es != Korv::eOk)
        return L"error " + std::to_wstring(static_cast<int>(es)) + L" (" + kvdbFileStatusText(es) + L")\n";
    return dumpDatabase(&db);
}

} // namespace kvdump
