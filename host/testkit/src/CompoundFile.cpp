// Compound-file fixtures written with libgsf (see testkit/CompoundFile.h).
#include "testkit/CompoundFile.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

namespace {

std::string u32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

} // namespace

bool testkit::writeCompoundFile(const std::string& path, const char* streamName, const std::string& bytes) {
    gsf_init();
    GError* error = nullptr;
    GsfOutput* out = gsf_output_stdio_new(path.c_str(), &error);
    if (out == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    g_object_unref(out);
    GsfOutput* stream = gsf_outfile_new_child(ole, streamName, FALSE);
    const bool written =
        stream != nullptr && gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    if (stream != nullptr) {
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    const bool closed = gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    return written && closed;
}

std::string testkit::summaryInformation(const std::vector<std::pair<uint32_t, std::string>>& props) {
    std::string head = std::string("\xFE\xFF\x00\x00", 4) + u32(0x00020006) + std::string(16, '\0') + u32(1);
    head += std::string("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16) + u32(48);
    std::string values;
    std::string pairs;
    const uint32_t valuesStart = 8 + 8 * static_cast<uint32_t>(props.size());
    for (const auto& p : props) {
        pairs += u32(p.first) + u32(valuesStart + static_cast<uint32_t>(values.size()));
        values += p.second;
        while (values.size() % 4) values += '\0';
    }
    const std::string section = u32(static_cast<uint32_t>(8 + pairs.size() + values.size())) +
                                u32(static_cast<uint32_t>(props.size())) + pairs + values;
    return head + section;
}

std::string testkit::textProperty(const std::string& text, uint32_t count) {
    return u32(30) + u32(count ? count : static_cast<uint32_t>(text.size() + 1)) + text + std::string(1, '\0');
}

std::string testkit::intProperty(int32_t value) { return u32(3) + u32(static_cast<uint32_t>(value)); }
