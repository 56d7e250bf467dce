// Each layer's size limit on its own. Documents of exactly the limit (2^31 - 2 bytes) and of one
// byte less are sparse files: they take no room on the disk. The file layer is run under an
// address-space limit that no document of that size fits in, so that a refusal proves nothing
// was read and a pass shows as the read's own failure; the core is given views of a mapped file.
#include "StatusTexts.h"
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include <parsetta/Core.h>
#include <parsetta/Files.h>
#include <parsetta/Text.h>

#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Limit = parsetta::MaxDocumentSize;

// A document of `size` bytes: a whole small document at its start, zeros after it.
std::string SparseDocument(const TTempDir& dir, const std::string& name, std::int64_t size) {
    const std::string path = dir.Write(name, NumberedDocument(3));
    fs::resize_file(path, static_cast<std::uintmax_t>(size));
    return path;
}

// The whole file mapped for reading: a view of it costs address space, not memory.
class TMappedFile {
public:
    explicit TMappedFile(const std::string& path) : Size(fs::file_size(path)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        Data = fd < 0 ? MAP_FAILED : ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (fd >= 0) {
            ::close(fd);
        }
        if (Data == MAP_FAILED) {
            throw std::runtime_error("cannot map " + path);
        }
    }
    ~TMappedFile() { ::munmap(Data, Size); }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view View() const { return {static_cast<const char*>(Data), Size}; }

private:
    std::size_t Size;
    void* Data;
};

// Room for the tests and trd2html, not for a document near the limit.
constexpr rlim_t AddressSpace = rlim_t{1} << 30;

// The file layer refuses a document of the limit before reading it; one byte less passes its
// size check, and then the read fails for want of memory, which the job reports otherwise.
TEST(size_limits, file_layer_refuses_the_limit_without_reading) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    const TTempDir dir;
    const std::string page = dir.Write("page.html", "an earlier page");
    TChildLimits limits;
    limits.AddressSpaceLimit = AddressSpace;
    for (const auto& [size, status] :
         {std::pair{Limit, Status::TooLarge}, std::pair{Limit - 1, Status::Unexpected}}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        const std::string document = SparseDocument(dir, "doc.trd", size);
        const std::string outcome = RunInChild(limits, [&] {
            const parsetta::TFileResult result =
                parsetta::ConvertFile({document, "", std::string("<!- farsi ->"), page}, {});
            return std::string(parsetta::StatusText(result.Outcome));
        });
        EXPECT_EQ(outcome, status);

        const TProgramResult cli = RunProgram({Trd2Html, "-q", "-o", page, document}, limits);
        EXPECT_EQ(cli.ExitCode, 1);
        EXPECT_EQ(cli.StandardError,
                  "trd2html: " + document + ": " + std::string(parsetta::TrimText(status)) + "\n");
        EXPECT_EQ(ReadFileBytes(page), "an earlier page");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"doc.trd", "page.html"}));
    }
}

// The core refuses a view of the limit, before any output; one byte less passes.
TEST(size_limits, core_refuses_a_view_of_the_limit) {
    const TTempDir dir;
    const TMappedFile atLimit(SparseDocument(dir, "limit.trd", Limit));
    EXPECT_EQ(parsetta::DocumentProblem(atLimit.View()), parsetta::TOutcome::TooLarge);
    std::size_t written = 0;
    const parsetta::TJobResult result =
        parsetta::ConvertBytes(atLimit.View(), "<!- farsi ->", {}, [&](std::string_view bytes) {
            written += bytes.size();
            return true;
        });
    EXPECT_EQ(result.Outcome, parsetta::TOutcome::TooLarge);
    EXPECT_EQ(written, 0u);

    const TMappedFile belowLimit(SparseDocument(dir, "below.trd", Limit - 1));
    EXPECT_EQ(parsetta::DocumentProblem(belowLimit.View()), std::nullopt);
}

} // namespace
