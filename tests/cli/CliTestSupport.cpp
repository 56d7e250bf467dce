/*
 * Starts trd2html as a child process, hands back its exit status and output, and makes the
 * documents and reference output that tests compare with. Three of the four runners share one
 * fork-and-exec helper, which captures standard output and error in temporary files; the terminal
 * runner forks onto a pseudo-terminal and reads from that instead. In both, the child either
 * becomes the program or leaves with 127, so it never runs on into test code. The document maker
 * and the engine call work inside the test process itself.
 */
#include "CliTestSupport.h"

#include "TrdBuilder.h"
#include <parsetta/Core.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program the tests start: the build's trd2html, unless TRD2HTML_PROGRAM names another
// (tests/windows/trd2html-under-wine.sh, which starts the Windows build under Wine). Read before
// any test forks.
const char* const Trd2HtmlProgram = [] {
    const char* named = std::getenv("TRD2HTML_PROGRAM");
    // A variable that is set but empty counts as unset.
    return named != nullptr && *named != '\0' ? named : TRD2HTML_PATH;
}();

using TFile = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

TFile TemporaryFile() {
    // The file that tmpfile makes is deleted when it is closed, so the deleter is all the cleanup
    // a run needs, also when an exception ends it early.
    TFile file(std::tmpfile(), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot create a temporary file");
    }
    return file;
}

std::string ReadAll(std::FILE* file) {
    // The child writes through a duplicate of this descriptor and so moves the same file offset.
    // After a run the offset stands at the end of the output, and without the rewind nothing would
    // be read.
    std::rewind(file);
    std::string bytes;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
        bytes.append(buffer.data(), n);
    }
    return bytes;
}

// In the child: goes to `workDir` and becomes trd2html; never returns.
[[noreturn]] void ExecTrd2Html(const std::vector<std::string>& args, const std::string& workDir) {
    // The pointers borrow the strings of `args`, which must stay unchanged until execv has copied
    // them into the new program. The const_casts are there only because execv takes `char*
    // const[]`.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(Trd2HtmlProgram));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    if (chdir(workDir.c_str()) == 0) {
        // execv does not search PATH, and the working directory is already `workDir`, so a
        // relative program name would be looked up there.
        execv(Trd2HtmlProgram, argv.data());
    }
    // Reached when either chdir or execv fails. _exit, unlike exit, skips the exit handlers and
    // stdio buffers that the child copied from the tests.
    _exit(127);
}

int WaitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal that interrupts the wait is no failure of the child, so the wait starts again.
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the child: when it runs as root, becomes the user "nobody", so that permission bits hold.
bool DropRoot() {
    constexpr uid_t NobodyUser = 65534;
    constexpr gid_t NobodyGroup = 65534;
    // The order matters: groups and group ID go first, because after setuid the process has no
    // right left to change them. A process that is not root changes nothing and reports success.
    return geteuid() != 0 ||
           (setgroups(0, nullptr) == 0 && setgid(NobodyGroup) == 0 && setuid(NobodyUser) == 0);
}

// Runs trd2html with standard input empty; in the child, before it becomes trd2html, drops root
// when `unprivileged` and sets the limit of open files when `descriptors` is given.
TProcessResult RunWith(const std::vector<std::string>& args, const std::string& workDir,
                       bool unprivileged, const rlimit* descriptors) {
    // With files in place of pipes, the child can write any amount while the parent only waits.
    // Both are read after it has ended, when they are complete.
    TFile out = TemporaryFile();
    TFile err = TemporaryFile();
    // Leaves no unwritten output of the tests in the buffers that fork copies.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int empty = open("/dev/null", O_RDONLY);
        // The limit is set after open and dup2, which a low limit could make fail, and before root
        // is dropped, since raising a hard limit needs privileges. If a step fails, the test sees
        // exit status 127.
        if (empty < 0 || dup2(empty, 0) < 0 || dup2(fileno(out.get()), 1) < 0 ||
            dup2(fileno(err.get()), 2) < 0 ||
            (descriptors != nullptr && setrlimit(RLIMIT_NOFILE, descriptors) != 0) ||
            (unprivileged && !DropRoot())) {
            _exit(127);
        }
        ExecTrd2Html(args, workDir);
    }
    TProcessResult result;
    result.ExitStatus = WaitForExit(child);
    result.Out = ReadAll(out.get());
    result.Err = ReadAll(err.get());
    return result;
}

} // namespace

TProcessResult RunTrd2Html(const std::vector<std::string>& args, const std::string& workDir) {
    return RunWith(args, workDir, false, nullptr);
}

TProcessResult RunTrd2HtmlUnprivileged(const std::vector<std::string>& args,
                                       const std::string& workDir) {
    return RunWith(args, workDir, true, nullptr);
}

TProcessResult RunTrd2HtmlWithOpenFiles(const std::vector<std::string>& args,
                                        const std::string& workDir, std::uint64_t soft,
                                        std::uint64_t hard) {
    // The members of rlimit stand in this order, soft then hard. With `soft` above `hard`,
    // setrlimit fails and the run ends with 127.
    const rlimit descriptors{soft, hard};
    return RunWith(args, workDir, false, &descriptors);
}

TProcessResult RunTrd2HtmlOnTerminal(const std::vector<std::string>& args,
                                     const std::string& workDir) {
    int terminal = -1;
    std::fflush(nullptr);
    // The child gets the terminal as all three standard streams, so its output and errors arrive
    // mixed here and `Err` stays empty.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (child == 0) {
        ExecTrd2Html(args, workDir);
    }
    // Read until the child's side is closed (EIO), so that a full terminal never blocks it.
    TProcessResult result;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = read(terminal, buffer.data(), buffer.size());
        if (n > 0) {
            result.Out.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(terminal);
    result.ExitStatus = WaitForExit(child);
    return result;
}

std::string MadePath(std::string path) {
    const char* separator = std::getenv("TRD2HTML_SEPARATOR");
    // Only the first character of the value is used; unset or empty leaves the path as it is.
    if (separator != nullptr && separator[0] != '\0') {
        std::replace(path.begin(), path.end(), '/', separator[0]);
    }
    return path;
}

std::string MakeDocument(int variant) {
    static constexpr int Sizes[] = {280, 320, 460, 650, 900, 1200};
    static constexpr TrdStyle Styles[] = {TrdStyle::Plain, TrdStyle::Bold, TrdStyle::Underline,
                                          TrdStyle::Italic, TrdStyle::StrikeThrough};
    TrdBuilder builder;
    builder.Markers();
    // Gives 2 to 5 fonts. Variant 1 has three: 320 bold, 460 underline and 650 italic. `variant`
    // must not be negative, since the remainders below are array indexes.
    const int fontCount = 2 + variant % 4;
    for (int i = 0; i < fontCount; ++i) {
        builder.Font(Sizes[(variant + i) % 6], Styles[(variant + i) % 5]);
    }
    builder.HeaderEnd();

    // A font number past this document's own fonts reads an entry that only an earlier
    // document could have filled.
    const auto fontPastOwn = static_cast<std::uint8_t>(TrdBuilder::FirstFontNumber + fontCount);
    // The second font can be used without a check, because each document declares at least two.
    builder.FontCode(TrdBuilder::FirstFontNumber + 1)
        .Farsi("نامه‌ی شماره‌ی ")
        .Digits(std::to_string(variant))
        .EndParagraph()
        .Farsi("سلام بر یاران، ")
        .FontCode(TrdBuilder::FirstFontNumber)
        .Farsi("این متن ")
        .Digits("1402")
        .Farsi(" بار خوانده شد.")
        .EndParagraph()
        .EndParagraph()
        .FontCode(fontPastOwn)
        .Farsi("پایان ")
        .FarsiOff()
        .Plain("Latin run " + std::to_string(variant * 7));
    // Every other document ends in a Farsi run with a style open.
    if (variant % 2 == 0) {
        builder.FarsiOn().FontCode(TrdBuilder::FirstFontNumber + 1).Farsi(" یک");
    }
    return builder.End().TakeBytes();
}

std::string EngineOutput(std::string_view document, std::string_view templateText,
                         const TEngineOptions& options) {
    std::string output;
    const parsetta::TJobResult result =
        parsetta::ConvertBytes(document, templateText, options, [&output](std::string_view bytes) {
            output += bytes;
            return true;
        });
    // Throwing keeps partial output from becoming the reference that a test compares with.
    if (result.Outcome != parsetta::TOutcome::Done) {
        throw std::runtime_error("the engine refused a test document: " +
                                 std::string(parsetta::StatusText(result.Outcome)));
    }
    return output;
}
