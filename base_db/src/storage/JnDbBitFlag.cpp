// The flag word.
#include "ZevaBaseDb/JnDbBitFlag.h"

#include <cstring>

JnDbBitFlag::JnDbBitFlag(unsigned count) { init(count, nullptr); }
JnDbBitFlag::JnDbBitFlag(const JnDbBitFlag& other) { init(0, &other); }
JnDbBitFlag::~JnDbBitFlag() { delete[] mBuffer; }

JnDbBitFlag& JnDbBitFlag::operator=(const JnDbBitFlag& other) {
    if (this != &other) init(0, &other);
    return *this;
}

void JnDbBitFlag::init(unsigned count, const JnDbBitFlag* source) {
    delete[] mBuffer;
    mBuffer = nullptr;
    if (source) count = source->mCount;
    mCount = count;
    if (count == 0) {
        mLength = 0;
        return;
    }
    mLength = count / 8 + 1;
    mBuffer = new unsigned char[mLength];
    if (source && source->mBuffer) std::memcpy(mBuffer, source->mBuffer, mLength);
    else std::memset(mBuffer, 0, mLength);
}

bool JnDbBitFlag::operator==(const JnDbBitFlag& other) const {
    if (this == &other) return true;
    if (mCount != other.mCount) return false;
    if (!mBuffer || !other.mBuffer) return false;
    return std::memcmp(mBuffer, other.mBuffer, mLength) == 0;
}

void JnDbBitFlag::setFlag(unsigned index, bool value) {
    if (!mBuffer || index >= mCount) return;
    unsigned char bit = static_cast<unsigned char>(1u << (index % 8));
    if (value) mBuffer[index / 8] |= bit;
    else mBuffer[index / 8] &= static_cast<unsigned char>(~bit);
}

bool JnDbBitFlag::isSetFlag(unsigned index) const {
    if (!mBuffer || index >= mCount) return false;
    return (mBuffer[index / 8] >> (index % 8)) & 1u;
}

void JnDbBitFlag::setAllFlags(bool value) {
    if (mBuffer) std::memset(mBuffer, value ? 0xFF : 0x00, mLength);
}

bool JnDbBitFlag::isSetAllFlags(bool value) const {
    if (!mBuffer) return true;
    for (unsigned i = 0; i + 1 < mLength; ++i)
        if (mBuffer[i] != (value ? 0xFF : 0x00)) return false;
    for (unsigned i = 8 * (mLength - 1); i < mCount; ++i)
        if (isSetFlag(i) != value) return false;
    return true;
}

void JnDbBitFlag::get(CString& text) const {
    std::wstring s;
    for (unsigned i = 0; i < mCount; ++i) {
        if (i > 0 && i % 8 == 0) s.insert(s.begin(), L'|');
        s.insert(s.begin(), isSetFlag(i) ? L'1' : L'0');
    }
    text = s.c_str();
}

void JnDbBitFlag::setAllModified(bool value) { setAllFlags(value); }

void JnDbBitFlag::switchModified(unsigned a, unsigned b) {
    bool first = isSetFlag(a);
    setFlag(a, isSetFlag(b));
    setFlag(b, first);
}
