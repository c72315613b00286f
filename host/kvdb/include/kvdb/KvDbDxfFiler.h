#pragma once
/// \file The DXF filer: group code and value items of one object. Classes that
/// have a DXF form of their own write it in dxfOutFields and read it in
/// dxfInFields; objects without one travel with their filed data only.
#include <cstdint>
#include <cwctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvrx/KvRxObject.h"

class KvDbDatabase;

/// Whether a file name names a DXF file (extension .dxf, any case).
inline bool kvdbIsDxfFileName(const std::wstring& name) {
    if (name.size() < 4) return false;
    std::wstring ext = name.substr(name.size() - 4);
    for (wchar_t& c : ext) c = static_cast<wchar_t>(towlower(c));
    return ext == L".dxf";
}

class KV_EXPORT KvDbDxfFiler : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbDxfFiler);
    typedef std::pair<int, std::wstring> Item;
    KvDbDxfFiler(KvDbDatabase* db, int precision = 16);
    ~KvDbDxfFiler() override;
    /// A file filer unless the host made it for another purpose (copying,
    /// undo, a bag of items).
    KvDb::FilerType filerType() const { return mType; }
    void setFilerType(KvDb::FilerType type) { mType = type; }
    /// Whether the items are read into an object that exists already (undo,
    /// copying, an edit of its items) rather than into a new one from a file.
    bool isModifyingExistingObject() const { return mModifiesExisting; }
    void setModifyingExistingObject(bool v) { mModifiesExisting = v; }
    /// Reports an error of the object being read: the status is kept (as by
    /// setFilerStatus) together with the message.
    void setError(Korv::ErrorStatus es, const wchar_t* message);
    const std::wstring& errorMessage() const { return mErrorMessage; }
    KvDbDatabase* database() const { return mDb; }
    [[nodiscard]] Korv::ErrorStatus filerStatus() const { return mStatus; }
    void setFilerStatus(Korv::ErrorStatus es) {
        if (mStatus == Korv::eOk) mStatus = es;
    }
    int precision() const { return mPrecision; }

    // ---- writing -------------------------------------------------------------------
    // Not [[nodiscard]]: a failure is kept as the filer's status, so a sequence
    // of items is checked once, by filerStatus().
    Korv::ErrorStatus writeItem(int code, const wchar_t* value);
    Korv::ErrorStatus writeItem(int code, const std::wstring& value) { return writeItem(code, value.c_str()); }
    Korv::ErrorStatus writeInt(int code, long long value);
    Korv::ErrorStatus writeDouble(int code, double value);
    /// Three items: code, code + 10, code + 20.
    Korv::ErrorStatus writePoint3d(int code, const KvGePoint3d& p);
    Korv::ErrorStatus writeVector3d(int code, const KvGeVector3d& v);
    /// The handle of the object in hexadecimal ("0" for null or foreign ones).
    Korv::ErrorStatus writeObjectId(int code, KvDbObjectId id);
    /// A subclass marker (group 100).
    Korv::ErrorStatus writeSubclass(const wchar_t* name) { return writeItem(100, name); }

    // ---- reading -------------------------------------------------------------------
    /// The items of the object being read, in file order.
    const std::vector<Item>& items() const {
        if (mRaw) decodeAll();
        return mItems;
    }
    /// The first value of a group code after `from` (index), or false. The typed
    /// getters answer the fallback for a missing group and set the status 3 (bad
    /// input) for a value that is no number.
    bool find(int code, std::wstring& value, size_t from = 0) const;
    // Inline: a reader asks for every group its class knows, most of them absent.
    double getDouble(int code, double fallback = 0.0) const {
        if (!mRaw) return itemDouble(code, fallback);
        const size_t i = firstRaw(code);
        return i < mRawCount ? rawDoubleOr(i, fallback) : fallback;
    }
    long long getInt(int code, long long fallback = 0) const {
        if (!mRaw) return itemInt(code, fallback);
        const size_t i = firstRaw(code);
        return i < mRawCount ? rawIntOr(i, fallback) : fallback;
    }
    KvGePoint3d getPoint3d(int code, const KvGePoint3d& fallback = KvGePoint3d()) const;
    KvGeVector3d getVector3d(int code, const KvGeVector3d& fallback) const;
    /// Sequential reading: whether the item at the read position is the
    /// subclass marker `name` (group 100); when it is, the position moves past it.
    bool atSubclassData(const wchar_t* name);
    /// The item at the read position, which then moves on; 29 (end of data) when
    /// there is none (not kept as the filer's status: reaching the end is no fault).
    [[nodiscard]] Korv::ErrorStatus readItem(Item& item);
    /// Steps back over the item read last (once; nothing before the first item).
    void pushBackItem();
    size_t readPosition() const { return mPos; }
    /// A value as a number; sets the status 3 (bad input) when it is none.
    double toDouble(const std::wstring& value);
    long long toInt(const std::wstring& value);

    // Host internals.
    std::vector<Item>& mutableItems();
    void clearStatus() { mStatus = Korv::eOk; }
    std::string& out() { return mOut; }
    /// A reader hands over the groups of one record as the file's text (which
    /// outlives the filer's use of it): values become wide text through
    /// `decode` only when asked for (items(), find), numbers are read from the
    /// text itself.
    /// One group: 16 bytes, for a reader lists the groups of a whole file.
    struct RawItem {
        std::string_view value() const { return std::string_view(text, size_t(sizeLow) | size_t(sizeHigh) << 32); }
        void setValue(std::string_view v) {
            text = v.data();
            sizeLow = static_cast<uint32_t>(v.size());
            sizeHigh = static_cast<uint16_t>(uint64_t(v.size()) >> 32); // a text of up to 256 TB
        }
        const char* text = nullptr;
        uint32_t sizeLow = 0;
        uint16_t sizeHigh = 0;
        uint16_t code = 0; // 0 to 1071
    };
    typedef void (*Decoder)(const void* context, std::string_view bytes, std::wstring& out);
    void setRawItems(const RawItem* items, size_t count, Decoder decode, const void* context);
    /// The items by index without making wide text of them all.
    size_t itemCount() const { return mRaw ? mRawCount : mItems.size(); }
    int codeAt(size_t i) const { return mRaw ? mRaw[i].code : mItems[i].first; }
    /// The index of the first item of a group code, itemCount() when there is none.
    size_t indexOf(int code) const { return mRaw ? firstRaw(code) : itemIndexOf(code); }
    void valueAt(size_t i, std::wstring& out) const;
    /// The value of item `i` as a number, as toDouble.
    double doubleAt(size_t i);

private:
    void decodeAll() const;
    static constexpr int kGroupCodes = 1072; // 0 to 1071
    // The index of the first group of a code, or mRawCount (every number read asks).
    size_t firstRaw(int code) const {
        if (code >= 0 && code < kGroupCodes && mRawCount < 0xFFFFFFFFu) {
            const uint64_t e = mFirstOf[code];
            return (e >> 32) == mRecord ? static_cast<size_t>(e & 0xFFFFFFFFu) : mRawCount;
        }
        size_t i = 0;
        while (i < mRawCount && mRaw[i].code != code) ++i;
        return i;
    }
    bool rawDouble(size_t i, double& v) const;
    bool rawDoubleByRule(size_t i, double& v) const;
    bool rawInt(size_t i, long long& v) const;
    // getDouble and getInt of a group that is there, and of decoded items.
    double rawDoubleOr(size_t i, double fallback) const;
    long long rawIntOr(size_t i, long long fallback) const;
    double itemDouble(int code, double fallback) const;
    size_t itemIndexOf(int code) const;
    long long itemInt(int code, long long fallback) const;
    KvDbDatabase* mDb;
    int mPrecision;
    mutable Korv::ErrorStatus mStatus = Korv::eOk;
    mutable std::vector<Item> mItems;
    // The record's groups as text while they are not decoded (null otherwise).
    mutable const RawItem* mRaw = nullptr;
    size_t mRawCount = 0;
    Decoder mDecode = nullptr;
    const void* mDecodeContext = nullptr;
    // Where each group code first comes in those groups: the record's number
    // (high half) and the index, valid for the record whose number it carries.
    std::unique_ptr<uint64_t[]> mFirstOf;
    uint32_t mRecord = 0;
    std::string mOut;
    KvDb::FilerType mType = KvDb::kFileFiler;
    bool mModifiesExisting = false;
    std::wstring mErrorMessage;
    size_t mPos = 0;
    bool mCanPushBack = false;
};
