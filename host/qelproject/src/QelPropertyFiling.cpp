// Filing helpers shared by the property-set classes.
#include "QelPropertyFiling.h"

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXrefObjectId.h"

namespace qelproject {

bool isStoredVariant(const VARIANT& v) {
    switch (v.vt) {
    case VT_EMPTY:
    case VT_I4:
    case VT_R8:
    case VT_BOOL:
    case VT_BSTR: return true;
    default: return false;
    }
}

void writeVariant(KvDbDwgFiler* f, const VARIANT& v) {
    const VARTYPE vt = isStoredVariant(v) ? v.vt : static_cast<VARTYPE>(VT_EMPTY);
    f->writeInt16(static_cast<Korv::Int16>(vt));
    switch (vt) {
    case VT_I4: f->writeInt32(v.lVal); break;
    case VT_R8: f->writeDouble(v.dblVal); break;
    case VT_BOOL: f->writeBool(v.boolVal != VARIANT_FALSE); break;
    case VT_BSTR: f->writeString(v.bstrVal ? v.bstrVal : L""); break;
    default: break;
    }
}

void readVariant(KvDbDwgFiler* f, _variant_t& v) {
    Korv::Int16 vt = VT_EMPTY;
    f->readInt16(&vt);
    if (f->filerStatus() != Korv::eOk) return;
    switch (vt) {
    case VT_EMPTY: v.Clear(); break;
    case VT_I4: {
        Korv::Int32 i = 0;
        f->readInt32(&i);
        v = _variant_t(static_cast<long>(i));
        break;
    }
    case VT_R8: {
        double d = 0;
        f->readDouble(&d);
        v = _variant_t(d);
        break;
    }
    case VT_BOOL: {
        bool b = false;
        f->readBool(&b);
        v = _variant_t(b);
        break;
    }
    case VT_BSTR: {
        std::wstring s;
        f->readString(s);
        v = _variant_t(s.c_str());
        break;
    }
    default: f->setFilerStatus(Korv::eFileCorrupt); break;
    }
}

Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest) {
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > newest) return Korv::eNewerVersion;
    return Korv::eOk;
}

Korv::ErrorStatus readCount(KvDbDwgFiler* f, Korv::Int32& count, uint64_t minBytesPerElement) {
    count = 0;
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (count < 0) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return Korv::eFileCorrupt;
    }
    return kvdbCheckCount(f, static_cast<uint64_t>(count), minBytesPerElement);
}

} // namespace qelproject
