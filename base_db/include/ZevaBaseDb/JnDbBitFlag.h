#pragma once
/// \file A fixed number of one-bit flags, used by data records to mark the
/// fields a user changed. Flag i lives in byte i / 8, bit i mod 8; the buffer
/// holds count / 8 + 1 bytes (one spare bit at least). Indices at or above the
/// count are ignored by writes and read as clear.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "mfcx/CString.h"

class ZEVA_BASEDB_API JnDbBitFlag {
public:
    explicit JnDbBitFlag(unsigned count);
    JnDbBitFlag(const JnDbBitFlag& other);
    ~JnDbBitFlag();
    JnDbBitFlag& operator=(const JnDbBitFlag& other);
    /// Same count and the same bytes (spare bits included); a flag word without
    /// buffer (count 0) equals only itself.
    bool operator==(const JnDbBitFlag& other) const;
    bool operator!=(const JnDbBitFlag& other) const { return !(*this == other); }

    void setFlag(unsigned index, bool value);
    bool isSetFlag(unsigned index) const;
    /// Every byte, spare bits included, becomes 0xFF or 0x00.
    void setAllFlags(bool value);
    /// Whether flags 0 to count - 1 all have `value`; true for a count of 0.
    bool isSetAllFlags(bool value) const;
    /// Highest flag leftmost, a "|" between groups of eight ("10|00000001").
    void get(CString& text) const;

    void setModified(unsigned index, bool value) { setFlag(index, value); }
    bool isModified(unsigned index) const { return isSetFlag(index); }
    virtual void setAllModified(bool value);
    bool isAllModified(bool value) const { return isSetAllFlags(value); }
    void switchModified(unsigned a, unsigned b);

    unsigned count() const { return mCount; }

private:
    void init(unsigned count, const JnDbBitFlag* source);
    unsigned char* mBuffer = nullptr;
    unsigned mCount = 0;
    unsigned mLength = 0;
};
