#pragma once
/// \file The system's growable array: an MFC array that grows by 8, with searches from
/// a start index and an order-free equality.
#include "mfcx/collections.h"

template <class T>
class QzArray : public CArray<T, const T&> {
public:
    /// An empty array that grows in steps of 8 elements.
    QzArray() { this->SetSize(0, 8); }
    QzArray(const QzArray& other) : CArray<T, const T&>() {
        this->SetSize(0, 8);
        this->Copy(other);
    }
    QzArray& operator=(const QzArray& other) {
        if (this != &other) this->Copy(other);
        return *this;
    }
    using CArray<T, const T&>::Add;
    /// Appends by moving: an element that holds arrays or texts is not copied. (The value
    /// is taken first, so it may be an element of this array.)
    INT_PTR Add(T&& value) {
        T taken(std::move(value));
        const INT_PTR i = this->GetSize();
        this->SetSize(i + 1);
        this->ElementAt(i) = std::move(taken);
        return i;
    }

    QzArray(QzArray&& other) noexcept : CArray<T, const T&>(std::move(other)) {}
    QzArray& operator=(QzArray&& other) noexcept {
        CArray<T, const T&>::operator=(std::move(other));
        return *this;
    }

    /// Sets the size to `n`, growing to room for exactly `n` elements (a list read or
    /// built whole, whose length is known, takes no room for elements it never gets);
    /// later growth keeps the step of 8.
    void resizeExactly(INT_PTR n) {
        this->SetSize(n, 1);
        this->SetSize(n, 8);
    }

    /// Index of the first element equal to `value` at or after `start`; -1 when
    /// there is none (also for a start outside the array).
    INT_PTR find(const T& value, INT_PTR start = 0) const {
        if (start < 0) start = 0;
        for (INT_PTR i = start; i < this->GetSize(); ++i)
            if (this->GetAt(i) == value) return i;
        return -1;
    }
    /// Whether `value` occurs at or after `start`.
    bool contains(const T& value, INT_PTR start = 0) const { return find(value, start) >= 0; }

    /// Holds when both arrays have the same length and every element of `rhs`
    /// occurs somewhere in this array; order and repetitions are not compared.
    /// The relation is not symmetric: {a, b} == {a, a} holds, {a, a} == {a, b} does not.
    bool operator==(const QzArray& rhs) const {
        if (this->GetSize() != rhs.GetSize()) return false;
        for (INT_PTR i = 0; i < rhs.GetSize(); ++i)
            if (!contains(rhs.GetAt(i))) return false;
        return true;
    }
    bool operator!=(const QzArray& rhs) const { return !(*this == rhs); }
};
