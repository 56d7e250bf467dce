// convert.ini: the last document, the last template and the three options, kept from one run
// to the next in the start-up directory.
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ConvertUnit1.h"
#include "MessageBox.h"
#include "OwnerAccess.h"
#include "PathBytes.h"
#include "SettingsText.h"
#include <parsetta/Files.h>
#include <parsetta/Utf8Path.h>

namespace {
constexpr char SettingsName[] = "convert.ini";
constexpr char CannotFind[] = "Can't find file: convert.ini.";
constexpr char CannotOpen[] = "Can't read file: convert.ini.";
constexpr char CannotRead[] =
    "Can't perform one of the following file operations: Open, Seek, Read, Close.";
// The options when the file holds none: no paragraph numbers, Farsi YEH, no font sizes. Not the
// engine's defaults (TConvertOptions) nor the form's: it is how the window reads a convert.ini
// without its options, and files written that way must come back as they always have.
constexpr char DefaultOptions[] = "011";
// The file holds two paths and three flags; one far larger than this is not a settings file,
// and reading it whole would only stall the start.
constexpr std::uintmax_t MaxSettingsSize = 1 << 20;

// NotReadable: the file may be there, but the user may not read it (or look into the folder);
// saying it is missing would hide why the settings never come back.
enum class TSettingsRead { Read, NotFound, NotReadable, Failed };

// Reads convert.ini from the working directory, up to its first NUL byte.
TSettingsRead ReadSettingsText(std::string& text) {
    std::error_code error;
    // Only a regular file is ours: a folder cannot be read and a pipe would stall the start.
    const bool regular = std::filesystem::is_regular_file(SettingsName, error);
    if (error == std::errc::permission_denied) {
        return TSettingsRead::NotReadable;
    }
    if (!regular) {
        return TSettingsRead::NotFound;
    }
    std::ifstream file(SettingsName, std::ios::binary);
    if (!file) {
        return TSettingsRead::NotReadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(SettingsName, error);
    if (error || size > MaxSettingsSize) {
        return TSettingsRead::Failed;
    }
    text.resize(static_cast<std::size_t>(size));
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) {
        return TSettingsRead::Failed;
    }
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return TSettingsRead::Read;
}

// The working directory with a trailing separator; empty when the system cannot give it.
std::string StartUpDirectory() {
    std::error_code error;
    std::string directory = parsetta::Utf8String(std::filesystem::current_path(error));
    if (error) {
        return {};
    }
    // A drive letter always in capitals, so that one folder is one text in convert.ini.
    if (directory.size() > 1 && directory[1] == ':') {
        directory[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    }
    // At the root the separator is there already; "//" would name another place on some systems.
    if (directory.empty() || directory.back() != PathSeparator) {
        directory += PathSeparator;
    }
    return directory;
}

void ShowFileError(const char* text) {
    TMessageBox::Show("File Error", text, TMessageBox::TButtons::OkCancel);
}

const char* Flag(const TCheckBox& box) {
    return box.Checked() ? "1" : "0";
}
} // namespace

void TForm1::LoadSettings() {
    AppDir = StartUpDirectory();
    std::string settings;
    switch (ReadSettingsText(settings)) {
    case TSettingsRead::NotFound:
        ShowFileError(CannotFind);
        return;
    case TSettingsRead::NotReadable:
        ShowFileError(CannotOpen);
        return;
    case TSettingsRead::Failed:
        ShowFileError(CannotRead);
        return;
    case TSettingsRead::Read:
        break;
    }

    try {
        TPathParts document = SplitPath(ReadTag(settings, "TRD"));
        DocDir = std::move(document.Dir);
        edTRD.SetText(document.Name);

        TPathParts htmlTemplate = SplitPath(ReadTag(settings, "HTM"));
        TemplateDir = std::move(htmlTemplate.Dir);
        edHTML.SetText(htmlTemplate.Name);

        std::string options = ReadTag(settings, "CBS");
        if (options.empty()) {
            options = DefaultOptions;
        }
        options.resize(3);
        CheckBox1.SetChecked(options[0] == '1');
        CheckBox2.SetChecked(options[1] == '1');
        CheckBox3.SetChecked(options[2] == '1');
    } catch (const std::exception&) {
        ShowFileError(CannotRead);
    }
}

void TForm1::SaveSettings() {
    const std::string settings = "<TRD>" + DocDir + TrimmedBytes(edTRD.Text()) + "</TRD>\r\n<HTM>" +
                                 TemplateDir + TrimmedBytes(edHTML.Text()) + "</HTM>\r\n<CBS>" +
                                 Flag(CheckBox1) + Flag(CheckBox2) + Flag(CheckBox3) + "</CBS>\r\n";
    // Written beside it and renamed over it, so that a full disk or a crash never leaves half a
    // file, and a link by that name is replaced rather than written through; something else by
    // that name (a folder, a pipe) is not ours to replace. A file that cannot be written is not
    // worth interrupting the user for; the next save tries again.
    const std::string path = AppDir + SettingsName;
    if (parsetta::ReplaceFile(path, settings)) {
        KeepOwnerAccess(path);
    }
}

std::string TForm1::ReadTag(const std::string& text, const std::string& tag) {
    return ReadSettingsTag(text, tag);
}
