// Colours as text: the signed byte values of the host's serialised colour, joined by "$".
#include <algorithm>
#include <cwctype>

#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvCmColor.h"

namespace {

// The serialisation buffer; a text with more values cannot come from a colour.
constexpr int kColorBufferSize = 260;

// One "$"-separated field as a byte value: an optional sign and decimal digits
// in -128..255. Anything else is refused instead of being read as 0.
bool fieldValue(const std::wstring& field, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == L'-' || field[i] == L'+')) negative = field[i++] == L'-';
    if (i == field.size()) return false;
    long v = 0;
    for (; i < field.size(); ++i) {
        if (!std::iswdigit(field[i])) return false;
        v = v * 10 + (field[i] - L'0');
        if (v > 255 + 128) return false;
    }
    if (negative) v = -v;
    if (v < -128 || v > 255) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool QzDbUtils::colorBytesToString(const std::vector<int8_t>& bytes, CString& text) {
    if (bytes.empty() || bytes[0] < 0) return false;
    // The first byte bounds the count, and so do the bytes there are.
    int last = std::min<int>(bytes[0], static_cast<int>(bytes.size()) - 1);
    CString out;
    for (int i = 0; i <= last; ++i) {
        CString value;
        value.Format(L"%d", static_cast<int>(bytes[static_cast<size_t>(i)]));
        if (i > 0) out += L"$";
        out += value;
    }
    text = out;
    return true;
}

bool QzDbUtils::colorStringToBytes(const CString& text, std::vector<uint8_t>& bytes, int& count) {
    std::vector<uint8_t> out;
    std::wstring field;
    std::wstring all(text.GetString());
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != L'$') {
            field += all[i];
            continue;
        }
        int value = 0;
        if (!fieldValue(field, value) || static_cast<int>(out.size()) >= kColorBufferSize) return false;
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        field.clear();
    }
    bytes = out;
    // The separators count the bytes after the first.
    count = static_cast<int>(out.size()) - 1;
    return true;
}

bool QzDbUtils::KvCmColorToString(const KvCmColor& color, CString& text) {
    uint8_t buffer[kColorBufferSize] = {0};
    int length = kColorBufferSize;
    if (color.serializeOut(buffer, &length, KvDb::kDHL_1032) != Korv::eOk) return false;
    if (length < 1 || length > kColorBufferSize) return false;
    std::vector<int8_t> bytes(buffer, buffer + length);
    return colorBytesToString(bytes, text);
}

bool QzDbUtils::stringToKvCmColor(const CString& text, KvCmColor& color) {
    std::vector<uint8_t> bytes;
    int count = 0;
    if (!colorStringToBytes(text, bytes, count)) return false;
    bytes.resize(kColorBufferSize, 0);
    KvCmColor read;
    if (read.serializeIn(bytes.data(), &count) != Korv::eOk) return false;
    color = read;
    return true;
}
