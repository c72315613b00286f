#pragma once
/// \file The host's growable array of values (the array type every host
/// interface hands out: points, identifiers, pointers, reals).

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

/// Ordered, growable array of values. Indices are `int`; out-of-range access is a
/// programmer error. `find` and `contains` compare with `operator==`.
template <typename T>
class KvArray {
public:
    KvArray() = default;
    /// Physical length and growth step are hints only.
    explicit KvArray(int physicalLength, int growLength = 8) {
        if (physicalLength > 0) data_.reserve(static_cast<size_t>(physicalLength));
        growLength_ = growLength;
    }
    KvArray(std::initializer_list<T> init) : data_(init) {}

    int length() const { return static_cast<int>(data_.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(data_.capacity()); }
    int growLength() const { return growLength_; }
    KvArray& setGrowLength(int n) { growLength_ = n; return *this; }
    bool isEmpty() const { return data_.empty(); }
    bool empty() const { return data_.empty(); }

    T& operator[](int i) { return data_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return data_[static_cast<size_t>(i)]; }
    T& at(int i) { return data_.at(static_cast<size_t>(i)); }
    const T& at(int i) const { return data_.at(static_cast<size_t>(i)); }
    T& first() { return data_.front(); }
    const T& first() const { return data_.front(); }
    T& last() { return data_.back(); }
    const T& last() const { return data_.back(); }
    T* asArrayPtr() { return data_.data(); }
    const T* asArrayPtr() const { return data_.data(); }

    /// Appends and returns the index of the new element.
    int append(const T& v) { data_.push_back(v); return length() - 1; }
    KvArray& append(const KvArray& other) {
        data_.insert(data_.end(), other.data_.begin(), other.data_.end());
        return *this;
    }
    KvArray& insertAt(int i, const T& v) {
        data_.insert(data_.begin() + i, v);
        return *this;
    }
    KvArray& removeAt(int i) { data_.erase(data_.begin() + i); return *this; }
    KvArray& removeSubArray(int from, int to) {
        data_.erase(data_.begin() + from, data_.begin() + to + 1);
        return *this;
    }
    KvArray& removeFirst() { data_.erase(data_.begin()); return *this; }
    KvArray& removeLast() { data_.pop_back(); return *this; }
    KvArray& removeAll() { data_.clear(); return *this; }
    KvArray& setAt(int i, const T& v) { data_[static_cast<size_t>(i)] = v; return *this; }
    KvArray& setLogicalLength(int n) { data_.resize(static_cast<size_t>(std::max(n, 0))); return *this; }
    KvArray& setPhysicalLength(int n) {
        if (n < length()) data_.resize(static_cast<size_t>(std::max(n, 0)));
        data_.reserve(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    KvArray& reverse() { std::reverse(data_.begin(), data_.end()); return *this; }
    /// Removes the first element equal to v; true when one was removed.
    bool remove(const T& v, int start = 0) {
        int i = -1;
        if (!find(v, i, start)) return false;
        removeAt(i);
        return true;
    }
    bool find(const T& v, int& index, int start = 0) const {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (data_[static_cast<size_t>(i)] == v) { index = i; return true; }
        return false;
    }
    int findPos(const T& v, int start = 0) const { int i = -1; find(v, i, start); return i; }
    bool contains(const T& v, int start = 0) const { int i = 0; return find(v, i, start); }
    bool operator==(const KvArray& o) const { return data_ == o.data_; }
    bool operator!=(const KvArray& o) const { return !(data_ == o.data_); }

    typename std::vector<T>::iterator begin() { return data_.begin(); }
    typename std::vector<T>::iterator end() { return data_.end(); }
    typename std::vector<T>::const_iterator begin() const { return data_.begin(); }
    typename std::vector<T>::const_iterator end() const { return data_.end(); }

    std::vector<T>& vector() { return data_; }
    const std::vector<T>& vector() const { return data_; }

private:
    std::vector<T> data_;
    int growLength_ = 8;
};
