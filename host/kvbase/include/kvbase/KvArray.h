#pragma once
// The host SDK's growable array (value semantics, int indices). Access out of
// range is a programming error: it asserts in debug builds.
#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

template <typename T>
class KvArray {
public:
    KvArray(int physicalLength = 0, int growLength = 8) : mGrow(growLength > 0 ? growLength : 8) {
        if (physicalLength > 0) mData.reserve(static_cast<size_t>(physicalLength));
    }
    KvArray(const KvArray&) = default;
    KvArray(KvArray&&) noexcept = default;
    KvArray& operator=(const KvArray&) = default;
    KvArray& operator=(KvArray&&) noexcept = default;

    bool operator==(const KvArray& o) const { return mData == o.mData; }
    bool operator!=(const KvArray& o) const { return !(*this == o); }

    T& operator[](int i) {
        assert(i >= 0 && i < length());
        return mData[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < length());
        return mData[static_cast<size_t>(i)];
    }
    T& at(int i) { return (*this)[i]; }
    const T& at(int i) const { return (*this)[i]; }
    KvArray& setAt(int i, const T& v) {
        (*this)[i] = v;
        return *this;
    }
    T& first() { return mData.front(); }
    const T& first() const { return mData.front(); }
    T& last() { return mData.back(); }
    const T& last() const { return mData.back(); }

    int append(const T& v) {
        mData.push_back(v);
        return length() - 1;
    }
    KvArray& append(const KvArray& o) {
        mData.insert(mData.end(), o.mData.begin(), o.mData.end());
        return *this;
    }
    KvArray& insertAt(int i, const T& v) {
        assert(i >= 0 && i <= length());
        mData.insert(mData.begin() + i, v);
        return *this;
    }
    KvArray& removeAt(int i) {
        assert(i >= 0 && i < length());
        mData.erase(mData.begin() + i);
        return *this;
    }
    bool remove(const T& v, int start = 0) {
        int i = findFrom(v, start);
        if (i < 0) return false;
        removeAt(i);
        return true;
    }
    KvArray& removeFirst() { return removeAt(0); }
    KvArray& removeLast() {
        mData.pop_back();
        return *this;
    }
    KvArray& removeSubArray(int startIndex, int endIndex) {
        assert(startIndex >= 0 && startIndex <= endIndex && endIndex < length());
        mData.erase(mData.begin() + startIndex, mData.begin() + endIndex + 1);
        return *this;
    }
    KvArray& removeAll() {
        mData.clear();
        return *this;
    }
    KvArray& setAll(const T& v) {
        std::fill(mData.begin(), mData.end(), v);
        return *this;
    }
    KvArray& reverse() {
        std::reverse(mData.begin(), mData.end());
        return *this;
    }
    KvArray& swap(int i, int j) {
        std::swap(mData[static_cast<size_t>(i)], mData[static_cast<size_t>(j)]);
        return *this;
    }

    bool contains(const T& v, int start = 0) const { return findFrom(v, start) >= 0; }
    bool find(const T& v, int& index, int start = 0) const {
        int i = findFrom(v, start);
        if (i < 0) return false;
        index = i;
        return true;
    }
    // Index of the first element equal to v, -1 when there is none.
    int find(const T& v) const { return findFrom(v, 0); }
    int findFrom(const T& v, int start) const {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (mData[static_cast<size_t>(i)] == v) return i;
        return -1;
    }

    int length() const { return static_cast<int>(mData.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(mData.capacity()); }
    bool isEmpty() const { return mData.empty(); }
    KvArray& setLogicalLength(int n) {
        mData.resize(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    KvArray& setPhysicalLength(int n) {
        if (n < length()) mData.resize(static_cast<size_t>(std::max(n, 0)));
        mData.reserve(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    int growLength() const { return mGrow; }
    KvArray& setGrowLength(int n) {
        if (n > 0) mGrow = n;
        return *this;
    }

    T* asArrayPtr() { return mData.data(); }
    const T* asArrayPtr() const { return mData.data(); }

    // Range-for support.
    typename std::vector<T>::iterator begin() { return mData.begin(); }
    typename std::vector<T>::iterator end() { return mData.end(); }
    typename std::vector<T>::const_iterator begin() const { return mData.begin(); }
    typename std::vector<T>::const_iterator end() const { return mData.end(); }

private:
    std::vector<T> mData;
    int mGrow;
};
