#pragma once
// A filer of the tests that keeps what is written and hands it back in order.
#include <any>
#include <cstdint>
#include <deque>
#include <string>
#include <typeinfo>
#include <utility>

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
    // The items on the tape, to a test a deque of std::any. It keeps the count of the bytes they
    // take while items come and go through the filer; any other change (an item edited, inserted
    // or erased, the whole tape replaced, a reference to the deque or to an item handed out) only
    // marks the count stale, and the next bytesLeft counts the tape once again.
    class Tape {
    public:
        using Items = std::deque<std::any>;
        using value_type = Items::value_type;
        using size_type = Items::size_type;
        using iterator = Items::iterator;
        using const_iterator = Items::const_iterator;

        Tape() = default;
        Tape(Items items) : mItems(std::move(items)), mStale(true) {} // NOLINT: a deque stands for a tape
        Tape& operator=(Items items) {
            mItems = std::move(items);
            mStale = true;
            return *this;
        }
        operator Items&() { return edit(); }             // NOLINT: handed to helpers that edit a deque
        operator const Items&() const { return mItems; } // NOLINT

        size_type size() const { return mItems.size(); }
        bool empty() const { return mItems.empty(); }
        std::any& operator[](size_type i) { return edit()[i]; }
        const std::any& operator[](size_type i) const { return mItems[i]; }
        std::any& front() { return edit().front(); }
        const std::any& front() const { return mItems.front(); }
        std::any& back() { return edit().back(); }
        const std::any& back() const { return mItems.back(); }
        iterator begin() { return edit().begin(); }
        iterator end() { return edit().end(); }
        const_iterator begin() const { return mItems.begin(); }
        const_iterator end() const { return mItems.end(); }
        template <class... A>
        iterator insert(A&&... a) {
            return edit().insert(std::forward<A>(a)...);
        }
        template <class... A>
        iterator erase(A&&... a) {
            return edit().erase(std::forward<A>(a)...);
        }
        template <class... A>
        void assign(A&&... a) {
            edit().assign(std::forward<A>(a)...);
        }
        template <class... A>
        std::any& emplace_back(A&&... a) {
            return edit().emplace_back(std::forward<A>(a)...);
        }
        void push_back(std::any v) { edit().push_back(std::move(v)); }
        void pop_back() { edit().pop_back(); }
        void pop_front() { edit().pop_front(); }
        void resize(size_type n) { edit().resize(n); }
        void clear() { edit().clear(); }

    private:
        friend class TapeFiler;
        Items& edit() {
            mStale = true;
            return mItems;
        }
        Items mItems;
        mutable uint64_t mBytes = 0;
        mutable bool mStale = false;
    };

    explicit TapeFiler(KvDb::FilerType type) : mType(type) {}
    Tape tape;
    KvDb::FilerType filerType() const override { return mType; }
    // What is left on the tape in the bytes the drawing file holds it in (a type byte and the
    // value; a text's length and its UTF-8 bytes), so a record ending early shows as no bytes
    // left, and counts are checked against the data as when a file is read.
    uint64_t bytesLeft() const override {
        if (tape.mStale) {
            uint64_t bytes = 0;
            for (const std::any& item : tape.mItems) bytes += 1 + sizeOf(item);
            tape.mBytes = bytes;
            tape.mStale = false;
        }
        return tape.mBytes;
    }
#define KV_TAPE_ITEM(Name, Type)                                                                                       \
    Korv::ErrorStatus read##Name(Type* v) override { return take(*v); }                                                \
    Korv::ErrorStatus write##Name(const Type& v) override { return keep(v); }
#define KV_TAPE_VALUE(Name, Type)                                                                                      \
    Korv::ErrorStatus read##Name(Type* v) override { return take(*v); }                                                \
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
        return 8; // the 64-bit numbers, reals, handles and identifiers
    }
    template <class T>
    Korv::ErrorStatus keep(const T& v) {
        const std::any& item = tape.mItems.emplace_back(v);
        if (!tape.mStale) tape.mBytes += 1 + sizeOf(item);
        return Korv::eOk;
    }
    template <class T>
    Korv::ErrorStatus take(T& v) {
        std::deque<std::any>& items = tape.mItems;
        if (items.empty() || items.front().type() != typeid(T)) return fail();
        v = std::any_cast<T>(items.front());
        if (!tape.mStale) tape.mBytes -= 1 + sizeOf(items.front());
        items.pop_front();
        return Korv::eOk;
    }
    Korv::ErrorStatus fail() {
        setFilerStatus(Korv::eEndOfFile);
        return Korv::eEndOfFile;
    }
    KvDb::FilerType mType;
};

} // namespace testkit
