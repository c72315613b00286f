#pragma once
// A filer of the tests that keeps what is written and hands it back in order.
#include <any>
#include <cstdint>
#include <deque>
#include <string>
#include <typeinfo>

#include "kvbase/strings.h"

#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

namespace testkit {

// Keeps what is written and hands it back in order, as a filer of the given type: an
// object filed out and in again as if a drawing file, an undo or a copy carried it. Each item
// keeps its type: a read of another type, or past the end, fails with 29 (end of data) and
// the status stays. A test may fill or edit the tape item by item, for instance with the
// fields of an older record in their filed order, and read it through the class's own
// dwgInFields.
class TapeFiler : public KvDbDwgFiler {
public:
    explicit TapeFiler(KvDb::FilerType type) : mType(type) {}
    std::deque<std::any> tape;
    KvDb::FilerType filerType() const override { return mType; }
    // What is left on the tape in the bytes the drawing file holds it in (a type byte and the
    // value; a text's length and its UTF-8 bytes), so a record ending early shows as no bytes
    // left, and counts are checked against the data as when a file is read.
    uint64_t bytesLeft() const override {
        uint64_t bytes = 0;
        for (const std::any& item : tape) bytes += 1 + sizeOf(item);
        return bytes;
    }
#define KV_TAPE_ITEM(Name, Type)                                                 \
    Korv::ErrorStatus read##Name(Type* v) override { return take(*v); }          \
    Korv::ErrorStatus write##Name(const Type& v) override { return keep(v); }
#define KV_TAPE_VALUE(Name, Type)                                                \
    Korv::ErrorStatus read##Name(Type* v) override { return take(*v); }          \
    Korv::ErrorStatus write##Name(Type v) override { return keep(v); }
    KV_TAPE_VALUE(Bool, bool)
    KV_TAPE_VALUE(Boolean, Korv::Boolean)
    KV_TAPE_VALUE(Int8, Korv::Int8)
    KV_TAPE_VALUE(UInt8, Korv::UInt8)
    KV_TAPE_VALUE(Int16, Korv::Int16)
    KV_TAPE_VALUE(UInt16, Korv::UInt16)
    KV_TAPE_VALUE(Int32, Korv::Int32)
    KV_TAPE_VALUE(UInt32, Korv::UInt32)
    KV_TAPE_VALUE(Int64, Korv::Int64)
    KV_TAPE_VALUE(UInt64, Korv::UInt64)
    KV_TAPE_VALUE(Double, double)
    KV_TAPE_ITEM(KvDbHandle, KvDbHandle)
    KV_TAPE_ITEM(SoftPointerId, KvDbSoftPointerId)
    KV_TAPE_ITEM(HardPointerId, KvDbHardPointerId)
    KV_TAPE_ITEM(SoftOwnershipId, KvDbSoftOwnershipId)
    KV_TAPE_ITEM(HardOwnershipId, KvDbHardOwnershipId)
    KV_TAPE_ITEM(Point2d, KvGePoint2d)
    KV_TAPE_ITEM(Point3d, KvGePoint3d)
    KV_TAPE_ITEM(Vector2d, KvGeVector2d)
    KV_TAPE_ITEM(Vector3d, KvGeVector3d)
    KV_TAPE_ITEM(Scale3d, KvGeScale3d)
#undef KV_TAPE_ITEM
#undef KV_TAPE_VALUE
    Korv::ErrorStatus readString(std::wstring& v) override { return take(v); }
    Korv::ErrorStatus writeString(const wchar_t* v) override { return keep(std::wstring(v != nullptr ? v : L"")); }
    // Not used by the records filed here.
    Korv::ErrorStatus readString(wchar_t**) override { return fail(); }
    Korv::ErrorStatus readBChunk(ads_binary*) override { return fail(); }
    Korv::ErrorStatus writeBChunk(const ads_binary&) override { return fail(); }
    Korv::ErrorStatus readBytes(void*, uint64_t) override { return fail(); }
    Korv::ErrorStatus writeBytes(const void*, uint64_t) override { return fail(); }

private:
    static uint64_t sizeOf(const std::any& item) {
        if (const auto* text = std::any_cast<std::wstring>(&item)) return 4 + kv::toUtf8(*text).size();
        if (item.type() == typeid(bool) || item.type() == typeid(Korv::Int8) || item.type() == typeid(Korv::UInt8))
            return 1;
        if (item.type() == typeid(Korv::Int16) || item.type() == typeid(Korv::UInt16)) return 2;
        if (item.type() == typeid(Korv::Boolean) || item.type() == typeid(Korv::Int32) ||
            item.type() == typeid(Korv::UInt32))
            return 4;
        if (item.type() == typeid(KvGePoint2d) || item.type() == typeid(KvGeVector2d)) return 16;
        if (item.type() == typeid(KvGePoint3d) || item.type() == typeid(KvGeVector3d) ||
            item.type() == typeid(KvGeScale3d))
            return 24;
        return 8;  // the 64-bit numbers, reals, handles and identifiers
    }
    template <class T>
    Korv::ErrorStatus keep(const T& v) {
        tape.emplace_back(v);
        return Korv::eOk;
    }
    template <class T>
    Korv::ErrorStatus take(T& v) {
        if (tape.empty() || tape.front().type() != typeid(T)) return fail();
        v = std::any_cast<T>(tape.front());
        tape.pop_front();
        return Korv::eOk;
    }
    Korv::ErrorStatus fail() {
        setFilerStatus(Korv::eEndOfFile);
        return Korv::eEndOfFile;
    }
    KvDb::FilerType mType;
};

} // namespace testkit
