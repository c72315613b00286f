#pragma once
// MFC collections: CArray with a growth step, the typed arrays, CMap and CList.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kvbase/compat.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))

class KV_EXPORT CObject {
public:
    virtual ~CObject();

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Growable array of TYPE; ARG_TYPE is how elements are passed in. SetSize(n,
// growBy) sets the size and the growth step (-1 keeps the step; 0 or less
// chooses one from the size). New elements are value-initialised.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& o) : CObject() { Copy(o); }
    CArray& operator=(const CArray& o) {
        if (this != &o) Copy(o);
        return *this;
    }
    // A moved array hands its elements over and is left empty (growth step kept): arrays of
    // arrays then grow without copying every element's contents.
    CArray(CArray&& o) noexcept : CObject() { take(o); }
    CArray& operator=(CArray&& o) noexcept {
        if (this != &o) {
            destroyAll();
            take(o);
        }
        return *this;
    }
    ~CArray() override { destroyAll(); }

    INT_PTR GetSize() const { return mSize; }
    INT_PTR GetCount() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    INT_PTR GetUpperBound() const { return mSize - 1; }

    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        assert(newSize >= 0);
        if (growBy >= 0) mGrowBy = growBy;
        if (newSize < 0) newSize = 0;
        if (newSize > mCapacity) {
            // The growth step is a least step: an array also grows by half its size, so a
            // list filled one element at a time is copied O(log n) times, not n / step times.
            INT_PTR grow = std::max<INT_PTR>(mGrowBy > 0 ? mGrowBy : 4, mSize / 2);
            reserve(std::max(newSize, mCapacity + grow));
        }
        for (INT_PTR i = mSize; i < newSize; ++i) new (mData + i) TYPE();
        for (INT_PTR i = newSize; i < mSize; ++i) mData[i].~TYPE();
        mSize = newSize;
    }
    void FreeExtra() {
        if (mCapacity > mSize) reserve(mSize, true);
    }
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(INT_PTR i) const {
        assert(i >= 0 && i < mSize);
        return mData[i];
    }
    TYPE& GetAt(INT_PTR i) {
        assert(i >= 0 && i < mSize);
        return mData[i];
    }
    void SetAt(INT_PTR i, ARG_TYPE v) {
        assert(i >= 0 && i < mSize);
        mData[i] = v;
    }
    TYPE& ElementAt(INT_PTR i) {
        assert(i >= 0 && i < mSize);
        return mData[i];
    }
    const TYPE& ElementAt(INT_PTR i) const {
        assert(i >= 0 && i < mSize);
        return mData[i];
    }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    const TYPE* GetData() const { return mData; }
    TYPE* GetData() { return mData; }

    void SetAtGrow(INT_PTR i, ARG_TYPE v) {
        assert(i >= 0);
        if (i >= mSize) {
            TYPE copy(v); // v may live in this array
            SetSize(i + 1);
            mData[i] = std::move(copy);
        } else {
            mData[i] = v;
        }
    }
    INT_PTR Add(ARG_TYPE v) {
        INT_PTR i = mSize;
        SetAtGrow(i, v);
        return i;
    }
    INT_PTR Append(const CArray& src) {
        INT_PTR old = mSize;
        if (&src == this) {
            CArray copy(src);
            return Append(copy);
        }
        SetSize(mSize + src.mSize);
        for (INT_PTR i = 0; i < src.mSize; ++i) mData[old + i] = src.mData[i];
        return old;
    }
    void Copy(const CArray& src) {
        if (&src == this) return;
        SetSize(src.mSize);
        for (INT_PTR i = 0; i < src.mSize; ++i) mData[i] = src.mData[i];
    }
    void InsertAt(INT_PTR index, ARG_TYPE v, INT_PTR count = 1) {
        assert(index >= 0 && count >= 0);
        if (count <= 0) return;
        TYPE copy(v);
        INT_PTR old = mSize;
        if (index >= old) {
            SetSize(index + count);
        } else {
            SetSize(old + count);
            for (INT_PTR i = old - 1; i >= index; --i) mData[i + count] = std::move(mData[i]);
        }
        for (INT_PTR i = index; i < index + count; ++i) mData[i] = copy;
    }
    void InsertAt(INT_PTR start, const CArray* src) {
        assert(src);
        if (!src || src->mSize == 0) return;
        CArray copy(*src);
        TYPE first = copy.mData[0];
        InsertAt(start, first, copy.mSize);
        for (INT_PTR i = 0; i < copy.mSize; ++i) mData[start + i] = copy.mData[i];
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        assert(index >= 0 && count >= 0 && index + count <= mSize);
        if (index < 0 || count <= 0 || index >= mSize) return;
        count = std::min(count, mSize - index);
        for (INT_PTR i = index; i + count < mSize; ++i) mData[i] = std::move(mData[i + count]);
        SetSize(mSize - count);
    }

    // range-for
    TYPE* begin() { return mData; }
    TYPE* end() { return mData + mSize; }
    const TYPE* begin() const { return mData; }
    const TYPE* end() const { return mData + mSize; }

private:
    void reserve(INT_PTR cap, bool shrink = false) {
        if (cap <= mCapacity && !shrink) return;
        TYPE* fresh = cap > 0 ? static_cast<TYPE*>(::operator new(sizeof(TYPE) * static_cast<size_t>(cap))) : nullptr;
        for (INT_PTR i = 0; i < mSize; ++i) {
            new (fresh + i) TYPE(std::move(mData[i]));
            mData[i].~TYPE();
        }
        ::operator delete(mData);
        mData = fresh;
        mCapacity = cap;
    }
    void take(CArray& o) noexcept {
        mData = o.mData;
        mSize = o.mSize;
        mCapacity = o.mCapacity;
        mGrowBy = o.mGrowBy;
        o.mData = nullptr;
        o.mSize = o.mCapacity = 0;
    }
    void destroyAll() {
        for (INT_PTR i = 0; i < mSize; ++i) mData[i].~TYPE();
        ::operator delete(mData);
        mData = nullptr;
        mSize = mCapacity = 0;
    }

    TYPE* mData = nullptr;
    INT_PTR mSize = 0;
    INT_PTR mCapacity = 0;
    INT_PTR mGrowBy = 0;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    INT_PTR Add(const wchar_t* s) { return CArray::Add(CString(s)); }
    INT_PTR Add(const CString& s) { return CArray::Add(s); }
};
class CPtrArray : public CArray<void*, void*> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};

// An array of pointers of one type over CPtrArray (or another pointer array).
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(INT_PTR i, TYPE p) { BASE_CLASS::SetAt(i, p); }
    void SetAtGrow(INT_PTR i, TYPE p) { BASE_CLASS::SetAtGrow(i, p); }
    INT_PTR Add(TYPE p) { return BASE_CLASS::Add(p); }
    void InsertAt(INT_PTR i, TYPE p, INT_PTR count = 1) { BASE_CLASS::InsertAt(i, p, count); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
};

// Doubly linked list. POSITION points at a node.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    CList() = default;
    CList(const CList& o) : CObject() { AddTail(const_cast<CList*>(&o)); }
    CList& operator=(const CList& o) {
        if (this != &o) {
            RemoveAll();
            AddTail(const_cast<CList*>(&o));
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return mCount; }
    INT_PTR GetSize() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }

    TYPE& GetHead() {
        assert(mHead);
        return mHead->data;
    }
    const TYPE& GetHead() const {
        assert(mHead);
        return mHead->data;
    }
    TYPE& GetTail() {
        assert(mTail);
        return mTail->data;
    }
    const TYPE& GetTail() const {
        assert(mTail);
        return mTail->data;
    }

    POSITION AddHead(ARG_TYPE v) { return InsertBefore(pos(mHead), v); }
    POSITION AddTail(ARG_TYPE v) { return InsertAfter(pos(mTail), v); }
    void AddTail(CList* other) {
        if (!other) return;
        std::vector<TYPE> items;
        for (Node* n = other->mHead; n; n = n->next) items.push_back(n->data);
        for (auto& v : items) AddTail(v);
    }
    TYPE RemoveHead() {
        assert(mHead);
        TYPE v = mHead->data;
        RemoveAt(pos(mHead));
        return v;
    }
    TYPE RemoveTail() {
        assert(mTail);
        TYPE v = mTail->data;
        RemoveAt(pos(mTail));
        return v;
    }
    void RemoveAll() {
        while (mHead) {
            Node* n = mHead->next;
            delete mHead;
            mHead = n;
        }
        mTail = nullptr;
        mCount = 0;
    }

    POSITION GetHeadPosition() const { return pos(mHead); }
    POSITION GetTailPosition() const { return pos(mTail); }
    TYPE& GetNext(POSITION& p) {
        Node* n = node(p);
        p = pos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& p) const {
        Node* n = node(p);
        p = pos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& p) {
        Node* n = node(p);
        p = pos(n->prev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& p) const {
        Node* n = node(p);
        p = pos(n->prev);
        return n->data;
    }
    TYPE& GetAt(POSITION p) { return node(p)->data; }
    const TYPE& GetAt(POSITION p) const { return node(p)->data; }
    void SetAt(POSITION p, ARG_TYPE v) { node(p)->data = v; }

    POSITION InsertBefore(POSITION p, ARG_TYPE v) {
        Node* at = node(p);
        Node* n = new Node{at, at ? at->prev : mTail, TYPE(v)};
        if (!at) { // empty list, or before "nothing": at the tail
            n->next = nullptr;
            n->prev = mTail;
            if (mTail) mTail->next = n;
            else mHead = n;
            mTail = n;
        } else {
            if (at->prev) at->prev->next = n;
            else mHead = n;
            at->prev = n;
        }
        ++mCount;
        return pos(n);
    }
    POSITION InsertAfter(POSITION p, ARG_TYPE v) {
        Node* at = node(p);
        if (!at) {
            Node* n = new Node{mHead, nullptr, TYPE(v)};
            if (mHead) mHead->prev = n;
            else mTail = n;
            mHead = n;
            ++mCount;
            return pos(n);
        }
        Node* n = new Node{at->next, at, TYPE(v)};
        if (at->next) at->next->prev = n;
        else mTail = n;
        at->next = n;
        ++mCount;
        return pos(n);
    }
    void RemoveAt(POSITION p) {
        Node* n = node(p);
        assert(n);
        if (!n) return;
        if (n->prev) n->prev->next = n->next;
        else mHead = n->next;
        if (n->next) n->next->prev = n->prev;
        else mTail = n->prev;
        delete n;
        --mCount;
    }
    POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const {
        for (Node* n = startAfter ? node(startAfter)->next : mHead; n; n = n->next)
            if (n->data == v) return pos(n);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= mCount) return nullptr;
        Node* n = mHead;
        while (index-- > 0) n = n->next;
        return pos(n);
    }

private:
    static POSITION pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* node(POSITION p) { return reinterpret_cast<Node*>(p); }

    Node* mHead = nullptr;
    Node* mTail = nullptr;
    INT_PTR mCount = 0;
};

class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString, const CString&> {
public:
    POSITION AddTail(const wchar_t* s) { return CList::AddTail(CString(s)); }
    POSITION AddTail(const CString& s) { return CList::AddTail(s); }
    POSITION AddHead(const wchar_t* s) { return CList::AddHead(CString(s)); }
    POSITION AddHead(const CString& s) { return CList::AddHead(s); }
};

// Map from keys to values. Iteration follows the order of insertion.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(mIndex.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return mIndex.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = mIndex.find(KEY(key));
        if (it == mIndex.end()) return FALSE;
        value = mEntries[it->second]->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key) {
        KEY k(key);
        auto it = mIndex.find(k);
        if (it != mIndex.end()) return mEntries[it->second]->value;
        mEntries.push_back(new Entry{k, VALUE()});
        mIndex.emplace(k, mEntries.size() - 1);
        return mEntries.back()->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        auto it = mIndex.find(KEY(key));
        if (it == mIndex.end()) return FALSE;
        size_t i = it->second;
        delete mEntries[i];
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
        mIndex.erase(it);
        for (auto& e : mIndex)
            if (e.second > i) --e.second;
        return TRUE;
    }
    void RemoveAll() {
        for (Entry* e : mEntries) delete e;
        mEntries.clear();
        mIndex.clear();
    }
    POSITION GetStartPosition() const { return mEntries.empty() ? nullptr : toPos(0); }
    void GetNextAssoc(POSITION& p, KEY& key, VALUE& value) const {
        size_t i = fromPos(p);
        assert(i < mEntries.size());
        key = mEntries[i]->key;
        value = mEntries[i]->value;
        p = i + 1 < mEntries.size() ? toPos(i + 1) : nullptr;
    }
    void InitHashTable(UINT, BOOL = TRUE) {}

private:
    struct Entry {
        KEY key;
        VALUE value;
    };
    static POSITION toPos(size_t i) { return reinterpret_cast<POSITION>(i + 1); }
    static size_t fromPos(POSITION p) { return reinterpret_cast<size_t>(p) - 1; }

    std::vector<Entry*> mEntries;
    std::unordered_map<KEY, size_t> mIndex;
};

class CMapStringToString : public CMap<CString, const wchar_t*, CString, const wchar_t*> {};
class CMapStringToPtr : public CMap<CString, const wchar_t*, void*, void*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
