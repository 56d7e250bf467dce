#include "PathBytes.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include <parsetta/Text.h>

std::string ToBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromBytes(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string TrimmedBytes(const QString& text) {
    return std::string(parsetta::TrimText(ToBytes(text)));
}

TPathParts SplitPath(const std::string& path) {
    const std::size_t separator = path.rfind(PathSeparator);
    if (separator == std::string::npos) {
        return {{}, path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

bool IsFullPath(const std::string& path) {
    return !path.empty() && path.front() == PathSeparator;
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
