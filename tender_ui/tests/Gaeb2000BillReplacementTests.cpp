// Replacing a GAEB 2000 bill: a write that fails (a write error, a full disk) or
// is killed leaves the old bill or the whole new one, never a part of one.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <fstream>
#include <string>

#include "GaebBillTestSupport.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbAtomicFile.h"
#include "testkit/TempDir.h"

namespace {

using namespace gaebbilltest;

class Gaeb2000ReplacementTest : public GaebBillTest<JnUiGaeb2000Output> {
protected:
    static constexpr const wchar_t* kBill = L"C:\\g2k\\bill.p81";
    static QzArray<QzQntEntityData> walls() {
        QzArray<QzQntEntityData> out;
        for (int i = 1; i <= 40; ++i) out.Add(wallEntity(wallRecord({static_cast<unsigned>(i)}, 10.0 + i, 2)));
        return out;
    }
    // The complete new bill, written once to another name.
    std::string completeBill() {
        auto w = writer(settings());
        GaebAreasScope areas(true);
        w->writeBuildingParts(walls(), L"C:\\g2k\\reference.p81");
        EXPECT_TRUE(w->success);
        return bytes(L"C:\\g2k\\reference.p81");
    }
    static void putOldBill() { std::ofstream(kv::WinPath::toNative(kBill), std::ios::binary) << "old bill\r\n"; }
    // Temporary files of replacements left in the bill's folder.
    static int leftovers() {
        const std::string folder = kv::WinPath::toNative(L"C:\\g2k");
        const std::string prefix = kvdb::temporaryPrefixOf("bill.p81");
        int n = 0;
        DIR* d = opendir(folder.c_str());
        while (const dirent* e = d ? readdir(d) : nullptr)
            if (std::string(e->d_name).compare(0, prefix.size(), prefix) == 0) ++n;
        if (d) closedir(d);
        return n;
    }
};

// A write error part-way and a full disk (a file-size limit) both keep the old
// bill byte for byte, say the bill could not be written and leave nothing behind.
TEST_F(Gaeb2000ReplacementTest, AFailedWriteKeepsTheOldBill) {
    const std::string whole = completeBill();
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        const char* name;
        int failingWrite;     // the n-th write fails (0: none)
        rlim_t fileSizeLimit; // bytes a file may grow to (0: no limit)
    } cases[] = {{"write error", 100, 0}, {"disk full", 0, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOldBill();
        auto w = writer(settings());
        GaebAreasScope areas(true);
        {
            testkit::FileSizeLimit limit(c.fileSizeLimit);
            ASSERT_TRUE(limit.set());
            mfcx::failNthFileWrite(c.failingWrite);
            w->writeBuildingParts(walls(), kBill);
            mfcx::failNthFileWrite(0);
        }
        EXPECT_FALSE(w->success);
        EXPECT_TRUE(w->writeFailed);
        EXPECT_EQ(bytes(kBill), "old bill\r\n");
        EXPECT_EQ(leftovers(), 0);
    }
    // The next write that works replaces it whole.
    auto w = writer(settings());
    GaebAreasScope areas(true);
    w->writeBuildingParts(walls(), kBill);
    EXPECT_TRUE(w->success);
    EXPECT_FALSE(w->writeFailed);
    EXPECT_EQ(bytes(kBill), whole);
}

// A writer process killed with SIGKILL at many points of its writes: the path
// holds the old bill or the whole new one each time, never an empty or cut one.
TEST_F(Gaeb2000ReplacementTest, AKilledWriteLeavesTheOldOrTheWholeNewBill) {
    const std::string whole = completeBill();
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        putOldBill();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Writes the bill again and again until it is killed.
            for (;;) {
                auto w = writer(settings());
                GaebAreasScope areas(true);
                w->writeBuildingParts(walls(), kBill);
            }
        }
        usleep(static_cast<useconds_t>(500 + 700 * round));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string now = bytes(kBill);
        if (now == "old bill\r\n") ++sawOld;
        else if (now == whole) ++sawNew;
        else ADD_FAILURE() << "a cut bill of " << now.size() << " bytes";
        // What the killed writer left is removed by the next write.
        auto w = writer(settings());
        GaebAreasScope areas(true);
        w->writeBuildingParts(walls(), kBill);
        EXPECT_EQ(leftovers(), 0);
    }
    EXPECT_EQ(sawOld + sawNew, 40);
}

} // namespace
