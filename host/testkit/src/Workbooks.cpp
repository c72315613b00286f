#include "testkit/Workbooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "kvbase/strings.h"
#include "xlauto/xlauto.h"

namespace testkit {

namespace {
std::string quotedArg(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

bool hasOpenpyxl(const std::string& python) {
    const std::string command = python + " -c 'import openpyxl' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}
} // namespace

std::vector<std::string> saveWorkbooks(const std::string& folder) {
    std::vector<std::string> written;
    std::wstring error;
    EXPECT_TRUE(xlauto::saveOpenWorkbooks(folder, &written, &error)) << kv::toUtf8(error);
    return written;
}

std::wstring workbookDump() { return xlauto::dumpOpenWorkbooks(); }

std::string openpyxlPython() {
    // Debian's interpreter first: another python3 on the path may lack the package.
    static const std::string found = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"})
            if (hasOpenpyxl(candidate)) return std::string(candidate);
        return std::string();
    }();
    return found;
}

std::string readXlsx(const std::string& xlsx, const std::string& body) {
    const std::string python = openpyxlPython();
    if (python.empty()) {
        ADD_FAILURE() << "no python3 with openpyxl";
        return std::string();
    }
    const std::string script = xlsx + ".read.py";
    {
        std::ofstream out(script, std::ios::trunc);
        out << "import sys\nimport openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n" << body << "\n";
    }
    const std::string command = python + " " + quotedArg(script) + " " + quotedArg(xlsx) + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << python;
        return std::string();
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    std::remove(script.c_str());
    if (status != 0) {
        ADD_FAILURE() << "reading " << xlsx << " with openpyxl failed:\n" << output;
        return std::string();
    }
    return output;
}

} // namespace testkit
